// A small lit 3D model drawn inside a UI element, e.g. a skin turning in a shop tile. The
// mesh's bounds are centred in the element's rect and scaled so their bounding sphere spans
// fill x the rect's shorter side, so the model stays inside however it turns. The object's own
// local rotation spins the model about its bounds centre (tween it about Y to turn it); it is
// not applied to the rect. tilt (degrees) is then the fixed angle it is seen from: {15, 0, 0}
// looks down on it by 15 degrees, showing its top. The element's scale sizes it like the rect
// (scale 0 hides it) and CanvasGroup alpha fades it.
// material, when set, paints every part (one colour: a locked silhouette); null: each part
// uses its own material, and parts without one the plain default.
// Drawn in hierarchy order with the UI's images and texts (UiDrawList::models).
#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiGeometry.h"

namespace snap {

class UiModel : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    float fill = 0.8f;
    Vec3 tilt{15, 0, 0};
    static void reflect(Fields<UiModel>& f);
};

// Where a mesh with these bounds lands when shown in rect (element space, mapped to the screen
// by toScreen): a matrix from mesh space into screen pixels (x right, y down, z toward the
// viewer; the bounds centre at depth 0). False when nothing would show (empty bounds, an
// empty rect or an element scaled to nothing).
bool uiModelMatrix(const Bounds& bounds, const UiAffine& toScreen, const UiRect& rect, Quat spin, Vec3 tilt,
                   float fill, Mat4& out);

}  // namespace snap
