// Joints between this object's Rigidbody and a connected body (or the world when there is
// none): FixedJoint, SpringJoint and ConfigurableJoint. Anchors are in this object's local
// space; the connected anchor is in the connected body's local space (world space without one)
// and, while autoConfigureConnectedAnchor is set, is computed when the joint is built so that
// it starts where the anchor is. A joint whose force exceeds breakForce or whose torque
// exceeds breakTorque breaks: it is removed at once and destroyed at the end of the frame, so
// its Ref reads null (break 0 breaks at the next step under any load). Connected bodies do not
// collide with each other unless enableCollision is set.
// Designer fields: connectedBody, anchor, connectedAnchor, autoConfigureConnectedAnchor,
// breakForce, breakTorque, enableCollision, massScale, connectedMassScale, plus those below.
#pragma once

#include <limits>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class PhysicsWorld;
class Rigidbody;
struct JointData;

inline constexpr float kUnbreakable = std::numeric_limits<float>::infinity();

class Joint : public Component {
  public:
    ~Joint() override;

    Rigidbody* body() const;  // the Rigidbody on this object
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody* body);
    Vec3 anchor() const { return anchor_; }
    void setAnchor(Vec3 a);
    Vec3 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec3 a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool on) { autoConfigure_ = on; }
    float breakForce() const { return breakForce_; }
    void setBreakForce(float f);
    float breakTorque() const { return breakTorque_; }
    void setBreakTorque(float t);
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);
    // The joint treats this body's (the connected body's) mass and inertia as scaled by these.
    float massScale() const { return massScale_; }
    void setMassScale(float s);
    float connectedMassScale() const { return connectedMassScale_; }
    void setConnectedMassScale(float s);

    // Force and torque the joint applied in the last step (on this body, world space).
    Vec3 currentForce() const;
    Vec3 currentTorque() const;
    bool broken() const { return broken_; }

    void OnEnable() override;
    void OnDisable() override;

    // Physics service bookkeeping.
    enum class Kind { Fixed, Spring, Configurable };
    virtual Kind kind() const = 0;
    JointData* jointData() const { return data_; }
    void attachJointData(PhysicsWorld* world, JointData* data) {
        world_ = world;
        data_ = data;
    }
    void markBroken() { broken_ = true; }
    // The anchor computed while autoConfigureConnectedAnchor is set.
    void storeConnectedAnchor(Vec3 a) { connectedAnchor_ = a; }

  protected:
    template <class C>
    static void reflectCommon(Fields<C>& f) {
        f.add("connectedBody", static_cast<Ref<Rigidbody> C::*>(&Joint::connectedBody_));
        f.add("anchor", static_cast<Vec3 C::*>(&Joint::anchor_));
        f.add("connectedAnchor", static_cast<Vec3 C::*>(&Joint::connectedAnchor_));
        f.add("autoConfigureConnectedAnchor", static_cast<bool C::*>(&Joint::autoConfigure_));
        f.add("breakForce", static_cast<float C::*>(&Joint::breakForce_));
        f.add("breakTorque", static_cast<float C::*>(&Joint::breakTorque_));
        f.add("enableCollision", static_cast<bool C::*>(&Joint::enableCollision_));
        f.add("massScale", static_cast<float C::*>(&Joint::massScale_), 1e-4f, 1e4f);
        f.add("connectedMassScale", static_cast<float C::*>(&Joint::connectedMassScale_), 1e-4f, 1e4f);
    }
    // Geometry changed: rebuild before the next step.
    void rebuild();
    // Values the step reads each time changed: wake the bodies.
    void wakeBodies();

    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_;
    Vec3 connectedAnchor_;
    bool autoConfigure_ = true;
    float breakForce_ = kUnbreakable;
    float breakTorque_ = kUnbreakable;
    bool enableCollision_ = false;
    float massScale_ = 1;
    float connectedMassScale_ = 1;

  private:
    PhysicsWorld* world_ = nullptr;
    JointData* data_ = nullptr;
    bool broken_ = false;
};

// Holds the two bodies in their relative pose at creation.
class FixedJoint final : public Joint {
  public:
    Kind kind() const override { return Kind::Fixed; }
    static void reflect(Fields<FixedJoint>& f) { reflectCommon(f); }
};

struct SpringJointSettings {
    static constexpr float kSpring = 10;
    static constexpr float kDamper = 0.2f;
};

// Pulls the anchor toward the connected anchor with spring * (distance - maxDistance) when
// farther than maxDistance, pushes with spring * (minDistance - distance) when nearer than
// minDistance, and damps the approach speed along the line with damper.
class SpringJoint final : public Joint {
  public:
    float spring() const { return spring_; }
    void setSpring(float k);
    float damper() const { return damper_; }
    void setDamper(float c);
    float minDistance() const { return minDistance_; }
    void setMinDistance(float d);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float d);
    Kind kind() const override { return Kind::Spring; }
    static void reflect(Fields<SpringJoint>& f);

  private:
    float spring_ = SpringJointSettings::kSpring;
    float damper_ = SpringJointSettings::kDamper;
    float minDistance_ = 0;
    float maxDistance_ = 0;
};

// Per axis locks and limits in the joint frame (X = axis, Y = secondaryAxis), and two angular
// drives toward targetRotation: angularXDrive about X (twist) and angularYZDrive about Y and Z
// (swing). targetRotation is this body's rotation relative to its pose at creation, in the
// joint frame. Angles in degrees.
class ConfigurableJoint final : public Joint {
  public:
    Vec3 axis() const { return axis_; }
    void setAxis(Vec3 a);
    Vec3 secondaryAxis() const { return secondaryAxis_; }
    void setSecondaryAxis(Vec3 a);
    JointMotion xMotion() const { return xMotion_; }
    JointMotion yMotion() const { return yMotion_; }
    JointMotion zMotion() const { return zMotion_; }
    void setLinearMotion(JointMotion x, JointMotion y, JointMotion z);
    JointMotion angularXMotion() const { return angularXMotion_; }
    JointMotion angularYMotion() const { return angularYMotion_; }
    JointMotion angularZMotion() const { return angularZMotion_; }
    void setAngularMotion(JointMotion x, JointMotion y, JointMotion z);
    float linearLimit() const { return linearLimit_; }
    void setLinearLimit(float limit);
    float lowAngularXLimit() const { return lowAngularXLimit_; }
    float highAngularXLimit() const { return highAngularXLimit_; }
    float angularYLimit() const { return angularYLimit_; }
    float angularZLimit() const { return angularZLimit_; }
    void setAngularLimits(float lowX, float highX, float y, float z);

    const JointDrive& angularXDrive() const { return angularXDrive_; }
    void setAngularXDrive(const JointDrive& d);
    const JointDrive& angularYZDrive() const { return angularYZDrive_; }
    void setAngularYZDrive(const JointDrive& d);
    Quat targetRotation() const { return targetRotation_; }
    void setTargetRotation(Quat q);

    Kind kind() const override { return Kind::Configurable; }
    static void reflect(Fields<ConfigurableJoint>& f);

  private:
    Vec3 axis_ = Vec3::right();
    Vec3 secondaryAxis_ = Vec3::up();
    JointMotion xMotion_ = JointMotion::Free;
    JointMotion yMotion_ = JointMotion::Free;
    JointMotion zMotion_ = JointMotion::Free;
    JointMotion angularXMotion_ = JointMotion::Free;
    JointMotion angularYMotion_ = JointMotion::Free;
    JointMotion angularZMotion_ = JointMotion::Free;
    float linearLimit_ = 0;
    float lowAngularXLimit_ = 0;
    float highAngularXLimit_ = 0;
    float angularYLimit_ = 0;
    float angularZLimit_ = 0;
    JointDrive angularXDrive_;
    JointDrive angularYZDrive_;
    Quat targetRotation_;
};

}  // namespace snap
