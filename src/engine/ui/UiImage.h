// A UI image: a sprite (or a plain colour when it has none) drawn into the element's rect,
// tinted by color. Simple stretches (optionally keeping the sprite's aspect), Sliced keeps the
// sprite's nine-slice border at its pixel size, Filled shows fillAmount of the sprite:
// horizontally, vertically, or radially through 360 degrees from fillOrigin, clockwise unless
// told otherwise (a bar sprite with a nine-slice border fills by slicing into the filled part,
// so both of its rounded ends show). raycastTarget makes it catch taps.
#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiGeometry.h"

namespace snap {

class UiMesh;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: where the sweep begins.
enum class FillOrigin { Left, Right, Bottom, Top };

class UiImage : public Component {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool raycastTarget = true;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced: border pixels per reference pixel (2 draws the border half as wide).
    float pixelsPerUnitMultiplier = 1;

    // Geometry in the element's own space; alpha is the canvas groups' product.
    void draw(UiMesh& mesh, const UiRect& rect, float alpha) const;
    // The rect the sprite actually covers (preserveAspect shrinks it).
    UiRect drawnRect(const UiRect& rect) const;

    static void reflect(Fields<UiImage>& f);

  private:
    void drawSliced(UiMesh& mesh, const UiRect& rect, Color c) const;
    void drawFilled(UiMesh& mesh, const UiRect& rect, Color c) const;
};

}  // namespace snap

SNAP_ENUM(snap::ImageType, {"Simple", snap::ImageType::Simple}, {"Sliced", snap::ImageType::Sliced},
          {"Filled", snap::ImageType::Filled})
SNAP_ENUM(snap::FillMethod, {"Horizontal", snap::FillMethod::Horizontal},
          {"Vertical", snap::FillMethod::Vertical}, {"Radial360", snap::FillMethod::Radial360})
SNAP_ENUM(snap::FillOrigin, {"Left", snap::FillOrigin::Left}, {"Right", snap::FillOrigin::Right},
          {"Bottom", snap::FillOrigin::Bottom}, {"Top", snap::FillOrigin::Top})
