#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace snap {

// ---- Joint component ----

Joint::~Joint() {
    if (world_ && data_) world_->impl().removeJoint(*this);
}

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::find()) w->impl().addJoint(*this);
}

void Joint::OnDisable() {
    if (world_ && data_) world_->impl().removeJoint(*this);
}

Rigidbody* Joint::body() const {
    return getComponent<Rigidbody>();
}

void Joint::rebuild() {
    if (world_ && data_) {
        world_->impl().unbuildJoint(*data_);
        world_->impl().markDirty(*data_);
    }
}

void Joint::wakeBodies() {
    if (!data_) return;
    if (data_->a) data_->a->rb->activate(true);
    if (data_->b) data_->b->rb->activate(true);
}

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    rebuild();
}
void Joint::setAnchor(Vec3 a) {
    anchor_ = a;
    rebuild();
}
// Springs read the connected anchor every step; the other joints are rebuilt around it.
void Joint::setConnectedAnchor(Vec3 a) {
    connectedAnchor_ = a;
    if (kind() == Kind::Spring)
        wakeBodies();
    else if (!autoConfigure_)
        rebuild();
}
void Joint::setBreakForce(float f) {
    breakForce_ = f;
    wakeBodies();
}
void Joint::setBreakTorque(float t) {
    breakTorque_ = t;
    wakeBodies();
}
void Joint::setEnableCollision(bool on) {
    enableCollision_ = on;
    rebuild();
}
void Joint::setMassScale(float s) {
    massScale_ = std::max(s, 1e-4f);
    wakeBodies();
}
void Joint::setConnectedMassScale(float s) {
    connectedMassScale_ = std::max(s, 1e-4f);
    wakeBodies();
}
Vec3 Joint::currentForce() const {
    if (!data_) return {};
    world_->impl().measureJoint(*data_);
    return data_->lastForce;
}
Vec3 Joint::currentTorque() const {
    if (!data_) return {};
    world_->impl().measureJoint(*data_);
    return data_->lastTorque;
}

// ---- SpringJoint ----

void SpringJoint::setSpring(float k) {
    spring_ = std::max(k, 0.0f);
    wakeBodies();
}
void SpringJoint::setDamper(float c) {
    damper_ = std::max(c, 0.0f);
    wakeBodies();
}
void SpringJoint::setMinDistance(float d) {
    minDistance_ = std::max(d, 0.0f);
    wakeBodies();
}
void SpringJoint::setMaxDistance(float d) {
    maxDistance_ = std::max(d, 0.0f);
    wakeBodies();
}
void SpringJoint::reflect(Fields<SpringJoint>& f) {
    reflectCommon(f);
    f.add("spring", &SpringJoint::spring_, 0.0f, 1e9f).add("damper", &SpringJoint::damper_, 0.0f, 1e9f);
    f.add("minDistance", &SpringJoint::minDistance_, 0.0f, 1e6f);
    f.add("maxDistance", &SpringJoint::maxDistance_, 0.0f, 1e6f);
}

// ---- ConfigurableJoint ----

void ConfigurableJoint::setAxis(Vec3 a) {
    axis_ = a;
    rebuild();
}
void ConfigurableJoint::setSecondaryAxis(Vec3 a) {
    secondaryAxis_ = a;
    rebuild();
}
void ConfigurableJoint::setLinearMotion(JointMotion x, JointMotion y, JointMotion z) {
    xMotion_ = x;
    yMotion_ = y;
    zMotion_ = z;
    rebuild();
}
void ConfigurableJoint::setAngularMotion(JointMotion x, JointMotion y, JointMotion z) {
    angularXMotion_ = x;
    angularYMotion_ = y;
    angularZMotion_ = z;
    rebuild();
}
void ConfigurableJoint::setLinearLimit(float limit) {
    linearLimit_ = std::max(limit, 0.0f);
    rebuild();
}
void ConfigurableJoint::setAngularLimits(float lowX, float highX, float y, float z) {
    lowAngularXLimit_ = lowX;
    highAngularXLimit_ = highX;
    angularYLimit_ = y;
    angularZLimit_ = z;
    rebuild();
}
void ConfigurableJoint::setAngularXDrive(const JointDrive& d) {
    angularXDrive_ = d;
    wakeBodies();
}
void ConfigurableJoint::setAngularYZDrive(const JointDrive& d) {
    angularYZDrive_ = d;
    wakeBodies();
}
void ConfigurableJoint::setTargetRotation(Quat q) {
    targetRotation_ = q.normalized();
    wakeBodies();
}

void ConfigurableJoint::reflect(Fields<ConfigurableJoint>& f) {
    reflectCommon(f);
    f.add("axis", &ConfigurableJoint::axis_).add("secondaryAxis", &ConfigurableJoint::secondaryAxis_);
    f.add("xMotion", &ConfigurableJoint::xMotion_).add("yMotion", &ConfigurableJoint::yMotion_);
    f.add("zMotion", &ConfigurableJoint::zMotion_);
    f.add("angularXMotion", &ConfigurableJoint::angularXMotion_);
    f.add("angularYMotion", &ConfigurableJoint::angularYMotion_);
    f.add("angularZMotion", &ConfigurableJoint::angularZMotion_);
    f.add("linearLimit", &ConfigurableJoint::linearLimit_, 0.0f, 1e6f);
    f.add("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit_, -180.0f, 180.0f);
    f.add("highAngularXLimit", &ConfigurableJoint::highAngularXLimit_, -180.0f, 180.0f);
    f.add("angularYLimit", &ConfigurableJoint::angularYLimit_, 0.0f, 180.0f);
    f.add("angularZLimit", &ConfigurableJoint::angularZLimit_, 0.0f, 180.0f);
    f.add("angularXDrive", &ConfigurableJoint::angularXDrive_);
    f.add("angularYZDrive", &ConfigurableJoint::angularYZDrive_);
    f.add("targetRotation", &ConfigurableJoint::targetRotation_);
}

SNAP_COMPONENT(FixedJoint)
SNAP_COMPONENT(SpringJoint)
SNAP_COMPONENT(ConfigurableJoint)

// ---- Drives as solver rows ----

DriveConstraint::DriveConstraint(btRigidBody& a, btRigidBody& b, const btQuaternion& frameInA,
                                 const btQuaternion& frameInB, const ConfigurableJoint& joint)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), frameInA_(frameInA), frameInB_(frameInB), joint_(joint) {}

namespace {

bool driveActive(const JointDrive& d) {
    return (d.positionSpring > 0 || d.positionDamper > 0) && d.maximumForce > 0;
}

}  // namespace

int driveRowCount(const ConfigurableJoint& joint) {
    return (driveActive(joint.angularXDrive()) ? 1 : 0) + (driveActive(joint.angularYZDrive()) ? 2 : 0);
}

void DriveConstraint::getInfo1(btConstraintInfo1* info) {
    info->m_numConstraintRows = driveRowCount(joint_);
    info->nub = 6 - info->m_numConstraintRows;
}

void DriveConstraint::getInfo2(btConstraintInfo2* info) {
    writeDriveRows(info, 0, m_rbA, m_rbB, frameInA_, frameInB_, joint_);
}

void DrivenSixDof::getInfo1(btConstraintInfo1* info) {
    btGeneric6DofSpring2Constraint::getInfo1(info);
    info->m_numConstraintRows -= dropSlackLimits();
    limitRows_ = info->m_numConstraintRows;
    info->m_numConstraintRows += driveRowCount(joint_);
}

// A ranged angular limit is two solver rows every step, though it only ever pushes at its ends.
// An axis that cannot reach either end within the next few steps, at its current spin, skips
// them this step (the base class writes rows only for axes with a current limit).
int DrivenSixDof::dropSlackLimits() {
    // Bullet's range rows push only once the joint closes on an end faster than
    // erp x steps per second x room (0.2 x 50 = 10 per second): a tenth of a second ahead
    // keeps every row that could act this step.
    constexpr btScalar kLookahead = 0.1f;
    // Radians, about 6 degrees: tight joints (a knee's 5 degrees of twist) keep their rows, as
    // switching them on and off near the end kicks a resting body awake.
    constexpr btScalar kMargin = 0.1f;
    constexpr int kRangeState = 4;  // Bullet's "between two limits" state
    const btVector3 spin = m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity();
    int dropped = 0;
    for (int i = 0; i < 3; ++i) {
        btRotationalLimitMotor2& limit = m_angularLimits[i];
        if (limit.m_currentLimit != kRangeState || limit.m_enableMotor || limit.m_enableSpring) continue;
        btScalar room = std::min(limit.m_currentLimitError, -limit.m_currentLimitErrorHi);
        if (room > std::abs(spin.dot(getAxis(i))) * kLookahead + kMargin) {
            limit.m_currentLimit = 0;
            dropped += 2;
        }
    }
    return dropped;
}

void DrivenSixDof::getInfo2(btConstraintInfo2* info) {
    btGeneric6DofSpring2Constraint::getInfo2(info);
    writeDriveRows(info, limitRows_, m_rbA, m_rbB, frameInA_, frameInB_, joint_);
}

// Each row is a soft constraint on the relative angular velocity along one joint axis:
// backward-Euler spring-damper (target velocity -k x / (k dt + c), mixing 1 / (D dt (k dt + c)),
// D the row's inverse inertia), its impulse capped at maximumForce * dt.
void writeDriveRows(btTypedConstraint::btConstraintInfo2* info, int firstRow, const btRigidBody& ra,
                    const btRigidBody& rb, const btQuaternion& frameInA, const btQuaternion& frameInB,
                    const ConfigurableJoint& joint) {
    const btQuaternion qa = ra.getWorldTransform().getRotation() * frameInA;
    const btQuaternion qb = rb.getWorldTransform().getRotation() * frameInB;
    const btQuaternion target = toBt(joint.targetRotation());
    btQuaternion err = (qb * target).inverse() * qa;  // what is left to turn, in the target frame
    if (err.getW() < 0) err = -err;
    btScalar angle = err.getAngle();
    btVector3 axis(err.getX(), err.getY(), err.getZ());
    btVector3 e = axis.length2() > SIMD_EPSILON ? axis.normalized() * angle : btVector3(0, 0, 0);
    btMatrix3x3 frame(qb * target);
    btScalar dt = 1 / info->fps;
    int row = firstRow;
    auto addRow = [&](int i, const JointDrive& d) {
        btVector3 a = frame.getColumn(i);
        int s = row * info->rowskip;
        for (int k = 0; k < 3; ++k) {
            info->m_J1angularAxis[s + k] = a[k];
            info->m_J2angularAxis[s + k] = -a[k];
        }
        btScalar inv = a.dot(ra.getInvInertiaTensorWorld() * a) + a.dot(rb.getInvInertiaTensorWorld() * a);
        btScalar soft = d.positionSpring * dt + d.positionDamper;
        if (inv > SIMD_EPSILON && soft > SIMD_EPSILON) {
            info->m_constraintError[s] = -d.positionSpring * e[i] / soft;
            info->cfm[s] = 1 / (inv * dt * soft);
        }
        btScalar cap = std::min<btScalar>(d.maximumForce, 1e12f) * dt;
        info->m_lowerLimit[s] = -cap;
        info->m_upperLimit[s] = cap;
        ++row;
    };
    if (driveActive(joint.angularXDrive())) addRow(0, joint.angularXDrive());
    if (driveActive(joint.angularYZDrive())) {
        addRow(1, joint.angularYZDrive());
        addRow(2, joint.angularYZDrive());
    }
}

// ---- Building joints ----

namespace {

// The joint's X and Y axes as a rotation in the object's frame.
btQuaternion axesRotation(const ConfigurableJoint* cj) {
    if (!cj) return btQuaternion::getIdentity();
    btVector3 x = toBt(cj->axis()).normalized();
    btVector3 y = toBt(cj->secondaryAxis());
    if (x.fuzzyZero()) x = btVector3(1, 0, 0);
    y = (y - x * x.dot(y));
    if (y.fuzzyZero()) {
        btVector3 unused;
        btPlaneSpace1(x, y, unused);  // any axis at right angles will do
    }
    y.normalize();
    btVector3 z = x.cross(y);
    btMatrix3x3 m(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btQuaternion q;
    m.getRotation(q);
    return q;
}

void setAxisLimit(btGeneric6DofSpring2Constraint& c, int axis, JointMotion m, btScalar lo, btScalar hi) {
    if (m == JointMotion::Locked)
        c.setLimit(axis, 0, 0);
    else if (m == JointMotion::Limited)
        c.setLimit(axis, lo, hi);
    else
        c.setLimit(axis, 1, -1);  // lower above upper: free
}

std::unique_ptr<DrivenSixDof> configurableLimits(const ConfigurableJoint& cj, btRigidBody& a, btRigidBody& b,
                                                 const btTransform& fa, const btTransform& fb) {
    bool anyLimit = cj.xMotion() != JointMotion::Free || cj.yMotion() != JointMotion::Free ||
                    cj.zMotion() != JointMotion::Free || cj.angularXMotion() != JointMotion::Free ||
                    cj.angularYMotion() != JointMotion::Free || cj.angularZMotion() != JointMotion::Free;
    if (!anyLimit) return nullptr;
    auto c = std::make_unique<DrivenSixDof>(a, b, fa, fb, cj);
    float l = cj.linearLimit();
    setAxisLimit(*c, 0, cj.xMotion(), -l, l);
    setAxisLimit(*c, 1, cj.yMotion(), -l, l);
    setAxisLimit(*c, 2, cj.zMotion(), -l, l);
    setAxisLimit(*c, 3, cj.angularXMotion(), cj.lowAngularXLimit() * kDeg2Rad,
                 cj.highAngularXLimit() * kDeg2Rad);
    setAxisLimit(*c, 4, cj.angularYMotion(), -cj.angularYLimit() * kDeg2Rad, cj.angularYLimit() * kDeg2Rad);
    setAxisLimit(*c, 5, cj.angularZMotion(), -cj.angularZLimit() * kDeg2Rad, cj.angularZLimit() * kDeg2Rad);
    return c;
}

}  // namespace

void PhysicsImpl::buildJoint(JointData& j) {
    j.dirty = false;
    Joint& joint = *j.owner;
    if (joint.broken()) return;
    Rigidbody* own = joint.body();
    if (!own || !own->bodyData()) {
        log::error("physics: " + std::string(joint.typeName().empty() ? "joint" : joint.typeName()) +
                   " on \"" + joint.gameObject().path() + "\" needs a Rigidbody on the same object");
        return;
    }
    Rigidbody* other = joint.connectedBody();
    j.a = own->bodyData();
    j.b = other && other->bodyData() && other != own ? other->bodyData() : nullptr;

    Transform& ta = own->transform();
    Vec3 anchorWorld = ta.transformPoint(joint.anchor());
    if (joint.autoConfigureConnectedAnchor())
        joint.storeConnectedAnchor(j.b ? other->transform().inverseTransformPoint(anchorWorld) : anchorWorld);
    Vec3 connectedWorld =
        j.b ? other->transform().transformPoint(joint.connectedAnchor()) : joint.connectedAnchor();

    btRigidBody& ra = *j.a->rb;
    btRigidBody& rb = j.b ? *j.b->rb : *fixedBody;
    btTransform bodyA = ra.getWorldTransform();
    btTransform bodyB = j.b ? rb.getWorldTransform() : btTransform::getIdentity();
    j.anchorInA = bodyA.inverse() * toBt(anchorWorld);
    j.anchorInB = bodyB.inverse() * toBt(connectedWorld);

    auto* cj = dynamic_cast<ConfigurableJoint*>(&joint);
    btQuaternion axesWorld = toBt(ta.rotation()) * axesRotation(cj);
    btTransform frameA(bodyA.getRotation().inverse() * axesWorld, j.anchorInA);
    btTransform frameB(bodyB.getRotation().inverse() * axesWorld, j.anchorInB);

    if (joint.kind() == Joint::Kind::Fixed) {
        j.constraint = std::make_unique<btFixedConstraint>(ra, rb, frameA, frameB);
    } else if (cj) {
        j.constraint = configurableLimits(*cj, ra, rb, frameA, frameB);
        if (!j.constraint)
            j.drive =
                std::make_unique<DriveConstraint>(ra, rb, frameA.getRotation(), frameB.getRotation(), *cj);
    }
    bool noCollision = !joint.enableCollision() && j.b;
    for (btTypedConstraint* c : {j.constraint.get(), static_cast<btTypedConstraint*>(j.drive.get())}) {
        if (!c) continue;
        c->enableFeedback(true);
        c->setJointFeedback(c == j.drive.get() ? &j.driveFeedback : &j.feedback);
        world->addConstraint(c, noCollision);
    }
    if (joint.kind() == Joint::Kind::Spring && noCollision) {
        ra.setIgnoreCollisionCheck(&rb, true);
        rb.setIgnoreCollisionCheck(&ra, true);
        j.ignoringCollision = true;
    }
    j.a->joints.push_back(&j);
    if (j.b) j.b->joints.push_back(&j);
    ra.activate(true);
    if (j.b) rb.activate(true);
    j.built = true;
}

void PhysicsImpl::unbuildJoint(JointData& j) {
    if (!j.built) return;
    if (j.constraint) world->removeConstraint(j.constraint.get());
    if (j.drive) world->removeConstraint(j.drive.get());
    j.constraint.reset();
    j.drive.reset();
    if (j.ignoringCollision && j.b) {
        j.a->rb->setIgnoreCollisionCheck(j.b->rb.get(), false);
        j.b->rb->setIgnoreCollisionCheck(j.a->rb.get(), false);
    }
    j.ignoringCollision = false;
    for (BodyData* b : {j.a, j.b}) {
        if (!b) continue;
        auto& list = b->joints;
        list.erase(std::remove(list.begin(), list.end(), &j), list.end());
        b->rb->activate(true);
    }
    j.a = j.b = nullptr;
    j.built = false;
}

namespace {

btVector3 predictedPointVelocity(const btRigidBody& b, const btVector3& rel, btScalar dt) {
    btVector3 lin = b.getLinearVelocity() + b.getTotalForce() * b.getInvMass() * dt;
    btVector3 ang = b.getAngularVelocity() + b.getInvInertiaTensorWorld() * b.getTotalTorque() * dt;
    return lin + ang.cross(rel);
}

}  // namespace

// Backward Euler on the distance: the impulse J solves J = dt (k x1 + c u1) with x1, u1 the
// stretch and separation speed after the step, so a hanging weight rests at exactly m g / k.
// Pull (or push) along the line between the anchors, as an implicit spring-damper impulse so
// that a stiff rope on a light anchor stays stable; mass scales weigh how each end responds.
void PhysicsImpl::applySpring(JointData& j, float dt) {
    auto& spring = static_cast<SpringJoint&>(*j.owner);
    btRigidBody& ra = *j.a->rb;
    btRigidBody* rb = j.b ? j.b->rb.get() : nullptr;
    j.lastForce = Vec3{};
    if (!ra.isActive() && !(rb && rb->isActive())) return;
    btVector3 pa = ra.getWorldTransform() * j.anchorInA;
    Vec3 ca = spring.connectedAnchor();
    // The connected anchor may move every frame (a rope's target), so it is read each step.
    btVector3 pb = toBt(rb ? j.b->owner->transform().transformPoint(ca) : ca);
    btVector3 d = pb - pa;
    btScalar len = d.length();
    btScalar stretch = len > spring.maxDistance()   ? len - spring.maxDistance()
                       : len < spring.minDistance() ? len - spring.minDistance()
                                                    : 0;
    if (stretch == 0 || len < SIMD_EPSILON) return;
    btVector3 n = d / len;
    btVector3 relA = pa - ra.getCenterOfMassPosition();
    btVector3 relB = rb ? pb - rb->getCenterOfMassPosition() : btVector3(0, 0, 0);
    btScalar sa = spring.massScale(), sb = spring.connectedMassScale();
    // How fast the anchors separate by the end of the step if the spring did nothing.
    btScalar separating = (rb ? predictedPointVelocity(*rb, relB, dt) : btVector3(0, 0, 0)).dot(n) -
                          predictedPointVelocity(ra, relA, dt).dot(n);
    btVector3 ta = relA.cross(n);
    btScalar inv = (ra.getInvMass() + ta.dot(ra.getInvInertiaTensorWorld() * ta)) / sa;
    if (rb) {
        btVector3 tb = relB.cross(n);
        inv += (rb->getInvMass() + tb.dot(rb->getInvInertiaTensorWorld() * tb)) / sb;
    }
    btScalar k = spring.spring(), c = spring.damper();
    btScalar impulse = dt * (k * stretch + (dt * k + c) * separating) / (1 + dt * (dt * k + c) * inv);
    ra.applyImpulse(n * (impulse / sa), relA);
    ra.activate(true);
    if (rb) {
        rb->applyImpulse(-n * (impulse / sb), relB);
        rb->activate(true);
    }
    j.lastForce = fromBt(n * (impulse / dt));
}

// Force and torque from the solver's feedback (springs record theirs as they pull).
void PhysicsImpl::measureJoint(JointData& j) {
    if (!j.built || j.owner->kind() == Joint::Kind::Spring) return;
    btVector3 f = j.feedback.m_appliedForceBodyA + j.driveFeedback.m_appliedForceBodyA;
    btVector3 anchor = j.a->rb->getWorldTransform() * j.anchorInA;
    btVector3 arm = anchor - j.a->rb->getCenterOfMassPosition();
    // Torque about the anchor: what the joint itself transmits, not the lever of its force.
    btVector3 t = j.feedback.m_appliedTorqueBodyA + j.driveFeedback.m_appliedTorqueBodyA - arm.cross(f);
    j.lastForce = fromBt(f);
    j.lastTorque = fromBt(t);
}

void PhysicsImpl::checkJointBreaks() {
    for (auto& jp : joints) {
        JointData& j = *jp;
        const Joint& joint = *j.owner;
        if (!j.built || (std::isinf(joint.breakForce()) && std::isinf(joint.breakTorque()))) continue;
        if (!j.a->rb->isActive() && !(j.b && j.b->rb->isActive())) continue;
        measureJoint(j);
        if (j.lastForce.length() > joint.breakForce() || j.lastTorque.length() > joint.breakTorque())
            brokenJoints.push_back(&j);
    }
    for (JointData* j : brokenJoints) breakJoint(*j);
    brokenJoints.clear();
}

// A broken joint lets go now and its component goes at the end of the frame.
void PhysicsImpl::breakJoint(JointData& j) {
    Joint& joint = *j.owner;
    unbuildJoint(j);
    joint.markBroken();
    joint.gameObject().scene().destroy(&joint);
}

}  // namespace snap
