// The physics service over Bullet: registration, building and the fixed step. Contacts and
// their events live in PhysicsEvents.cpp, queries in PhysicsQueries.cpp, layer tables in
// PhysicsLayers.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Log.h"
#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace snap {

namespace {

// A root has depth 0 and its child depth 1. writeBackTransforms sorts by this to write parents
// before children.
int hierarchyDepth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Rigidbody drag is "v shrinks by 1 / (1 + drag * dt) per step"; Bullet damps by (1 - d)^dt.
float bulletDamping(float drag, float dt) {
    if (drag <= 0) return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, 1.02^-50 is about
    // 0.37, so d is about 0.63, and 0.37^0.02 gives back 1 / 1.02 per step.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Removes and destroys the item in constant time by moving the last entry into its place. This
// keeps the rule that each item's index is its position in the list, but not the list's order, and
// the caller's pointer is dead afterwards.
template <class T>
void swapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
    size_t i = item->index;
    assert(i < list.size() && list[i].get() == item);
    // The last item needs no swap and is simply popped.
    if (i + 1 != list.size()) {
        std::swap(list[i], list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

}  // namespace

// ---- BodyData ----

btTransform BodyData::objectPose() const {
    // Bullet puts a body's origin at its centre of mass, while the object's origin may lie
    // elsewhere. With com (0, 1, 0), no rotation and the body at (0, 3, 0), the object is at (0,
    // 2, 0).
    const btTransform& t = rb->getWorldTransform();
    return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * com);
}

// The inverse of objectPose; com is in the object's frame, so it is rotated before it is added.
btTransform BodyData::bodyPoseFor(Vec3 position, Quat rotation) const {
    btTransform t = toBt(position, rotation);
    return btTransform(t.getBasis(), t.getOrigin() + t.getBasis() * com);
}

// ---- Filter ----

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // The group is the object's layer bit and the mask its row in the layer table. Both sides must
    // accept, as Bullet's own default filter requires.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // A body without colliders (a rope's anchor) touches nothing; Bullet would still run its
    // concave-shape path and keep a manifold for every pair it overlaps.
    if (o0->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
        o1->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
        return false;
    // Triggers are settled before the static test further down: they are flagged kinematic, so
    // that test would reject a trigger against a kinematic body.
    bool trigger0 = !o0->hasContactResponse(), trigger1 = !o1->hasContactResponse();
    if (trigger0 && trigger1) return false;
    if (trigger0 || trigger1) {
        const btCollisionObject* t = trigger0 ? o0 : o1;
        const btCollisionObject* other = trigger0 ? o1 : o0;
        // A trigger pairs with bodies only, so static colliders inside it raise no events.
        if (other->getUserIndex() != static_cast<int>(ObjectKind::Body)) return false;
        const auto* trigger = static_cast<const ColliderData*>(t->getUserPointer());
        const auto* body = static_cast<const BodyData*>(other->getUserPointer());
        // A trigger riding on a body would overlap that body all the time, so the pair is dropped.
        if (trigger->body == body) return false;
        // A ragdoll's own volume (an enemy's root box) never reports the ragdoll's parts.
        if (!body->owner || body->owner->selfCollision()) return true;
        return &trigger->owner->transform() != &rigOf(*body);
    }
    // Neither side can be moved by a contact, so the pair would only cost time.
    if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) return false;
    return !ragdollPartsApart(o0, o1);
}

// The object that holds a body's rig: its first ancestor without a rigid body (for a ragdoll
// part, the enemy object above the pelvis, wherever that enemy sits in a level).
const Transform& LayerPairFilter::rigOf(const BodyData& body) {
    // The answer is kept in body.rig, so the climb happens once per body. For a shin under a thigh
    // under a pelvis under a plain object, it passes the first two parents and stops at the plain
    // object. A body without a parent is its own rig.
    if (!body.rig) {
        const Transform* t = &body.owner->transform();
        while (const Transform* p = t->parent()) {
            t = p;
            if (!t->gameObject().getComponent<Rigidbody>()) break;
        }
        body.rig = t;
    }
    return *body.rig;
}

// Two ragdoll parts (self-collision off) that must not meet: of one rig, or of two rigs when
// either turned crowd collision off.
bool LayerPairFilter::ragdollPartsApart(const btCollisionObject* o0, const btCollisionObject* o1) {
    // A static collider is not a ragdoll part, and its user pointer is not a BodyData, so the kind
    // is checked before the casts.
    if (o0->getUserIndex() != static_cast<int>(ObjectKind::Body) ||
        o1->getUserIndex() != static_cast<int>(ObjectKind::Body))
        return false;
    const auto* b0 = static_cast<const BodyData*>(o0->getUserPointer());
    const auto* b1 = static_cast<const BodyData*>(o1->getUserPointer());
    const Rigidbody* r0 = b0->owner;
    const Rigidbody* r1 = b1->owner;
    // One ordinary body in the pair is enough to let them meet; the rules below hold just between
    // two ragdoll parts.
    if (!r0 || !r1 || r0->selfCollision() || r1->selfCollision()) return false;
    if (!r0->crowdCollision() || !r1->crowdCollision()) return true;
    return &rigOf(*b0) == &rigOf(*b1);
}

// Bullet calls this after collision detection and before velocities are solved, the last moment at
// which the impact velocities can still be read.
void SnapDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    impl_.beforeSolve(info.m_timeStep);
    btDiscreteDynamicsWorld::solveConstraints(info);
}

// Runs between the solver and the move, so the cap applies to the velocity that the positions are
// about to be advanced with.
void SnapDynamicsWorld::integrateTransforms(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* rb = m_nonStaticRigidBodies[i];
        if (rb->getUserIndex() != static_cast<int>(ObjectKind::Body) || rb->isKinematicObject()) continue;
        const Rigidbody* owner = static_cast<const BodyData*>(rb->getUserPointer())->owner;
        if (!owner) continue;
        btScalar limit = owner->maxLinearVelocity();
        btVector3 v = rb->getLinearVelocity();
        // Compares squares to spare a square root for slow bodies. At a limit of 5, (6, 0, 8) has
        // length 10 and is halved to (3, 0, 4). A limit of 0 divides by no zero length, since a
        // body at rest fails the comparison.
        if (limit < RigidbodySettings::kNoSpeedLimit && v.length2() > limit * limit)
            rb->setLinearVelocity(v * (limit / v.length()));
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

// ---- PhysicsImpl: setup ----

PhysicsImpl::PhysicsImpl(PhysicsWorld& w, PhysicsSettings s) : owner(w), settings(std::move(s)) {
    // Hands Bullet pointers to the dispatcher, broadphase, solver and configuration held by this
    // object, so they must outlive the world.
    world = std::make_unique<SnapDynamicsWorld>(*this, &dispatcher, &broadphase, &solver, &configuration);
    world->setGravity(toBt(settings.gravity));
    world->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Set before any object is added, because Bullet asks the filter when a pair starts to overlap
    // and does not ask again for pairs it already keeps.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // A mass of 0 makes this body static in Bullet.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &fixedShape);
    fixedBody = std::make_unique<btRigidBody>(info);
}

PhysicsImpl::~PhysicsImpl() {
    detachWorld();
}

// Bullet objects go first; components that outlive the service find no world to talk to.
void PhysicsImpl::detachWorld() {
    // Joints go before the bodies they link, and the lists are emptied last, since the loops still
    // need the shapes and bodies they own.
    for (auto& j : joints) {
        unbuildJoint(*j);
        j->owner->attachJointData(nullptr, nullptr);
    }
    for (auto& c : colliders) {
        if (c->inWorld) world->removeCollisionObject(c->object.get());
        // With its data pointer cleared, a component that unregisters later meets the null check
        // in removeCollider and its siblings.
        c->owner->attachColliderData(nullptr, nullptr);
    }
    for (auto& b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->rb.get());
        b->owner->attachBodyData(nullptr, nullptr);
    }
    joints.clear();
    colliders.clear();
    bodies.clear();
}

// ---- Registration ----

void PhysicsImpl::addBody(Rigidbody& rb) {
    // Makes a placeholder with an empty shape that is not in the world yet. The real shape, mass
    // and pose come from rebuildBody at the next flush.
    auto b = std::make_unique<BodyData>();
    b->owner = &rb;
    b->index = bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &b->emptyShape);
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserIndex(static_cast<int>(ObjectKind::Body));
    // The user index and this pointer are how the filter and the contact code get from a Bullet
    // object back to its BodyData. The data sits behind a unique_ptr, so its address holds when
    // the list grows.
    b->rb->setUserPointer(b.get());
    rb.attachBodyData(&owner, b.get());
    markDirty(*b);
    bodies.push_back(std::move(b));
    // Colliders below this object may have been static or part of a body higher up. Marking them
    // makes flush look for their owner again, and this body is now the nearest.
    markCollidersUnder(rb);
    // writeOrder holds raw pointers to the bodies, so it has to be rebuilt whenever one is added
    // or removed.
    orderDirty = true;
}

// Lets go of joints and colliders first, then leaves the Bullet world, and frees the data last.
// Whatever was attached is marked dirty, so the next flush gives it to a body higher up or builds
// it as static.
void PhysicsImpl::removeBody(Rigidbody& rb) {
    BodyData* b = rb.bodyData();
    if (!b) return;
    // Loops over a copy, so the loop holds even if unbuildJoint edits the body's own list.
    for (JointData* j : std::vector<JointData*>(b->joints)) {
        unbuildJoint(*j);
        markDirty(*j);
    }
    for (ColliderData* c : b->colliders) {
        c->inCompound = false;
        c->body = nullptr;
        markDirty(*c);
    }
    // Triggers refer to the body without being in its collider list, so they are found by a pass
    // over all colliders. A pointer left here would dangle after swapRemove.
    for (auto& c : colliders)
        if (c->body == b) {
            c->body = nullptr;
            markDirty(*c);
        }
    b->colliders.clear();
    removeBodyFromWorld(*b);
    rb.transform().clearStepStart();
    rb.attachBodyData(nullptr, nullptr);
    swapRemove(bodies, b);
    orderDirty = true;
}

// Colliders that are not registered have no data and are passed over.
void PhysicsImpl::markCollidersUnder(Rigidbody& rb) {
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true))
        if (ColliderData* d = c->colliderData()) markDirty(*d);
}

void PhysicsImpl::addCollider(Collider& c) {
    auto d = std::make_unique<ColliderData>();
    d->owner = &c;
    d->index = colliders.size();
    // Contact pairs are keyed by this id and not by index, because swapRemove hands an index on to
    // another collider.
    d->id = nextColliderId++;
    c.attachColliderData(&owner, d.get());
    markDirty(*d);
    colliders.push_back(std::move(d));
}

void PhysicsImpl::removeCollider(Collider& c) {
    ColliderData* d = c.colliderData();
    if (!d) return;
    // A compound or a body may still use this collider's shape, so it must be let go before
    // swapRemove frees the shape with the data.
    detachCollider(*d);
    c.attachColliderData(nullptr, nullptr);
    swapRemove(colliders, d);
}

void PhysicsImpl::addJoint(Joint& j) {
    auto d = std::make_unique<JointData>();
    d->owner = &j;
    d->index = joints.size();
    j.attachJointData(&owner, d.get());
    markDirty(*d);
    joints.push_back(std::move(d));
}

void PhysicsImpl::removeJoint(Joint& j) {
    JointData* d = j.jointData();
    if (!d) return;
    unbuildJoint(*d);
    // brokenJoints holds raw pointers too; a joint removed while listed there would leave one
    // dangling.
    brokenJoints.erase(std::remove(brokenJoints.begin(), brokenJoints.end(), d), brokenJoints.end());
    j.attachJointData(nullptr, nullptr);
    swapRemove(joints, d);
}

// Sets the item's own flag and the shared one. Flush returns at once when anyDirty is false, so
// setting dirty alone outside a flush would go unnoticed.
void PhysicsImpl::markDirty(BodyData& b) {
    b.dirty = true;
    anyDirty = true;
}
void PhysicsImpl::markDirty(ColliderData& c) {
    c.dirty = true;
    anyDirty = true;
}
void PhysicsImpl::markDirty(JointData& j) {
    j.dirty = true;
    anyDirty = true;
}

// ---- Building ----

void PhysicsImpl::flush() {
    // Brings Bullet up to date in a fixed order: colliders find their bodies, bodies build from
    // their colliders, the remaining colliders get objects of their own, and joints come last
    // because they link finished bodies.
    if (!anyDirty) return;
    anyDirty = false;
    // Attaching to a body clears the collider's flag and sets the body's. Static colliders and
    // triggers stay dirty for the third loop.
    for (auto& c : colliders)
        if (c->dirty) {
            detachCollider(*c);
            attachCollider(*c);
        }
    for (auto& b : bodies)
        if (b->dirty) rebuildBody(*b);
    for (auto& c : colliders)
        if (c->dirty) buildStandalone(*c);
    for (auto& j : joints)
        if (j->dirty) buildJoint(*j);
    // detachCollider raises the flag again through markDirty during the first loop; those bodies
    // were rebuilt above, so it is lowered once more.
    anyDirty = false;
}

// The nearest registered body wins, starting with the collider's own object. A Rigidbody without
// body data is passed over and the climb goes on.
static Rigidbody* owningBody(Collider& c) {
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->bodyData()) return rb;
    return nullptr;
}

void PhysicsImpl::attachCollider(ColliderData& c) {
    Rigidbody* rb = owningBody(*c.owner);
    // Set for triggers as well, though they stay out of the compound: the filter uses it to ignore
    // a trigger's own body, and the step uses it to let the trigger follow.
    c.body = rb ? rb->bodyData() : nullptr;
    c.layer = c.owner->gameObject().layer();
    if (c.body && !c.owner->isTrigger()) {
        c.inCompound = true;
        c.body->colliders.push_back(&c);
        // Sets the flag directly, as flush is already running and reaches the bodies next.
        c.body->dirty = true;
        c.dirty = false;
    }
    // Static colliders and triggers are built after the bodies (buildStandalone).
}

void PhysicsImpl::detachCollider(ColliderData& c) {
    if (c.inCompound && c.body) {
        // The body may be using this collider's shape: it leaves the world until rebuilt.
        BodyData& b = *c.body;
        auto& list = b.colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        releaseShape(b);
        markDirty(b);
    }
    c.inCompound = false;
    // Does nothing harmful for a collider that had no object of its own, since removeStandalone
    // checks inWorld first.
    removeStandalone(c);
}

namespace {

// Wakes the bodies near an object that is leaving, so nothing sleeps on a vanished floor.
struct WakeCallback final : btBroadphaseAabbCallback {
    // Returning true keeps the broadphase search going, so the remaining objects in the box are
    // visited too.
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == static_cast<int>(ObjectKind::Body) && !o->isStaticOrKinematicObject())
            o->activate(true);
        return true;
    }
};

}  // namespace

// Wakes what lies within the object's box, grown on each side by twice touchDistance: 0.01 gives
// 0.02. Callers run it before the removal, while the object still has its shape and pose.
void PhysicsImpl::wakeAround(btCollisionObject& o) {
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    btVector3 margin(settings.touchDistance, settings.touchDistance, settings.touchDistance);
    // While a scene unloads, the boxes are just collected. Waking neighbours at each removal would
    // be wasted on bodies that are about to go themselves.
    if (tearingDown) {
        leftBoxes.emplace_back(mn - margin * 2, mx + margin * 2);
        return;
    }
    WakeCallback wake;
    broadphase.aabbTest(mn - margin * 2, mx + margin * 2, wake);
}

// Ends the teardown that sceneUnloading began: each sleeping body still in the world wakes if its
// box meets that of something that left.
void PhysicsImpl::wakeSurvivors() {
    tearingDown = false;
    for (auto& b : bodies) {
        btRigidBody& rb = *b->rb;
        if (!b->inWorld || rb.isStaticOrKinematicObject() || rb.isActive()) continue;
        btVector3 mn, mx;
        rb.getCollisionShape()->getAabb(rb.getWorldTransform(), mn, mx);
        for (const auto& [lo, hi] : leftBoxes)
            if (TestAabbAgainstAabb2(mn, mx, lo, hi)) {
                rb.activate(true);
                break;
            }
    }
    leftBoxes.clear();
}

// The order counts: wake the neighbours while the object exists, take it out of the world, then
// free it. Also used on colliders that were never built.
void PhysicsImpl::removeStandalone(ColliderData& c) {
    if (c.inWorld) {
        wakeAround(*c.object);
        world->removeCollisionObject(c.object.get());
    }
    c.inWorld = false;
    c.object.reset();
}

// Gives a static collider or a trigger its own Bullet object. Flush has already removed the old
// object in detachCollider, so the old shape can be replaced here.
void PhysicsImpl::buildStandalone(ColliderData& c) {
    c.dirty = false;
    Collider& col = *c.owner;
    c.shape = buildShape(c, false, c.volume);
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
    c.object->setUserPointer(&c);
    c.object->setFriction(col.friction());
    c.object->setRestitution(col.bounciness());
    Transform& t = col.transform();
    // The centre is in local units, so it is scaled, then rotated, then added to the position: a
    // centre of (0, 1, 0) at scale 2 lies 2 units along the object's up axis.
    Vec3 p = t.position() + t.rotation() * scale(col.center(), t.lossyScale());
    c.object->setWorldTransform(toBt(p, t.rotation()));
    if (col.isTrigger()) {
        // Triggers never sleep, so a body resting inside one is still seen when it is re-armed.
        c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object->setActivationState(DISABLE_DEACTIVATION);
    }
    c.layer = col.gameObject().layer();
    // The layer becomes a one-bit group and its table row the mask; the filter tests the two
    // against each other.
    world->addCollisionObject(c.object.get(), 1 << c.layer, static_cast<int>(settings.layers.row(c.layer)));
    c.inWorld = true;
}

void PhysicsImpl::rebuildBody(BodyData& b) {
    b.dirty = false;
    // Comes first, because buildShape below replaces shapes that the body or its compound may
    // still be pointing to.
    releaseShape(b);
    Transform& bt = b.owner->transform();
    btTransform objectPose = toBt(bt.position(), bt.rotation());
    btTransform toObject = objectPose.inverse();

    // Child poses in the object's frame, then the volume-weighted centre of mass.
    std::vector<btTransform> poses;
    btVector3 com(0, 0, 0);
    float volume = 0;
    for (ColliderData* c : b.colliders) {
        c->shape = buildShape(*c, true, c->volume);
        Transform& ct = c->owner->transform();
        Vec3 p = ct.position() + ct.rotation() * scale(c->owner->center(), ct.lossyScale());
        poses.push_back(toObject * toBt(p, ct.rotation()));
        com += poses.back().getOrigin() * c->volume;
        volume += c->volume;
    }
    // Two colliders of volume 1 at y 0 and volume 3 at y 4 give (0 + 12) / 4, a centre at y 3.
    // Without any volume the centre stays at the object's origin, which avoids a division by zero.
    b.com = volume > 0 ? com / volume : btVector3(0, 0, 0);

    btCollisionShape* shape = &b.emptyShape;
    // A lone collider that is not turned against the object has its centre at com, so its shape
    // can serve directly without a compound around it. A turned one needs the compound to hold its
    // rotation.
    bool single = b.colliders.size() == 1 && poses[0].getBasis() == btMatrix3x3::getIdentity();
    if (single) {
        shape = b.colliders[0]->shape.get();
    } else if (!b.colliders.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
        for (size_t i = 0; i < b.colliders.size(); ++i) {
            btTransform local = poses[i];
            // Children are stored relative to the centre of mass, as that is where Bullet has the
            // body's origin.
            local.setOrigin(local.getOrigin() - b.com);
            b.compound->addChildShape(local, b.colliders[i]->shape.get());
        }
        shape = b.compound.get();
        b.usesCompound = true;
    }
    b.rb->setCollisionShape(shape);
    // Needs the new com, so it cannot move above the volume sum.
    b.rb->setWorldTransform(b.bodyPoseFor(bt.position(), bt.rotation()));
    // Both poses are set alike, so Bullet derives no velocity from the rebuild of a kinematic
    // body.
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    // Bullet keeps one friction and one restitution per body, so the first collider speaks for the
    // others.
    if (!b.colliders.empty()) {
        b.rb->setFriction(b.colliders[0]->owner->friction());
        b.rb->setRestitution(b.colliders[0]->owner->bounciness());
    }
    b.depth = hierarchyDepth(bt);
    orderDirty = true;
    // Inertia and the sweep radius are computed from the shape, so this has to follow
    // setCollisionShape.
    applyBodySettings(b);
    addBodyToWorld(b);
}

// Mass, inertia, damping, gravity, kinematic flag, continuous detection: from the component.
void PhysicsImpl::applyBodySettings(BodyData& b) {
    Rigidbody& r = *b.owner;
    btRigidBody& rb = *b.rb;
    // A body in the world is taken out and put back, because the filter depends on the kinematic
    // flag and is asked again only when pairs form anew. Bullet is called directly here, so the
    // neighbours are not woken by a mere change of settings.
    bool wasInWorld = b.inWorld;
    if (wasInWorld) world->removeRigidBody(&rb);
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r.isKinematic()) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet reads mass 0 as infinite: contacts cannot push the body. The velocities are
        // cleared so that no old motion is left over.
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(flags);
        // Keeps the mass above zero, since a mass of 0 would turn a dynamic body into a static
        // one.
        float mass = std::max(r.mass(), RigidbodySettings::kMinimumMass);
        btVector3 inertia(0, 0, 0);
        if (b.colliders.empty()) {
            constexpr float kBareRadius = 0.1f;  // a body without colliders spins like a small ball
            // Two fifths of mass times radius squared, as for a solid ball: a mass of 10 gives 0.4
            // * 10 * 0.01 = 0.04. An inertia of zero would keep the body from turning at all.
            inertia.setValue(0.4f * mass * kBareRadius * kBareRadius, 0.4f * mass * kBareRadius * kBareRadius,
                             0.4f * mass * kBareRadius * kBareRadius);
        } else {
            rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        rb.setMassProps(mass, inertia);
    }
    rb.setAngularFactor(r.freezeRotation() ? 0.0f : 1.0f);
    // Both values depend on the step length, which is why step applies the settings again when dt
    // changes.
    rb.setDamping(bulletDamping(r.drag(), lastDt), bulletDamping(r.angularDrag(), lastDt));
    rb.setSleepingThresholds(settings.sleepLinearVelocity, settings.sleepAngularVelocity);
    int rbFlags = rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // The flag keeps Bullet's world from giving this body its own gravity later on. The gravity
    // below is stored as a force, so it has to come after the mass is set.
    rb.setFlags(r.useGravity() ? rbFlags : rbFlags | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(r.useGravity() ? world->getGravity() : btVector3(0, 0, 0));
    // A ragdoll part sweeps like a Continuous body once it moves more than half its smallest
    // extent in a step: yanked by a rope it would otherwise pass through the course (or sink so
    // deep that the contact pushes it out below). Slower steps cost nothing.
    bool sweeps = r.collisionDetection() == CollisionDetection::Continuous || !r.selfCollision();
    if (sweeps && !b.colliders.empty()) {
        btVector3 mn, mx;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        // Half extents. A box of 0.2 by 0.4 by 1 has 0.1 as its smallest, so it sweeps once it
        // moves more than 0.05 in a step, with a sphere of radius 0.08.
        btVector3 e = (mx - mn) * 0.5f;
        float smallest = std::min({e.x(), e.y(), e.z()});
        rb.setCcdMotionThreshold(smallest * 0.5f);
        rb.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        // A threshold of 0 turns the sweep off, also for a body that was Continuous before.
        rb.setCcdMotionThreshold(0);
    }
    rb.updateInertiaTensor();
    if (wasInWorld) {
        // The body was removed above behind the flag's back; left true, the flag would make
        // addBodyToWorld return without adding it.
        b.inWorld = false;
        addBodyToWorld(b);
    }
}

// Puts the body back on its empty shape before the compound is freed, so Bullet never holds a
// pointer to a dead shape. The body stays out of the world until rebuildBody adds it again.
void PhysicsImpl::releaseShape(BodyData& b) {
    removeBodyFromWorld(b);
    b.rb->setCollisionShape(&b.emptyShape);
    b.compound.reset();
    b.usesCompound = false;
}

void PhysicsImpl::addBodyToWorld(BodyData& b) {
    if (b.inWorld) return;
    // The layer is read afresh here, so removing and adding a body is enough to make a layer
    // change count.
    b.layer = b.owner->gameObject().layer();
    world->addRigidBody(b.rb.get(), 1 << b.layer, static_cast<int>(settings.layers.row(b.layer)));
    if (!b.owner->useGravity()) b.rb->setGravity(btVector3(0, 0, 0));
    b.rb->activate(true);
    b.inWorld = true;
}

void PhysicsImpl::removeBodyFromWorld(BodyData& b) {
    if (!b.inWorld) return;
    // Must come before the removal and the shape change, as the box to search is taken from the
    // body's present shape.
    wakeAround(*b.rb);
    world->removeRigidBody(b.rb.get());
    b.inWorld = false;
}

// Bullet copies group and mask when an object is added, so a changed layer table reaches existing
// objects only by adding them anew. Bodies are woken on the way, so resting ones react to the
// change.
void PhysicsImpl::reAddEverything() {
    for (auto& b : bodies)
        if (b->inWorld) {
            removeBodyFromWorld(*b);
            addBodyToWorld(*b);
        }
    for (auto& c : colliders)
        if (c->inWorld) {
            world->removeCollisionObject(c->object.get());
            world->addCollisionObject(c->object.get(), 1 << c->layer,
                                      static_cast<int>(settings.layers.row(c->layer)));
        }
}

// ---- The step ----

void PhysicsImpl::step(float dt) {
    if (dt != lastDt) {
        lastDt = dt;
        for (auto& b : bodies) applyBodySettings(*b);  // drag depends on the step length
    }
    // Build first, then follow layers and transforms: the later passes work on the Bullet objects
    // that flush creates.
    flush();
    followLayers();
    followTransforms();
    recordStepStarts();
    // Cleared before the simulation, so checkJointBreaks cannot mistake a force left from the
    // previous step for a new one.
    for (auto& j : joints) {
        j->feedback = zeroFeedback();
        j->driveFeedback = zeroFeedback();
    }
    // With 0 as the maximum of substeps, Bullet takes exactly one step of length dt and does not
    // split or interpolate; the fixed rhythm comes from the caller.
    world->stepSimulation(dt, 0, dt);
    writeBackTransforms();
    recordStepEnds();  // before the events: what they move counts as moved by code
    checkJointBreaks();
    collectContacts();
    deliverEvents();
}

// A layer change takes effect now: the object leaves the broadphase and comes back.
void PhysicsImpl::followLayers() {
    for (auto& b : bodies) {
        int layer = b->owner->gameObject().layer();
        if (b->inWorld && layer != b->layer) {
            removeBodyFromWorld(*b);
            addBodyToWorld(*b);
        }
    }
    for (auto& c : colliders) {
        int layer = c->owner->gameObject().layer();
        if (c->inWorld && layer != c->layer) {
            // Stored here because no helper does it for colliders, unlike addBodyToWorld for
            // bodies.
            c->layer = layer;
            wakeAround(*c->object);
            world->removeCollisionObject(c->object.get());
            world->addCollisionObject(c->object.get(), 1 << layer,
                                      static_cast<int>(settings.layers.row(layer)));
        }
    }
}

// Carries moves made by code into Bullet. A transform counts as moved when hasChanged is set,
// which writeBackTransforms clears after its own writes, so simulated motion is not taken for a
// teleport.
void PhysicsImpl::followTransforms() {
    for (auto& bp : bodies) {
        BodyData& b = *bp;
        Transform& t = b.owner->transform();
        if (!t.hasChanged) continue;
        btRigidBody& rb = *b.rb;
        btTransform target = b.bodyPoseFor(t.position(), t.rotation());
        // A kinematic body keeps where it was as its interpolation pose: Bullet derives the
        // velocity of the move from the two, so it pushes what it meets. Long jumps (parking an
        // object far away) and dynamic bodies are teleports.
        bool carries =
            b.owner->isKinematic() && (target.getOrigin() - rb.getWorldTransform().getOrigin()).length() <=
                                          settings.kinematicTeleportDistance;
        rb.setWorldTransform(target);
        if (!carries) rb.setInterpolationWorldTransform(target);
        rb.activate(true);
        // Bullet refreshes the boxes of active objects itself, but this one must be right before
        // the step for any query or pair that uses it.
        if (b.inWorld) world->updateSingleAabb(&rb);
    }
    for (auto& cp : colliders) {
        ColliderData& c = *cp;
        if (!c.inWorld) continue;
        Transform& t = c.owner->transform();
        // A collider riding on a body is placed each time, whether or not its own flag is set.
        if (!t.hasChanged && !c.body) continue;
        Vec3 p = t.position() + t.rotation() * scale(c.owner->center(), t.lossyScale());
        c.object->setWorldTransform(toBt(p, t.rotation()));
        world->updateSingleAabb(c.object.get());
    }
    // Cleared after both loops, since a body and a collider on one object share the transform;
    // clearing it in the first loop would hide the move from the second.
    for (auto& b : bodies) b->owner->transform().hasChanged = false;
    for (auto& c : colliders) c->owner->transform().hasChanged = false;
}

// What is drawn of a dynamic body moves from its pose before the step to its pose after it;
// taken after followTransforms, so a body placed by code starts from its new place.
void PhysicsImpl::recordStepStarts() {
    for (auto& b : bodies) {
        Transform& t = b->owner->transform();
        if (b->inWorld && !b->owner->isKinematic())
            t.setStepStart(t.position(), t.rotation());
        else
            t.clearStepStart();
    }
}

void PhysicsImpl::recordStepEnds() {
    for (auto& b : bodies) {
        Transform& t = b->owner->transform();
        // Skips the transforms whose start was cleared in recordStepStarts, such as those of
        // kinematic bodies.
        if (t.followsSteps()) t.setStepEnd();
    }
}

// Before the solver: remember velocities (for contact reports) and add the spring joints' pull.
void PhysicsImpl::beforeSolve(float dt) {
    for (auto& bp : bodies) {
        btRigidBody& rb = *bp->rb;
        // Sleeping, static and kinematic bodies take no force in this step, so their present
        // velocity is already the right one.
        if (!rb.isActive() || rb.isStaticOrKinematicObject()) {
            bp->preLinear = rb.getLinearVelocity();
            bp->preAngular = rb.getAngularVelocity();
            continue;
        }
        // Bullet has not yet turned the gathered forces into velocity, so their share is added by
        // hand: a body starting from rest under gravity of -10 with dt 0.02 is recorded at -0.2.
        bp->preLinear = rb.getLinearVelocity() + rb.getTotalForce() * rb.getInvMass() * dt;
        bp->preAngular = rb.getAngularVelocity() + rb.getInvInertiaTensorWorld() * rb.getTotalTorque() * dt;
    }
    // Comes after the recording loop, so the springs' pull does not enter the reported impact
    // speed.
    for (auto& j : joints)
        if (j->built && j->owner->kind() == Joint::Kind::Spring) applySpring(*j, dt);
}

void PhysicsImpl::writeBackTransforms() {
    // Parents are written before children: moving a parent drags its children along, and each
    // child body then sets its own world pose over that. The other way round, the parent would
    // spoil what was just written.
    if (orderDirty) {
        writeOrder.clear();
        for (auto& b : bodies) writeOrder.push_back(b.get());
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](const BodyData* x, const BodyData* y) { return x->depth < y->depth; });
        orderDirty = false;
    }
    for (BodyData* b : writeOrder) {
        if (!b->inWorld || b->owner->isKinematic()) continue;
        Transform& t = b->owner->transform();
        // A sleeping body is written only when a parent's move dragged its transform along.
        if (!b->rb->isActive() && !t.hasChanged) continue;
        btTransform pose = b->objectPose();
        t.setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
    }
    // These writes came from the simulation. Left set, the flags would make the next
    // followTransforms treat them as moves by code.
    for (BodyData* b : writeOrder) b->owner->transform().hasChanged = false;
    // Triggers riding on bodies follow them at once.
    for (auto& c : colliders)
        if (c->inWorld && c->body) {
            Transform& t = c->owner->transform();
            Vec3 p = t.position() + t.rotation() * scale(c->owner->center(), t.lossyScale());
            c->object->setWorldTransform(toBt(p, t.rotation()));
        }
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) {
    // Has to precede the next line, which moves the settings away.
    setDesignerLayers(settings.layers);
    impl_ = std::make_unique<PhysicsImpl>(*this, std::move(settings));
}

// Defined here, where PhysicsImpl is a complete type, as unique_ptr needs in order to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Returns null when there is no engine or no such service. The error is logged once per run, so
// callers that ask repeatedly do not flood the log.
PhysicsWorld* PhysicsWorld::find() {
    PhysicsWorld* w = Engine::exists() ? Engine::current().service<PhysicsWorld>() : nullptr;
    static bool warned = false;
    if (!w && !warned) {
        warned = true;
        log::error("physics: no PhysicsWorld service; add one with engine.addService<PhysicsWorld>(...)");
    }
    return w;
}

void PhysicsWorld::fixedStep(Engine&, float dt) {
    if (paused_) {
        impl_->recordStepStarts();  // nothing moved: what is drawn stands still too
        impl_->recordStepEnds();
    } else {
        step(dt);
    }
}

void PhysicsWorld::sceneUnloading(Engine&, Scene&) {
    // Pausing does not carry over into the next scene.
    paused_ = false;
    // From here until sceneUnloaded, wakeAround collects boxes; the two calls must come as a pair,
    // or sleeping bodies would no longer be woken by removals.
    impl_->tearingDown = true;
}
void PhysicsWorld::sceneUnloaded(Engine&) {
    impl_->wakeSurvivors();
}
// Steps even while paused, since the pause is checked in fixedStep alone.
void PhysicsWorld::step(float dt) {
    impl_->step(dt);
}

const LayerTable& PhysicsWorld::layers() const {
    return impl_->settings.layers;
}

// An unknown name is warned about and adds no bit, so the others still count. With the built-in
// names, "Default" and "UI" give 1 + 32 = 33.
LayerMask PhysicsWorld::mask(std::initializer_list<const char*> layerNames) const {
    uint32_t bits = 0;
    for (const char* n : layerNames) {
        int l = layers().layer(n);
        if (l < 0)
            log::warning(std::string("physics: no layer named \"") + n + "\" in the layer table");
        else
            bits |= 1u << l;
    }
    return LayerMask{bits};
}

// Changes this world's own table and puts it into effect at once; the designer table, used for
// looking up names, is a separate copy.
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    impl_->settings.layers.setCollides(a, b, collide);
    impl_->reAddEverything();
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->settings.gravity;
}

// Bullet's world hands new gravity to active bodies only, so the loop sets it on sleeping ones as
// well. Waking them matters: a body at rest would otherwise hang on under the old gravity.
void PhysicsWorld::setGravity(Vec3 g) {
    impl_->settings.gravity = g;
    impl_->world->setGravity(toBt(g));
    for (auto& b : impl_->bodies) {
        if (b->owner->useGravity()) b->rb->setGravity(toBt(g));
        b->rb->activate(true);
    }
}

const PhysicsSettings& PhysicsWorld::settings() const {
    return impl_->settings;
}

PhysicsStats PhysicsWorld::stats() const {
    PhysicsStats s;
    for (auto& b : impl_->bodies) {
        if (!b->inWorld) continue;
        ++s.bodies;
        if (b->rb->isActive() && !b->owner->isKinematic()) ++s.awakeBodies;
    }
    // Colliders inside a compound have no object of their own and are not counted; triggers riding
    // on a body are left out by the second test.
    for (auto& c : impl_->colliders) s.staticColliders += c->inWorld && !c->body ? 1 : 0;
    for (auto& j : impl_->joints) s.joints += j->built ? 1 : 0;
    s.touchingPairs = static_cast<int>(impl_->touching.size());
    s.broadphasePairs = impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
    return s;
}

}  // namespace snap
