/*
 * Turns collider components into Bullet shapes and tells the physics world when they come, go or
 * change. Setters store a value and mark the collider dirty; buildShape later reads the values
 * back through shape(), applies the object's world scale and reports a volume with the result. The
 * world_ and data_ pointers show whether a collider is registered, and without them a setter only
 * stores its value. Bad mesh data falls back to a simpler shape instead of failing.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

namespace snap {

namespace {

constexpr float kMinimumExtent = 1e-3f;  // shapes never collapse to nothing
constexpr float kBoxMarginShare = 0.2f;  // Bullet's box margin stays inside thin boxes

float maxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// Mirrored objects have negative scale, which would otherwise give negative sizes and radii.
Vec3 absScale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

std::unique_ptr<btCollisionShape> boxShape(Vec3 size, float& volume) {
    btVector3 half(std::max(size.x * 0.5f, kMinimumExtent), std::max(size.y * 0.5f, kMinimumExtent),
                   std::max(size.z * 0.5f, kMinimumExtent));
    volume = 8 * half.x() * half.y() * half.z();
    auto box = std::make_unique<btBoxShape>(half);
    float smallest = std::min({half.x(), half.y(), half.z()});
    // Caps the margin by the thinnest side: a box 0.1 thick has a half extent of 0.05, so its
    // margin is at most 0.01.
    box->setMargin(std::min(box->getMargin(), smallest * kBoxMarginShare));
    return box;
}

std::unique_ptr<btCollisionShape> capsuleShape(float radius, float height, int direction, float& volume) {
    radius = std::max(radius, kMinimumExtent);
    // The height includes both round caps, while Bullet wants only the straight part: height 2
    // with radius 0.5 leaves 1. A height below twice the radius leaves 0, which is a sphere.
    float cylinder = std::max(height - 2 * radius, 0.0f);
    volume = kPi * radius * radius * cylinder + 4.0f / 3.0f * kPi * radius * radius * radius;
    if (direction == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (direction == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

std::unique_ptr<btCollisionShape> hullShape(const std::vector<Vec3>& vertices, Vec3 s, float& volume) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounding box update for each point, so recalcLocalAabb must run
    // once before getAabb reads it.
    for (Vec3 v : vertices) hull->addPoint(toBt(snap::scale(v, s)), false);
    hull->recalcLocalAabb();
    btVector3 mn, mx;
    hull->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 e = mx - mn;
    // The volume is that of the bounding box, an estimate that is too large for hulls that do not
    // fill it. The floor keeps a flat hull from counting as nothing.
    volume = std::max(e.x() * e.y() * e.z(), kMinimumExtent);
    return hull;
}

std::unique_ptr<btCollisionShape> triangleShape(ColliderData& d, const ColliderShape& cs, Vec3 s,
                                                float& volume) {
    // Bullet's mesh shape refers to this triangle data without copying it, so ColliderData owns it
    // and must keep it for as long as the shape is in use.
    d.mesh = std::make_unique<btTriangleMesh>();
    const auto& v = *cs.vertices;
    const auto& t = *cs.triangles;
    // One or two leftover indices at the end are ignored.
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        d.mesh->addTriangle(toBt(snap::scale(v[static_cast<size_t>(t[i])], s)),
                            toBt(snap::scale(v[static_cast<size_t>(t[i + 1])], s)),
                            toBt(snap::scale(v[static_cast<size_t>(t[i + 2])], s)));
    volume = 0;  // static only: never weighs into a centre of mass
    return std::make_unique<btBvhTriangleMeshShape>(d.mesh.get(), true);
}

bool meshIsValid(const MeshCollider& m) {
    const auto& t = m.triangles();
    int n = static_cast<int>(m.vertices().size());
    // An empty triangle list passes, so a mesh collider with vertices alone can still become a
    // hull.
    return std::all_of(t.begin(), t.end(), [n](int i) { return i >= 0 && i < n; });
}

}  // namespace

// Scale is baked into the shape, so a change of scale shows only after a rebuild. The dynamic flag
// matters to triangle meshes alone.
std::unique_ptr<btCollisionShape> buildShape(ColliderData& data, bool dynamic, float& volume) {
    const Collider& c = *data.owner;
    ColliderShape cs = c.shape();
    Vec3 s = absScale(c.transform().lossyScale());
    switch (cs.kind) {
        case ColliderShape::Kind::Box:
            return boxShape(snap::scale(cs.size, s), volume);
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
            // becomes 1.5.
            float r = std::max(cs.radius * std::max({s.x, s.y, s.z}), kMinimumExtent);
            volume = 4.0f / 3.0f * kPi * r * r * r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            int d = std::clamp(cs.direction, 0, 2);
            // The radius follows the larger of the two axes across the capsule and the height
            // follows the axis along it. Upright with radius 0.5, height 2 and scale (2, 3, 1), it
            // gets radius 1 and height 6.
            float across = d == 0 ? maxAbs(s.y, s.z) : d == 1 ? maxAbs(s.x, s.z) : maxAbs(s.x, s.y);
            return capsuleShape(cs.radius * across, cs.height * s[d], d, volume);
        }
        case ColliderShape::Kind::ConvexHull:
        case ColliderShape::Kind::TriangleMesh:
            break;
    }
    // The other kinds have returned above, and MeshCollider is the one class here whose shape()
    // gives these two, which is what makes the cast valid.
    const auto& mc = static_cast<const MeshCollider&>(c);
    if (cs.vertices->empty() || !meshIsValid(mc)) {
        log::error("physics: MeshCollider on \"" + c.gameObject().path() +
                   "\": expected vertices and triangles indexing them; using a unit box");
        return boxShape(s, volume);
    }
    // Bullet's triangle mesh shape is meant for bodies that do not move, so a moving one gets the
    // hull of the same vertices.
    if (cs.kind == ColliderShape::Kind::TriangleMesh && dynamic) {
        log::warning("physics: MeshCollider on \"" + c.gameObject().path() +
                     "\" is under a dynamic body: built as its convex hull (set convex)");
        return hullShape(*cs.vertices, s, volume);
    }
    if (cs.kind == ColliderShape::Kind::TriangleMesh && cs.triangles->size() >= 3)
        return triangleShape(data, cs, s, volume);
    return hullShape(*cs.vertices, s, volume);
}

// ---- Collider ----

Collider::~Collider() {
    // Covers a collider destroyed while still registered. The derived part is already gone here,
    // so shape() no longer reaches its override.
    if (world_ && data_) world_->impl().removeCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::find()) w->impl().addCollider(*this);
}

void Collider::OnDisable() {
    if (world_ && data_) world_->impl().removeCollider(*this);
}

// Marks the collider and builds nothing itself. Before registration there is nothing to mark, and
// the stored values are read when the shape is built.
void Collider::shapeChanged() {
    if (world_ && data_) world_->impl().markDirty(*data_);
}

void Collider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}
void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}
void Collider::setFriction(float f) {
    friction_ = f;
    shapeChanged();
}
void Collider::setBounciness(float b) {
    bounciness_ = b;
    shapeChanged();
}

// A registered collider answers with the body it was built into. Otherwise the search starts at
// its own object and climbs the parents, so the nearest Rigidbody wins.
Rigidbody* Collider::attachedRigidbody() const {
    if (data_ && data_->body) return data_->body->owner;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    Vec3 p = transform().position();
    if (!data_) return {p, p};
    // Pending changes are applied first, so bounds read right after a setter match the new values.
    if (world_) world_->impl().flush();
    btVector3 mn, mx;
    if (data_->object) {
        data_->object->getCollisionShape()->getAabb(data_->object->getWorldTransform(), mn, mx);
    } else if (data_->body && data_->shape) {
        const btTransform& body = data_->body->rb->getWorldTransform();
        // The body's Bullet transform sits at its centre of mass, so that offset is turned into
        // world space and taken off. An unrotated body at (0, 5, 0) with com (0, 1, 0) has its
        // object origin at (0, 4, 0).
        btTransform objectToWorld(body.getBasis(), body.getOrigin() - body.getBasis() * data_->body->com);
        Transform& bt = data_->body->owner->transform();
        Transform& ct = transform();
        // The centre is in the collider's own units. The scale keeps its sign here, so mirroring
        // moves the centre to the other side.
        Vec3 cp = ct.position() + ct.rotation() * snap::scale(center_, ct.lossyScale());
        // The collider's pose relative to the body's object comes from the scene transforms and is
        // then placed at the physics pose, so the box follows the simulated body.
        btTransform local = toBt(bt.position(), bt.rotation()).inverse() * toBt(cp, ct.rotation());
        data_->shape->getAabb(objectToWorld * local, mn, mx);
    } else {
        return {p, p};
    }
    return {fromBt(mn), fromBt(mx)};
}

// ---- Shapes ----

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    shapeChanged();
}
ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}
void BoxCollider::reflect(Fields<BoxCollider>& f) {
    reflectCommon(f);
    f.add("size", &BoxCollider::size_, 1e-3f, 1e4f);
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}
ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}
void SphereCollider::reflect(Fields<SphereCollider>& f) {
    reflectCommon(f);
    f.add("radius", &SphereCollider::radius_, 1e-3f, 1e4f);
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
    // Out of range axes go to the nearest valid one: -1 becomes 0 (X) and 5 becomes 2 (Z).
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}
ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}
void CapsuleCollider::reflect(Fields<CapsuleCollider>& f) {
    reflectCommon(f);
    f.add("radius", &CapsuleCollider::radius_, 1e-3f, 1e4f);
    f.add("height", &CapsuleCollider::height_, 0.0f, 1e4f);
    f.add("direction", &CapsuleCollider::direction_, 0, 2);
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}
// Indices are not checked here. A bad one shows up when the shape is built, as a logged error and
// a box in place of the mesh.
void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shapeChanged();
}
ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = convex_ ? ColliderShape::Kind::ConvexHull : ColliderShape::Kind::TriangleMesh;
    // These point at the collider's own arrays, so the result must not outlive the collider or be
    // kept across setMesh.
    s.vertices = &vertices_;
    s.triangles = &triangles_;
    return s;
}
void MeshCollider::reflect(Fields<MeshCollider>& f) {
    reflectCommon(f);
    f.add("convex", &MeshCollider::convex_).add("vertices", &MeshCollider::vertices_);
    f.add("triangles", &MeshCollider::triangles_);
}

SNAP_COMPONENT(BoxCollider)
SNAP_COMPONENT(SphereCollider)
SNAP_COMPONENT(CapsuleCollider)
SNAP_COMPONENT(MeshCollider)

}  // namespace snap
