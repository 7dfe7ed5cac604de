// The UI's 3D models: each drawn with the mesh program over the UI drawn before it, in an
// orthographic view in screen pixels, with the depth under its own square cleared first so
// it is whole whatever lies behind. A fixed key light from the upper left and front and a
// bright ambient keep models readable on dark panels.
#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/internal/RenderState.h"

namespace snap {

namespace {

constexpr GLuint kAttrModel = 3, kAttrNormalMatrix = 7;
constexpr GLuint kTextureUnit = 0, kShadowUnit = 1;
constexpr float kClearMargin = 2;  // pixels around a model's square, for its edge's smoothing

const Vec3 kKeyDirection = Vec3{0.45f, -0.6f, 0.66f}.normalized();
constexpr Color kKeyColor{0.64f, 0.64f, 0.62f};
constexpr Color kAmbientSky{0.64f, 0.66f, 0.72f};
constexpr Color kAmbientGround{0.42f, 0.4f, 0.41f};

// Screen pixels (y down, z toward the viewer) to the mesh program's left-handed world.
Mat4 screenToWorld(Vec2 screen) {
    Mat4 f;
    f.at(1, 1) = -1;
    f.at(1, 3) = screen.y;
    f.at(2, 2) = -1;
    return f;
}

Vec3 column(const Mat4& m, int c) {
    return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

float maxScale(const Mat4& m) {
    return std::sqrt(
        std::max({column(m, 0).lengthSquared(), column(m, 1).lengthSquared(), column(m, 2).lengthSquared()}));
}

bool mirrored(const Mat4& m) {
    return dot(cross(column(m, 0), column(m, 1)), column(m, 2)) < 0;
}

struct PixelBox {
    int x0, y0, x1, y1;  // y down, x1 and y1 excluded
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox intersect(PixelBox a, PixelBox b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void setUniforms(RenderState& s, Vec2 screen, float depth) {
    const gl::Program& p = s.mesh;
    glUseProgram(p.id);
    const Mat4 proj = Mat4::orthographic(0, screen.x, 0, screen.y, -depth, depth);
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, proj.m);
    const Mat4 none;
    glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE, none.m);
    glUniform1f(p.uniform("uNormalOffset"), 0);
    glUniform1i(p.uniform("uShadows"), 0);
    glUniform1i(p.uniform("uFog"), 0);
    glUniform1i(p.uniform("uTexture"), kTextureUnit);
    glUniform1i(p.uniform("uShadowMap"), kShadowUnit);
    glUniform3f(p.uniform("uLightDir"), kKeyDirection.x, kKeyDirection.y, kKeyDirection.z);
    glUniform3f(p.uniform("uLightColor"), kKeyColor.r, kKeyColor.g, kKeyColor.b);
    glUniform3f(p.uniform("uAmbientSky"), kAmbientSky.r, kAmbientSky.g, kAmbientSky.b);
    glUniform3f(p.uniform("uAmbientGround"), kAmbientGround.r, kAmbientGround.g, kAmbientGround.b);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
}

void bindInstance(RenderState& s, size_t index) {
    glBindBuffer(GL_ARRAY_BUFFER, s.uiInstances.id);
    const GLsizei stride = sizeof(InstanceData);
    const size_t base = index * sizeof(InstanceData);
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(kAttrModel + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + k * 16));
    for (GLuint k = 0; k < 3; ++k)
        glVertexAttribPointer(kAttrNormalMatrix + k, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, normal) + k * 12));
}

SubMesh part(const Mesh& m, size_t i) {
    if (m.subMeshes.empty()) return {0, static_cast<uint32_t>(m.indices.size()), nullptr};
    return m.subMeshes[i];
}

const Material& materialOf(const UiModelDraw& d, const SubMesh& sm) {
    if (d.material) return *d.material;
    return sm.material ? *sm.material : *Material::fallback();
}

void drawPart(const SubMesh& sm, RenderStats& stats) {
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(sm.firstIndex) * sizeof(uint32_t)),
                            1);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(sm.indexCount / 3);
}

// Draws the parts whose material is (or is not) blended; color passes set the material.
void drawParts(RenderState& s, const UiModelDraw& d, bool blendedParts, bool withColor, RenderStats& stats) {
    const size_t parts = std::max<size_t>(1, d.mesh->subMeshes.size());
    for (size_t i = 0; i < parts; ++i) {
        const SubMesh sm = part(*d.mesh, i);
        const Material& m = materialOf(d, sm);
        if (m.blended() != blendedParts || sm.indexCount == 0) continue;
        if (withColor) {
            setMaterial(s, m);
            glUniform4f(s.mesh.uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a * d.alpha);
        }
        drawPart(sm, stats);
    }
}

}  // namespace

void prepareUiModels(RenderState& s, const UiDrawList& list, Vec2 screen) {
    s.uiModelInstances.clear();
    if (list.models.empty()) return;
    const Mat4 toWorld = screenToWorld(screen);
    for (const UiModelDraw& d : list.models) s.uiModelInstances.push_back(makeInstance(toWorld * d.model));
    s.uiInstances.upload(s.uiModelInstances.data(), s.uiModelInstances.size() * sizeof(InstanceData));
}

void drawUiModel(RenderState& s, const UiDrawList& list, size_t index, Vec2 screen, RenderStats& stats) {
    const UiModelDraw& d = list.models[index];
    if (!d.mesh || d.mesh->indices.empty() || !(d.alpha > 0)) return;
    const Bounds& bounds = d.mesh->bounds();
    const Vec3 centre = d.model.transformPoint(bounds.center());
    const float radius = bounds.extents().length() * maxScale(d.model);
    if (!(radius > 0)) return;
    const float r = radius + kClearMargin;
    PixelBox box{static_cast<int>(std::floor(centre.x - r)), static_cast<int>(std::floor(centre.y - r)),
                 static_cast<int>(std::ceil(centre.x + r)), static_cast<int>(std::ceil(centre.y + r))};
    box = intersect(box, {0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)});
    if (d.clipW > 0 && d.clipH > 0)
        box = intersect(box, {d.clipX, d.clipY, d.clipX + d.clipW, d.clipY + d.clipH});
    if (box.empty()) return;
    GpuMesh& g = gpuMesh(s, *d.mesh);
    if (!g.valid) return;

    // The square it can cover: its depth is cleared, and nothing outside it is touched.
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x0, static_cast<int>(screen.y) - box.y1, box.x1 - box.x0, box.y1 - box.y0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    setUniforms(s, screen, radius * 1.01f + 1);
    glBindVertexArray(g.vao);
    bindInstance(s, index);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind outward in a left-handed world, which reads clockwise on screen.
    glFrontFace(mirrored(screenToWorld(screen) * d.model) ? GL_CCW : GL_CW);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const bool fading = d.alpha < 1;
    if (fading) {
        // Depth of the nearest surfaces first, so a faded model shows only its front.
        glDisable(GL_BLEND);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        drawParts(s, d, false, false, stats);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    drawParts(s, d, false, true, stats);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    drawParts(s, d, true, true, stats);
}

void endUiModels() {
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace snap
