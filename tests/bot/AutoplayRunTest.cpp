#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/Level_Arry.h"
#include "engine/store/PrefStore.h"
#include "support/EngineFixture.h"
#include "support/RunGame.h"

using namespace snap::test;

namespace {

int countLines(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.rfind("autoplay ", 0) == 0 && line.find(word) != std::string::npos;
    return n;
}

// The normal level ten wins on from template 0 lead to: the eleventh template, or template 5
// where the catalogue holds only ten (the finish rules' wrap).
int levelAfterTenWins() {
    nlohmann::json catalogue =
        readJsonFile(std::filesystem::path(SNAPLINE_CONTENT_DIR) / "data/Level_Arry.json");
    return snap::Level_Arry::wrapLevel(10, static_cast<int>(catalogue["_Levels"].size()));
}

// The bot acts only through taps and button presses, yet clears the sandbox's first stop: its
// three enemies and the gunner all end knocked out.
TEST(AutoplayRun, KnocksOutTheSandboxStopThroughTapsAlone) {
    TempDir dir;
    GameRun run = runGame(
        "--headless --level sandbox --autoplay 1 --seed 3 --quit-after 20 --dump-state s.json", dir.path);
    EXPECT_EQ(run.exitCode, 1) << "a run cut short before its level ended has not won it\n" << run.output;
    nlohmann::json s = readJsonFile(dir.path / "s.json");
    int parts = 0, standing = 0;
    for (auto& o : s["objects"]) {
        if (o["layer"] != 9 || o["path"].get<std::string>().rfind("Sandbox/Stop1/", 0) != 0) continue;
        parts += o["tag"] == "Enemy" || o["tag"] == "Energy";
        standing += o["tag"] == "Energy";
    }
    EXPECT_GT(parts, 0);
    EXPECT_EQ(standing, 0) << "every enemy part is knocked out";
}

TEST(AutoplayRun, BadBotArgumentsExitWithTwoAndSayWhy) {
    TempDir dir;
    std::ofstream(dir.path / "script.json") << "[]";
    for (const char* args : {"--headless --autoplay 0", "--headless --autoplay two",
                             "--headless --autoplay 2 --script script.json"}) {
        GameRun run = runGame(args, dir.path);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.output.find("--autoplay"), std::string::npos) << args << ": " << run.output;
    }
}

// The whole loop: start screen, stops, finish, offers, next level, ten times in a row. The store
// then holds what the finish rules say: ten levels on from template 0 (see levelAfterTenWins), the
// progress counter is 11, and the gun bar went 15 ... 90, 100 (the offer, back to 0), 15, 30: the
// bonus level ends on the wheel, which shows no gun panel.
TEST(AutoplayRun, WinsTenLevelsInARowFromAStorePastTheTutorial) {
    TempDir dir;
    GameRun first = runGame("--headless --data-dir data --quit-after 3", dir.path);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::filesystem::path store = dir.path / "data/prefs.db";
    int moneyBefore = 0, levelBefore = 0;
    {
        auto prefs = snap::PrefStore::open(store);
        prefs->setInt("_TutorialLevel", 3);
        prefs->save();
        moneyBefore = prefs->getInt("Money");
        levelBefore = prefs->getInt("Level");
    }
    GameRun run = runGame("--headless --data-dir data --autoplay 10 --seed 11", dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(countLines(run.output, " won "), 10) << run.output;
    auto prefs = snap::PrefStore::open(store);
    EXPECT_EQ(levelBefore, 0);
    EXPECT_EQ(prefs->getInt("Level"), levelAfterTenWins());
    EXPECT_EQ(prefs->getInt("LevelProgress"), 11);
    EXPECT_GT(prefs->getInt("Money"), moneyBefore);
    EXPECT_EQ(prefs->getInt("GunProggres"), 30);
}

// From a store at the bonus level the bot wins it through the wheel (the first wheel of a run is
// taken): the store then holds the coins the wheel paid and the next level.
TEST(AutoplayRun, WinsTheBonusLevelThroughTheWheel) {
    TempDir dir;
    GameRun first = runGame("--headless --data-dir data --quit-after 1", dir.path);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::filesystem::path store = dir.path / "data/prefs.db";
    {
        auto prefs = snap::PrefStore::open(store);
        prefs->setInt("_TutorialLevel", 3);
        prefs->setInt("Level", 7);
        prefs->setInt("LevelProgress", 8);
        prefs->setInt("Money", 1000);
        prefs->save();
    }
    GameRun run = runGame("--headless --data-dir data --autoplay 1 --seed 21", dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(countLines(run.output, " bonus won "), 1) << run.output;
    size_t at = run.output.find(" paid ");
    ASSERT_NE(at, std::string::npos) << "the line names the wheel's payment\n" << run.output;
    int paid = std::stoi(run.output.substr(at + 6));
    EXPECT_GE(paid, 100) << "at least twice the award of 50";
    EXPECT_EQ(countLines(run.output, "/2"), 1) << "the line counts the course's two chests\n" << run.output;
    // With 1000 coins the bot visits the shop first; its line names what that cost.
    int spent = 0;
    if (size_t shop = run.output.find("shop: "); shop != std::string::npos) {
        size_t price = run.output.find(" for ", shop);
        ASSERT_NE(price, std::string::npos) << run.output;
        spent = std::stoi(run.output.substr(price + 5));
    }
    auto prefs = snap::PrefStore::open(store);
    EXPECT_GE(prefs->getInt("Money"), 1000 - spent + paid) << "the paid coins, and the dollars picked up";
    EXPECT_EQ(prefs->getInt("Level"), 8);
    EXPECT_EQ(prefs->getInt("LevelProgress"), 9);
}

// A level won with the third key leads into the chest room: the bot spends both sets of keys
// (the first room takes the video offer) and the store afterwards holds the room's coins and
// the super prize gun, owned and in the hand.
TEST(AutoplayRun, TheThirdKeyLeadsIntoTheChestRoomWhosePrizesTheStoreKeeps) {
    TempDir dir;
    GameRun first = runGame("--headless --data-dir data --quit-after 1", dir.path);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::filesystem::path store = dir.path / "data/prefs.db";
    {
        auto prefs = snap::PrefStore::open(store);
        prefs->setInt("_TutorialLevel", 3);
        prefs->setInt("Level", 1);
        prefs->setInt("LevelProgress", 4);
        prefs->setInt("KeyHave", 2);
        prefs->setInt("Shop", 1);
        prefs->save();
    }
    GameRun run = runGame("--headless --data-dir data --autoplay 1 --seed 5", dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    size_t at = run.output.find("chest room: 6 chests, ");
    ASSERT_NE(at, std::string::npos) << run.output;
    size_t gun = run.output.find("super prize gun ", at);
    ASSERT_NE(gun, std::string::npos) << run.output;
    int prize = std::stoi(run.output.substr(gun + 16));
    // "... headshots, 662 coins, daily: day 1 for 100 coins, chest room: ..."
    size_t coins = run.output.rfind(" headshots, ", at);
    ASSERT_NE(coins, std::string::npos);
    int levelCoins = std::stoi(run.output.substr(coins + 12));
    int dailyCoins = 0;
    if (size_t daily = run.output.find("daily: day ", coins); daily < at)
        dailyCoins = std::stoi(run.output.substr(run.output.find(" for ", daily) + 5));
    auto prefs = snap::PrefStore::open(store);
    EXPECT_EQ(prefs->getInt("Money"), levelCoins + dailyCoins)
        << "the award, every chest's coins and the daily reward";
    EXPECT_EQ(prefs->getInt("Raft" + std::to_string(prize)), 1);
    EXPECT_EQ(prefs->getInt("Skin"), prize);
    EXPECT_EQ(prefs->getInt("KeyHave"), 0);
}

// A new player's whole road: the three tutorial levels, then the ten levels. Tutorial levels
// advance the tutorial counter only, so the ten levels then run from template 0.
TEST(AutoplayRun, PlaysTheTutorialsAndTheTenLevelsFromAFreshStore) {
    TempDir dir;
    GameRun run = runGame("--headless --data-dir data --autoplay 13 --seed 13", dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(countLines(run.output, " tutorial won "), 3) << run.output;
    EXPECT_EQ(countLines(run.output, " won "), 13) << run.output;
    auto prefs = snap::PrefStore::open(dir.path / "data/prefs.db");
    EXPECT_EQ(prefs->getInt("_TutorialLevel"), 3);
    EXPECT_EQ(prefs->getInt("Level"), levelAfterTenWins());
    EXPECT_EQ(prefs->getInt("LevelProgress"), 11);
    // The run ends with its summary, whose coins add up to the purse (a fresh store holds none).
    size_t at = run.output.find("autoplay summary: 13 levels, 13 won, 0 lost; coins earned ");
    ASSERT_NE(at, std::string::npos) << run.output;
    int earned = 0, spent = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at + 58, "%d, spent %d", &earned, &spent), 2);
    EXPECT_EQ(prefs->getInt("Money"), earned - spent) << run.output.substr(at);
}

}  // namespace
