/*
 * Runs the game from its command line in a temporary folder and judges it by exit code, printed
 * output and the files it leaves. Relative paths in the arguments resolve against that folder, so
 * a test writes its input files first, calls `runGame`, then reads back the JSON state dump.
 * Refused arguments, scripts and content end with exit code 2 and a message that names the
 * culprit, while bad files in the data folder let the game go on. The tests that need altered
 * content work on a `ContentCopy`, so each case changes its own copy and leaves the source content
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "support/EngineFixture.h"
#include "support/RunGame.h"

using namespace snap::test;

namespace {

TEST(HeadlessRun, LoaderLoadsTheGameSceneAndTheDumpIsWritten) {
    TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it. All four entries fall before the quit at 3 seconds, so each
    // one gets its turn.
    std::ofstream(dir.path / "script.json") << R"([{"t": 0.5, "tap": [540, 900]}, {"t": 1, "key": "W"},
        {"t": 2.5, "tap_object": "Head"}, {"t": 2.8, "click": "RestartButton"}])";
    GameRun run =
        runGame("--headless --data-dir data --quit-after 3 --script script.json --dump-state s.json --seed 5",
                dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The whole output is searched, so any message containing this word fails the test, not just
    // one about a script entry.
    EXPECT_EQ(run.output.find("cannot"), std::string::npos) << "every scripted input found its target:\n"
                                                            << run.output;
    nlohmann::json s = readJsonFile(dir.path / "s.json");
    // A key the dump lacks reads as null through `operator[]`, so these comparisons fail with a
    // message instead of throwing.
    EXPECT_EQ(s["scene"], "Game") << "the loader hands over to the game scene after its wait";
    EXPECT_EQ(s["buildIndex"], 1);
    // Without `--frame-rate` a headless run steps 60 frames per game second: 3 s x 60 = 180.
    EXPECT_EQ(s["frame"], 180);
    // The tolerance of 1 ms is far below one frame (about 16.7 ms), so a single frame too many or
    // too few would show.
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
    // `value` falls back to an empty string for calls recorded without a name, so those are passed
    // over. One match anywhere in the list is enough.
    for (auto& c : s["publisher"]) restarted |= c.value("name", "") == "Level_0001:Level_restart";
    EXPECT_TRUE(restarted) << "the clicked restart button reported its event";
    std::ifstream analytics(dir.path / "data/analytics.jsonl");
    EXPECT_TRUE(analytics.good()) << "analytics events are appended to the data folder";
}

TEST(HeadlessRun, ACorruptStoreIsMovedAsideAndTheGameStartsAfresh) {
    TempDir dir;
    // An output stream doesn't create folders, so the data folder has to exist before the store is
    // written into it.
    std::filesystem::create_directories(dir.path / "data");
    // A SQLite file begins with a fixed header text, so 4096 bytes of `x` cannot be opened as a
    // database.
    std::ofstream(dir.path / "data/prefs.db") << std::string(4096, 'x');
    GameRun run = runGame("--headless --data-dir data --quit-after 3 --dump-state s.json", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("prefs.db"), std::string::npos) << "the move is reported:\n" << run.output;
    int kept = 0;
    // `rfind` with position 0 matches at the start of the name only, which makes it a prefix test.
    // The fresh `prefs.db` doesn't count, and whatever follows the dash is left open.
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
    // The value 3 means that all three tutorial levels count as done, where a first launch has 0.
    // That is what makes the chosen course play as a normal level.
    EXPECT_EQ(s["player"]["_TutorialLevel"], 3);
    // No `--data-dir` is given here, so this guards against a store being dropped straight into
    // the folder the game was started in.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "prefs.db"));
}

TEST(HeadlessRun, AFrameRateGivesEveryFrameItsFixedLength) {
    TempDir dir;
    GameRun run =
        runGame("--headless --data-dir data --quit-after 1 --frame-rate 120 --dump-state s.json", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json s = readJsonFile(dir.path / "s.json");
    // 1 s x 120 = 120 frames; at the default rate it would be 60, so the count proves that the
    // option took effect.
    EXPECT_EQ(s["frame"], 120);
    EXPECT_NEAR(s["time"].get<double>(), 1.0, 1e-3);
}

TEST(HeadlessRun, BadArgumentsAndBrokenFilesExitWithTwoAndSayWhy) {
    // One folder serves all the cases below. The broken files lie there unused until a case names
    // them in its arguments.
    TempDir dir;
    // The misspelt key is the error: the expected `/0/tapp` is a JSON pointer to key `tapp` of the
    // first entry.
    std::ofstream(dir.path / "bad.json") << R"([{"t": 1, "tapp": [1, 2]}])";
    std::filesystem::create_directories(dir.path / "content");
    std::ofstream(dir.path / "content/scenes.json") << R"({"scenes": ["scenes/L.json"]})";
    std::filesystem::create_directories(dir.path / "content/scenes");
    // The scene is well-formed JSON with an unknown component type, so the message must lead from
    // the scene list through the scene file to the exact component.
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

// Content of its own for one run: a copy of content/ with one file changed.
struct ContentCopy {
    std::filesystem::path root;
    explicit ContentCopy(const std::filesystem::path& dir) : root(dir / "content") {
        // A recursive copy without an overwrite option fails on files that already exist, so an
        // earlier copy has to go first.
        std::filesystem::remove_all(root);
        std::filesystem::copy(SNAPLINE_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
    }
    std::string read(const std::string& rel) const {
        std::stringstream ss;
        // A missing file yields an empty string here, which `edit` then reports as text not found
        // and `editJson` as a parse error.
        ss << std::ifstream(root / rel).rdbuf();
        return ss.str();
    }
    void write(const std::string& rel, const std::string& text) const { std::ofstream(root / rel) << text; }
    // Replaces the first `from` in a file by `to`.
    void edit(const std::string& rel, const std::string& from, const std::string& to) const {
        // Works on raw text because some cases need content a JSON library won't carry: 1e400
        // fails to parse, and invalid UTF-8 fails to dump.
        std::string text = read(rel);
        // A failed `ASSERT` returns from this function only. The file stays unchanged and the
        // calling test runs on, already marked as failed.
        ASSERT_NE(text.find(from), std::string::npos) << rel << " has no " << from;
        write(rel, text.replace(text.find(from), from.size(), to));
    }
    void editJson(const std::string& rel, const std::function<void(nlohmann::json&)>& change) const {
        // Parsing and dumping keeps the result valid JSON, so this suits changes of meaning rather
        // than of syntax. Keys come back sorted, which alters the text but not the content.
        nlohmann::json j = nlohmann::json::parse(read(rel));
        change(j);
        write(rel, j.dump(1));
    }
};

std::string deepArray(int depth) {
    // Depth 3 gives `[[[]]]`: the brackets balance, so nesting is the only thing wrong with the
    // text.
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

TEST(HeadlessRun, BadJsonStopsTheGameOnlyWhenTheGameShipsIt) {
    struct Case {
        const char* what;
        // Receives both the content copy and the run's folder, since a case may break shipped
        // content, a script or a file in the player's data folder.
        std::function<void(const ContentCopy& content, const std::filesystem::path& dir)> arrange;
        const char* args;
        int exitCode;
        const char* mentions;
    };
    using Path = const std::filesystem::path&;
    // Shipped content and scripts expect exit code 2, and the player's data files expect 0. The
    // two large times test different rules: 1e400 exceeds what a double can hold (about 1.8e308),
    // while 1e308 fits and is turned down by the range of 0 to 3600.
    const Case cases[] = {
        {"designer data: 1e400",
         [](const ContentCopy& c, Path) {
             c.edit("data/PlayerSo.json", "\"_Money\": 0", "\"_Money\": 1e400");
         },
         "", 2, "data/PlayerSo.json: /_Money: expected a number a double can hold"},
        {"designer data: a folder",
         [](const ContentCopy& c, Path) {
             // The file must be removed first, because a folder cannot be created under a name
             // that a file still holds.
             std::filesystem::remove(c.root / "data/Level_Arry.json");
             std::filesystem::create_directories(c.root / "data/Level_Arry.json");
         },
         "", 2, "data/Level_Arry.json: /: expected a file"},
        {"designer data: deep nesting",
         [](const ContentCopy& c, Path) { c.write("levels/Tutorial0.json", deepArray(100000)); }, "", 2,
         "levels/Tutorial0.json: /0/0/0/0/0/0/..."},
        {"designer data: bad UTF-8",
         [](const ContentCopy& c, Path) { c.edit("scenes/Loader.json", "\"SaveLoad\"", "\"Save\xffLoad\""); },
         "", 2, "scenes/Loader.json: /objects/1/name: expected text in valid UTF-8"},
        {"script: 1e400",
         [](const ContentCopy&, Path d) { std::ofstream(d / "s.json") << R"([{"t": 1e400, "key": "W"}])"; },
         "--script s.json", 2, "s.json: /0/t: expected a number a double can hold"},
        {"script: a time that never comes",
         [](const ContentCopy&, Path d) { std::ofstream(d / "s.json") << R"([{"t": 1e308, "key": "W"}])"; },
         "--script s.json", 2, "s.json: /0/t: expected a game time from 0 to 3600"},
        {"script: a folder",
         [](const ContentCopy&, Path d) { std::filesystem::create_directories(d / "s.json"); },
         "--script s.json", 2, "s.json: /: expected a file"},
        {"script: deep nesting",
         [](const ContentCopy&, Path d) { std::ofstream(d / "s.json") << deepArray(100000); },
         "--script s.json", 2, "s.json: /0/0/0"},
        {"script: bad UTF-8",
         [](const ContentCopy&, Path d) { std::ofstream(d / "s.json") << "[{\"t\": 1, \"key\": \"\xc3\"}]"; },
         "--script s.json", 2, "s.json: /0/key: expected text in valid UTF-8"},
        {"player's publisher.json: a folder",
         [](const ContentCopy&, Path d) { std::filesystem::create_directories(d / "data/publisher.json"); },
         "", 0, "data/publisher.json: /: expected a file"},
        {"player's publisher.json: 1e400",
         [](const ContentCopy&, Path d) {
             std::ofstream(d / "data/publisher.json") << R"({"BannerHeight": 1e400})";
         },
         "", 0, "data/publisher.json: /BannerHeight: expected a number a double can hold"},
        {"remote_config.json: deep nesting",
         [](const ContentCopy&, Path d) {
             // The object around the array puts its key at the head of the reported path, hence
             // `/a/0/0`.
             std::ofstream(d / "data/remote_config.json") << "{\"a\": " + deepArray(100000) + "}";
         },
         "", 0, "data/remote_config.json: /a/0/0"},
        {"remote_config.json: bad UTF-8",
         [](const ContentCopy&, Path d) { std::ofstream(d / "data/remote_config.json") << "{\"k\xfe\": 1}"; },
         "", 0, "data/remote_config.json: /: expected text in valid UTF-8"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ContentCopy content(dir.path);
        // Must come before `arrange`, since several cases write straight into this folder.
        std::filesystem::create_directories(dir.path / "data");
        c.arrange(content, dir.path);
        GameRun run = runGame(
            std::string("--headless --content content --data-dir data --quit-after 1 ") + c.args, dir.path);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.what << "\n" << run.output;
        if (c.exitCode == 0) {
            // Exit code 0 alone could hide a file that was silently skipped, so the output must
            // also say that it was ignored.
            EXPECT_NE(run.output.find("ignored"), std::string::npos) << c.what << ": reported as ignored\n"
                                                                     << run.output;
        }
    }
}

// Unlike the cases above, these files are sound JSON with readable values; what is wrong is a
// missing or empty entry that play depends on.
TEST(HeadlessRun, AContentSetTheGameCannotPlayIsRefusedBeforeTheFirstFrame) {
    struct Case {
        std::function<void(const ContentCopy&)> arrange;
        const char* mentions;
    };
    const Case cases[] = {
        {[](const ContentCopy& c) {
             c.editJson("data/Level_Arry.json",
                        [](nlohmann::json& j) { j["_Levels"] = nlohmann::json::array(); });
         },
         "data/Level_Arry.json: /_Levels: expected at least one level"},
        {[](const ContentCopy& c) {
             c.editJson("data/Level_Arry.json",
                        [](nlohmann::json& j) { j["_Tutorials"] = nlohmann::json::array(); });
         },
         "data/Level_Arry.json: /_Tutorials: expected the 3 tutorial courses"},
        {[](const ContentCopy& c) { c.write("scenes.json", R"({"scenes": ["scenes/Loader.json"]})"); },
         "scenes.json: /scenes: expected the loader (0) and the game scene (1), found 1"},
        {[](const ContentCopy& c) {
             c.editJson("data/PlayerSo.json", [](nlohmann::json& j) {
                 // Erasing from index 5 onwards leaves 5 guns where 18 are expected.
                 j["_Shop_SO"].erase(j["_Shop_SO"].begin() + 5, j["_Shop_SO"].end());
             });
         },
         "data/PlayerSo.json: /_Shop_SO: expected 18 guns"},
        {[](const ContentCopy& c) {
             // Setting the entry to null keeps the array's length, so the check has to look at
             // each entry and name index 1.
             c.editJson("data/PlayerSo.json", [](nlohmann::json& j) { j["_missions"][1] = nullptr; });
         },
         "data/PlayerSo.json: /_missions/1: expected an entry"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ContentCopy content(dir.path);
        c.arrange(content);
        GameRun run = runGame(
            "--headless --content content --data-dir data --quit-after 3 --dump-state s.json", dir.path);
        EXPECT_EQ(run.exitCode, 2) << c.mentions << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        // With the same quit time and dump option a run that plays does leave `s.json`, so its
        // absence shows the refusal came before play.
        EXPECT_FALSE(std::filesystem::exists(dir.path / "s.json")) << "no frame ran: " << c.mentions;
    }
}

}  // namespace
