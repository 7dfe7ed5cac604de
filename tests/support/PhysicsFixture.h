// A small physics world for tests: an Engine with a PhysicsWorld and helpers that make a body
// in one line. Every frame() here lasts exactly one fixed step (0.02 s).
//   PhysicsTest fixture:  GameObject* ball = sphere({0, 5, 0}, 0.5f);  floor();  steps(50);
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace snap::test {

inline constexpr float kStep = 0.02f;

class PhysicsTest : public ::testing::Test {
  protected:
    Engine engine{testConfig(SNAPLINE_CONTENT_DIR)};
    PhysicsWorld& physics = engine.addService<PhysicsWorld>();

    Scene& scene() { return engine.scene(); }
    // mass 0: static (no Rigidbody).
    GameObject* box(Vec3 position, Vec3 size, float mass = 1, const std::string& name = "Box") {
        GameObject* o = make(name, position, mass);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
    GameObject* sphere(Vec3 position, float radius, float mass = 1, const std::string& name = "Ball") {
        GameObject* o = make(name, position, mass);
        o->addComponent<SphereCollider>()->setRadius(radius);
        return o;
    }
    // A static slab whose top face is at height y.
    GameObject* floor(float y = 0, const std::string& name = "Floor") {
        return box({0, y - 0.5f, 0}, {100, 1, 100}, 0, name);
    }
    static Rigidbody& body(GameObject* o) { return *o->getComponent<Rigidbody>(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    void zeroGravity() { physics.setGravity(Vec3::zero()); }

  private:
    GameObject* make(const std::string& name, Vec3 position, float mass) {
        GameObject* o = scene().createObject(name);
        o->transform().setPosition(position);
        if (mass > 0) o->addComponent<Rigidbody>()->setMass(mass);
        return o;
    }
};

// Records what a component on the object heard, in order.
class ContactRecorder : public Component {
  public:
    struct Hit {
        std::string other;
        float speed;
        Vec3 relativeVelocity;
        size_t contacts;
        Vec3 normal;
    };
    std::vector<Hit> collisions;
    std::vector<std::string> triggers;
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back({c.gameObject->name(), c.relativeVelocity.length(), c.relativeVelocity,
                              c.contacts.size(), c.contacts.empty() ? Vec3{} : c.contacts[0].normal});
    }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().name()); }
};

}  // namespace snap::test
