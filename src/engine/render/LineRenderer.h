// A camera-facing ribbon through a list of world points (ropes). The point count may change
// every frame; the line shows while the component is enabled and hides when it is disabled.
// Its width is `width` metres, but never thinner on screen than `minScreenWidth` of the
// picture's height (and never under kMinPixels): a rope far off stays readable on a phone.
// Lines with the same material are drawn together in one call. A line strung between objects
// that physics moves (a rope's anchors) can follow them: its points are placed from their
// current poses, and drawn moved along with where those objects are drawn between physics
// steps. Not here: GL (Renderer).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

class LineRenderer : public Component {
  public:
    std::shared_ptr<Material> material;
    float width = 0.08f;            // metres
    float minScreenWidth = 0.009f;  // share of the picture's height; 0 lets `width` alone decide
    Color color = Color::white();   // multiplies the material colour
    std::vector<Vec3> positions;    // world space

    static void reflect(Fields<LineRenderer>& f);

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points start where the last one is (or at the origin).
    void setPositionCount(int count);
    void setPosition(int index, Vec3 p);
    Vec3 getPosition(int index) const;
    void setPositions(const std::vector<Vec3>& points) { positions = points; }
    bool visible() const { return isActiveAndEnabled(); }
    // The width in metres to draw at a point `depth` metres in front of a camera with this
    // vertical field of view, on a picture `screenHeight` pixels tall.
    float drawnWidth(float depth, float fieldOfView, float screenHeight) const;
    static constexpr float kMinPixels = 2;
    void setVisible(bool shown) { setEnabled(shown); }
    // The objects the first and the last point were placed on (either may be null: that end
    // stays put). Drawn, each point moves with them by its share along the line.
    void followEnds(GameObject* start, GameObject* end) {
        startFollows_ = start;
        endFollows_ = end;
    }
    // The points to draw at this step fraction (Transform::drawnMatrix).
    const std::vector<Vec3>& drawnPositions(float fraction) const;

    void OnEnable() override;
    void OnDisable() override;
    ~LineRenderer() override;

  private:
    Ref<GameObject> startFollows_, endFollows_;
    mutable std::vector<Vec3> drawn_;
};

}  // namespace snap
