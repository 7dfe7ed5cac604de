// Plain types the physics service shares with game code: force modes, layer masks, query hits,
// collision reports and joint drives, with their designer-data forms. Not here: anything that
// touches Bullet (PhysicsWorld.cpp and its neighbours do that).
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Reflect.h"

namespace snap {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

inline constexpr int kLayerCount = 32;

// How addForce and friends read their vector.
enum class ForceMode {
    Force,          // newtons, applied over the next step
    Acceleration,   // m/s^2 over the next step, whatever the mass
    Impulse,        // newton-seconds, at once
    VelocityChange  // m/s, at once, whatever the mass
};

// Whether queries see trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// Discrete: one test per step. Continuous: small fast bodies are swept so they cannot tunnel.
enum class CollisionDetection { Discrete, Continuous };

// Bit i set: layer i is included. In designer data: a number, or a list of layer names from
// content/physics.json (["Default", "Ground"]).
struct LayerMask {
    uint32_t bits = 0xffffffffu;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t b) : bits(b) {}
    static constexpr LayerMask all() { return LayerMask{0xffffffffu}; }
    static constexpr LayerMask none() { return LayerMask{0}; }
    static constexpr LayerMask only(int layer) { return LayerMask{1u << layer}; }
    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (bits >> layer) & 1u;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

// The first thing a ray or sphere cast struck. Pointers stay valid until the object goes.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a static collider
    Transform* transform = nullptr;  // the collider's transform
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // points from the other collider toward this one
    float separation = 0;
};

// Delivered to OnCollisionEnter on both sides. "Other" means the collider that was hit; the
// pointers are valid during the callback only.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body (null when static)
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Collider* thisCollider = nullptr;
    // Velocity of the other body relative to this one at the first contact point, taken before
    // the solver resolved the contact; relativeVelocity.length() is the impact speed.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

// A spring toward the joint's target whose force (torque) never exceeds maximumForce.
struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = std::numeric_limits<float>::max();
    constexpr bool operator==(const JointDrive&) const = default;
};

// Per joint axis: held fixed, held within its limit, or free.
enum class JointMotion { Locked, Limited, Free };

// Layer names and the layer-pair collision matrix (content/physics.json).
class LayerTable {
  public:
    LayerTable();
    const std::string& name(int layer) const { return names_.at(static_cast<size_t>(layer)); }
    // -1 when no layer has that name.
    int layer(const std::string& name) const;
    void setName(int layer, std::string name);
    bool collides(int a, int b) const { return (rows_[static_cast<size_t>(a)] >> b) & 1u; }
    void setCollides(int a, int b, bool collide);
    // The layers that a body on `layer` collides with.
    uint32_t row(int layer) const { return rows_[static_cast<size_t>(layer)]; }

    // Reads {"layers": {"Default": 0, ...}, "ignoreCollisions": [["A", "B"], ...]}.
    static LayerTable fromJson(const Json& j, const std::string& file);

  private:
    std::vector<std::string> names_;
    std::vector<uint32_t> rows_;
};

// The layer table designer data resolves layer names against (set when the physics settings
// load; the built-in names before that).
const LayerTable& designerLayers();
void setDesignerLayers(const LayerTable& table);

template <>
struct FieldTraits<LayerMask> {
    static LayerMask parse(const Json& j, LoadContext& c);
    static Json dump(LayerMask m);
    static const FieldKind& kind();
};

template <>
struct FieldTraits<JointDrive> {
    static JointDrive parse(const Json& j, LoadContext& c);
    static Json dump(const JointDrive& d);
    static const FieldKind& kind();
};

}  // namespace snap

SNAP_ENUM(snap::ForceMode, {"Force", snap::ForceMode::Force}, {"Acceleration", snap::ForceMode::Acceleration},
          {"Impulse", snap::ForceMode::Impulse}, {"VelocityChange", snap::ForceMode::VelocityChange})
SNAP_ENUM(snap::CollisionDetection, {"Discrete", snap::CollisionDetection::Discrete},
          {"Continuous", snap::CollisionDetection::Continuous})
SNAP_ENUM(snap::JointMotion, {"Locked", snap::JointMotion::Locked}, {"Limited", snap::JointMotion::Limited},
          {"Free", snap::JointMotion::Free})
