// The real game scene with its finish screen, for tests of the finish and the gun panel: a save
// store, the UI, and the publisher answering within fractions of a second.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "finish/FinishSC.h"
#include "meta/ProgresGun.h"
#include "platform/Content.h"
#include "platform/Input.h"
#include "platform/UiSystem.h"
#include "publisher/BrennoxSDK.h"
#include "support/GameFixture.h"

namespace snap::test {

class FinishScene : public ::testing::Test {
  protected:
    TempDir dir;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<PlayerSo> record;
    SaveLoadSystem* save = nullptr;

    // How the advertisements answer; a test suite may choose another.
    virtual AdAutoAnswer videoAnswer() const { return AdAutoAnswer::Watch; }

    void SetUp() override {
        PublisherSettings publisher = fastPublisher();
        publisher.ads.headlessAutoAnswer = videoAnswer();
        engine = launchGame(dir.path, publisher);
        UiActions::install();  // buttons reach their operations by name, as in the game
        engine->addService<Input>();
        engine->exposeService<UiLayer>(engine->addService<UiSystem>());
        record = engine->content().loadAsset<PlayerSo>(kPlayerRecordPath);
        GameObject* keeper = engine->persistentScene().createObject("SaveLoad");
        save = keeper->addComponent<SaveLoadSystem>();
        save->_Player_SO = record;
        save->ScenBool = true;
        seconds(1);  // advertisements loaded
    }
    void TearDown() override { engine.reset(); }

    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine->frame(1 / 60.0f);
    }
    // A normal level after the tutorial (a boss level at _Level 4 and 9).
    void play(int level, int levelProgress) {
        record->_TutorialLevel = 3;
        record->_Level = level;
        record->_LevelProgress = levelProgress;
        engine->loadSceneNow(1);
        seconds(0.05);
    }
    void playTutorial(int tutorialLevel) {
        record->_TutorialLevel = tutorialLevel;
        engine->loadSceneNow(1);
        seconds(0.05);
    }
    GameManager& gm() { return *GameManager::instance; }
    FinishSC& finish() { return *FinishSC::instance; }
    ProgresGun& gun() { return *finish()._ProgressGun; }
    float scaleOf(GameObject* o) { return o->transform().localScale().x; }
    template <class T>
    float scaleOf(Ref<T>& r) {
        return r->transform().localScale().x;
    }
    size_t calls(const std::string& name) { return BrennoxSDK::instance->calls().named(name).size(); }
};

}  // namespace snap::test
