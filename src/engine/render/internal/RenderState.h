// The renderer's GL objects and per-frame scratch, shared by Renderer.cpp (frame, UI,
// pictures) and RenderScene.cpp (3D passes). Internal to the renderer.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/RenderGl.h"

namespace snap {

class Camera;
class Engine;
class Light;
class Mesh;
struct Material;

// Per mesh object: model matrix and the matrix that carries its normals. material: where a
// tabled batch finds this object's materials (its first sub-mesh's entry in the frame's table).
struct InstanceData {
    float model[16];
    float normal[9];
    float material = 0;
};

// World-space vertex of lines, sprites and particles.
struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

struct MeshBatch {
    const Mesh* mesh = nullptr;
    uint32_t subMesh = 0;
    const Material* material = nullptr;
    bool mirrored = false;  // negative scale: its triangles wind the other way on screen
    std::vector<InstanceData> instances;
    float nearest = 0;         // distance of the closest instance, to order blended batches
    size_t firstInstance = 0;  // into the frame's instance buffer
};

struct BatchKey {
    const Mesh* mesh;
    uint32_t subMesh;
    const Material* material;
    bool mirrored;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        size_t h = std::hash<const void*>()(k.mesh);
        h ^= std::hash<const void*>()(k.material) + 0x9e3779b9 + (h << 6) + (h >> 2);
        return h ^ (k.subMesh * 0x85ebca6bu) ^ (k.mirrored ? 0x27d4eb2fu : 0u);
    }
};

// Batches rebuilt every frame; vectors keep their capacity between frames.
struct BatchSet {
    std::unordered_map<BatchKey, size_t, BatchKeyHash> index;
    std::vector<MeshBatch> batches;
    void clear() {
        index.clear();
        for (auto& b : batches) b.instances.clear();
        used = 0;
    }
    MeshBatch& get(const BatchKey& key) {
        auto [it, added] = index.try_emplace(key, used);
        if (added) {
            if (used == batches.size()) batches.emplace_back();
            MeshBatch& b = batches[used++];
            b.mesh = key.mesh;
            b.subMesh = key.subMesh;
            b.material = key.material;
            b.mirrored = key.mirrored;
            b.nearest = 1e30f;
        }
        return batches[it->second];
    }
    size_t used = 0;
};

// A vertex of the merged stream: the mesh's vertex with its instance's matrices and its
// sub-mesh, read by the mesh and shadow programs at the instanced attributes' locations.
struct MergedVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    InstanceData instance;
    float subMesh = 0;
};

// Small meshes with few instances, copied into one stream per pass and drawn in one call in
// place of the batch at `at` (the first one merged; the merged batches are left empty).
struct MergedStream {
    std::vector<MergedVertex> vertices;
    std::vector<uint32_t> indices;
    gl::StreamBuffer vbo, ibo{0, GL_ELEMENT_ARRAY_BUFFER, 0};
    GLuint vao = 0;
    size_t at = SIZE_MAX;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint subMeshVbo = 0;         // each vertex's sub-mesh
    std::vector<float> subMeshOf;  // the same, for merged streams
    bool tabled = false;           // no vertex in two sub-meshes, so a tabled batch can draw it whole
    uint64_t version = 0;
    bool valid = false;  // every index names a vertex and every sub-mesh lies in the indices
    int64_t lastUsed = 0;
};

// A run of effect triangles sharing texture and shape.
struct EffectDraw {
    const Image* image = nullptr;
    bool round = false;
    uint32_t first = 0, count = 0;  // vertices
};

// A UI vertex with its batch's look, as the UI program reads it.
struct UiDrawVertex {
    UiVertex vertex;
    float style[4];  // mode, texture unit, unused, outline
    Color outlineColor;
};

// Consecutive UI batches drawn in one call: one scissor, up to kUiTextures textures.
inline constexpr size_t kUiTextures = 8;
struct UiRun {
    size_t firstBatch = 0;  // the list's models before this batch go first
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    GLuint textures[kUiTextures] = {};
    uint32_t firstIndex = 0, indexCount = 0;  // into the frame's UI index buffer
};

struct FrameView {
    Mat4 view, proj, viewProj, invViewProj;
    Vec3 cameraPos, cameraForward, cameraRight, cameraUp;
    Vec2 screen;
    Vec4 planes[6];  // frustum, normals inward
    const Camera* camera = nullptr;
    const Light* light = nullptr;
    bool shadows = false;
    Mat4 lightViewProj;
    Vec3 lightCentre;
    float lightRadius = 0;
    Quat lightRotation;
    float stepFraction = 1;  // how far between the last two physics poses bodies are drawn
};

struct RenderState {
    std::string error;
    bool ready = false;
    gl::Program mesh, shadow, sky, effect, ui;
    gl::Target target;
    gl::ShadowMap shadowMap;
    gl::TextureCache textures;
    gl::StreamBuffer instances, effects, uiVertices, uiIndices{0, GL_ELEMENT_ARRAY_BUFFER, 0}, uiInstances;
    GLuint emptyVao = 0, effectVao = 0, uiVao = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    BatchSet opaque, blended, casters;
    // The frame's material table: opaque untextured materials that tabled batches read per
    // instance and sub-mesh, so renderers of one mesh with different materials draw in one call.
    std::vector<const Material*> materialTable;
    std::unordered_map<const Material*, size_t> tableSingles;  // one-material runs already in it
    gl::StreamBuffer tableBuffer{0, GL_UNIFORM_BUFFER, 0};     // the mesh program's MaterialTable
    std::vector<float> tableScratch;
    MergedStream mergedOpaque, mergedCasters;
    std::vector<InstanceData> instanceScratch;
    std::vector<EffectVertex> effectVertices;
    std::vector<EffectDraw> effectDraws;
    std::vector<InstanceData> uiModelInstances;  // one per UI model, in the list's order
    std::vector<UiDrawVertex> uiDrawVertices;
    std::vector<uint32_t> uiDrawIndices;
    std::vector<UiRun> uiRuns;
    int64_t frame = 0;
    bool warnedBrokenUi = false;  // a broken UI list is reported once, not every frame
    uint64_t lastPresent = 0;
    FrameView fv;
};

// RenderScene.cpp
void gatherScene(RenderState& s, RenderStats& stats);
void computeView(RenderState& s, const Camera& camera, Vec2 screen);
void computeShadowView(RenderState& s);
void drawShadowPass(RenderState& s, RenderStats& stats);
void drawSky(RenderState& s, RenderStats& stats);
void drawMeshBatches(RenderState& s, BatchSet& set, bool blended, RenderStats& stats);
void buildEffects(RenderState& s);
void drawEffects(RenderState& s, RenderStats& stats);
void setupMeshPipeline(RenderState& s);
void destroyMeshes(RenderState& s);
void evictMeshes(RenderState& s, int64_t keepFrames);
// Shared with the UI's models.
InstanceData makeInstance(const Mat4& model);
// The mesh's GPU copy, uploaded when new or changed; check valid before drawing it.
GpuMesh& gpuMesh(RenderState& s, const Mesh& mesh);
// Colour, emission, unlit and texture of the mesh program (bound).
void setMaterial(RenderState& s, const Material& m);
// Batches drawing every index of their mesh: kWholeMesh needs no material (shadows), kTabled
// reads each instance's from the frame's material table.
inline constexpr uint32_t kWholeMesh = UINT32_MAX, kTabled = UINT32_MAX - 1;

// RenderMerged.cpp: small batches of the opaque and shadow passes into merged streams, after
// gathering; drawing one (with the pass's program and state set) counts one call.
void mergeSmallBatches(RenderState& s);
void drawMerged(MergedStream& m, RenderStats& stats);
void destroyMerged(RenderState& s);

// RenderUi.cpp: the interface pass, over the resolved picture.
void drawUi(RenderState& s, Engine& engine, Vec2 screen, RenderStats& stats);

// RenderUiModels.cpp: the UI list's 3D models. Prepare once per frame, then draw each in its
// place between the UI batches; the mesh program and depth state are left changed until
// endUiModels().
void prepareUiModels(RenderState& s, const UiDrawList& list, Vec2 screen);
void drawUiModel(RenderState& s, const UiDrawList& list, size_t index, Vec2 screen, RenderStats& stats);
void endUiModels();

}  // namespace snap
