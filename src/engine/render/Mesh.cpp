/*
 * Builds triangle meshes on the CPU, either as generated primitives or from JSON that places
 * several primitives in one mesh. Each generator fills a Builder with vertices and indices, and
 * done() moves them into a Mesh with one sub-mesh and fresh bounds. Composites go through addPart,
 * which bakes a placement into a waiting copy, and then finish, which groups the waiting parts by
 * material; until finish runs, added parts are not in vertices or indices. fromJson drives those
 * same two steps for both data forms, and a loader registered at start-up connects it to Content.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Content.h"

namespace snap {

namespace {

// Three segments is the fewest that enclose an area. Code callers are clamped to this range, while
// designer data outside it is refused in buildPrimitive.
constexpr int kMinSegments = 3;
constexpr int kMaxSegments = 128;

// The counter is atomic so that meshes built on different threads still get distinct ids. Ids
// start at 1 and are not handed out again, which lets the GPU cache use them as keys after a mesh
// is gone.
uint64_t nextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

struct Builder {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> i;

    // Returns the new vertex's index so that callers can build triangles from it.
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        v.push_back({p, n, uv});
        return static_cast<uint32_t>(v.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { i.insert(i.end(), {a, b, c}); }
    // A rectangle centred at c spanning +-u and +-v; its face points along cross(u, v).
    void quad(Vec3 c, Vec3 u, Vec3 w) {
        // Swapping u and w turns the face over, because the normal and the winding both follow
        // cross(u, w). The arguments are half extents: u = (0.5, 0, 0) gives an edge 1 long.
        Vec3 n = cross(u, w).normalized();
        uint32_t a = vertex(c - u - w, n, {0, 0});
        uint32_t b = vertex(c + u - w, n, {1, 0});
        uint32_t d = vertex(c + u + w, n, {1, 1});
        uint32_t e = vertex(c - u + w, n, {0, 1});
        tri(a, b, d);
        tri(a, d, e);
    }
    // One ring of a surface of revolution about Y: radius r at height y, normal (nr, ny).
    struct Ring {
        float r, y, nr, ny;
    };
    // Joins neighbouring rings with two triangles per segment. Rings must run from low y to high y
    // or the surface faces inward, and there must be at least two, since v divides by the ring
    // count minus one.
    void lathe(const std::vector<Ring>& rings, int segments) {
        uint32_t base = static_cast<uint32_t>(v.size());
        const uint32_t stride = static_cast<uint32_t>(segments + 1);
        for (size_t k = 0; k < rings.size(); ++k) {
            // The loop includes j == segments, so the first position of a ring is stored twice.
            // The copy carries u = 1 where the first has u = 0, which keeps the texture from
            // running backwards across the last segment.
            for (int j = 0; j <= segments; ++j) {
                float t = 2 * kPi * j / segments;
                float c = std::cos(t), s = std::sin(t);
                const Ring& g = rings[k];
                vertex({g.r * c, g.y, g.r * s}, Vec3{g.nr * c, g.ny, g.nr * s}.normalized(),
                       {static_cast<float>(j) / segments, static_cast<float>(k) / (rings.size() - 1)});
            }
        }
        for (uint32_t k = 0; k + 1 < rings.size(); ++k)
            for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
                // With 12 segments the stride is 13, so for k = 1 and j = 0 the corners are a =
                // 13, b = 14, d = 26 and c = 27, counted from base.
                uint32_t a = base + k * stride + j, b = a + 1, d = a + stride, c = d + 1;
                tri(a, d, c);
                tri(a, c, b);
            }
    }
    // A disc facing +Y (up = true) or -Y at height y.
    void cap(float radius, float y, int segments, bool up) {
        Vec3 n = up ? Vec3::up() : Vec3::down();
        uint32_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(v.size());
        // The rim gets its own vertices instead of sharing the side's, because the cap's normal
        // points straight up or down and the edge has to stay sharp.
        for (int j = 0; j <= segments; ++j) {
            float t = 2 * kPi * j / segments;
            vertex({radius * std::cos(t), y, radius * std::sin(t)}, n,
                   {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
        }
        // Angles grow from +X towards +Z, so going from j + 1 back to j faces +Y and the opposite
        // order faces -Y.
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            if (up)
                tri(centre, first + j + 1, first + j);
            else
                tri(centre, first + j, first + j + 1);
        }
    }
    // Moves the buffers out, so a Builder makes one mesh. The null sub-mesh material leaves the
    // choice to the renderer.
    std::shared_ptr<Mesh> done(std::string name) {
        auto m = std::make_shared<Mesh>();
        m->name = std::move(name);
        m->vertices = std::move(v);
        m->indices = std::move(i);
        m->subMeshes.push_back({0, static_cast<uint32_t>(m->indices.size()), nullptr});
        m->recalculateBounds();
        return m;
    }
};

// Returns rings + 1 rings ordered upward, as lathe needs: the bottom half runs from the pole to
// the equator, the top half from the equator to the pole. With rings = 4 the bottom angles are
// -90, -67.5, -45, -22.5 and 0 degrees.
std::vector<Builder::Ring> hemisphere(float radius, float yCentre, int rings, bool top) {
    std::vector<Builder::Ring> out;
    for (int k = 0; k <= rings; ++k) {
        float phi = (top ? 0.0f : -kPi / 2) + (kPi / 2) * k / rings;
        out.push_back(
            {radius * std::cos(phi), yCentre + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return out;
}

int clampSegments(int s) {
    return std::clamp(s, kMinSegments, kMaxSegments);
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId()) {}

// Has to run again after positions are edited by hand, because culling works from these bounds. A
// mesh without vertices gets default bounds.
void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& vx : vertices)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], vx.position[a]);
            hi[a] = std::max(hi[a], vx.position[a]);
        }
    bounds_ = {lo, hi};
}

// Each face has its own four vertices, 24 in all, so the normals stay flat. The first argument of
// each quad is the face centre, and the other two are ordered so that their cross product points
// the same way.
std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
    b.quad(x, y, z);
    b.quad(-x, z, y);
    b.quad(y, z, x);
    b.quad(-y, x, z);
    b.quad(z, x, y);
    b.quad(-z, y, x);
    return b.done("box");
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments) {
    segments = clampSegments(segments);
    Builder b;
    auto rings = hemisphere(radius, 0, segments / 4 + 1, false);
    auto upper = hemisphere(radius, 0, segments / 4 + 1, true);
    // Skips the upper half's first ring, since the lower half already ends on the equator. With 12
    // segments that makes 5 + 4 = 9 rings and 8 bands.
    rings.insert(rings.end(), upper.begin() + 1, upper.end());
    b.lathe(rings, segments);
    return b.done("sphere");
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments) {
    segments = clampSegments(segments);
    Builder b;
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below twice
    // the radius gives 0, so the shape becomes a sphere and is taller than asked.
    float half = std::max(height * 0.5f - radius, 0.0f);
    auto rings = hemisphere(radius, -half, segments / 4 + 1, false);
    auto upper = hemisphere(radius, half, segments / 4 + 1, true);
    // Both equators are kept here, unlike in sphere, because the band between them is the straight
    // side.
    rings.insert(rings.end(), upper.begin(), upper.end());
    b.lathe(rings, segments);
    return b.done("capsule");
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    segments = clampSegments(segments);
    Builder b;
    float h = height * 0.5f;
    b.lathe({{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
    b.cap(radius, h, segments, true);
    b.cap(radius, -h, segments, false);
    return b.done("cylinder");
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
    segments = clampSegments(segments);
    Builder b;
    float h = height * 0.5f;
    // The normal is perpendicular to the slope, which runs (-radius, height). For radius 0.5 and
    // height 1 it is about (0.894, 0.447). The tip ring has radius 0 but keeps one vertex per
    // segment, so each has its own side normal.
    Vec2 n = Vec2{height, radius} / Vec2{height, radius}.length();
    b.lathe({{radius, -h, n.x, n.y}, {0, h, n.x, n.y}}, segments);
    b.cap(radius, -h, segments, false);
    return b.done("cone");
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth) {
    Builder b;
    // Z comes before X because cross(z, x) is +Y; the other order would face down.
    b.quad({}, {0, 0, depth * 0.5f}, {width * 0.5f, 0, 0});
    return b.done("plane");
}

std::shared_ptr<Mesh> Mesh::primitive(const PrimitiveSettings& s) {
    switch (s.shape) {
        case PrimitiveShape::Box:
            return box(s.size);
        case PrimitiveShape::Sphere:
            return sphere(s.radius, s.segments);
        case PrimitiveShape::Capsule:
            return capsule(s.radius, s.height, s.segments);
        case PrimitiveShape::Cylinder:
            return cylinder(s.radius, s.height, s.segments);
        case PrimitiveShape::Cone:
            return cone(s.radius, s.height, s.segments);
        case PrimitiveShape::Plane:
            return plane(s.size.x, s.size.z);
    }
    // Reached when the shape holds a value outside the enum.
    return box(s.size);
}

// Bakes scale, then rotation, then position into a copy, so the part can be dropped afterwards.
// The part's own sub-meshes are not carried over; the material given here covers all of it.
void Mesh::addPart(const Mesh& part, Vec3 position, Quat rotation, Vec3 scaleBy,
                   std::shared_ptr<Material> material) {
    PendingPart p;
    p.material = std::move(material);
    p.indices = part.indices;
    p.vertices.reserve(part.vertices.size());
    // Normals take the inverse scale to stay perpendicular to stretched faces: at scale (2, 1, 1)
    // the normal (0.707, 0.707, 0) becomes (0.447, 0.894, 0). Scale components must not be 0.
    Vec3 inv{1 / scaleBy.x, 1 / scaleBy.y, 1 / scaleBy.z};
    for (const MeshVertex& vx : part.vertices)
        p.vertices.push_back({position + rotation * scale(vx.position, scaleBy),
                              (rotation * scale(vx.normal, inv)).normalized(), vx.uv});
    pending_.push_back(std::move(p));
}

void Mesh::finish() {
    // Stable grouping: sub-meshes appear in the order their material first appeared.
    std::vector<std::shared_ptr<Material>> order;
    for (auto& p : pending_)
        if (std::find(order.begin(), order.end(), p.material) == order.end()) order.push_back(p.material);
    // Materials are compared by pointer, and null forms a group of its own. Boxes of 36 indices
    // with materials A, B, A give A the range 0 to 71 and B the range 72 to 107.
    for (auto& mat : order) {
        SubMesh sm{static_cast<uint32_t>(indices.size()), 0, mat};
        for (auto& p : pending_) {
            if (p.material != mat) continue;
            // A part's indices count from its own first vertex, so they are shifted by the
            // vertices already in the mesh.
            uint32_t base = static_cast<uint32_t>(vertices.size());
            vertices.insert(vertices.end(), p.vertices.begin(), p.vertices.end());
            for (uint32_t ix : p.indices) indices.push_back(base + ix);
        }
        sm.indexCount = static_cast<uint32_t>(indices.size()) - sm.firstIndex;
        subMeshes.push_back(sm);
    }
    pending_.clear();
    recalculateBounds();
    // The GPU cache compares versions, so without this a mesh drawn earlier would keep its old
    // buffers.
    ++version;
}

// ---- Designer data ----

namespace {

// The order must match PrimitiveShape, because parsePrimitive casts the position in this list to
// the enum.
const char* const kShapeNames[] = {"box", "sphere", "capsule", "cylinder", "cone", "plane"};
const char* const kPartKeys[] = {"shape",    "size",     "radius", "height",   "segments",
                                 "position", "rotation", "scale",  "material", "comment"};

bool isOneOf(const std::string& key, const char* const* begin, const char* const* end) {
    return std::find_if(begin, end, [&](const char* k) { return key == k; }) != end;
}

// A missing key gives the fallback without parsing. The scope adds the key to the path that an
// error reports.
template <class T>
T readOr(const Json& j, const char* key, T fallback, LoadContext& ctx) {
    if (!j.contains(key)) return fallback;
    LoadContext::Scope s(ctx, key);
    return FieldTraits<T>::parse(j[key], ctx);
}

// The fallback must itself be above 0: the message reads j[key], which exists only when the value
// came from the data.
float positive(const Json& j, const char* key, float fallback, LoadContext& ctx) {
    float v = readOr(j, key, fallback, ctx);
    if (v <= 0) {
        LoadContext::Scope s(ctx, key);
        ctx.fail("expected a size above 0, got " + j[key].dump());
    }
    return v;
}

PrimitiveSettings parsePrimitive(const Json& j, LoadContext& ctx) {
    PrimitiveSettings p;
    LoadContext::Scope s(ctx, "shape");
    if (!j.contains("shape") || !j["shape"].is_string())
        ctx.fail("expected a shape: one of box, sphere, capsule, cylinder, cone, plane");
    std::string name = j["shape"].get<std::string>();
    auto it = std::find_if(std::begin(kShapeNames), std::end(kShapeNames),
                           [&](const char* n) { return name == n; });
    if (it == std::end(kShapeNames))
        ctx.fail("expected one of box, sphere, capsule, cylinder, cone, plane, got \"" + name + "\"");
    p.shape = static_cast<PrimitiveShape>(it - std::begin(kShapeNames));
    return p;
}

std::shared_ptr<Mesh> buildPrimitive(const Json& j, LoadContext& ctx) {
    PrimitiveSettings p = parsePrimitive(j, ctx);
    // The shape-specific defaults are set before the fields are read, so values in the data
    // replace them.
    if (p.shape == PrimitiveShape::Cone) p.height = 1.0f;
    if (p.shape == PrimitiveShape::Plane) p.size = {10, 0, 10};
    p.size = readOr(j, "size", p.size, ctx);
    p.radius = positive(j, "radius", p.radius, ctx);
    p.height = positive(j, "height", p.height, ctx);
    p.segments = readOr(j, "segments", p.segments, ctx);
    // The 3 and 128 in the message are written out and have to change together with the constants.
    if (p.segments < kMinSegments || p.segments > kMaxSegments) {
        LoadContext::Scope s(ctx, "segments");
        ctx.fail("expected from 3 to 128 segments, got " + std::to_string(p.segments));
    }
    return Mesh::primitive(p);
}

void addJsonPart(Mesh& mesh, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected a part object with a \"shape\", got " + jsonTypeName(j));
    // Refusing unknown keys turns a misspelt field into an error instead of a silently used
    // default.
    for (auto& [key, value] : j.items())
        if (!isOneOf(key, std::begin(kPartKeys), std::end(kPartKeys))) {
            LoadContext::Scope s(ctx, key);
            ctx.fail("unknown field \"" + key + "\" of a mesh part");
        }
    auto prim = buildPrimitive(j, ctx);
    // Stays null when the part names no material, which leaves the choice to the renderer.
    std::shared_ptr<Material> material;
    if (j.contains("material")) {
        LoadContext::Scope s(ctx, "material");
        material = FieldTraits<std::shared_ptr<Material>>::parse(j["material"], ctx);
    }
    mesh.addPart(*prim, readOr(j, "position", Vec3{}, ctx), readOr(j, "rotation", Quat{}, ctx),
                 readOr(j, "scale", Vec3::one(), ctx), material);
}

std::shared_ptr<void> loadMeshAsset(const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string path = j.get<std::string>();
        // A referenced file gets its own context, so errors inside it name that file and not the
        // one that refers to it.
        LoadContext inner{path, "", ctx.content, {}, {}};
        auto m = Mesh::fromJson(readReferenced(path, ctx), inner);
        if (m->name.empty()) m->name = path;
        return m;
    }
    if (!j.is_object())
        ctx.fail("expected a mesh file path or an inline {\"type\": \"Mesh\"}, got " + jsonTypeName(j));
    return Mesh::fromJson(j, ctx);
}

// Runs during static initialisation, so no code has to call it.
const bool kRegistered = [] {
    Content::registerAssetLoader(typeid(Mesh), loadMeshAsset, /*shareInline=*/true);
    return true;
}();

}  // namespace

std::shared_ptr<Mesh> Mesh::fromJson(const Json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("type") || j["type"] != "Mesh")
        ctx.fail("expected an object with \"type\": \"Mesh\"");
    if (!j.contains("parts")) {
        // The short form is read as a single part. type and name are removed from a copy because
        // addJsonPart would refuse them as unknown keys.
        Json single = j;
        single.erase("type");
        if (single.contains("name")) single.erase("name");
        auto m = std::make_shared<Mesh>();
        addJsonPart(*m, single, ctx);
        m->finish();
        m->name = j.value("name", std::string{});
        return m;
    }
    for (auto& [key, value] : j.items())
        if (key != "type" && key != "parts" && key != "name" && key != "comment") {
            LoadContext::Scope s(ctx, key);
            ctx.fail("unknown field \"" + key + "\" of Mesh (known: parts, name)");
        }
    LoadContext::Scope s(ctx, "parts");
    const Json& parts = j["parts"];
    if (!parts.is_array() || parts.empty()) ctx.fail("expected a non-empty list of parts");
    auto m = std::make_shared<Mesh>();
    for (size_t k = 0; k < parts.size(); ++k) {
        // Adds the part's index to the error path, below "parts".
        LoadContext::Scope item(ctx, std::to_string(k));
        addJsonPart(*m, parts[k], ctx);
    }
    m->finish();
    if (j.contains("name") && j["name"].is_string()) m->name = j["name"].get<std::string>();
    return m;
}

}  // namespace snap
