/*
 * Drives the publisher layer through simulated frames and checks how advertisements answer their
 * callers and what analytics leaves on disk. A fixture launches the SDK on a temporary data folder
 * with delays cut to about a second, and each test then lets frames run so that loading, showing
 * and closing can happen. Requests go through the SDK's static managers, so a launch has to come
 * before any of them. Results come back through callbacks, through a substitute screen, through
 * captured log lines or by reading analytics.jsonl. The last test needs no SDK and fills a call
 * log directly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "publisher/BrennoxSDK.h"
#include "publisher/LocalMediation.h"
#include "publisher/PublisherLog.h"
#include "support/EngineFixture.h"

using namespace snap;
using snap::test::EngineTest;
using snap::test::TempDir;

namespace {

class Publisher : public EngineTest {
  protected:
    TempDir dir;
    // Set by launch() alone; a test that calls BrennoxSDK::launch itself leaves it null.
    BrennoxSDK* sdk = nullptr;

    // Settings are taken by value, so a test can change a copy of fastSettings() before launching.
    // No screen is supplied here, which is why the launch is marked headless.
    void launch(PublisherSettings s = fastSettings()) {
        BrennoxSDK::LaunchOptions o;
        o.settings = s;
        o.dataDir = dir.path;
        o.headless = true;
        sdk = &BrennoxSDK::launch(engine, std::move(o));
    }
    // Half a second to initialise and half a second to load come to about 1 s, so tests that first
    // wait 2 s find their advertisements ready.
    static PublisherSettings fastSettings() {
        PublisherSettings s;
        s.ads.initDelay = 0.5f;
        s.ads.loadDelay = 0.5f;
        s.ads.interstitialCloseAfter = 1;
        s.ads.rewardedLength = 2;
        s.crossPromo.squareDelay = 0.1f;
        return s;
    }
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting down: 2.5 s gives
    // 150 frames at 60 a second.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    AdvertisementManager& ads() { return *BrennoxSDK::Advertisement; }
};

TEST_F(Publisher, InterstitialIsHeldBackForTheDelayAfterAnyAdvertisement) {
    launch();
    seconds(2);
    ASSERT_TRUE(ads().IsInterstitialAvailable());
    // Counting the answers as well as keeping the last one catches a callback that runs twice or
    // not at all.
    int results = 0;
    bool last = false;
    ads().ShowInterstitial([&](bool r) { ++results, last = r; });
    seconds(1.5);
    ASSERT_EQ(results, 1);
    EXPECT_TRUE(last) << "shown and closed";

    // The interstitial was requested 1.5 s earlier and closes after 1 s, so this request comes
    // about 11.5 s after the first and still falls inside the delay.
    seconds(10);
    ads().ShowInterstitial([&](bool r) { ++results, last = r; });
    EXPECT_EQ(results, 2) << "held back answers at once";
    EXPECT_FALSE(last);
    EXPECT_TRUE(ads().IsInterstitialAvailable()) << "nothing was displayed";

    // A rewarded video restarts the delay: 20 s after it, still held back; 31 s after, shown.
    seconds(25);
    bool rewarded = false;
    ads().ShowRewardedVideo([&](bool r) { rewarded = r; });
    seconds(2.5);
    EXPECT_TRUE(rewarded);
    seconds(20);
    // About 22.5 s after the video was requested. The flag is already false from the earlier
    // refusal, so it is the final total of 4 that proves this request was answered too.
    ads().ShowInterstitial([&](bool r) { ++results, last = r; });
    EXPECT_FALSE(last);
    seconds(11);
    ads().ShowInterstitial([&](bool r) { ++results, last = r; });
    seconds(1.5);
    EXPECT_TRUE(last);
    EXPECT_EQ(results, 4);
}

TEST_F(Publisher, RewardedVideoAnswersOnceAndNeverWithNothingLoaded) {
    PublisherSettings s = fastSettings();
    s.ads.autoAnswer = AdAutoAnswer::NeverFill;
    launch(s);
    seconds(3);
    EXPECT_FALSE(ads().IsRewardedVideoAvailable());
    int calls = 0;
    ads().ShowRewardedVideo([&](bool) { ++calls; });
    // The long wait would expose a callback that arrives late rather than at the request.
    seconds(30);
    EXPECT_EQ(calls, 0) << "nothing loaded: no call at all";
}

TEST_F(Publisher, ClosingARewardedVideoEarlyForfeitsTheReward) {
    PublisherSettings s = fastSettings();
    s.ads.autoAnswer = AdAutoAnswer::CloseEarly;
    launch(s);
    seconds(2);
    std::vector<bool> answers;
    ads().ShowRewardedVideo([&](bool r) { answers.push_back(r); });
    seconds(5);
    // Comparing the whole list checks both the value and the count: one answer, and it is false.
    EXPECT_EQ(answers, std::vector<bool>{false});
    seconds(1);
    EXPECT_TRUE(ads().IsRewardedVideoAvailable()) << "the next one loads after a close";
}

// A screen that only keeps the test screen's lines.
struct TestSuiteScreen : AdScreen {
    // Not owned: it points at the test's own vector, which must still exist whenever showTestSuite
    // is called.
    std::vector<std::string>* shown;
    explicit TestSuiteScreen(std::vector<std::string>* out) : shown(out) {}
    void showInterstitial(const std::string&, float, std::function<void()> onClosed) override { onClosed(); }
    // Closes without calling the other callback, so a video on this screen ends with no reward
    // callback.
    void showRewarded(float, std::function<void()>, std::function<void()> onClosed) override { onClosed(); }
    void setBannerVisible(bool, int) override {}
    void showConsent(std::function<void(bool)> onClosed) override { onClosed(true); }
    void showTestSuite(const std::vector<std::string>& lines) override { *shown = lines; }
};

TEST_F(Publisher, TheTestScreenListsEachUnitWithItsState) {
    std::vector<std::string> shown;
    BrennoxSDK::LaunchOptions o;
    o.settings = fastSettings();
    o.dataDir = dir.path;
    o.screen = std::make_unique<TestSuiteScreen>(&shown);  // a screen of its own: not headless
    BrennoxSDK::launch(engine, std::move(o));
    seconds(2);
    ads().ShowTestSuite();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], "Local network, fill rate 100%");
    EXPECT_EQ(shown[1], "Banner: created");
    EXPECT_EQ(shown[2], "Interstitial: ready");
    EXPECT_EQ(shown[3], "Rewarded video: ready");
}

TEST_F(Publisher, WithoutAnAdapterEveryRequestAnswersAtOnce) {
    PublisherSettings s = fastSettings();
    s.ads.configured = false;
    launch(s);
    std::vector<std::string> lines;
    // Installed after the launch so that start-up messages stay out of the list, and put back
    // before the checks because the lambda refers to a local vector.
    auto old = log::setSink([&](log::Level, std::string_view m) { lines.emplace_back(m); });
    // Each flag starts at the opposite of its expected result, so a callback that never ran would
    // fail the checks.
    bool banner = false, inter = true, reward = true;
    ads().ShowBanner([&] { banner = true; });
    ads().ShowInterstitial([&](bool r) { inter = r; });
    ads().ShowRewardedVideo([&](bool r) { reward = r; });
    EXPECT_FALSE(ads().IsInterstitialAvailable());
    log::setSink(old);
    EXPECT_TRUE(banner);
    EXPECT_FALSE(inter);
    EXPECT_FALSE(reward);
    // One line for each call, in call order: banner, interstitial, rewarded video, then the
    // availability query. The comparison is exact, so the different wording of the third message
    // matters.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Advertisement configuration not present", "Advertisement configuration not present",
                  "Advertisement configuration no present", "Advertisement configuration not present"}));
}

TEST_F(Publisher, LevelsAreNamedAndKeptAndEventsReachTheLog) {
    launch();
    ILevel& a = BrennoxSDK::Analytics->GetLevel(7);
    ILevel& b = BrennoxSDK::Analytics->GetLevel(7);
    // The same number gives the same object, so a start recorded through one reference is seen
    // through another.
    EXPECT_EQ(&a, &b);
    // Numbers are padded to four digits, and longer ones are kept whole.
    EXPECT_EQ(Level::formatName("7"), "Level_0007");
    EXPECT_EQ(Level::formatName("12345"), "Level_12345");
    seconds(2);
    a.ProgressionComplete();  // never started: timed from launch
    a.ProgressionStart().CustomEvent("Level_start");
    seconds(1);
    a.Score(12).ProgressionFailed();
    std::ifstream in(dir.path / "analytics.jsonl");
    std::vector<Json> events;
    for (std::string line; std::getline(in, line);) events.push_back(Json::parse(line));
    std::vector<std::string> names;
    for (auto& e : events) {
        // Revenue events depend on when banners load, so they are left out of the ordered list and
        // checked separately at the end.
        if (e["event"] == "ad_revenue") continue;
        std::string name = e["event"].get<std::string>();
        if (e.contains("name")) name.append(" ").append(e["name"].get<std::string>());
        names.push_back(name);
    }
    // Completing or failing a level writes two events, the outcome and then its time. The score is
    // the custom event that carries the level's name alone.
    EXPECT_EQ(names, (std::vector<std::string>{"level_complete", "custom Time:Level_0007", "level_start",
                                               "custom Level_0007:Level_start", "custom Level_0007",
                                               "level_fail", "custom Time:Level_0007"}));
    // Finds the first of the two time events, the one from the completion without a start, hence
    // the 2 s run before it.
    auto time = std::find_if(events.begin(), events.end(),
                             [](auto& e) { return e.value("name", "") == "Time:Level_0007"; });
    EXPECT_NEAR((*time)["value"].get<double>(), 2.0, 0.05) << "time since launch when never started";
    bool revenue = false;
    for (auto& e : events) revenue |= e["event"] == "ad_revenue";
    EXPECT_TRUE(revenue) << "loaded banners report revenue";
}

}  // namespace

namespace {

// A long session keeps the newest calls and forgets the oldest.
TEST(PublisherLogTest, KeepsTheLatestCallsOnly) {
    snap::PublisherLog log;
    const size_t total = snap::PublisherLog::kKeep * 3;
    for (size_t i = 0; i < total; ++i) log.record(static_cast<double>(i), "Call");
    // The allowance of a quarter above kKeep lets the log trim in batches instead of on every
    // call, while the lower bound makes sure a trim never cuts below kKeep.
    EXPECT_LE(log.entries().size(), snap::PublisherLog::kKeep + snap::PublisherLog::kKeep / 4);
    EXPECT_GE(log.entries().size(), snap::PublisherLog::kKeep);
    EXPECT_EQ(log.entries().back()["t"].get<double>(), static_cast<double>(total - 1));
}

}  // namespace
