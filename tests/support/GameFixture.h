// The real game's services over the real content, for scene tests of game code: an engine with
// a preference store in a test folder and the publisher layer answering fast and by itself.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/PlayerSo.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "publisher/BrennoxSDK.h"
#include "support/EngineFixture.h"

namespace snap::test {

// Advertisements load and play within fractions of a second.
inline PublisherSettings fastPublisher() {
    PublisherSettings s;
    s.ads.initDelay = 0.1f;
    s.ads.loadDelay = 0.1f;
    s.ads.interstitialCloseAfter = 0.5f;
    s.ads.rewardedLength = 0.5f;
    s.crossPromo.squareDelay = 0.05f;
    s.remoteConfigDelay = 1;
    return s;
}

// Input and the UI that takes taps, as the game's window has them.
inline Input& addPlayServices(Engine& engine) {
    Input& input = engine.addService<Input>();
    engine.exposeService<UiLayer>(engine.addService<UiSystem>());
    return input;
}

// An engine on the game's content with physics, input and the UI, and no store or publisher.
inline std::unique_ptr<Engine> playableEngine() {
    auto engine = std::make_unique<Engine>(testConfig(SNAPLINE_CONTENT_DIR));
    addPlayServices(*engine);
    engine->addService<PhysicsWorld>(PhysicsSettings::load(engine->content()));
    return engine;
}

// An engine on the game's content with its store (dataDir/prefs.db) and publisher.
inline std::unique_ptr<Engine> launchGame(const std::filesystem::path& dataDir,
                                          PublisherSettings publisher = fastPublisher()) {
    auto engine = std::make_unique<Engine>(testConfig(SNAPLINE_CONTENT_DIR));
    // Layer names in designer data resolve against the physics layer table.
    engine->addService<PhysicsWorld>(PhysicsSettings::load(engine->content()));
    engine->adoptService(PrefStore::open(dataDir / "prefs.db"));
    BrennoxSDK::LaunchOptions o;
    o.settings = publisher;
    o.dataDir = dataDir;
    o.headless = true;
    BrennoxSDK::launch(*engine, std::move(o));
    return engine;
}

// The game as a player meets it, for scene tests: the real game scene over the real content
// with input, the UI, buttons bound to their operations, and the save store's keeper holding
// the player record (it neither reads the store nor runs the loader sequence).
struct GameSession {
    std::unique_ptr<Engine> engine;
    std::shared_ptr<PlayerSo> record;
    SaveLoadSystem* save = nullptr;

    explicit GameSession(const std::filesystem::path& dataDir,
                         PublisherSettings publisher = fastPublisher()) {
        engine = launchGame(dataDir, publisher);
        UiActions::install();
        addPlayServices(*engine);
        record = engine->content().loadAsset<PlayerSo>(kPlayerRecordPath);
        save = engine->persistentScene().createObject("SaveLoad")->addComponent<SaveLoadSystem>();
        save->_Player_SO = record;
        save->ScenBool = true;
    }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine->frame(1 / 60.0f);
    }
    // A normal level past the tutorial (a boss level at _Level 4 and 9).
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
};

// A test on a game session in a folder of its own: opened before each test, with one second
// run so that advertisements have loaded, and closed after it.
class GameSessionTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::unique_ptr<GameSession> session;
    Engine* engine = nullptr;
    std::shared_ptr<PlayerSo> record;
    SaveLoadSystem* save = nullptr;
    Input* input = nullptr;

    // How the publisher answers; a test suite may choose otherwise.
    virtual PublisherSettings publisher() const { return fastPublisher(); }

    void SetUp() override {
        open();
        seconds(1);
    }
    void TearDown() override { session.reset(); }
    void open() {
        session = std::make_unique<GameSession>(dir.path, publisher());
        engine = session->engine.get();
        record = session->record;
        save = session->save;
        input = engine->service<Input>();
    }

    void seconds(double s) { session->seconds(s); }
    void play(int level, int levelProgress) { session->play(level, levelProgress); }
    void playTutorial(int tutorialLevel) { session->playTutorial(tutorialLevel); }
};

}  // namespace snap::test
