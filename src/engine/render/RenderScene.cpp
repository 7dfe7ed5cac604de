// The 3D passes of the renderer: gathering and culling mesh objects into instanced batches,
// the shadow map, the sky, meshes, and the effect geometry of lines, sprites and particles.
#include <algorithm>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/internal/RenderRegistry.h"
#include "engine/render/internal/RenderShaders.h"
#include "engine/render/internal/RenderState.h"
#include "engine/scene/GameObject.h"

namespace snap {

namespace {

// Shadow casters up to this far behind the mapped area (toward the light) still cast into it.
constexpr float kShadowCasterReach = 40.0f;
// Passed to glPolygonOffset in the shadow pass: the factor grows with a triangle's slope as the
// light sees it, and the units add a constant push. Both move stored depths away from the light,
// so surfaces do not shadow themselves.
constexpr float kShadowPolygonFactor = 1.5f;
constexpr float kShadowPolygonUnits = 2.0f;
// Unit 0 is left active between calls, because setMaterial and drawEffects bind their textures to
// whichever unit is active.
constexpr GLuint kTextureUnit = 0, kShadowUnit = 1;
// Matrices take one location per column: the model matrix fills 3 to 6 and the normal matrix 7 to
// 9, which leaves 10 for the sub-mesh number.
constexpr GLuint kAttrPosition = 0, kAttrNormal = 1, kAttrUv = 2, kAttrModel = 3, kAttrNormalMatrix = 7,
                 kAttrSubMesh = 10;
// The material table's size (as the mesh program's MaterialTable block declares it, a colour
// array then an emission array) and the most sub-meshes a mesh may have to draw from it.
constexpr size_t kTableSize = 256;
// Also the size of the stack array in tableEntry, so meshTableable has to check it first.
constexpr size_t kMaxTabledSubMeshes = 32;
constexpr GLuint kTableBinding = 0;

// Matrices are column-major, so column c starts at element c * 4; its fourth element is left out.
Vec3 column(const Mat4& m, int c) {
    return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

}  // namespace

// The material entry is not set here; addVisible fills it in when the table is used.
InstanceData makeInstance(const Mat4& m) {
    InstanceData d;
    std::copy(m.m, m.m + 16, d.model);
    // The cofactor matrix is the inverse transpose times the determinant: right for normals
    // under any scale once the shader normalises.
    Vec3 c0 = column(m, 0), c1 = column(m, 1), c2 = column(m, 2);
    // Needs no division, so a zero scale on one axis does no harm. For scale (2, 1, 1) the columns
    // are (1, 0, 0), (0, 2, 0) and (0, 0, 2), which turns the normal (1, 1, 0) into (1, 2, 0).
    Vec3 n[3] = {cross(c1, c2), cross(c2, c0), cross(c0, c1)};
    // This dot product is the determinant. When it is negative the cofactors have the opposite
    // sign to the inverse transpose.
    if (dot(n[2], c2) < 0)  // a mirrored transform: keep normals pointing out
        for (Vec3& v : n) v = -v;
    for (int i = 0; i < 3; ++i) {
        d.normal[i * 3] = n[i].x;
        d.normal[i * 3 + 1] = n[i].y;
        d.normal[i * 3 + 2] = n[i].z;
    }
    return d;
}

namespace {

// Scales a bounding radius by the longest axis, so scale (1, 3, 2) gives 3. Squared lengths are
// compared to need one square root, and a negative scale counts by its size.
float maxScale(const Mat4& m) {
    return std::sqrt(
        std::max({column(m, 0).lengthSquared(), column(m, 1).lengthSquared(), column(m, 2).lengthSquared()}));
}

// A point is inside when -w <= x, y, z <= w in clip space, so each plane is the matrix's last row
// plus or minus another row. The order is left, right, bottom, top, near, far, with the normals
// pointing inward.
void extractPlanes(const Mat4& vp, Vec4* planes) {
    auto row = [&](int r) { return Vec4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) {
        return Vec4{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s};
    };
    Vec4 raw[6] = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
                   add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
    for (int i = 0; i < 6; ++i) {
        // Unit normals make the plane test a distance in world units, which sphereVisible compares
        // with a radius. A zero normal is left alone to avoid dividing by zero.
        float l = raw[i].xyz().length();
        planes[i] = l > 0 ? Vec4{raw[i].x / l, raw[i].y / l, raw[i].z / l, raw[i].w / l} : raw[i];
    }
}

// Rejects a sphere that lies wholly behind one plane. One just outside a corner of the view can
// still pass, which costs a draw but loses nothing visible.
bool sphereVisible(const Vec4* planes, Vec3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (dot(planes[i].xyz(), c) + planes[i].w < -r) return false;
    return true;
}

// The shadow map's box: lightRadius across, from kShadowCasterReach behind the mapped area
// (toward the light) to lightRadius past its centre.
bool inShadowBox(const FrameView& fv, Vec3 c, float r) {
    // In light space z runs along the light's direction. With lightRadius 50 and r = 1, x and y
    // may reach 51 either way, while z may run from -91 to 51. computeShadowView builds its
    // projection with the same depth range.
    Vec3 local = fv.lightRotation.inverse() * (c - fv.lightCentre);
    float reach = fv.lightRadius + r;
    return std::fabs(local.x) <= reach && std::fabs(local.y) <= reach &&
           local.z >= -(fv.lightRadius + kShadowCasterReach) - r && local.z <= reach;
}

// A mesh without sub-meshes counts as one part; subMeshRange then returns the whole index list for
// it.
size_t subMeshCount(const Mesh& m) {
    return std::max<size_t>(1, m.subMeshes.size());
}

SubMesh subMeshRange(const Mesh& m, size_t i) {
    if (m.subMeshes.empty() || i == kWholeMesh || i == kTabled)
        return {0, static_cast<uint32_t>(m.indices.size()), nullptr};
    return m.subMeshes[i];
}

// Sub-meshes laid end to end over the whole index list, as composite meshes are built.
bool subMeshesTileIndices(const Mesh& m) {
    // Ranges {0, 36} and {36, 72} over 108 indices pass; a gap, an overlap or another order fails.
    // A mesh with indices but no sub-meshes fails too and takes the per-sub-mesh path.
    uint32_t next = 0;
    for (const SubMesh& sm : m.subMeshes) {
        if (sm.firstIndex != next) return false;
        next += sm.indexCount;
    }
    return next == m.indices.size();
}

// The table holds colour, emission and the unlit flag but no texture, and tabled batches go to the
// opaque set, so textured and blended materials stay out.
bool tableable(const Material* m) {
    return !m->blended() && !m->texture;
}

// Where this renderer's materials start in the frame's table, adding them when they are not
// there yet; -1 when one of them cannot be tabled or the table is full.
int tableEntry(RenderState& s, const MeshRenderer& r, size_t count) {
    // The table holds raw pointers for the current frame, and gatherScene empties it before
    // gathering. Materials match by address, so two equal materials take two entries. count must
    // not exceed kMaxTabledSubMeshes.
    std::vector<const Material*>& table = s.materialTable;
    const Material* mats[kMaxTabledSubMeshes];
    for (size_t i = 0; i < count; ++i) {
        mats[i] = r.materialFor(i).get();
        if (!tableable(mats[i])) return -1;
    }
    // Single materials are looked up in a map instead of by scanning the table.
    if (count == 1)
        if (auto it = s.tableSingles.find(mats[0]); it != s.tableSingles.end())
            return static_cast<int>(it->second);
    // Looks for the same materials in the same order anywhere in the table: with A, B, C stored, a
    // mesh using B, C gets entry 1. The shader can then add a vertex's sub-mesh number to the
    // start.
    if (count > 1)
        for (size_t at = 0; at + count <= table.size(); ++at)
            if (std::equal(mats, mats + count, table.begin() + static_cast<std::ptrdiff_t>(at)))
                return static_cast<int>(at);
    // A run is stored whole or not at all: with 254 entries used, two more fit and three do not.
    if (table.size() + count > kTableSize) return -1;
    const size_t at = table.size();
    table.insert(table.end(), mats, mats + count);
    if (count == 1) s.tableSingles.emplace(mats[0], at);
    return static_cast<int>(at);
}

bool meshTableable(RenderState& s, const Mesh& mesh) {
    // The cheap checks come first, because gpuMesh below may upload the mesh. A mesh with one
    // sub-mesh skips that step, since no vertex can be shared between two.
    if (subMeshCount(mesh) > kMaxTabledSubMeshes || !subMeshesTileIndices(mesh)) return false;
    return mesh.subMeshes.size() <= 1 || gpuMesh(s, mesh).tabled;
}

// One batch for every renderer of the mesh whose materials the table holds; else a batch per
// sub-mesh and material.
void addVisible(RenderState& s, const MeshRenderer& r, InstanceData& d, float dist, bool mirrored) {
    const Mesh& mesh = *r.mesh;
    const int entry = meshTableable(s, mesh) ? tableEntry(s, r, subMeshCount(mesh)) : -1;
    if (entry >= 0) {
        // The entry travels as the w of a float attribute; numbers below 256 are exact there.
        d.material = static_cast<float>(entry);
        // The key holds no material, so renderers of one mesh in different colours share the batch
        // and differ in their instance data.
        MeshBatch& b = s.opaque.get({&mesh, kTabled, nullptr, mirrored});
        b.instances.push_back(d);
        b.nearest = std::min(b.nearest, dist);
        return;
    }
    for (size_t i = 0; i < subMeshCount(mesh); ++i) {
        const Material* mat = r.materialFor(i).get();
        // Chosen per sub-mesh, so one renderer can put its opaque parts and its blended parts in
        // different sets. mirrored belongs to the key because the front-face setting changes
        // between batches, not between instances.
        MeshBatch& b =
            (mat->blended() ? s.blended : s.opaque).get({&mesh, static_cast<uint32_t>(i), mat, mirrored});
        b.instances.push_back(d);
        b.nearest = std::min(b.nearest, dist);
    }
}

// Tests one renderer against the view and against the shadow box, and files it in the sets it
// needs. The two tests are separate because an object off screen can still throw a shadow into
// view.
void addRenderer(RenderState& s, MeshRenderer& r, RenderStats& stats) {
    const Mesh& mesh = *r.mesh;
    const Mat4 m = r.transform().drawnMatrix(s.fv.stepFraction);
    // The bounding sphere encloses the mesh's box: its centre is transformed and its extents are
    // scaled by the largest axis, so it stays valid under rotation.
    Vec3 centre = m.transformPoint(mesh.bounds().center());
    float radius = mesh.bounds().extents().length() * maxScale(m);
    bool visible = sphereVisible(s.fv.planes, centre, radius);
    bool casts = s.fv.shadows && r.castShadows && inShadowBox(s.fv, centre, radius);
    if (!visible && !casts) {
        ++stats.culled;
        return;
    }
    InstanceData d = makeInstance(m);
    // A negative determinant means the transform mirrors the mesh and reverses its winding on
    // screen.
    const bool mirrored = dot(cross(column(m, 0), column(m, 1)), column(m, 2)) < 0;
    if (visible) addVisible(s, r, d, distance(centre, s.fv.cameraPos), mirrored);
    // One blended sub-mesh rules out the single call for the whole mesh, because blended parts
    // cast no shadow. The caster keys pass false for mirrored, since the shadow pass culls no
    // faces.
    bool anyBlended = false;
    for (size_t i = 0; i < subMeshCount(mesh); ++i) anyBlended |= r.materialFor(i)->blended();
    // Depth alone does not care which material a triangle has: one call for the whole mesh.
    if (casts && !anyBlended && subMeshesTileIndices(mesh))
        s.casters.get({&mesh, kWholeMesh, nullptr, false}).instances.push_back(d);
    else if (casts)
        for (size_t i = 0; i < subMeshCount(mesh); ++i)
            if (!r.materialFor(i)->blended())
                s.casters.get({&mesh, static_cast<uint32_t>(i), nullptr, false}).instances.push_back(d);
    // An object that only casts a shadow counts as culled, so the two counters together cover each
    // renderer once.
    if (visible)
        ++stats.instances;
    else
        ++stats.culled;
}

// Lays the instances of all three sets in one buffer, so a frame needs one upload. Batches of 3, 5
// and 2 instances start at 0, 3 and 8.
void packInstances(RenderState& s) {
    s.instanceScratch.clear();
    for (BatchSet* set : {&s.opaque, &s.blended, &s.casters})
        for (size_t i = 0; i < set->used; ++i) {
            MeshBatch& b = set->batches[i];
            b.firstInstance = s.instanceScratch.size();
            s.instanceScratch.insert(s.instanceScratch.end(), b.instances.begin(), b.instances.end());
        }
    s.instances.upload(s.instanceScratch.data(), s.instanceScratch.size() * sizeof(InstanceData));
}

// A mesh built or edited in code can be inconsistent; it is skipped (and reported once per
// version) rather than letting the GPU read past its buffers.
bool meshIsConsistent(const Mesh& mesh) {
    // The sum below is made in size_t, because two large 32-bit values could wrap round and pass
    // the test.
    const size_t vertexCount = mesh.vertices.size();
    for (uint32_t i : mesh.indices)
        if (i >= vertexCount) return false;
    for (const SubMesh& sm : mesh.subMeshes)
        if (static_cast<size_t>(sm.firstIndex) + sm.indexCount > mesh.indices.size() ||
            sm.indexCount % 3 != 0)
            return false;
    return true;
}

}  // namespace

namespace {

// Each vertex's sub-mesh, for tabled batches; a vertex two sub-meshes share rules them out.
void uploadSubMeshes(GpuMesh& g, const Mesh& mesh) {
    // -1 marks a vertex that no sub-mesh has claimed yet.
    std::vector<float> owner(mesh.vertices.size(), -1.0f);
    g.tabled = g.valid;
    // An invalid mesh skips the loop: its indices could reach outside owner.
    for (size_t i = 0; g.valid && i < mesh.subMeshes.size(); ++i) {
        const SubMesh& sm = mesh.subMeshes[i];
        for (uint32_t k = sm.firstIndex; k < sm.firstIndex + sm.indexCount; ++k) {
            float& o = owner[mesh.indices[k]];
            if (o >= 0 && o != static_cast<float>(i)) g.tabled = false;
            o = static_cast<float>(i);
        }
    }
    // Vertices that no sub-mesh uses get 0, so the attribute never holds a negative number.
    for (float& o : owner) o = std::max(o, 0.0f);
    g.subMeshOf = owner;
    if (!g.subMeshVbo) glGenBuffers(1, &g.subMeshVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.subMeshVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(owner.size() * sizeof(float)), owner.data(),
                 GL_STATIC_DRAW);
    // Recorded in the vertex array that gpuMesh has bound. It has no divisor, so it advances per
    // vertex, unlike the instance attributes.
    glEnableVertexAttribArray(kAttrSubMesh);
    glVertexAttribPointer(kAttrSubMesh, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
}

}  // namespace

// Returns the mesh's GPU copy, uploading it when it is new or its version has changed. An upload
// leaves g.vao bound and a cache hit does not, so drawBatch binds it itself.
GpuMesh& gpuMesh(RenderState& s, const Mesh& mesh) {
    GpuMesh& g = s.meshes[mesh.id()];
    // Marked before the early return, so that a mesh served from the cache also counts as used for
    // evictMeshes.
    g.lastUsed = s.frame;
    if (g.vao && g.version == mesh.version) return g;
    // The version is stored below even for an inconsistent mesh, so the error is not logged again
    // until the mesh changes.
    g.valid = meshIsConsistent(mesh);
    if (!g.valid)
        log::error("renderer: mesh \"" + mesh.name +
                   "\" has an index or sub-mesh outside its buffers; not drawn");
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Bound before the buffers, because the element buffer binding and the attribute pointers are
    // stored in the vertex array.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    uploadSubMeshes(g, mesh);
    // Seven locations, four model columns and three normal columns, advance once per instance.
    // Their pointers are set for each batch in bindInstances.
    for (GLuint k = 0; k < 7; ++k) {
        glEnableVertexAttribArray(kAttrModel + k);
        glVertexAttribDivisor(kAttrModel + k, 1);
    }
    g.version = mesh.version;
    return g;
}

namespace {

// Points the bound mesh's instance attributes at one batch's run of the instance buffer.
void bindInstances(RenderState& s, size_t firstInstance) {
    // glDrawElementsInstanced takes no first instance, so the batch's start goes into the
    // attribute offsets. The mesh's vertex array must already be bound.
    glBindBuffer(GL_ARRAY_BUFFER, s.instances.id);
    const GLsizei stride = sizeof(InstanceData);
    const size_t base = firstInstance * sizeof(InstanceData);
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(kAttrModel + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + k * 16));
    // The last column carries the instance's material entry as its w.
    static_assert(offsetof(InstanceData, material) == offsetof(InstanceData, normal) + 9 * sizeof(float));
    // Normal columns are 12 bytes apart. The third starts at byte 24 and reads four floats, the
    // last of them at byte 36, where the assertion above places material.
    for (GLuint k = 0; k < 3; ++k)
        glVertexAttribPointer(kAttrNormalMatrix + k, k == 2 ? 4 : 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, normal) + k * 12));
}

void drawBatch(RenderState& s, const MeshBatch& b, RenderStats& stats) {
    if (b.instances.empty()) return;  // merged into the pass's stream
    GpuMesh& g = gpuMesh(s, *b.mesh);
    if (!g.valid) return;
    glBindVertexArray(g.vao);
    bindInstances(s, b.firstInstance);
    // Tabled and whole-mesh batches get the full index list here; other batches get their
    // sub-mesh's range.
    SubMesh range = subMeshRange(*b.mesh, b.subMesh);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(range.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(b.instances.size()));
    ++stats.drawCalls;
    // For example, a range of 36 indices drawn for 10 instances adds 120 triangles.
    stats.triangles += static_cast<int>(range.indexCount / 3 * b.instances.size());
}

void setColor(GLint loc, Color c) {
    glUniform4f(loc, c.r, c.g, c.b, c.a);
}
void setVec3(GLint loc, Vec3 v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
// Alpha is dropped; scale lets a light's intensity multiply its colour.
void setRgb(GLint loc, Color c, float scale = 1) {
    glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale);
}

// The mesh and effect programs both take these uniforms. The program passed in must be the current
// one, because glUniform writes to that.
void setFog(const gl::Program& p, const FrameView& fv) {
    const Camera& cam = *fv.camera;
    glUniform1i(p.uniform("uFog"), cam.fog ? 1 : 0);
    // Fog takes the sky's horizon colour, so distant geometry fades into the sky behind it.
    setRgb(p.uniform("uFogColor"), cam.skyHorizon);
    glUniform2f(p.uniform("uFogRange"), cam.fogStart, cam.fogEnd);
    setVec3(p.uniform("uCameraPos"), fv.cameraPos);
}

void setFrameUniforms(RenderState& s) {
    const gl::Program& p = s.mesh;
    const FrameView& fv = s.fv;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, fv.viewProj.m);
    glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE, fv.lightViewProj.m);
    setFog(p, fv);
    glUniform1i(p.uniform("uTexture"), kTextureUnit);
    glUniform1i(p.uniform("uShadowMap"), kShadowUnit);
    glUniform1i(p.uniform("uShadows"), fv.shadows ? 1 : 0);
    // The shadow map goes to its own unit, then unit 0 is made active again for the material
    // textures bound later.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, s.shadowMap.depth);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    // A scene without a light still shows its shapes, lit by the default sun.
    static const Light* const kDefaultLight = new Light();
    const Light* light = fv.light ? fv.light : kDefaultLight;
    // Without a light, the default Light supplies colours and shadow settings, but the direction
    // is this constant.
    Vec3 dir = fv.light ? fv.light->direction() : Vec3{0.3f, -1, 0.5f}.normalized();
    setVec3(p.uniform("uLightDir"), dir);
    setRgb(p.uniform("uLightColor"), light->color, light->intensity);
    setRgb(p.uniform("uAmbientSky"), light->ambientSky);
    setRgb(p.uniform("uAmbientGround"), light->ambientGround);
    glUniform1f(p.uniform("uShadowStrength"), light->shadowStrength);
    glUniform1f(p.uniform("uShadowBias"), light->shadowBias);
    glUniform1f(p.uniform("uShadowSoftness"), light->shadowSoftness);
    // One shadow-map texel in texture coordinates, or 0 without a map. Multiplied by the box width
    // it becomes a world size for the normal offset: radius 50 and 2048 texels give about 0.049.
    float texel = s.shadowMap.size > 0 ? 1.0f / s.shadowMap.size : 0.0f;
    glUniform1f(p.uniform("uShadowTexel"), texel);
    // Sampling a little off the surface along its normal keeps lit faces free of acne.
    glUniform1f(p.uniform("uNormalOffset"), fv.lightRadius * 2 * texel);
}

}  // namespace

// Sets the uniforms for a batch with a single material. The mesh program must be current and
// texture unit 0 active, as setFrameUniforms leaves them.
void setMaterial(RenderState& s, const Material& m) {
    const gl::Program& p = s.mesh;
    // The batch before may have been a tabled one, which leaves this at 1.
    glUniform1i(p.uniform("uTabled"), 0);
    setColor(p.uniform("uColor"), m.color);
    setRgb(p.uniform("uEmission"), m.emission);
    glUniform1i(p.uniform("uUnlit"), m.unlit ? 1 : 0);
    glUniform1i(p.uniform("uHasTexture"), m.texture ? 1 : 0);
    if (m.texture) glBindTexture(GL_TEXTURE_2D, s.textures.get(*m.texture, s.frame));
}

namespace {

// The block is bound even while the table is empty: the program declares it.
void uploadTable(RenderState& s) {
    std::vector<float>& block = s.tableScratch;
    // Eight floats per entry, 2048 in all: colours fill the first 1024 and emissions the rest.
    // Entry 3 has its colour at 12 and its emission at (256 + 3) * 4 = 1036.
    block.assign(kTableSize * 8, 0.0f);
    for (size_t i = 0; i < s.materialTable.size(); ++i) {
        const Material& m = *s.materialTable[i];
        const float colour[4] = {m.color.r, m.color.g, m.color.b, m.color.a};
        // Emission has no use for alpha, so the fourth float carries the unlit flag.
        const float emission[4] = {m.emission.r, m.emission.g, m.emission.b, m.unlit ? 1.0f : 0.0f};
        std::copy(colour, colour + 4, block.begin() + static_cast<std::ptrdiff_t>(i * 4));
        std::copy(emission, emission + 4, block.begin() + static_cast<std::ptrdiff_t>((kTableSize + i) * 4));
    }
    s.tableBuffer.upload(block.data(), block.size() * sizeof(float));
    glBindBufferBase(GL_UNIFORM_BUFFER, kTableBinding, s.tableBuffer.id);
}

}  // namespace

// Needs the mesh program to be linked already, because it looks up a block in it.
void setupMeshPipeline(RenderState& s) {
    // The sky draws without vertex attributes, but a core profile still wants a vertex array
    // bound. Effects get one of their own, so their attribute setup cannot disturb a mesh's.
    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.effectVao);
    const GLuint block = glGetUniformBlockIndex(s.mesh.id, "MaterialTable");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(s.mesh.id, block, kTableBinding);
    uploadTable(s);
}

// Needs the GL context to be current. Deleting a buffer name of 0 is ignored by GL, so partly
// filled entries are fine.
void destroyMeshes(RenderState& s) {
    destroyMerged(s);
    gl::destroy(s.tableBuffer);
    for (auto& [id, g] : s.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        for (GLuint* b : {&g.vbo, &g.ibo, &g.subMeshVbo}) glDeleteBuffers(1, b);
    }
    s.meshes.clear();
}

void evictMeshes(RenderState& s, int64_t keepFrames) {
    for (auto it = s.meshes.begin(); it != s.meshes.end();) {
        // With keepFrames 300, a mesh last used in frame 100 goes in frame 401. If it is drawn
        // again later, gpuMesh uploads it anew.
        if (s.frame - it->second.lastUsed > keepFrames) {
            GpuMesh& g = it->second;
            glDeleteVertexArrays(1, &g.vao);
            for (GLuint* b : {&g.vbo, &g.ibo, &g.subMeshVbo}) glDeleteBuffers(1, b);
            // erase returns the next entry; advancing the erased iterator would be invalid.
            it = s.meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills the camera half of FrameView. It has to run before computeShadowView, gatherScene and the
// draw passes, which read it. The screen height must not be 0.
void computeView(RenderState& s, const Camera& camera, Vec2 screen) {
    FrameView& fv = s.fv;
    fv.camera = &camera;
    fv.screen = screen;
    fv.view = camera.viewMatrix();
    fv.proj = camera.projectionMatrix(screen.x / screen.y);
    fv.viewProj = fv.proj * fv.view;
    // The sky pass uses the inverse to get from screen positions back to world directions.
    fv.invViewProj = fv.viewProj.inverse();
    const Transform& t = camera.transform();
    fv.cameraPos = t.position();
    fv.cameraForward = t.forward();
    fv.cameraRight = t.right();
    fv.cameraUp = t.up();
    extractPlanes(fv.viewProj, fv.planes);
}

// An orthographic box around the part of the view that receives shadows, snapped to whole
// shadow-map texels so shadow edges do not crawl as the camera moves.
void computeShadowView(RenderState& s) {
    FrameView& fv = s.fv;
    fv.light = Light::main();
    // Shadows need a light, its shadows flag and a shadow map. addRenderer checks this flag before
    // it tests against the shadow box, so the early return below can leave the box unset.
    fv.shadows = fv.light && fv.light->shadows && s.shadowMap.size > 0;
    if (!fv.light) return;
    const Camera& cam = *fv.camera;
    // Shadows end at the camera's far plane even when the light asks for more.
    float d = std::min(fv.light->shadowDistance, cam.farClip);
    float halfH = d * std::tan(cam.fieldOfView * kDeg2Rad * 0.5f), halfW = halfH * fv.screen.x / fv.screen.y;
    Vec3 centre = fv.cameraPos + fv.cameraForward * (d * 0.5f);
    Vec3 corner = fv.cameraPos + fv.cameraForward * d + fv.cameraRight * halfW + fv.cameraUp * halfH;
    // A sphere around the visible slice, whose size does not change when the camera turns; the
    // texel size therefore stays fixed, which the snapping relies on. For d = 50, a 60 degree
    // field of view and a 16:9 screen, the corner is about 64 away and the camera 25, so the
    // radius is 64.
    float radius = std::max(distance(centre, corner), distance(centre, fv.cameraPos));
    Vec3 dir = fv.light->direction();
    // For a nearly vertical light the usual up vector would be almost parallel to the direction
    // and give no stable rotation.
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up();
    fv.lightRotation = Quat::lookRotation(dir, up);
    float texel = 2 * radius / std::max(s.shadowMap.size, 1);
    Vec3 local = fv.lightRotation.inverse() * centre;
    // With radius 64 and 2048 texels a texel is 0.0625 wide, so x = 3.1 becomes 49 * 0.0625 =
    // 3.0625. z is left alone, as it moves depth and not the position on the map.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    fv.lightCentre = fv.lightRotation * local;
    fv.lightRadius = radius;
    // The view starts behind the box by the extra caster reach, and the far plane lies radius past
    // the centre: with radius 64, 104 back and 168 deep.
    float back = radius + kShadowCasterReach;
    Mat4 view = Mat4::view(fv.lightCentre - dir * back, fv.lightRotation);
    Mat4 proj = Mat4::orthographic(-radius, radius, -radius, radius, 0.0f, back + radius);
    fv.lightViewProj = proj * view;
}

// Sorts the frame's renderers into batches and uploads their instances. Both view functions must
// have run for this frame, since culling reads the planes and the shadow box.
void gatherScene(RenderState& s, RenderStats& stats) {
    s.opaque.clear();
    s.blended.clear();
    s.casters.clear();
    s.materialTable.clear();
    s.tableSingles.clear();
    for (MeshRenderer* r : RenderRegistry<MeshRenderer>::items())
        if (r->mesh && !r->mesh->indices.empty() && r->mesh->indices.size() % 3 == 0)
            addRenderer(s, *r, stats);
    // Merging comes before packing, because batches that were merged are left without instances
    // and should take no room in the buffer.
    mergeSmallBatches(s);
    packInstances(s);
}

// Draws casters into the depth map as the light sees them. It leaves the shadow framebuffer and
// viewport set, so the caller has to restore its own before drawing the scene.
void drawShadowPass(RenderState& s, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowMap.fbo);
    glViewport(0, 0, s.shadowMap.size, s.shadowMap.size);
    // glClear obeys the depth mask, and the sky, blended and effect passes turn it off. Without
    // this line the old shadows would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both sides of a surface cast, which also makes mirrored casters need no special winding.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowPolygonFactor, kShadowPolygonUnits);
    glUseProgram(s.shadow.id);
    glUniformMatrix4fv(s.shadow.uniform("uLightViewProj"), 1, GL_FALSE, s.fv.lightViewProj.m);
    int before = stats.drawCalls;
    for (size_t i = 0; i < s.casters.used; ++i) {
        // The merged stream is drawn when the loop reaches its place in the set.
        if (i == s.mergedCasters.at) drawMerged(s.mergedCasters, stats);
        drawBatch(s, s.casters.batches[i], stats);
    }
    stats.shadowDrawCalls = stats.drawCalls - before;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Tests and writes no depth, so it must come before the meshes or it would paint over them.
void drawSky(RenderState& s, RenderStats& stats) {
    const Camera& cam = *s.fv.camera;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(s.sky.id);
    glUniformMatrix4fv(s.sky.uniform("uInvViewProj"), 1, GL_FALSE, s.fv.invViewProj.m);
    setVec3(s.sky.uniform("uCameraPos"), s.fv.cameraPos);
    setRgb(s.sky.uniform("uTop"), cam.skyTop);
    setRgb(s.sky.uniform("uHorizon"), cam.skyHorizon);
    glBindVertexArray(s.emptyVao);
    // One triangle of three vertices without any vertex buffer.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
}

// Draws one set with the camera's view. The opaque pass has to come first, because the blended one
// tests against its depths.
void drawMeshBatches(RenderState& s, BatchSet& set, bool blended, RenderStats& stats) {
    if (set.used == 0) return;
    setFrameUniforms(s);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind outward in a left-handed world, which reads clockwise on screen.
    glFrontFace(GL_CW);
    // Blended surfaces write no depth, so they do not hide other blended surfaces behind them.
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    if (blended) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's alpha builds up as coverage: alpha 0.5
        // over an opaque 1 gives 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    std::vector<MeshBatch*> order;
    for (size_t i = 0; i < set.used; ++i) order.push_back(&set.batches[i]);
    // Far batches are drawn first. The order is by each batch's nearest instance; instances inside
    // one batch are not sorted.
    if (blended)
        std::sort(order.begin(), order.end(),
                  [](const MeshBatch* a, const MeshBatch* b) { return a->nearest > b->nearest; });
    // addVisible puts tabled batches in the opaque set alone, so the blended pass needs no table.
    if (!blended) uploadTable(s);
    for (MeshBatch* b : order) {
        if (b->subMesh == kTabled) {
            glUniform1i(s.mesh.uniform("uTabled"), 1);
            // Tabled materials have no texture, and the uniform may still be 1 from a textured
            // batch.
            glUniform1i(s.mesh.uniform("uHasTexture"), 0);
        } else {
            setMaterial(s, *b->material);
        }
        // Mirrored instances show their triangles the other way round, so culling would otherwise
        // remove their outer faces.
        glFrontFace(b->mirrored ? GL_CCW : GL_CW);
        // The merged stream is drawn with the material and front-face state just set for the batch
        // at its place.
        if (!blended && s.mergedOpaque.at < set.used && b == &set.batches[s.mergedOpaque.at])
            drawMerged(s.mergedOpaque, stats);
        drawBatch(s, *b, stats);
    }
    // Puts back the common winding after a mirrored batch.
    glFrontFace(GL_CW);
}

// ---- Lines, sprites and particles ----

namespace {

// Records the vertices added since first as a draw, or extends the last draw when image and shape
// match and the ranges touch. Two untextured lines of 12 and 6 vertices in a row become one draw
// of 18.
void pushDraw(RenderState& s, const Image* image, bool round, uint32_t first) {
    uint32_t count = static_cast<uint32_t>(s.effectVertices.size()) - first;
    if (count == 0) return;
    if (!s.effectDraws.empty()) {
        EffectDraw& last = s.effectDraws.back();
        if (last.image == image && last.round == round && last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    s.effectDraws.push_back({image, round, first, count});
}

// right and up are half extents. Image v grows downward, so the bottom corners take uvMax.y.
void pushQuad(RenderState& s, Vec3 centre, Vec3 right, Vec3 up, Vec2 uvMin, Vec2 uvMax, Color c) {
    EffectVertex bl{centre - right - up, {uvMin.x, uvMax.y}, c};
    EffectVertex br{centre + right - up, {uvMax.x, uvMax.y}, c};
    EffectVertex tr{centre + right + up, {uvMax.x, uvMin.y}, c};
    EffectVertex tl{centre - right + up, {uvMin.x, uvMin.y}, c};
    s.effectVertices.insert(s.effectVertices.end(), {bl, br, tr, bl, tr, tl});
}

void buildLine(RenderState& s, const LineRenderer& line) {
    const std::vector<Vec3>& p = line.drawnPositions(s.fv.stepFraction);
    const size_t n = p.size();
    // One point has no direction to build a ribbon from, and a width of 0 would show nothing.
    if (n < 2 || line.width <= 0) return;
    const Material* mat = line.material ? line.material.get() : Material::fallback().get();
    Color c = mat->color * line.color;
    uint32_t first = static_cast<uint32_t>(s.effectVertices.size());
    auto side = [&](size_t i) {
        // The direction runs from the previous point to the next, clamped at both ends, so a bend
        // gets the average of its two segments.
        Vec3 tangent = (p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0]).normalized();
        Vec3 s2 = cross(tangent, s.fv.cameraPos - p[i]).normalized();
        // When the line points straight at the camera, or points coincide, the cross product
        // vanishes and the camera's right stands in.
        if (s2.lengthSquared() < 0.5f) s2 = s.fv.cameraRight;
        // Depth is measured along the view direction, and drawnWidth uses it with the field of
        // view and screen height.
        float depth = dot(p[i] - s.fv.cameraPos, s.fv.cameraForward);
        return s2 * (line.drawnWidth(depth, s.fv.camera->fieldOfView, s.fv.screen.y) * 0.5f);
    };
    Vec3 prevSide = side(0);
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec3 nextSide = side(i + 1);
        // v follows the point's number, not the distance: three points give 0, 0.5 and 1.
        float v0 = static_cast<float>(i) / (n - 1), v1 = static_cast<float>(i + 1) / (n - 1);
        EffectVertex a{p[i] - prevSide, {0, v0}, c}, b{p[i] + prevSide, {1, v0}, c};
        EffectVertex d{p[i + 1] - nextSide, {0, v1}, c}, e{p[i + 1] + nextSide, {1, v1}, c};
        s.effectVertices.insert(s.effectVertices.end(), {a, b, e, a, e, d});
        // Neighbouring quads share the same edge, so the ribbon has no gaps at its bends.
        prevSide = nextSide;
    }
    pushDraw(s, mat->texture.get(), false, first);
}

void buildSprite(RenderState& s, const SpriteRenderer& sr) {
    const Transform& t = sr.transform();
    const Mat4 shift = t.drawnShift(s.fv.stepFraction);
    Vec2 size = sr.size();
    Vec3 scale = t.lossyScale();
    // Billboards take the camera's axes, other sprites their own turned by the drawn shift. Both
    // are scaled to half the sprite's size for pushQuad.
    Vec3 right =
        (sr.billboard ? s.fv.cameraRight : shift.transformDirection(t.right())) * (size.x * 0.5f * scale.x);
    Vec3 up = (sr.billboard ? s.fv.cameraUp : shift.transformDirection(t.up())) * (size.y * 0.5f * scale.y);
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    // Stays null without a picture, and the quad is then drawn in plain colour.
    const Image* image = nullptr;
    if (sr.sprite && sr.sprite->picture()) {
        uvMin = sr.sprite->uvMin;
        uvMax = sr.sprite->uvMax;
        image = sr.sprite->picture().get();
    }
    // Flipping swaps texture coordinates and leaves the corners where they are.
    if (sr.flipX) std::swap(uvMin.x, uvMax.x);
    if (sr.flipY) std::swap(uvMin.y, uvMax.y);
    uint32_t first = static_cast<uint32_t>(s.effectVertices.size());
    pushQuad(s, shift.transformPoint(t.position()), right, up, uvMin, uvMax, sr.color);
    pushDraw(s, image, false, first);
}

void buildParticles(RenderState& s, const ParticleSystem& ps) {
    uint32_t first = static_cast<uint32_t>(s.effectVertices.size());
    for (const Particle& p : ps.particles()) {
        float t = ps.lifeFraction(p);
        // Halfway through its life, a particle going from 0.25 to 0 is 0.125 wide, so half is
        // 0.0625.
        float half = lerp(ps.startSize, ps.endSize, t) * 0.5f;
        // Particles that have shrunk to nothing add no vertices.
        if (half <= 0) continue;
        pushQuad(s, p.position, s.fv.cameraRight * half, s.fv.cameraUp * half, {0, 0}, {1, 1},
                 lerp(ps.startColor, ps.endColor, t));
    }
    pushDraw(s, nullptr, true, first);
}

}  // namespace

// Rebuilds the effect geometry for the current camera, so computeView must run first. Nothing is
// sorted by depth: lines are drawn first, then sprites, then particles.
void buildEffects(RenderState& s) {
    s.effectVertices.clear();
    s.effectDraws.clear();
    for (LineRenderer* l : RenderRegistry<LineRenderer>::items()) buildLine(s, *l);
    for (SpriteRenderer* sr : RenderRegistry<SpriteRenderer>::items()) buildSprite(s, *sr);
    for (ParticleSystem* ps : RenderRegistry<ParticleSystem>::items()) buildParticles(s, *ps);
}

void drawEffects(RenderState& s, RenderStats& stats) {
    if (s.effectDraws.empty()) return;
    // The upload precedes the attribute setup, because glVertexAttribPointer records the buffer
    // bound at that moment.
    s.effects.upload(s.effectVertices.data(), s.effectVertices.size() * sizeof(EffectVertex));
    glBindVertexArray(s.effectVao);
    const GLsizei stride = sizeof(EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    const gl::Program& p = s.effect;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, s.fv.viewProj.m);
    glUniform1i(p.uniform("uTexture"), kTextureUnit);
    setFog(p, s.fv);
    glEnable(GL_DEPTH_TEST);
    // Effects are hidden by solid geometry but do not hide each other. Culling is off because
    // ribbons and sprites can be seen from either side.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    for (const EffectDraw& d : s.effectDraws) {
        glUniform1i(p.uniform("uHasTexture"), d.image ? 1 : 0);
        glUniform1i(p.uniform("uRound"), d.round ? 1 : 0);
        if (d.image) glBindTexture(GL_TEXTURE_2D, s.textures.get(*d.image, s.frame));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(d.count / 3);
    }
}

}  // namespace snap
