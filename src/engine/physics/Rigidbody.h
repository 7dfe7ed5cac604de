// A dynamic or kinematic body: every enabled collider on its object and on child objects
// without a body of their own becomes part of it (a compound when there are several).
// The body's centre of mass is the volume-weighted centre of its colliders. Angles are degrees
// everywhere else, but angular velocities are radians per second, as physics code expects.
// Designer fields: mass, drag, angularDrag, useGravity, isKinematic, freezeRotation,
// collisionDetection ("Discrete"/"Continuous"), maxLinearVelocity.
#pragma once

#include <algorithm>

#include "engine/base/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class PhysicsWorld;
struct BodyData;

struct RigidbodySettings {
    static constexpr float kMass = 1;
    static constexpr float kDrag = 0;
    static constexpr float kAngularDrag = 0.05f;
    static constexpr float kMinimumMass = 1e-4f;
    static constexpr float kNoSpeedLimit = 1e16f;
};

class Rigidbody final : public Component {
  public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Linear drag: velocity shrinks by the factor 1 / (1 + drag * dt) each step.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // A kinematic body follows its transform and pushes dynamic bodies; switching keeps the
    // body, its velocity (when turned dynamic again it starts at rest) and its joints.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    // Off: never collides with another body of the same rig that has it off too (a rig is held
    // by the first ancestor without a rigid body: the parts of one ragdoll pass through each
    // other; other ragdolls still hit them). Read when a body pair first meets.
    bool selfCollision() const { return selfCollision_; }
    void setSelfCollision(bool on) { selfCollision_ = on; }
    // Off, on a ragdoll part (self-collision off): it never collides with the parts of another
    // ragdoll either, only with the rest of the world. Limbs of a crowd pass through each other
    // while torsos and heads still collide. Read when a body pair first meets.
    bool crowdCollision() const { return crowdCollision_; }
    void setCrowdCollision(bool on) { crowdCollision_ = on; }
    void setFreezeRotation(bool freeze);
    CollisionDetection collisionDetection() const { return collisionDetection_; }
    void setCollisionDetection(CollisionDetection mode);
    // The fastest the body ever moves (m/s): the solver's result is cut down to it before the
    // body moves, so no contact or joint can throw it faster, not even for one step.
    float maxLinearVelocity() const { return maxLinearVelocity_; }
    void setMaxLinearVelocity(float speed) { maxLinearVelocity_ = std::max(speed, 0.0f); }

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // rad/s
    void setAngularVelocity(Vec3 w);
    Vec3 pointVelocity(Vec3 worldPoint) const;
    Vec3 worldCenterOfMass() const;

    // The body's pose (its object's origin); setting it teleports the body and its transform.
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 p);
    void setRotation(Quat r);
    // Kinematic bodies: moves there during the next step, pushing what is in the way.
    void movePosition(Vec3 p);
    void moveRotation(Quat r);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Pushes away from center with strength power * (1 - distance / radius), nothing beyond
    // radius (radius 0: no fall-off). upwardsModifier lowers the point the push comes from, so
    // bodies are thrown upward as well as away.
    void addExplosionForce(float power, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    static void reflect(Fields<Rigidbody>& f);

    void OnEnable() override;
    void OnDisable() override;

    // Physics service bookkeeping.
    BodyData* bodyData() const { return body_; }
    void attachBodyData(PhysicsWorld* world, BodyData* body) {
        world_ = world;
        body_ = body;
    }

  private:
    void applyMaterialSettings();
    bool ready() const;  // has a body (and logs once when not)

    float mass_ = RigidbodySettings::kMass;
    float drag_ = RigidbodySettings::kDrag;
    float angularDrag_ = RigidbodySettings::kAngularDrag;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool selfCollision_ = true;
    bool crowdCollision_ = true;
    CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
    float maxLinearVelocity_ = RigidbodySettings::kNoSpeedLimit;

    PhysicsWorld* world_ = nullptr;
    BodyData* body_ = nullptr;
};

}  // namespace snap
