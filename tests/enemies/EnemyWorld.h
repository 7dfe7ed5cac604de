// A physics world (one 0.02 s step a frame) with what enemies lean on: ground (layer Ground), the reference
// limbs, a game manager with a fresh player record and the shared effects, and a target to run to.
//   EnemyWorld fixture:  EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});  steps(100);
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "enemies/EnemyRig.h"
#include "engine/render/Particles.h"
#include "engine/scene/Content.h"
#include "finish/FinishSC.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "support/EngineFixture.h"

namespace snap::test {

inline constexpr int kGroundLayer = 10;
inline constexpr float kStep = 0.02f;

// In EnemyWorld.cpp: platform/Collider.h and the renderer headers cannot meet in one file.
GameObject* staticBox(Scene& scene, const std::string& name, Vec3 position, Vec3 size, int layer);
GameObject* dynamicBox(Scene& scene, const std::string& name, Vec3 position, Vec3 size, float mass);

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
        enemyHookCounts() = {};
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

  private:
    ParticleSystem* effect(const std::string& name) {
        return scene().createObject(name)->addComponent<ParticleSystem>();
    }
};

}  // namespace snap::test
