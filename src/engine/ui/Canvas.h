// A canvas: the root of a UI tree drawn over the 3D view. Its layout is written for a
// reference resolution (1080x1920, portrait) and scaled to the real screen by one factor that
// matches the width, the height or a blend of both (logarithmic, so a tablet and a tall phone
// meet halfway). Several canvases draw in sortOrder (lower first); ties keep creation order.
// Canvases nested under another canvas are ordinary containers.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct CanvasScaling {
    Vec2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    // Pixels on screen per reference pixel.
    float scaleFactor(Vec2 screen) const;
};

class Canvas : public Component {
  public:
    int sortOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    CanvasScaling scaling() const { return {referenceResolution, matchWidthOrHeight}; }
    static void reflect(Fields<Canvas>& f);
};

}  // namespace snap
