// Ray casts, sphere casts and overlaps. Layers are read from the colliders' objects at query
// time, so a layer change counts at once.
#include <algorithm>

#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

namespace snap {

// Tests the layer of the collider's own object, not that of its rigidbody. A null collider is
// refused, so callers can pass the result of colliderOf() unchecked.
bool PhysicsImpl::acceptsLayer(const Collider* c, LayerMask mask) const {
    return c && mask.contains(c->gameObject().layer());
}

namespace {

// In ray and sweep tests Bullet passes the child number of a compound shape in m_triangleIndex.
// Shapes without such parts come with no info, which becomes -1.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Coarse filter shared by all the queries. It stands in for Bullet's own group and mask test, so
// collision groups do not affect queries. Objects without contact response are the ones
// QueryTriggers::Ignore leaves out.
bool wantsObject(const btBroadphaseProxy* proxy, QueryTriggers triggers) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == static_cast<int>(ObjectKind::None)) return false;
    return triggers == QueryTriggers::Collide || o->hasContactResponse();
}

// Finds the nearest accepted collider. The layer test waits until addSingleResult because one
// Bullet object can hold several colliders, and which of them was struck is known only there.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const PhysicsImpl& i, const btVector3& from, const btVector3& to, LayerMask m,
                QueryTriggers t)
        : ClosestRayResultCallback(from, to), impl(i), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wantsObject(proxy, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = impl.colliderOf(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
        // Returning the unchanged fraction discards this hit without shortening the ray, so a
        // collider on an excluded layer does not hide those behind it.
        if (!impl.acceptsLayer(c, mask)) return m_closestHitFraction;
        // Bullet reports only hits no farther than the current closest one, so the last collider
        // stored here belongs to the point and normal the base class keeps.
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsImpl& impl;
    LayerMask mask;
    QueryTriggers triggers;
    Collider* hit = nullptr;
};

// The sweep counterpart of RayCallback, with the same rule: a refused collider leaves the closest
// fraction as it was, and hit follows the result recorded by the base class.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const PhysicsImpl& i, const btVector3& from, const btVector3& to, LayerMask m,
                  QueryTriggers t)
        : ClosestConvexResultCallback(from, to), impl(i), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wantsObject(proxy, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = impl.colliderOf(r.m_hitCollisionObject, childIndexOf(r.m_localShapeInfo));
        if (!impl.acceptsLayer(c, mask)) return m_closestHitFraction;
        hit = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsImpl& impl;
    LayerMask mask;
    QueryTriggers triggers;
    Collider* hit = nullptr;
};

// c must not be null; both casts check that before calling.
RaycastHit makeHit(Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.point = fromBt(point);
    h.normal = fromBt(normal.normalized());
    h.distance = distance;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.transform = &c->transform();
    return h;
}

// Broadphase candidates whose bounding boxes meet the query's.
struct AabbCollector final : btBroadphaseAabbCallback {
    explicit AabbCollector(QueryTriggers t) : triggers(t) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (wantsObject(proxy, triggers))
            found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // True asks the broadphase to go on, since an overlap needs all the candidates and not
        // just the first.
        return true;
    }
    QueryTriggers triggers;
    std::vector<btCollisionObject*> found;
};

// Exact test of one candidate: which of its colliders touch the query shape.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsImpl& i, const btCollisionObject* q, LayerMask m, std::vector<Collider*>& o)
        : impl(i), query(q), mask(m), out(o) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart, with a positive distance.
        // Zero or less means touching or penetrating.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the query's side is found by pointer,
        // and the other side's child index goes with it.
        bool queryFirst = w0->getCollisionObject() == query;
        const btCollisionObject* other = queryFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = impl.colliderOf(other, queryFirst ? index1 : index0);
        // A collider can yield several contact points, so it is added only if not already listed.
        if (impl.acceptsLayer(c, mask) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return 0;
    }
    const PhysicsImpl& impl;
    const btCollisionObject* query;
    LayerMask mask;
    std::vector<Collider*>& out;
};

// Works in two stages: the broadphase gathers objects whose boxes meet the query's box, then
// contactPairTest checks each one exactly and fills out. The query object is never added to the
// world, so it cannot be found by itself or by other queries. Results are in no particular order.
std::vector<Collider*> overlap(PhysicsImpl& impl, btCollisionShape& shape, const btTransform& pose,
                               LayerMask mask, QueryTriggers triggers) {
    impl.flush();
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    btVector3 mn, mx;
    shape.getAabb(pose, mn, mx);
    AabbCollector candidates(triggers);
    impl.broadphase.aabbTest(mn, mx, candidates);
    std::vector<Collider*> out;
    OverlapCallback exact(impl, &query, mask, out);
    for (btCollisionObject* o : candidates.found) impl.world->contactPairTest(&query, o, exact);
    return out;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    // Only the heading of direction counts: (0, 0, 5) with maxDistance 10 still reaches 10 units.
    // A zero direction yields no hit.
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || maxDistance <= 0) return std::nullopt;
    impl_->flush();
    // Must come before the end point is computed, because the hit fraction is relative to the
    // clamped length. It also turns an infinite maxDistance into a finite end point. A fraction of
    // 0.25 over 40 units gives a distance of 10.
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    RayCallback cb(*impl_, from, to, mask, triggers);
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    return makeHit(cb.hit, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * maxDistance);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, LayerMask mask,
                                                   QueryTriggers triggers) {
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || maxDistance <= 0 || radius <= 0) return std::nullopt;
    impl_->flush();
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    btSphereShape sphere(radius);
    btTransform from = toBt(origin, Quat::identity()),
                to = toBt(origin + dir * maxDistance, Quat::identity());
    SweepCallback cb(*impl_, from.getOrigin(), to.getOrigin(), mask, triggers);
    impl_->world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    // The distance is how far the sphere's centre travelled, not how far the contact point is from
    // origin. A sphere of radius 1 moving straight at a wall 10 units away reports about 9.
    return makeHit(cb.hit, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * maxDistance);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    // A zero or negative radius is raised to a tiny one, so the call acts as a point probe,
    // whereas sphereCast returns nothing for such a radius.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return overlap(*impl_, sphere, toBt(center, Quat::identity()), mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                                QueryTriggers triggers) {
    // Each half extent is floored separately, so a box that is flat along one axis still works as
    // a thin slab.
    btBoxShape box(btVector3(std::max(halfExtents.x, 1e-4f), std::max(halfExtents.y, 1e-4f),
                             std::max(halfExtents.z, 1e-4f)));
    // Drops Bullet's default collision margin so that the box is tested at its given extents,
    // which matters most when it is thinner than that margin.
    box.setMargin(0);
    return overlap(*impl_, box, toBt(center, rotation), mask, triggers);
}

}  // namespace snap
