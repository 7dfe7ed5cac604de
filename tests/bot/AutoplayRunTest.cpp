#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <vector>

#include "core/Level_Arry.h"
#include "engine/store/PrefStore.h"
#include "support/EngineFixture.h"
#include "support/RunGame.h"

using namespace snap::test;

namespace {

// How many normal levels the shipped catalogue lists.
int catalogueLevels() {
    nlohmann::json c = readJsonFile(std::filesystem::path(SNAPLINE_CONTENT_DIR) / snap::kLevelCataloguePath);
    return static_cast<int>(c.at("_Levels").size());
}

// The template a store at template 0 holds after `wins` levels won in a row: the catalogue in
// order, then round and round from template 5.
int templateAfter(int wins, int count) {
    const int from = snap::Level_Arry::kWrapToLevel;
    return wins < count ? wins : from + (wins - count) % (count - from);
}

// What the progress bar makes of a template: the last of each block of five is the boss, the
// third the bonus level from the second block on.
std::string kindOf(int level) {
    if (level % 5 == 4) return "boss";
    return level % 5 == 2 && level >= 5 ? "bonus" : "normal";
}

// One level line: "autoplay 4: level 1 normal won 39.3 s, ...".
struct LevelLine {
    int level = 0;
    std::string kind, outcome;
};
std::vector<LevelLine> levelLines(const std::string& text) {
    std::istringstream in(text);
    std::vector<LevelLine> out;
    for (std::string line; std::getline(in, line);) {
        int index = 0, level = 0;
        char kind[16] = {}, outcome[8] = {};
        if (std::sscanf(line.c_str(), "autoplay %d: level %d %15s %7s ", &index, &level, kind, outcome) == 4)
            out.push_back({level, kind, outcome});
    }
    return out;
}

// The number the summary line gives before `label` ("3 chest rooms": 3), or -1.
int figureBefore(const std::string& text, const std::string& label) {
    size_t summary = text.find("autoplay summary: ");
    size_t at = summary == std::string::npos ? summary : text.find(" " + label, summary);
    if (at == std::string::npos) return -1;
    size_t from = text.find_last_of(" ,;", at - 1) + 1;
    return std::stoi(text.substr(from, at - from));
}

// A store in dir/data past the three tutorial levels, at template `level`.
std::filesystem::path storePastTheTutorial(const TempDir& dir, int level) {
    GameRun first = runGame("--headless --data-dir data --quit-after 1", dir.path);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    const std::filesystem::path store = dir.path / "data/prefs.db";
    auto prefs = snap::PrefStore::open(store);
    prefs->setInt("_TutorialLevel", 3);
    prefs->setInt("Level", level);
    prefs->setInt("LevelProgress", level + 1);
    prefs->save();
    return store;
}

int countLines(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.rfind("autoplay ", 0) == 0 && line.find(word) != std::string::npos;
    return n;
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

// In a window (SDL's offscreen driver stands in for a screen) the consent and advertisement
// windows are drawn for a person; with the bot playing they answer by themselves, or the bot
// would wait at the first of them for ever.
TEST(AutoplayRun, PlaysInAWindowToo) {
    TempDir dir;
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    // A window opens the GL and sound drivers, whose allocations read as leaks under the
    // sanitizers once they are unloaded (as for the runs that take pictures).
    const char* asan = std::getenv("ASAN_OPTIONS");
    ScopedEnv leaks("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
    GameRun run = runGame("--data-dir d --autoplay 1 --seed 21 --quit-after 60", dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay 1: level 1 tutorial won"), std::string::npos) << run.output;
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
// then holds what the finish rules say: ten levels on from template 0 (template 5 once the
// catalogue's end wrapped), the progress counter is 11, and the gun bar went 15 ... 90, 100 (the
// offer, back to 0), 15, 30: the bonus level ends on the wheel, which shows no gun panel.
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
    EXPECT_EQ(prefs->getInt("Level"), templateAfter(10, catalogueLevels()));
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

// A new player's first days: the three tutorial levels, then ten levels. Tutorial levels
// advance the tutorial counter only, so the ten levels then run from template 0. A day passes on
// the wall clock after each won normal level, so the daily reward is claimed again and again.
TEST(AutoplayRun, PlaysTheTutorialsAndTenLevelsFromAFreshStore) {
    TempDir dir;
    GameRun run = runGame("--headless --data-dir data --autoplay 13 --seed 13 --dump-state s.json", dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(countLines(run.output, " tutorial won "), 3) << run.output;
    EXPECT_EQ(countLines(run.output, " won "), 13) << run.output;
    auto prefs = snap::PrefStore::open(dir.path / "data/prefs.db");
    EXPECT_EQ(prefs->getInt("_TutorialLevel"), 3);
    EXPECT_EQ(prefs->getInt("Level"), templateAfter(10, catalogueLevels()));
    EXPECT_EQ(prefs->getInt("LevelProgress"), 11);
    nlohmann::json state = readJsonFile(dir.path / "s.json");
    EXPECT_EQ(state["clock"]["offset_s"], 24 * 3600 * countLines(run.output, " normal won "))
        << "a day for each normal level won";
    // The run ends with its summary, whose coins add up to the purse (a fresh store holds none)
    // and whose daily rewards are the level lines' claims.
    size_t at = run.output.find("autoplay summary: 13 levels, 13 won, 0 lost; coins earned ");
    ASSERT_NE(at, std::string::npos) << run.output;
    int earned = 0, spent = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at + 58, "%d, spent %d", &earned, &spent), 2);
    EXPECT_EQ(prefs->getInt("Money"), earned - spent) << run.output.substr(at);
    size_t daily = run.output.find(" daily rewards claimed", at);
    ASSERT_NE(daily, std::string::npos) << run.output.substr(at);
    int claims = std::stoi(run.output.substr(run.output.rfind(' ', daily - 1) + 1));
    EXPECT_EQ(claims, countLines(run.output, "daily: day "));
    EXPECT_GE(claims, 4) << "most days of the run paid their reward\n" << run.output;
}

// Every level the catalogue lists, in a row from a store past the tutorial: each is won, and the
// kind the bot names is the one its place in the blocks of five gives. On the way the bot uses
// the shop, the mission board, the daily reward, the chest room and the wheel. About 11 s of machine
// time at ten levels in the release build, some 35 s at thirty; the sanitizer build takes six
// times as long (a minute at ten, over three at thirty) and leaves this run out: the ten-level
// run above plays the same loop there.
TEST(AutoplayRun, WinsEveryLevelOfTheCatalogueInARow) {
    if (kSanitizedBuild) GTEST_SKIP() << "the whole catalogue takes too long under the sanitizers";
    const int count = catalogueLevels();
    TempDir dir;
    const std::filesystem::path store = storePastTheTutorial(dir, 0);
    GameRun run =
        runGame("--headless --data-dir data --autoplay " + std::to_string(count) + " --seed 21", dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<LevelLine> lines = levelLines(run.output);
    ASSERT_EQ(lines.size(), static_cast<size_t>(count)) << run.output;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("template " + std::to_string(i));
        EXPECT_EQ(lines[static_cast<size_t>(i)].level, i + 1);
        EXPECT_EQ(lines[static_cast<size_t>(i)].kind, kindOf(i));
        EXPECT_EQ(lines[static_cast<size_t>(i)].outcome, "won") << run.output;
    }
    size_t spent = run.output.find(", spent ", run.output.find("autoplay summary: "));
    ASSERT_NE(spent, std::string::npos) << run.output;
    EXPECT_GT(std::stoi(run.output.substr(spent + 8)), 0) << "the shop sold a skin";
    for (const char* used : {"mission", "daily reward", "chest room", "wheel"})
        EXPECT_GE(figureBefore(run.output, used), 1) << used << "\n" << run.output;
    auto prefs = snap::PrefStore::open(store);
    EXPECT_EQ(prefs->getInt("Level"), snap::Level_Arry::kWrapToLevel) << "past the last, back to template 5";
    EXPECT_EQ(prefs->getInt("LevelProgress"), count + 1);
}

}  // namespace
