// Merged streams: a batch of a small mesh with few instances costs a draw call for little
// work, so such batches are copied into one stream per pass, each vertex carrying its
// instance's matrices and material entry at the locations the instanced attributes use, and
// drawn in one non-instanced call. The programs compute the same numbers from the same
// values, so the picture is the one the batches would have drawn.
#include <algorithm>
#include <cstddef>

#include "engine/render/Mesh.h"
#include "engine/render/internal/RenderState.h"

namespace snap {

namespace {

// A batch is merged while its copy stays this small, of meshes this small.
constexpr size_t kMergedBatchVertices = 768;
constexpr size_t kMergedMeshVertices = 256;

constexpr GLuint kAttrPosition = 0, kAttrNormal = 1, kAttrUv = 2, kAttrModel = 3, kAttrNormalMatrix = 7,
                 kAttrSubMesh = 10;

bool mergeable(RenderState& s, const MeshBatch& b, uint32_t kind) {
    if (b.subMesh != kind || b.mirrored) return false;
    const size_t vertices = b.mesh->vertices.size();
    if (vertices > kMergedMeshVertices || vertices * b.instances.size() > kMergedBatchVertices) return false;
    return gpuMesh(s, *b.mesh).valid;
}

void append(RenderState& s, MergedStream& m, MeshBatch& b) {
    const Mesh& mesh = *b.mesh;
    const GpuMesh& g = gpuMesh(s, mesh);
    for (const InstanceData& d : b.instances) {
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
            const MeshVertex& mv = mesh.vertices[v];
            m.vertices.push_back({mv.position, mv.normal, mv.uv, d, g.subMeshOf[v]});
        }
        for (uint32_t i : mesh.indices) m.indices.push_back(base + i);
    }
    b.instances.clear();
}

void merge(RenderState& s, BatchSet& set, MergedStream& m, uint32_t kind) {
    m.vertices.clear();
    m.indices.clear();
    m.at = SIZE_MAX;
    size_t first = SIZE_MAX, count = 0;
    for (size_t i = 0; i < set.used; ++i)
        if (mergeable(s, set.batches[i], kind)) {
            first = std::min(first, i);
            ++count;
        }
    if (count < 2) return;  // one batch is one call already
    for (size_t i = first; i < set.used; ++i)
        if (mergeable(s, set.batches[i], kind)) append(s, m, set.batches[i]);
    m.at = first;
}

void upload(MergedStream& m) {
    if (!m.vao) glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    m.vbo.upload(m.vertices.data(), m.vertices.size() * sizeof(MergedVertex));
    m.ibo.upload(m.indices.data(), m.indices.size() * sizeof(uint32_t));
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo.id);
    const GLsizei stride = sizeof(MergedVertex);
    auto attribute = [&](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(kAttrPosition, 3, offsetof(MergedVertex, position));
    attribute(kAttrNormal, 3, offsetof(MergedVertex, normal));
    attribute(kAttrUv, 2, offsetof(MergedVertex, uv));
    const size_t instance = offsetof(MergedVertex, instance);
    for (GLuint k = 0; k < 4; ++k)
        attribute(kAttrModel + k, 4, instance + offsetof(InstanceData, model) + k * 16);
    // The last column carries the material entry as its w, as in the instance buffer.
    for (GLuint k = 0; k < 3; ++k)
        attribute(kAttrNormalMatrix + k, k == 2 ? 4 : 3, instance + offsetof(InstanceData, normal) + k * 12);
    attribute(kAttrSubMesh, 1, offsetof(MergedVertex, subMesh));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo.id);
}

}  // namespace

void mergeSmallBatches(RenderState& s) {
    merge(s, s.opaque, s.mergedOpaque, kTabled);
    merge(s, s.casters, s.mergedCasters, kWholeMesh);
}

void drawMerged(MergedStream& m, RenderStats& stats) {
    if (m.indices.empty()) return;
    upload(m);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(m.indices.size() / 3);
}

void destroyMerged(RenderState& s) {
    for (MergedStream* m : {&s.mergedOpaque, &s.mergedCasters}) {
        if (m->vao) glDeleteVertexArrays(1, &m->vao);
        m->vao = 0;
        gl::destroy(m->vbo);
        gl::destroy(m->ibo);
    }
}

}  // namespace snap
