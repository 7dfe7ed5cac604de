// The web shooter in a small world: a camera, a gun with its muzzle, the shooter with a pool of
// three slots, and boxes placed in front of the camera as targets. Taps go through Tap() (or
// RayShoot for the one-tap pipeline) at the target's screen point, at 0.02 s a frame.
//   Shooter fixture:  GameObject* wall = target("Wall", "Static", {1, 1, 3}, 0);  rope(enemy, wall);
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "shooting/ShootWeb.h"
#include "support/PhysicsFixture.h"

namespace snap::test {

constexpr int kSlots = 3;

class Shooter : public snap::test::PhysicsTest {
  public:
    struct State {
        bool shot;
        int sub;
        bool flying;
        bool operator==(const State&) const = default;
    };

  protected:
    ShootWeb* web = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        zeroGravity();
        GameObject* cam = scene().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 2, -6});
        camera = cam->addComponent<Camera>();
        GameObject* gun = scene().createObject("Gun");
        gun->transform().setPosition({0.3f, 1.5f, -5});
        GameObject* muzzle = scene().createObject("Muzzle", &gun->transform());
        muzzle->transform().setLocalPosition({0, 0, 0.3f});
        GameObject* parking = scene().createObject("Parking");
        parking->transform().setPosition({0, 0, -1000});
        GameObject* o = scene().createObject("Shooter");
        o->setActive(false);  // Awake once the fields are set
        web = o->addComponent<ShootWeb>();
        web->_Dummy = tpl("templates/shooting/Dummy.json");
        web->_LineTemplate = tpl("templates/shooting/Line.json");
        web->_BallTemplate = tpl("templates/shooting/Ball.json");
        web->_LooseBallTemplate = tpl("templates/shooting/LooseBall.json");
        web->_CountPool = kSlots;
        web->_Layer = web->LayerForce = LayerMask{~((1u << 11) | (1u << 14))};  // not the web's own layers
        web->_GunTrans = gun;
        web->_GunStvol = muzzle;
        web->_TransPoolForCancel = parking;
        o->setActive(true);
        steps(1);
    }
    TemplateRef tpl(const std::string& path) {
        return TemplateRef{engine.content().loadTemplate(path), path};
    }
    // A target in front of the camera; mass 0 makes it static.
    GameObject* target(const std::string& name, const std::string& tag, Vec3 at, float mass = 1) {
        GameObject* o = box(at, {0.8f, 0.8f, 0.8f}, mass, name);
        o->setTag(tag);
        return o;
    }
    Vec2 screenOf(GameObject* o) {
        Vec3 p = camera->worldToScreenPoint(o->transform().position());
        return {p.x, p.y};
    }
    void tap(GameObject* o) { web->Tap(screenOf(o)); }
    Vec2 emptySky() { return {camera->screenSize().x * 0.5f, 2}; }
    // Enough for any flight here and the 0.2 s before the pull.
    void settle() { steps(40); }
    void rope(GameObject* a, GameObject* b) {
        tap(a);
        settle();
        tap(b);
        settle();
    }
    State state() const { return {web->_Shot, web->_IntSub, web->ShootActivReset}; }
    ShootPool& slot(int i) { return web->_ShootPool[static_cast<size_t>(i)]; }
    static size_t fixedJoints(const Ref<GameObject>& anchor) {
        return anchor->getComponents<FixedJoint>().size();
    }
    int objectCount() {
        int n = 0;
        for (GameObject* root : scene().roots()) n += countBelow(root->transform());
        return n;
    }
    static int countBelow(const Transform& t) {
        int n = 1;
        for (const Transform* c : t.children()) n += countBelow(*c);
        return n;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Shooter::State& s) {
    return os << "{_Shot " << s.shot << ", _IntSub " << s.sub << ", ShootActivReset " << s.flying << "}";
}

}  // namespace snap::test
