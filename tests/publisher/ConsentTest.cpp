// Analytics and the consent window: in a consent region no event reaches analytics.jsonl before
// the player has said yes, a no keeps it empty for good, and the answer is kept across launches.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "publisher/BrennoxSDK.h"
#include "publisher/PublisherLog.h"
#include "publisher/UiAdScreen.h"
#include "support/EngineFixture.h"
#include "support/RunGame.h"

using namespace snap;
using snap::test::TempDir;

namespace {

std::vector<Json> readEvents(const std::filesystem::path& file) {
    std::vector<Json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) events.push_back(Json::parse(line));
    return events;
}

std::vector<std::string> levelEvents(const std::vector<Json>& events) {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.contains("level"))
            out.push_back(e["event"].get<std::string>() + " " + e["level"].get<std::string>());
    return out;
}

// One launch of the publisher layer on a data folder, with the consent window a player sees and
// taps (the UI one), as the windowed game has it.
struct Launch {
    std::unique_ptr<Engine> engine;
    Input* input = nullptr;
    UiSystem* ui = nullptr;

    Launch(const std::filesystem::path& dir, bool region) {
        engine = std::make_unique<Engine>(snap::test::testConfig(SNAPLINE_CONTENT_DIR));
        input = &engine->addService<Input>();
        ui = &engine->addService<UiSystem>();
        engine->adoptService(PrefStore::open(dir / "prefs.db"));
        BrennoxSDK::LaunchOptions o;
        o.settings.crossPromo.consentRegion = region;
        o.settings.crossPromo.squareDelay = 0.1f;
        o.settings.ads.initDelay = 0.2f;
        o.settings.ads.loadDelay = 0.2f;
        o.dataDir = dir;
        o.screen = std::make_unique<UiAdScreen>(*engine, o.settings.BannerHeight);
        BrennoxSDK::launch(*engine, std::move(o));
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine->frame(1 / 60.0f);
    }
    GameObject* consentButton(const char* label) {
        return engine->persistentScene().findIncludingInactive(std::string("AdCanvas/Consent/") + label);
    }
    void tap(GameObject& button) {
        Vec2 c[4];
        ASSERT_TRUE(ui->screenCorners(*engine, button, c));
        Vec2 centre = (c[0] + c[2]) * 0.5f;
        input->pushPointer({PointerEvent::Phase::Down, centre, 0, false});
        input->pushPointer({PointerEvent::Phase::Up, centre, 0, false});
        seconds(0.1);
    }
    size_t windows() const { return BrennoxSDK::instance->calls().named("CrossPromo.ShowGdpr").size(); }
    GDPROptInStatus status() const { return BrennoxSDK::CrossPromo->status(); }
};

// First launch in a consent region: the window opens at once and nothing is written while it
// waits, though the game reports a level; the player's button decides what happens next, and
// the next launch asks nothing and follows the stored answer from its first second.
TEST(Consent, TheAnswerOfTheFirstLaunchDecidesWhatIsWrittenNowAndLater) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        TempDir dir;
        std::filesystem::path file = dir.path / "analytics.jsonl";
        {
            Launch first(dir.path, true);
            EXPECT_EQ(first.windows(), 1u) << "a first launch asks at once";
            first.seconds(1);
            BrennoxSDK::Analytics->GetLevel(1).ProgressionStart();
            first.seconds(3);
            EXPECT_EQ(readEvents(file).size(), 0u)
                << "nothing before the answer (banner revenue, level start)";
            EXPECT_EQ(first.status(), GDPROptInStatus::GDPR_FIRST_LAUNCH) << "no answer stored yet";

            GameObject* button = first.consentButton(accept ? "ACCEPT" : "REFUSE");
            ASSERT_NE(button, nullptr);
            first.tap(*button);
            EXPECT_EQ(first.consentButton("ACCEPT"), nullptr) << "the window is gone after the tap";
            EXPECT_EQ(first.status(),
                      accept ? GDPROptInStatus::GDPR_ACCEPTED : GDPROptInStatus::GDPR_REFUSED);
            BrennoxSDK::Analytics->GetLevel(1).ProgressionComplete();
            std::vector<Json> events = readEvents(file);
            if (accept) {
                EXPECT_EQ(levelEvents(events),
                          (std::vector<std::string>{"level_start Level_0001", "level_complete Level_0001"}))
                    << "the kept start comes first, then what follows the answer";
                auto start = std::find_if(events.begin(), events.end(),
                                          [](auto& e) { return e["event"] == "level_start"; });
                ASSERT_NE(start, events.end());
                EXPECT_NEAR((*start)["t"].get<double>(), 1.0, 0.05) << "kept events keep their time";
            } else {
                EXPECT_EQ(events.size(), 0u) << "a refusal drops the kept events and records nothing";
            }
        }
        Launch again(dir.path, true);
        EXPECT_EQ(again.windows(), 0u) << "the stored answer is not asked again";
        EXPECT_EQ(again.consentButton("ACCEPT"), nullptr);
        size_t before = readEvents(file).size();
        BrennoxSDK::Analytics->GetLevel(2).ProgressionStart();
        std::vector<Json> events = readEvents(file);
        if (accept) {
            ASSERT_EQ(events.size(), before + 1) << "written at once, from the first second";
            EXPECT_EQ(events.back()["level"], "Level_0002");
        } else {
            EXPECT_EQ(events.size(), 0u) << "a refusal holds at the next launch";
            again.seconds(5);
            EXPECT_EQ(readEvents(file).size(), 0u);
        }
    }
}

// A launch that ends before the answer writes nothing and leaves the question open.
TEST(Consent, QuittingBeforeTheAnswerWritesNothingAndAsksAgain) {
    TempDir dir;
    {
        Launch first(dir.path, true);
        BrennoxSDK::Analytics->GetLevel(1).ProgressionStart();
        first.seconds(2);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "analytics.jsonl"));
    Launch again(dir.path, true);
    EXPECT_EQ(again.windows(), 1u);
    EXPECT_NE(again.consentButton("REFUSE"), nullptr);
}

// Outside a consent region nothing waits and no window opens.
TEST(Consent, OutsideARegionEventsAreWrittenFromTheStart) {
    TempDir dir;
    Launch launch(dir.path, false);
    EXPECT_EQ(launch.windows(), 0u);
    BrennoxSDK::Analytics->GetLevel(1).ProgressionStart();
    EXPECT_EQ(levelEvents(readEvents(dir.path / "analytics.jsonl")),
              std::vector<std::string>{"level_start Level_0001"});
}

// Changing one's mind from the settings panel: a yes given later lets events through from then
// on; a later no stops them again.
TEST(Consent, TheSettingsPanelCanChangeTheAnswer) {
    TempDir dir;
    Launch launch(dir.path, true);
    launch.tap(*launch.consentButton("REFUSE"));
    BrennoxSDK::Analytics->GetLevel(1).ProgressionStart();
    BrennoxSDK::CrossPromo->ShowGdpr();
    launch.seconds(0.1);
    launch.tap(*launch.consentButton("ACCEPT"));
    BrennoxSDK::Analytics->GetLevel(2).ProgressionStart();
    BrennoxSDK::CrossPromo->ShowGdpr();
    launch.seconds(0.1);
    launch.tap(*launch.consentButton("REFUSE"));
    BrennoxSDK::Analytics->GetLevel(3).ProgressionStart();
    EXPECT_EQ(levelEvents(readEvents(dir.path / "analytics.jsonl")),
              std::vector<std::string>{"level_start Level_0002"});
}

// The memory kept for a window left unanswered has a bound: the oldest events stay.
TEST(Consent, KeptEventsStopAtTheBound) {
    struct Recorder : AnalyticsService {
        std::vector<Json>* sent;
        explicit Recorder(std::vector<Json>* s) : sent(s) {}
        void send(const Json& e) override { sent->push_back(e); }
    };
    PublisherLog log;
    PublisherTimers timers;
    AnalyticsManager analytics(log, timers);
    std::vector<Json> sent;
    analytics.addService(std::make_unique<Recorder>(&sent));
    analytics.setConsent(AnalyticsConsent::Pending);
    const int total = static_cast<int>(AnalyticsManager::kHeldMax) + 40;
    for (int i = 0; i < total; ++i) analytics.report("custom", {{"value", i}});
    EXPECT_EQ(analytics.heldCount(), AnalyticsManager::kHeldMax);
    EXPECT_TRUE(sent.empty());
    analytics.setConsent(AnalyticsConsent::Given);
    ASSERT_EQ(sent.size(), AnalyticsManager::kHeldMax);
    EXPECT_EQ(sent.front()["value"], 0);
    EXPECT_EQ(sent.back()["value"], static_cast<int>(AnalyticsManager::kHeldMax) - 1);
    EXPECT_EQ(analytics.heldCount(), 0u);
    EXPECT_EQ(log.named("Analytics.custom").size(), static_cast<size_t>(total))
        << "the run's own log still has every call";
}

// The real game, headless, told to refuse the window: two launches play the first tutorial and
// leave no analytics file; the refusal is in the store.
TEST(Consent, AHeadlessRefusalKeepsTheGameFromRecordingAcrossLaunches) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "data");
    std::ofstream(dir.path / "data/publisher.json") << R"({"crossPromo": {"consentAuto": "close_early"}})";
    for (const char* dump : {"a.json", "b.json"}) {
        SCOPED_TRACE(dump);
        auto run = snap::test::runGame(
            std::string("--headless --data-dir data --quit-after 3 --dump-state ") + dump, dir.path);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        nlohmann::json s = snap::test::readJsonFile(dir.path / dump);
        EXPECT_EQ(s["prefs"][CrossPromoManager::kConsentKey], 1);
        bool reported = false;
        for (auto& c : s["publisher"]) reported |= c["call"].get<std::string>().rfind("Analytics.", 0) == 0;
        EXPECT_TRUE(reported) << "the game did report events";
        EXPECT_FALSE(std::filesystem::exists(dir.path / "data/analytics.jsonl"));
    }
}

}  // namespace
