#include <gtest/gtest.h>

#include <fstream>

#include "support/EngineFixture.h"
#include "support/RunGame.h"

using namespace snap::test;

namespace {

// The core of play, end to end: two taps through the start screen, then tap an enemy, tap the
// wall beside it, and the rope yanks it into the wall hard enough to knock it out.
TEST(SandboxRun, AnEnemyRopedToAWallIsKnockedOutAndBurstsIntoDollars) {
    TempDir dir;
    std::ofstream(dir.path / "script.json") << R"([
        {"t": 2.6, "tap": [540, 1700]}, {"t": 2.7, "tap": [540, 1700]},
        {"t": 2.9, "tap_object": "Sandbox/Stop1/Enemy1/Pelvis/Chest"},
        {"t": 3.7, "tap_object": "Sandbox/Stop1/WallL"}])";
    GameRun run = runGame(
        "--headless --level sandbox --seed 5 --script script.json --quit-after 4.8 --dump-state s.json",
        dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json s = readJsonFile(dir.path / "s.json");
    int parts = 0, knockedOut = 0, dollarsOut = 0;
    for (auto& o : s["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("Sandbox/Stop1/Enemy1/", 0) == 0 && o["layer"] == 9 && o["tag"] != "Untagged") {
            ++parts;
            knockedOut += o["tag"] == "Enemy";
        }
        // Dollars wait parked at (20, 20, 20) until a knocked-out enemy bursts into them.
        if (o["tag"] == "Dollar" && o["position"][0].get<double>() < 19) ++dollarsOut;
    }
    ASSERT_GT(parts, 0);
    EXPECT_EQ(knockedOut, parts) << "every body part is tagged as knocked out";
    EXPECT_GE(dollarsOut, 3);
}

}  // namespace
