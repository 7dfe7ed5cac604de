// The physics service's contacts: what touched in the last step, gathered from Bullet's
// manifolds, and the collision and trigger events delivered to the components that hear them.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

namespace snap {

namespace {

// Gives a pair one key whichever way round it comes: ids 7 and 3, or 3 and 7, both yield 3 in the
// high half and 7 in the low half.
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

}  // namespace

// ---- Contacts and events ----

Collider* PhysicsImpl::colliderOf(const btCollisionObject* o, int childIndex) const {
    // The user index says which type the user pointer holds, so it must be read before the cast.
    // An object with neither kind yields null, and collectContacts drops the point.
    switch (static_cast<ObjectKind>(o->getUserIndex())) {
        case ObjectKind::Body: {
            auto* b = static_cast<const BodyData*>(o->getUserPointer());
            if (b->colliders.empty()) return nullptr;
            // The child index has a meaning only for a compound, whose children were added in the
            // order of b->colliders. Anything else falls back to the first collider.
            if (b->usesCompound && childIndex >= 0 && childIndex < static_cast<int>(b->colliders.size()))
                return b->colliders[static_cast<size_t>(childIndex)]->owner;
            return b->colliders[0]->owner;
        }
        case ObjectKind::Collider:
            return static_cast<const ColliderData*>(o->getUserPointer())->owner;
        default:
            return nullptr;
    }
}

// A collider with its own Bullet object still answers with the body it rides on, so its contact
// velocity is that body's. Null stands for a static one.
BodyData* PhysicsImpl::bodyOf(const btCollisionObject* o) const {
    switch (static_cast<ObjectKind>(o->getUserIndex())) {
        case ObjectKind::Body:
            return static_cast<BodyData*>(o->getUserPointer());
        case ObjectKind::Collider:
            return static_cast<const ColliderData*>(o->getUserPointer())->body;
        default:
            return nullptr;
    }
}

// Linear velocity plus spin times arm: a spin of (0, 0, 2) at an arm of (1, 0, 0) adds (0, 2, 0).
// It uses the velocities beforeSolve stored, because by now the solver has changed the current
// ones.
static btVector3 pointVelocity(const BodyData* b, const btVector3& p) {
    if (!b) return btVector3(0, 0, 0);
    return b->preLinear + b->preAngular.cross(p - b->rb->getCenterOfMassPosition());
}

// Compares this step's touching pairs with those of the step before and queues an event only for
// new pairs. Must run after the simulation and before deliverEvents.
void PhysicsImpl::collectContacts() {
    touchingNow.clear();
    events.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Points into the events vector, which may reallocate on push_back; it is set again right
        // after each push, so it never outlives a reallocation.
        PendingEvent* open = nullptr;
        uint64_t openKey = 0;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // A positive distance is a gap, so surfaces up to touchDistance apart still count as
            // touching.
            if (pt.getDistance() > settings.touchDistance) continue;
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            uint64_t key = pairKey(c0->colliderData()->id, c1->colliderData()->id);
            ContactPoint cp{fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                            fromBt(pt.m_normalWorldOnB), pt.getDistance()};
            if (open && key == openKey) {
                open->contacts.push_back(cp);
                continue;
            }
            // The insert comes first on purpose: a pair that goes on touching must be recorded
            // even though it raises no event, or it would count as new in the next step.
            if (!touchingNow.insert(key).second || touching.count(key)) continue;
            btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            // Second minus first, so it is the velocity of c1's side as seen from c0, which is
            // what the first receiver gets.
            btVector3 rel = pointVelocity(bodyOf(o1), p) - pointVelocity(bodyOf(o0), p);
            bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
            events.push_back(PendingEvent{c0, c1, fromBt(rel), {cp}, trigger});
            open = &events.back();
            openKey = key;
        }
    }
    std::swap(touching, touchingNow);
}

namespace {

// Components on the collider's object, then on its body's object when that is another one.
template <class F>
void forEachReceiver(Collider& c, F&& f) {
    auto visit = [&](GameObject& go) {
        // The index loop reads the size again on each pass, since a callback may add components
        // and move the list.
        for (size_t i = 0; i < go.components().size(); ++i) {
            Component* comp = go.components()[i].get();
            if (comp && comp->isActiveAndEnabled() && !comp->isDestroying()) f(*comp);
        }
    };
    visit(c.gameObject());
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
        visit(rb->gameObject());
}

// Builds the report as self sees it. The contacts are copied, so flipping the normals with a
// normalSign of -1 leaves the event's own list intact for the other side.
Collision describe(Collider& self, Collider& other, Vec3 otherRelVel,
                   const std::vector<ContactPoint>& contacts, float normalSign) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = &other.gameObject();
    col.transform = &other.transform();
    col.thisCollider = &self;
    col.relativeVelocity = otherRelVel;
    col.contacts = contacts;
    for (auto& cp : col.contacts) cp.normal = cp.normal * normalSign;
    return col;
}

}  // namespace

// Works on a swapped-out list, so callbacks cannot disturb the loop through events. Both handles
// are read again after the first side's callbacks, which may have destroyed either collider.
void PhysicsImpl::deliverEvents() {
    std::vector<PendingEvent> pending;
    std::swap(pending, events);
    for (PendingEvent& e : pending) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        if (e.trigger) {
            forEachReceiver(*a, [&](Component& c) { c.OnTriggerEnter(*b); });
            // Assigns b and a anew; the lambda captures a by reference and so uses the fresh
            // pointer.
            if ((b = e.b.get()) && (a = e.a.get()))
                forEachReceiver(*b, [&](Component& c) { c.OnTriggerEnter(*a); });
            continue;
        }
        // Bullet's normal points from b toward a: as seen from a it already points at a.
        Collision forA = describe(*a, *b, e.relativeVelocity, e.contacts, 1);
        forEachReceiver(*a, [&](Component& c) { c.OnCollisionEnter(forA); });
        if (!(a = e.a.get()) || !(b = e.b.get())) continue;
        Collision forB = describe(*b, *a, -e.relativeVelocity, e.contacts, -1);
        forEachReceiver(*b, [&](Component& c) { c.OnCollisionEnter(forB); });
    }
}

}  // namespace snap
