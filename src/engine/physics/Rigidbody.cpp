/*
 * Ties a component's settings and motion calls to a Bullet body that exists only between a
 * successful enable and a disable. Property setters store the value in a field first, then push
 * the fields to Bullet if there is a body, so a value set earlier is kept. Calls that change the
 * body go through ready(), and the ones that change motion then activate it, because Bullet does
 * not integrate a sleeping body. Velocities and forces are dropped without a message when there is
 * no body or the body is kinematic.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/base/Log.h"
#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

namespace snap {

// Covers a component destroyed while it still holds a body, so world_ must still be alive at that
// point.
Rigidbody::~Rigidbody() {
    if (world_ && body_) world_->impl().removeBody(*this);
}

// The fields are bound by member pointer, so a value written this way bypasses the setters.
// setMass and the drag setters enforce only the lower bounds given here, not the upper ones.
void Rigidbody::reflect(Fields<Rigidbody>& f) {
    f.add("mass", &Rigidbody::mass_, RigidbodySettings::kMinimumMass, 1e7f);
    f.add("drag", &Rigidbody::drag_, 0.0f, 1e6f).add("angularDrag", &Rigidbody::angularDrag_, 0.0f, 1e6f);
    f.add("useGravity", &Rigidbody::useGravity_).add("isKinematic", &Rigidbody::isKinematic_);
    f.add("freezeRotation", &Rigidbody::freezeRotation_).add("selfCollision", &Rigidbody::selfCollision_);
    f.add("crowdCollision", &Rigidbody::crowdCollision_);
    f.add("collisionDetection", &Rigidbody::collisionDetection_);
    f.add("maxLinearVelocity", &Rigidbody::maxLinearVelocity_, 0.0f, RigidbodySettings::kNoSpeedLimit);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::find()) w->impl().addBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_ && body_) world_->impl().removeBody(*this);
}

// Call this before touching body_->rb for a change: it flushes the world's pending work first. A
// false result means there is no body and the caller must not dereference body_.
bool Rigidbody::ready() const {
    if (!body_) return false;
    world_->impl().flush();
    return true;
}

void Rigidbody::applyMaterialSettings() {
    if (!ready()) return;
    world_->impl().applyBodySettings(*body_);
    // The forced activation also restarts Bullet's sleep timer; without it a sleeping body would
    // not respond to, say, gravity being switched on.
    body_->rb->activate(true);
}

void Rigidbody::setMass(float mass) {
    mass_ = std::max(mass, RigidbodySettings::kMinimumMass);
    applyMaterialSettings();
}
void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    applyMaterialSettings();
}
void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    applyMaterialSettings();
}
void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    applyMaterialSettings();
}
void Rigidbody::setIsKinematic(bool kinematic) {
    // Setting the same value again must not mark the transform as changed or wake the body.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    applyMaterialSettings();
    // A body turned dynamic starts from rest where its transform is now.
    if (body_) transform().hasChanged = true;
}
void Rigidbody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    applyMaterialSettings();
}
void Rigidbody::setCollisionDetection(CollisionDetection mode) {
    collisionDetection_ = mode;
    applyMaterialSettings();
}

// Reads Bullet's current value without flushing, and gives zero when there is no body.
Vec3 Rigidbody::velocity() const {
    return body_ ? fromBt(body_->rb->getLinearVelocity()) : Vec3{};
}
void Rigidbody::setVelocity(Vec3 v) {
    if (!ready() || isKinematic_) return;
    body_->rb->setLinearVelocity(toBt(v));
    body_->rb->activate(true);
}
Vec3 Rigidbody::angularVelocity() const {
    return body_ ? fromBt(body_->rb->getAngularVelocity()) : Vec3{};
}
void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!ready() || isKinematic_) return;
    body_->rb->setAngularVelocity(toBt(w));
    body_->rb->activate(true);
}
Vec3 Rigidbody::pointVelocity(Vec3 p) const {
    if (!body_) return {};
    // Bullet wants the offset from the centre of mass in world axes, and adds the spin's share,
    // angular velocity cross offset, to the linear velocity.
    return fromBt(body_->rb->getVelocityInLocalPoint(toBt(p) - body_->rb->getCenterOfMassPosition()));
}
Vec3 Rigidbody::worldCenterOfMass() const {
    if (!ready()) return transform().position();
    return fromBt(body_->rb->getCenterOfMassPosition());
}

Vec3 Rigidbody::position() const {
    return transform().position();
}
Quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::setPosition(Vec3 p) {
    transform().setPosition(p);
    if (!ready()) return;
    // Bullet places a body by its centre of mass, which need not be the transform's origin, so the
    // pose is converted first.
    body_->rb->setWorldTransform(body_->bodyPoseFor(p, transform().rotation()));
    // Bullet keeps a second pose for interpolation; left at the old place, it could make the body
    // appear to come from there.
    body_->rb->setInterpolationWorldTransform(body_->rb->getWorldTransform());
    body_->rb->activate(true);
}
void Rigidbody::setRotation(Quat r) {
    transform().setRotation(r);
    if (!ready()) return;
    body_->rb->setWorldTransform(body_->bodyPoseFor(transform().position(), r));
    body_->rb->setInterpolationWorldTransform(body_->rb->getWorldTransform());
    body_->rb->activate(true);
}
// Kinematic bodies pick the move up from their transform at the next step, with its velocity.
void Rigidbody::movePosition(Vec3 p) {
    if (isKinematic_)
        transform().setPosition(p);
    else
        setPosition(p);
}
void Rigidbody::moveRotation(Quat r) {
    if (isKinematic_)
        transform().setRotation(r);
    else
        setRotation(r);
}

namespace {

// Impulse-like modes act at once; the others accumulate for the next step.
bool isImmediate(ForceMode m) {
    return m == ForceMode::Impulse || m == ForceMode::VelocityChange;
}
bool ignoresMass(ForceMode m) {
    return m == ForceMode::Acceleration || m == ForceMode::VelocityChange;
}

}  // namespace

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!ready() || isKinematic_) return;
    btRigidBody& rb = *body_->rb;
    // Bullet divides by mass, so multiplying first cancels it: with mass 4, an acceleration of 3
    // becomes a force of 12, and 12 / 4 gives 3 again.
    btVector3 f = toBt(ignoresMass(mode) ? force * mass_ : force);
    if (isImmediate(mode))
        rb.applyCentralImpulse(f);
    else
        rb.applyCentralForce(f);
    rb.activate(true);
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) {
    // Only the direction is turned from the transform's axes to world axes; scale has no effect on
    // the force.
    addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!ready() || isKinematic_) return;
    btRigidBody& rb = *body_->rb;
    btVector3 t = toBt(torque);
    if (ignoresMass(mode)) {
        // Angular acceleration whatever the inertia: scale by the inertia about the body's axes.
        btVector3 inv = rb.getInvInertiaDiagLocal();
        btMatrix3x3 basis = rb.getWorldTransform().getBasis();
        // The transpose of a rotation matrix is its inverse, so this takes the torque from world
        // axes to the body's axes, where the inertia is diagonal.
        btVector3 local = basis.transpose() * t;
        // Dividing by the inverse inertia cancels Bullet's later multiplication: 3 with an inverse
        // of 0.5 becomes 6, and 6 * 0.5 is 3. An inverse of zero means the axis cannot turn, so it
        // gets no torque instead of a division by zero.
        for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
        t = basis * local;
    }
    if (isImmediate(mode))
        rb.applyTorqueImpulse(t);
    else
        rb.applyTorque(t);
    rb.activate(true);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!ready() || isKinematic_) return;
    btRigidBody& rb = *body_->rb;
    // Scaling by mass makes only the linear part independent of mass; the spin still depends on
    // the body's inertia and on the offset.
    btVector3 f = toBt(ignoresMass(mode) ? force * mass_ : force);
    btVector3 rel = toBt(worldPoint) - rb.getCenterOfMassPosition();
    if (isImmediate(mode))
        rb.applyImpulse(f, rel);
    else
        rb.applyForce(f, rel);
    rb.activate(true);
}

// Pushes the body away from center, fading linearly with the distance to its centre of mass, not
// to its surface. With power 100 and radius 10, a body 4 away gets 100 * (1 - 0.4) = 60, and one
// at 10 or more gets nothing. A radius of zero or less means full power at every distance.
void Rigidbody::addExplosionForce(float power, Vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!ready() || isKinematic_) return;
    Vec3 com = worldCenterOfMass();
    float distance = snap::distance(com, center);
    if (radius > 0 && distance >= radius) return;
    float strength = radius > 0 ? power * (1 - distance / radius) : power;
    // Lowering the origin tilts the push upwards without changing the strength, which was taken
    // from the real center. For a body 3 to the side and a modifier of 4, the direction is (3, 4,
    // 0) / 5 = (0.6, 0.8, 0).
    Vec3 from = center - Vec3::up() * upwardsModifier;
    Vec3 dir = (com - from).normalized();
    // A body exactly at the lowered origin has no direction away from it, so it is pushed straight
    // up.
    if (dir == Vec3::zero()) dir = Vec3::up();
    addForce(dir * strength, mode);
}

bool Rigidbody::isSleeping() const {
    // A body that is missing or not in the world counts as not sleeping.
    return body_ && body_->inWorld && !body_->rb->isActive();
}

void Rigidbody::wakeUp() {
    if (ready()) body_->rb->activate(true);
}

void Rigidbody::sleep() {
    if (!ready()) return;
    // Clear the velocities before the state change, or the body would resume its old motion when
    // woken.
    body_->rb->setLinearVelocity(btVector3(0, 0, 0));
    body_->rb->setAngularVelocity(btVector3(0, 0, 0));
    body_->rb->setActivationState(ISLAND_SLEEPING);
}

SNAP_COMPONENT(Rigidbody)

}  // namespace snap
