// TEMP stub until the engine's version lands.
#pragma once
#include <memory>
#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
namespace snap {
class UiModel : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    float fill = 0.8f;
    Vec3 tilt{15, 0, 0};
    static void reflect(Fields<UiModel>& f);
};
}  // namespace snap
