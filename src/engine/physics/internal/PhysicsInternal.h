// Bullet-side state of the physics service, shared by PhysicsWorld.cpp, Rigidbody.cpp,
// Collider.cpp and Joint.cpp. Only those files include it; game code never sees Bullet.
// All of the adapter's state lives in PhysicsImpl; each component points at its record.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace snap {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}

// What a Bullet collision object's user pointer names.
enum class ObjectKind : int { None = 0, Body = 1, Collider = 2 };

struct ColliderData;
// btVector3's constructor leaves its floats unset: a joint whose solver never writes one of its
// feedbacks would read leftover memory as load (and break at random) without this.
inline btJointFeedback zeroFeedback() {
    btJointFeedback f;
    f.m_appliedForceBodyA = f.m_appliedTorqueBodyA = f.m_appliedForceBodyB = f.m_appliedTorqueBodyB =
        btVector3(0, 0, 0);
    return f;
}

struct JointData;
class DriveConstraint;

struct BodyData {
    Rigidbody* owner = nullptr;
    size_t index = 0;  // slot in PhysicsImpl::bodies
    int depth = 0;     // hierarchy depth: parents are written back before children
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape emptyShape;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderData*> colliders;  // solid colliders, in compound child order
    std::vector<JointData*> joints;        // joints on or connected to this body
    btVector3 com{0, 0, 0};                // centre of mass in the object's (unscaled) frame
    bool usesCompound = false;
    bool inWorld = false;
    bool dirty = true;
    int layer = 0;
    mutable const Transform* rig = nullptr;  // see LayerPairFilter::rigOf
    // Velocities before the solver ran in the last step (relative speed of new contacts).
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};

    btTransform objectPose() const;  // pose of the object's origin from the body
    btTransform bodyPoseFor(Vec3 position, Quat rotation) const;
};

struct ColliderData {
    Collider* owner = nullptr;
    size_t index = 0;
    uint32_t id = 0;  // unique per registration: a re-enabled collider is a new contact partner
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static or trigger; null inside a compound
    BodyData* body = nullptr;                   // compound owner, or the body a trigger rides with
    bool inCompound = false;
    bool inWorld = false;
    bool dirty = true;
    int layer = 0;
    float volume = 0;
};

struct JointData {
    Joint* owner = nullptr;
    size_t index = 0;
    std::unique_ptr<btTypedConstraint> constraint;  // fixed and configurable limits
    std::unique_ptr<DriveConstraint> drive;         // configurable drives
    btJointFeedback feedback = zeroFeedback();
    btJointFeedback driveFeedback = zeroFeedback();
    BodyData* a = nullptr;
    BodyData* b = nullptr;  // null: the world
    bool built = false;
    bool dirty = true;
    bool ignoringCollision = false;
    btVector3 anchorInA{0, 0, 0};  // in A's body frame
    btVector3 anchorInB{0, 0, 0};  // in B's body frame, or world
    Vec3 lastForce;
    Vec3 lastTorque;
};

// The angular drives of a configurable joint as solver rows: a soft spring toward the target
// rotation (implicit in the step, so stiff drives stay stable) whose impulse is capped by
// maximumForce * dt. Alone for a joint without limits; appended to the limit rows otherwise, so
// a ragdoll joint is one constraint for the solver.
int driveRowCount(const ConfigurableJoint& joint);
void writeDriveRows(btTypedConstraint::btConstraintInfo2* info, int firstRow, const btRigidBody& a,
                    const btRigidBody& b, const btQuaternion& frameInA, const btQuaternion& frameInB,
                    const ConfigurableJoint& joint);

class DriveConstraint final : public btTypedConstraint {
  public:
    DriveConstraint(btRigidBody& a, btRigidBody& b, const btQuaternion& frameInA,
                    const btQuaternion& frameInB, const ConfigurableJoint& joint);
    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

  private:
    btQuaternion frameInA_;
    btQuaternion frameInB_;
    const ConfigurableJoint& joint_;
};

class DrivenSixDof final : public btGeneric6DofSpring2Constraint {
  public:
    DrivenSixDof(btRigidBody& a, btRigidBody& b, const btTransform& frameInA, const btTransform& frameInB,
                 const ConfigurableJoint& joint)
        : btGeneric6DofSpring2Constraint(a, b, frameInA, frameInB, RO_XYZ),
          frameInA_(frameInA.getRotation()),
          frameInB_(frameInB.getRotation()),
          joint_(joint) {}
    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;

  private:
    int dropSlackLimits();

    btQuaternion frameInA_;
    btQuaternion frameInB_;
    const ConfigurableJoint& joint_;
    int limitRows_ = 0;
};

// Decides which broadphase pairs exist: the layer matrix (group = layer bit, mask = matrix row),
// no static-static or kinematic-static pairs, triggers only against bodies but not their own.
struct LayerPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    static bool ragdollPartsApart(const btCollisionObject* o0, const btCollisionObject* o1);
    static const Transform& rigOf(const BodyData& body);
};

struct PhysicsImpl;

class SnapDynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    SnapDynamicsWorld(PhysicsImpl& impl, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                      btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}
    void solveConstraints(btContactSolverInfo& info) override;
    // Bodies with a speed limit are held to it between the solver and the move.
    void integrateTransforms(btScalar timeStep) override;

  private:
    PhysicsImpl& impl_;
};

struct PendingEvent {
    Ref<Collider> a, b;
    Vec3 relativeVelocity;               // of b relative to a
    std::vector<ContactPoint> contacts;  // normals point from b toward a
    bool trigger = false;
};

struct PhysicsImpl {
    explicit PhysicsImpl(PhysicsWorld& world, PhysicsSettings s);
    ~PhysicsImpl();

    PhysicsWorld& owner;
    PhysicsSettings settings;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LayerPairFilter filter;
    std::unique_ptr<SnapDynamicsWorld> world;
    btEmptyShape fixedShape;
    std::unique_ptr<btRigidBody> fixedBody;  // the world, for joints without a connected body

    std::vector<std::unique_ptr<BodyData>> bodies;
    std::vector<std::unique_ptr<ColliderData>> colliders;
    std::vector<std::unique_ptr<JointData>> joints;
    std::vector<BodyData*> writeOrder;  // dynamic bodies by depth
    bool anyDirty = false;
    // While a scene is torn down, what leaves wakes nothing at once: its boxes are kept, and the
    // bodies that outlive the teardown are woken against them at its end (wakeSurvivors).
    bool tearingDown = false;
    std::vector<std::pair<btVector3, btVector3>> leftBoxes;
    bool orderDirty = false;
    uint32_t nextColliderId = 1;
    float lastDt = 0.02f;

    std::unordered_set<uint64_t> touching;  // collider pairs touching after the last step
    std::unordered_set<uint64_t> touchingNow;
    std::vector<PendingEvent> events;
    std::vector<JointData*> brokenJoints;

    // Registration, from the components' OnEnable / OnDisable.
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void markDirty(BodyData& b);
    void markDirty(ColliderData& c);
    void markDirty(JointData& j);
    void markCollidersUnder(Rigidbody& rb);
    void detachWorld();

    // Builds whatever changed since the last step; called before steps and queries.
    void flush();
    void step(float dt);

    // Step phases.
    void followTransforms();
    void recordStepStarts();
    void recordStepEnds();
    void followLayers();
    void beforeSolve(float dt);
    void writeBackTransforms();
    void checkJointBreaks();
    void measureJoint(JointData& j);
    void collectContacts();
    void deliverEvents();

    // Building.
    void attachCollider(ColliderData& c);
    void detachCollider(ColliderData& c);
    void rebuildBody(BodyData& b);
    void addBodyToWorld(BodyData& b);
    void removeBodyFromWorld(BodyData& b);
    void releaseShape(BodyData& b);
    void wakeAround(btCollisionObject& o);
    void wakeSurvivors();
    void buildStandalone(ColliderData& c);
    void removeStandalone(ColliderData& c);
    void buildJoint(JointData& j);
    void unbuildJoint(JointData& j);
    void applyBodySettings(BodyData& b);
    void applySpring(JointData& j, float dt);
    void breakJoint(JointData& j);
    void reAddEverything();

    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
    BodyData* bodyOf(const btCollisionObject* o) const;
    bool acceptsLayer(const Collider* c, LayerMask mask) const;
};

// Shape construction (Collider.cpp).
std::unique_ptr<btCollisionShape> buildShape(ColliderData& data, bool dynamic, float& volume);

}  // namespace snap
