// A physics world (one 0.02 s step a frame) with what enemies lean on: ground (layer Ground), the reference
// limbs, a game manager with a fresh player record and the shared effects, and a target to run to.
//   EnemyWorld fixture:  EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});  steps(100);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "enemies/MultyKill_SC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Particles.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "finish/FinishSC.h"
#include "shooting/MovingPlayer.h"
#include "support/EngineFixture.h"

namespace snap::test {

inline constexpr int kGroundLayer = 10;
inline constexpr float kStep = 0.02f;

// A box collider; dynamicBox adds a body of `mass`.
inline GameObject* staticBox(Scene& scene, const std::string& name, Vec3 position, Vec3 size, int layer) {
    GameObject* o = scene.createObject(name);
    o->transform().setPosition(position);
    o->setLayer(layer);
    o->addComponent<BoxCollider>()->setSize(size);
    return o;
}

inline GameObject* dynamicBox(Scene& scene, const std::string& name, Vec3 position, Vec3 size, float mass) {
    GameObject* o = staticBox(scene, name, position, size, 0);
    o->addComponent<Rigidbody>()->setMass(mass);
    return o;
}

class EnemyWorld : public ::testing::Test {
  protected:
    Engine engine{testConfig(SNAPLINE_CONTENT_DIR)};
    PhysicsWorld& physics = engine.addService<PhysicsWorld>(PhysicsSettings::load(engine.content()));
    GameManager* gm = nullptr;
    FinishSC* finish = nullptr;
    std::shared_ptr<PlayerSo> record = std::make_shared<PlayerSo>();
    GameObject* target = nullptr;

    void SetUp() override {
        staticBox(scene(), "Floor", {0, -0.5f, 0}, {100, 1, 100}, kGroundLayer);
        scene().createObject("Arm_Anim");
        scene().createObject("Leg_Anim");
        target = scene().createObject("Target");
        target->transform().setPosition({0, 0, -8});
        gm = scene().createObject("GameManager")->addComponent<GameManager>();
        gm->_PlayerSO = record;
        gm->_TargetEnemyMove = target;
        gm->_TransPlayer = target;
        gm->MoneyFX = effect("MoneyFX");
        gm->SmashFX = effect("SmashFX");
        gm->HitFx = effect("HitFx");
        gm->TNTFX = effect("TNTFX");
        gm->GunFX = effect("GunFX");
        // Past the tutorial: a finish there would clear the mission counters the tests read.
        record->_TutorialLevel = 3;
        finish = scene().createObject("Finish")->addComponent<FinishSC>();
    }

    // An enemy template from content/templates/enemies/, turned to face -Z like the courses.
    template <class T>
    T* spawn(const std::string& name, Vec3 at) {
        auto tpl = engine.content().loadTemplate("templates/enemies/" + name + ".json");
        GameObject* root = instantiate(*tpl, scene(), at, Quat::euler({0, 180, 0}));
        return root->getComponent<T>();
    }
    Scene& scene() { return engine.scene(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    GameObject* part(Component* enemy, const std::string& path) {
        Transform* t = enemy->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    double seconds(double s) {
        steps(static_cast<int>(s / kStep + 0.5));
        return s;
    }

    // The kill feedback the game shows, for the tests that read it: a multi-kill counter and a
    // player mover with two knock-out texts, both on the game manager.
    MultyKill_SC* multiKill = nullptr;
    std::vector<GameObject*> knockOutTexts;
    void addKillFeedback() {
        multiKill = scene().createObject("MultiKill")->addComponent<MultyKill_SC>();
        gm->_MultKill = multiKill;
        MovingPlayer* player = scene().createObject("PlayerMover")->addComponent<MovingPlayer>();
        for (const char* name : {"KO0", "KO1"}) {
            knockOutTexts.push_back(scene().createObject(name));
            player->_KOpool.push_back(knockOutTexts.back());
        }
        gm->_MovingPlayer = player;
    }
    // Knock-out texts that have sprung up; each pop-up takes the next one of the pool.
    int knockOutPopups() const {
        int shown = 0;
        for (GameObject* t : knockOutTexts) shown += t->transform().localPosition().y > 0;
        return shown;
    }

  private:
    ParticleSystem* effect(const std::string& name) {
        return scene().createObject(name)->addComponent<ParticleSystem>();
    }
};

}  // namespace snap::test
