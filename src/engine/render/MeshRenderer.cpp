/*
 * Chooses the material for each sub-mesh, makes a private copy on demand, and keeps the renderer
 * in the RenderRegistry while it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/internal/RenderRegistry.h"

namespace snap {

SNAP_COMPONENT(MeshRenderer)

void MeshRenderer::reflect(Fields<MeshRenderer>& f) {
    f.add("mesh", &MeshRenderer::mesh)
        .add("material", &MeshRenderer::sharedMaterial)
        .add("materials", &MeshRenderer::materials)
        .add("castShadows", &MeshRenderer::castShadows);
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        const std::shared_ptr<Material>& from = materialFor(0);
        // The clone must come before the clear, because from may refer to an entry of materials.
        // With the slots empty, sharedMaterial then wins for every sub-mesh.
        sharedMaterial = from->clone();
        materials.clear();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    // The next material() call clones again, so the newly shared material is not recoloured in
    // place. Filled slots in materials still take precedence.
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::materialFor(size_t i) const {
    if (i < materials.size() && materials[i]) return materials[i];
    if (sharedMaterial) return sharedMaterial;
    if (mesh && i < mesh->subMeshes.size() && mesh->subMeshes[i].material) return mesh->subMeshes[i].material;
    return Material::fallback();
}

void MeshRenderer::OnEnable() {
    RenderRegistry<MeshRenderer>::add(this);
}
void MeshRenderer::OnDisable() {
    RenderRegistry<MeshRenderer>::remove(this);
}
MeshRenderer::~MeshRenderer() {
    RenderRegistry<MeshRenderer>::remove(this);
}

}  // namespace snap
