// The real game's services over the real content, for scene tests of game code: an engine with
// a preference store in a test folder and the publisher layer answering fast and by itself.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/Engine.h"
#include "platform/PhysicsWorld.h"
#include "platform/PrefStore.h"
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

}  // namespace snap::test
