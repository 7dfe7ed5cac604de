// Draws a Mesh at its object's transform. Material choice per sub-mesh i: materials[i] when
// set, else the renderer's sharedMaterial, else the mesh part's own material, else plain
// white. Renderers that share mesh and material are drawn instanced, a few calls for hundreds
// of objects. material() gives this renderer its own copy to recolour without touching the
// others. Not here: GL (Renderer).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

class MeshRenderer : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;          // data: "material"
    std::vector<std::shared_ptr<Material>> materials;  // per sub-mesh slot
    bool castShadows = true;

    static void reflect(Fields<MeshRenderer>& f);

    // This renderer's own material (copied from the shared one the first time), as every
    // sub-mesh then shows it.
    Material& material();
    void setSharedMaterial(std::shared_ptr<Material> m);
    const std::shared_ptr<Material>& materialFor(size_t subMesh) const;

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

  private:
    bool ownsMaterial_ = false;
};

}  // namespace snap
