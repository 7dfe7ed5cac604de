#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "support/EngineFixture.h"
#include "support/RunGame.h"

using namespace snap::test;

namespace {

TEST(HeadlessRun, LoaderLoadsTheGameSceneAndTheDumpIsWritten) {
    TempDir dir;
    std::ofstream(dir.path / "script.json") << R"([{"t": 0.5, "tap": [540, 900]}, {"t": 1, "key": "W"},
        {"t": 2.5, "tap_object": "Head"}, {"t": 2.8, "click": "RestartButton"}])";
    GameRun run =
        runGame("--headless --data-dir data --quit-after 3 --script script.json --dump-state s.json --seed 5",
                dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("cannot"), std::string::npos) << "every scripted input found its target:\n"
                                                            << run.output;
    nlohmann::json s = readJsonFile(dir.path / "s.json");
    EXPECT_EQ(s["scene"], "Game") << "the loader hands over to the game scene after its wait";
    EXPECT_EQ(s["buildIndex"], 1);
    EXPECT_EQ(s["frame"], 180);
    EXPECT_NEAR(s["time"].get<double>(), 3.0, 1e-3);
    ASSERT_TRUE(s["objects"].is_array());
    std::set<std::string> paths;
    for (auto& o : s["objects"]) paths.insert(o["path"].get<std::string>());
    EXPECT_TRUE(paths.count("GameManager") && paths.count("Canvas/CoinPanel/CoinText"));
    EXPECT_TRUE(paths.count("Tutorial0")) << "a first launch plays the first tutorial course";
    EXPECT_EQ(s["player"]["_TutorialLevel"], 0);
    EXPECT_EQ(s["player"]["_Shop_SO"].size(), 18u);
    EXPECT_EQ(s["prefs"]["Money"], 0) << "the record was saved on quit";
    std::vector<std::string> calls;
    for (auto& c : s["publisher"]) calls.push_back(c["call"].get<std::string>());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Advertisement.ShowBanner"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "CrossPromo.ShowInterstitial"), calls.end());
    bool restarted = false;
    for (auto& c : s["publisher"]) restarted |= c.value("name", "") == "Level_0001:Level_restart";
    EXPECT_TRUE(restarted) << "the clicked restart button reported its event";
    std::ifstream analytics(dir.path / "data/analytics.jsonl");
    EXPECT_TRUE(analytics.good()) << "analytics events are appended to the data folder";
}

TEST(HeadlessRun, ACorruptStoreIsMovedAsideAndTheGameStartsAfresh) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "data");
    std::ofstream(dir.path / "data/prefs.db") << std::string(4096, 'x');
    GameRun run = runGame("--headless --data-dir data --quit-after 3 --dump-state s.json", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("prefs.db"), std::string::npos) << "the move is reported:\n" << run.output;
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path / "data"))
        kept += e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
    EXPECT_EQ(kept, 1) << "the broken file is kept beside the fresh store";
    nlohmann::json s = readJsonFile(dir.path / "s.json");
    EXPECT_EQ(s["scene"], "Game");
    EXPECT_EQ(s["prefs"]["Money"], 0) << "the fresh store holds the save made on quit";
}

TEST(HeadlessRun, AChosenCoursePlaysAsANormalLevelInAFolderOfItsOwn) {
    TempDir dir;
    GameRun run = runGame("--headless --level tutorial1 --quit-after 3 --dump-state s.json", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json s = readJsonFile(dir.path / "s.json");
    bool course = false;
    for (auto& o : s["objects"]) course |= o["path"] == "Tutorial1";
    EXPECT_TRUE(course);
    EXPECT_EQ(s["player"]["_TutorialLevel"], 3);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "prefs.db"));
}

TEST(HeadlessRun, AFrameRateGivesEveryFrameItsFixedLength) {
    TempDir dir;
    GameRun run =
        runGame("--headless --data-dir data --quit-after 1 --frame-rate 120 --dump-state s.json", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json s = readJsonFile(dir.path / "s.json");
    EXPECT_EQ(s["frame"], 120);
    EXPECT_NEAR(s["time"].get<double>(), 1.0, 1e-3);
}

TEST(HeadlessRun, BadArgumentsAndBrokenFilesExitWithTwoAndSayWhy) {
    TempDir dir;
    std::ofstream(dir.path / "bad.json") << R"([{"t": 1, "tapp": [1, 2]}])";
    std::filesystem::create_directories(dir.path / "content");
    std::ofstream(dir.path / "content/scenes.json") << R"({"scenes": ["scenes/L.json"]})";
    std::filesystem::create_directories(dir.path / "content/scenes");
    std::ofstream(dir.path / "content/scenes/L.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    struct Case {
        const char* args;
        const char* mentions;
    };
    const Case cases[] = {
        {"--size 12", "--size"},
        {"--screenshot nonsense", "--screenshot"},
        {"--headless --data-dir data --script missing.json", "missing.json"},
        {"--headless --data-dir data --script bad.json", "bad.json: /0/tapp"},
        {"--headless --data-dir data --content content", "scenes/L.json: /objects/0/components/0"},
        {"--no-such-flag", "--no-such-flag"},
        {"--headless --level ../scenes/Game", "--level"},
        {"--headless --frame-rate 0", "--frame-rate"},
    };
    for (const Case& c : cases) {
        GameRun run = runGame(c.args, dir.path);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.args << "\n" << run.output;
    }
}

}  // namespace
