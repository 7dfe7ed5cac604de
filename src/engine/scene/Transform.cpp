/*
 * Keeps a tree of local poses and works out world poses from it on demand. Setters write local
 * values and then mark the subtree stale; localToWorld() rebuilds a stale matrix at the next read,
 * parents first. World setters convert through the parent and end in the same local fields, so the
 * local values are the only source of truth. The drawing functions leave that state alone: they
 * compare the current pose with the recorded step poses and return a shifted matrix.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace snap {

void Transform::markDirty() {
    // A stale, changed transform has a stale, changed subtree already (world matrices are
    // recomputed parent first, so a child is never fresher than its parent).
    if (worldDirty_ && hasChanged) return;
    // Both flags are needed for the early return: hasChanged can be cleared while the matrix is
    // still stale, and the next change must then walk the subtree again to raise it.
    worldDirty_ = true;
    hasChanged = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(Quat r) {
    // rotation() multiplies the chain without normalizing, so a non-unit value here would carry
    // into the descendants.
    localRotation_ = r.normalized();
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    return localToWorld().translationPart();
}

// Multiplies the local rotations up to the root rather than reading the matrix, whose axes also
// carry scale.
Quat Transform::rotation() const {
    Quat r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    return r;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = scale(p->localScale_, s);
    return s;
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat r) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * r : r);
}

// Writes both fields directly so the subtree is walked once, not twice.
void Transform::setPositionAndRotation(Vec3 p, Quat r) {
    if (parent_) {
        localPosition_ = parent_->inverseTransformPoint(p);
        localRotation_ = (parent_->rotation().inverse() * r).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = r.normalized();
    }
    markDirty();
}

// Example: from (3,0,0), 180 degrees about the y axis through (1,0,0) turns the offset (2,0,0)
// into (-2,0,0) and lands at (-1,0,0).
void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    setPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation stays.
    if (d.lengthSquared() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    assert((!newParent || !newParent->isChildOf(*this)) &&
           "setParent would make a cycle: a transform cannot be its own ancestor");
    // Where assert is compiled out, a cycle is refused here; isChildOf counts the transform
    // itself, so self-parenting is caught too.
    if (newParent && newParent->isChildOf(*this)) return;
    // Read before relinking, since these walk the old parent chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        // World scale 6 under a parent of scale 2 gives local 3; on an axis where the parent's
        // scale is near zero, the world value is kept.
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        setPositionAndRotation(wp, wr);
    } else {
        markDirty();
    }
    // A root counts as having an active parent.
    owner_.refreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

// The end pose starts equal to the start, so a body moved before setStepEnd() is drawn where it
// is.
void Transform::setStepStart(Vec3 position, Quat rotation) {
    followsSteps_ = true;
    stepStartPosition_ = position;
    stepStartRotation_ = rotation;
    stepEndPosition_ = position;
    stepEndRotation_ = rotation;
}

void Transform::setStepEnd() {
    stepEndPosition_ = position();
    stepEndRotation_ = rotation();
}

// The nearest transform, this one or an ancestor, that follows steps, when the last step moved
// it and no code has moved it since; null otherwise (drawn where it is).
const Transform* Transform::steppedBody() const {
    // The nearest follower decides alone: if it did not move, a farther ancestor that did is not
    // considered.
    const Transform* body = this;
    while (body && !body->followsSteps_) body = body->parent_;
    if (!body) return nullptr;
    Vec3 now = body->position();
    Quat turn = body->rotation();
    // A scale tween leaves the pose, and the drawn motion, alone.
    if (now != body->stepEndPosition_ || turn != body->stepEndRotation_) return nullptr;
    return now == body->stepStartPosition_ && turn == body->stepStartRotation_ ? nullptr : body;
}

// A rigid move in world space takes the body from where it is now to where it is drawn; the
// same move carries everything under it.
static Mat4 shiftOf(const Transform& body, Vec3 fromPosition, Quat fromRotation, float fraction) {
    Vec3 now = body.position();
    Quat turn = body.rotation();
    Vec3 drawnAt = lerp(fromPosition, now, fraction);
    Quat back = slerp(fromRotation, turn, fraction) * turn.inverse();
    // Maps the current position onto drawnAt. Without a turn, going from x=0 to x=10 at fraction
    // 0.25 gives drawnAt 2.5, a shift of -7.5.
    return Mat4::trs(drawnAt - back * now, back, Vec3::one());
}

Mat4 Transform::drawnShift(float fraction) const {
    const Transform* body = steppedBody();
    return body ? shiftOf(*body, body->stepStartPosition_, body->stepStartRotation_, fraction)
                : Mat4::identity();
}

Mat4 Transform::drawnMatrix(float fraction) const {
    const Transform* body = steppedBody();
    if (!body) return localToWorld();
    return shiftOf(*body, body->stepStartPosition_, body->stepStartRotation_, fraction) * localToWorld();
}

Vec3 Transform::drawnPosition() const {
    // With no engine, fraction 1 means the current pose.
    return drawnPosition(Engine::exists() ? Engine::current().clock().stepFraction() : 1.0f);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // The index counts places after removal: in [A,B,C], moving A to 1 gives [B,A,C], and 99 puts
    // it last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// An empty path answers this transform. The first child with a matching name is taken without
// backtracking, so a later sibling of the same name is not searched.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace snap
