// Triangle meshes on the CPU: primitives (box, sphere, capsule, cylinder, cone, plane) and
// composites of them described in designer data. Each part keeps its own offset, rotation,
// scale and optional material; parts with the same material share one sub-mesh, so a
// composite draws in as many calls as it has distinct materials.
//   {"type": "Mesh", "parts": [
//     {"shape": "box", "size": [1, 1, 1], "position": [0, 0.5, 0], "rotation": [0, 45, 0],
//      "scale": [1, 1, 1], "material": "materials/Crate.json"},
//     {"shape": "sphere", "radius": 0.5, "segments": 12}, ...]}
// A single primitive may also be written inline: {"type": "Mesh", "shape": "capsule"}.
// Sizes default to the editor's unit primitives: box 1 m, sphere diameter 1, capsule and
// cylinder height 2 and radius 0.5, cone height 1 and radius 0.5, plane 10 x 10 facing up.
// Triangles wind so that cross(b - a, c - a) points out of the surface.
// Not here: GPU buffers (Renderer caches them by id and version).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct Material;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    std::shared_ptr<Material> material;  // the part's own material; null: the renderer's
};

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane };

struct PrimitiveSettings {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size = Vec3::one();  // box edges; plane uses x and z
    float radius = 0.5f;
    float height = 2.0f;  // capsule and cylinder end to end; cone base to tip (default 1)
    int segments = 12;    // around the axis; rings follow from it
};

class Mesh {
  public:
    Mesh();
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    // Bump after changing vertices or indices so the GPU copy is refreshed.
    uint64_t version = 1;
    uint64_t id() const { return id_; }

    const Bounds& bounds() const { return bounds_; }
    void recalculateBounds();
    size_t triangleCount() const { return indices.size() / 3; }

    static std::shared_ptr<Mesh> primitive(const PrimitiveSettings& settings);
    static std::shared_ptr<Mesh> box(Vec3 size = Vec3::one());
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 12);
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 12);
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
    static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
    static std::shared_ptr<Mesh> plane(float width = 10.0f, float depth = 10.0f);

    // Appends a part placed by position/rotation/scale; parts with the same material merge
    // into one sub-mesh when finish() runs.
    void addPart(const Mesh& part, Vec3 position, Quat rotation, Vec3 scale,
                 std::shared_ptr<Material> material);
    // Groups parts by material into sub-meshes and computes bounds.
    void finish();

    static std::shared_ptr<Mesh> fromJson(const Json& json, LoadContext& ctx);

  private:
    struct PendingPart {
        std::vector<MeshVertex> vertices;
        std::vector<uint32_t> indices;
        std::shared_ptr<Material> material;
    };
    std::vector<PendingPart> pending_;
    Bounds bounds_;
    uint64_t id_;
};

}  // namespace snap
