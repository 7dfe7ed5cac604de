// Position, rotation and scale of a GameObject relative to its parent. World values are
// derived on demand from a cached local-to-world matrix that a change marks stale for the whole
// subtree. Not here: physics (bodies follow transforms through the physics service).
// Drawing between physics steps: the physics service gives the transform of each body it moves
// the pose that body had when the last step began; what is drawn stands between that pose and
// the current one (drawnMatrix), and everything below such a transform is drawn with it. Game
// code, queries and collisions keep reading the current pose.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace snap {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat r);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    // Scale as seen from the world, ignoring shear (the product of the chain's local scales).
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat r);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat r);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    void translate(Vec3 delta) { setPosition(position() + delta); }
    // Rotates by degrees about a world-space axis through a world point.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    // Turns forward toward a world point.
    void lookAt(Vec3 target, Vec3 up = Vec3::up());

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    Transform* parent() const { return parent_; }
    // keepWorldPose: the object stays where it is in the world (its local values change);
    // otherwise its local values are kept and it moves with the new parent.
    void setParent(Transform* newParent, bool keepWorldPose = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_.at(static_cast<size_t>(i)); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Finds a descendant by a '/'-separated path of names ("Body/Head"), inactive ones included.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();

    // Set whenever the world pose changed; the physics service reads and clears it.
    bool hasChanged = false;

    // The physics service, at each step: where this body stood (world pose) before the step,
    // then, once the step has moved it, setStepEnd to take its pose as where the step left it.
    void setStepStart(Vec3 position, Quat rotation);
    void setStepEnd();
    // No longer moved by steps (kinematic, out of the world): drawn where it is.
    void clearStepStart() { followsSteps_ = false; }
    bool followsSteps() const { return followsSteps_; }
    // The local-to-world matrix to draw with: localToWorld() carried along with the nearest
    // transform, this one or an ancestor, that follows steps, drawn `fraction` (0..1) of the way
    // from its step start to where it is now. One moved by code since the step (its pose is
    // not where the step left it) is drawn where it is now, so teleports snap, not slide.
    Mat4 drawnMatrix(float fraction) const;
    // The rigid world-space move from where this is to where it is drawn (identity when none):
    // drawnMatrix is drawnShift * localToWorld.
    Mat4 drawnShift(float fraction) const;
    Vec3 drawnPosition(float fraction) const { return drawnMatrix(fraction).translationPart(); }
    // The same at the engine's step fraction (Clock::stepFraction).
    Vec3 drawnPosition() const;

  private:
    friend class Scene;
    void markDirty();
    const Transform* steppedBody() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    mutable Mat4 world_;
    mutable bool worldDirty_ = true;
    bool followsSteps_ = false;
    Vec3 stepStartPosition_, stepEndPosition_;
    Quat stepStartRotation_, stepEndRotation_;
};

}  // namespace snap
