// The physics service, over Bullet Physics (float build). It implements:
//   - rigid bodies (Rigidbody), colliders (box, sphere, capsule, mesh) and joints (fixed,
//     spring, configurable) as components; a collider without a body is static, colliders
//     under one body make a compound;
//   - a fixed step (fixedStep, 0.02 s from the engine) that first follows transforms moved by
//     game code (kinematic and static ones; a moved dynamic body is teleported), steps the
//     world, writes dynamic bodies back to their transforms, breaks overloaded joints and then
//     delivers collision and trigger enter events;
//   - 32 layers with a layer-pair collision matrix (content/physics.json);
//   - ray casts, sphere casts and box/sphere overlaps filtered by layer mask.
// Before each step it gives every dynamic body's transform its pose (Transform::setStepStart),
// so what is drawn can stand between the last two steps; it reads nothing back from that.
// It does not: report stay/exit events, simulate cloth or soft bodies, or run on more than one
// thread. docs/PHYSICS.md has the mapping onto Bullet.
//
// Reach it from components with Engine::current().service<PhysicsWorld>() (PhysicsWorld::find()).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Service.h"

namespace snap {

class Content;
class Scene;
struct PhysicsImpl;

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    int solverIterations = 10;
    // A body slower than these (m/s, rad/s) for Bullet's 2 s deactivation time falls asleep.
    float sleepLinearVelocity = 0.25f;
    float sleepAngularVelocity = 0.3f;
    // Contact points closer than this (m) count as touching for enter events.
    float touchDistance = 0.01f;
    // A kinematic body moved farther than this (m) in one step is teleported; shorter moves
    // carry their velocity and push what they meet.
    float kinematicTeleportDistance = 1.0f;
    LayerTable layers;

    // Reads content/physics.json (gravity, solverIterations, layers, ignoreCollisions);
    // throws DataError naming the file and field.
    static PhysicsSettings load(Content& content, const std::string& path = "physics.json");
    static PhysicsSettings fromJson(const Json& j, const std::string& file);
};

struct PhysicsStats {
    int bodies = 0;
    int awakeBodies = 0;
    int staticColliders = 0;
    int joints = 0;
    int touchingPairs = 0;
    int broadphasePairs = 0;  // pairs whose boxes overlap and that the narrow phase tests
};

class PhysicsWorld final : public Service {
  public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The live engine's physics service, or null (with one error logged) when there is none.
    static PhysicsWorld* find();

    void fixedStep(Engine& engine, float dt) override;
    // A paused world stands still: fixed steps move nothing and report no contacts, while
    // queries still answer. The pause ends when lifted or when the scene is unloaded.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    void sceneUnloading(Engine& engine, Scene& scene) override;
    // What the old scene's bodies and colliders leave wakes only the bodies that outlive it.
    void sceneUnloaded(Engine& engine) override;
    // One step without an engine frame (benchmarks, tools): the same work as fixedStep.
    void step(float dt);

    // First hit along the ray within maxDistance; direction need not be unit length.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                      LayerMask mask = LayerMask::all(),
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimited,
                                      LayerMask mask = LayerMask::all(),
                                      QueryTriggers triggers = QueryTriggers::Ignore) {
        return raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
    }
    // A sphere of this radius swept along the ray; colliders it starts inside are not reported.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         LayerMask mask = LayerMask::all(),
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders overlapping the volume: bounding boxes first, exact shapes for the candidates.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::all(),
                                         QueryTriggers triggers = QueryTriggers::Collide);
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::identity(),
                                      LayerMask mask = LayerMask::all(),
                                      QueryTriggers triggers = QueryTriggers::Collide);

    const LayerTable& layers() const;
    // Layer names to a mask; an unknown name is logged and left out.
    LayerMask mask(std::initializer_list<const char*> layerNames) const;
    // Changes the matrix; existing contacts between the layers end at the next step.
    void setLayerCollision(int a, int b, bool collide);

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    const PhysicsSettings& settings() const;
    PhysicsStats stats() const;

    static constexpr float kUnlimited = 1e30f;
    // Casts longer than this are cut short (Bullet's float precision).
    static constexpr float kMaxQueryDistance = 1e5f;

    // The Bullet side; only the physics .cpp files use it.
    PhysicsImpl& impl() { return *impl_; }

  private:
    std::unique_ptr<PhysicsImpl> impl_;
    bool paused_ = false;
};

}  // namespace snap
