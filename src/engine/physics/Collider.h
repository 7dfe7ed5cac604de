// Collider shapes: box, sphere, capsule and mesh (a convex hull, or a triangle mesh for static
// level geometry). A collider under a Rigidbody (on its object or a child object without a body
// of its own) is part of that body; otherwise it is static and follows its transform when game
// code moves it. A trigger reports OnTriggerEnter instead of colliding. Sizes are in the
// object's local units and scale with its transform (read when the collider is built or
// changed). Designer fields: center, isTrigger, friction, bounciness, plus size (box), radius
// (sphere, capsule), height and direction 0/1/2 = X/Y/Z (capsule), convex, vertices and
// triangles (mesh). Not here: physics materials shared between colliders.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class PhysicsWorld;
class Rigidbody;
struct ColliderData;

struct ColliderSettings {
    static constexpr float kFriction = 0.6f;
    static constexpr float kBounciness = 0;
};

// What shape to build, in the collider's local units before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexHull, TriangleMesh };
    Kind kind = Kind::Box;
    Vec3 size = Vec3::one();
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
};

class Collider : public Component {
  public:
    ~Collider() override;

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The body this collider belongs to (null when static).
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box (empty at the object's position before the first step).
    Bounds bounds() const;

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Physics service bookkeeping.
    ColliderData* colliderData() const { return data_; }
    void attachColliderData(PhysicsWorld* world, ColliderData* data) {
        world_ = world;
        data_ = data;
    }

  protected:
    template <class C>
    static void reflectCommon(Fields<C>& f) {
        f.add("center", static_cast<Vec3 C::*>(&Collider::center_));
        f.add("isTrigger", static_cast<bool C::*>(&Collider::isTrigger_));
        f.add("friction", static_cast<float C::*>(&Collider::friction_), 0.0f, 10.0f);
        f.add("bounciness", static_cast<float C::*>(&Collider::bounciness_), 0.0f, 1.0f);
    }
    // The shape changed: rebuild it before the next step or query.
    void shapeChanged();

    Vec3 center_;
    bool isTrigger_ = false;
    float friction_ = ColliderSettings::kFriction;
    float bounciness_ = ColliderSettings::kBounciness;

  private:
    PhysicsWorld* world_ = nullptr;
    ColliderData* data_ = nullptr;
};

class BoxCollider final : public Collider {
  public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);
    ColliderShape shape() const override;
    static void reflect(Fields<BoxCollider>& f);

  private:
    friend class Collider;
    Vec3 size_ = Vec3::one();
};

class SphereCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    ColliderShape shape() const override;
    static void reflect(Fields<SphereCollider>& f);

  private:
    friend class Collider;
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    // Full height, caps included.
    float height() const { return height_; }
    void setHeight(float h);
    // 0, 1, 2: the local X, Y or Z axis.
    int direction() const { return direction_; }
    void setDirection(int axis);
    ColliderShape shape() const override;
    static void reflect(Fields<CapsuleCollider>& f);

  private:
    friend class Collider;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// convex: the hull of the vertices (allowed on bodies). Otherwise the triangles themselves,
// static only: a non-convex mesh under a dynamic body is built as its hull, with a warning.
class MeshCollider final : public Collider {
  public:
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Triangles index vertices, three per triangle.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    ColliderShape shape() const override;
    static void reflect(Fields<MeshCollider>& f);

  private:
    friend class Collider;
    bool convex_ = false;
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace snap
