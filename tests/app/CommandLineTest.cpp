// The command line and the ways a run ends: refused arguments, outputs that cannot be written,
// quit signals, and dumps of texts that are not UTF-8.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/store/PrefStore.h"
#include "support/EngineFixture.h"
#include "support/RunGame.h"

using namespace snap::test;

namespace {

// Matches are counted without overlap: the search resumes after the end of the last one, so "aa"
// is found twice in "aaaa". The part must not be empty, as the search position would then never
// advance.
size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(CommandLine, NumbersOutOfTheirRangeAreRefusedWithTheRangeInWords) {
    TempDir dir;
    // 1e308 still fits a double, but written out in full it takes 309 digits, which is what the
    // digit check below looks for. The temporary stream closes at the end of the statement, so the
    // file is complete before any run reads it.
    std::ofstream(dir.path / "long.json") << R"([{"t": 1e308, "key": "W"}])";
    struct Case {
        const char* args;
        const char* mentions;
    };
    const Case cases[] = {
        {"--quit-after x", "--quit-after: expected seconds from 0 to 86400"},
        {"--quit-after -1", "--quit-after"},
        {"--quit-after nan", "--quit-after"},
        {"--quit-after inf", "--quit-after"},
        {"--quit-after 1e400", "--quit-after"},
        {"--seed -1", "--seed: expected a whole number"},
        {"--seed 1.5", "--seed"},
        {"--seed 18446744073709551616", "--seed"},
        {"--autoplay 0", "--autoplay: expected a number of levels from 1"},
        {"--autoplay -3", "--autoplay"},
        {"--autoplay 99999999999", "--autoplay"},
        {"--screenshot inf:shot.png", "--screenshot"},
        {"--screenshot nan:shot.png", "--screenshot"},
        {"--screenshot -1:shot.png", "--screenshot"},
        {"--script long.json", "long.json"},
        {"--size 99999999999x960", "--size: expected WxH in pixels such as 1080x1920, each from 16"},
    };
    // The longest number among the arguments has 20 digits, so a message may quote an argument as
    // given; a run of 25 digits can only come from a huge value printed in full.
    const std::regex longNumber("[0-9]{25}");
    for (const Case& c : cases) {
        GameRun run = runGame(std::string("--headless --data-dir data ") + c.args, dir.path);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.args << "\n" << run.output;
        // Exactly one newline means the message ends its line and nothing else is printed with it.
        EXPECT_EQ(countOf(run.output, "\n"), 1u) << "one line says why: " << c.args << "\n" << run.output;
        EXPECT_FALSE(std::regex_search(run.output, longNumber)) << c.args << "\n" << run.output;
    }
    // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit value; the table above has the
    // next number refused. Zero is likewise the lowest time to quit after.
    GameRun edges =
        runGame("--headless --data-dir data --seed 18446744073709551615 --quit-after 0", dir.path);
    EXPECT_EQ(edges.exitCode, 0) << "the ends of each range are allowed\n" << edges.output;
}

TEST(CommandLine, AScreenshotOrDumpThatCannotBeWrittenExitsThreeWithOneMessage) {
    TempDir dir;
    // A folder already bears the output's name, so opening that name for writing fails.
    std::filesystem::create_directories(dir.path / "folder.png");
    std::filesystem::create_directories(dir.path / "folder.json");
    // Because "plain" is a regular file, no path below it can be opened, whoever runs the test.
    std::ofstream(dir.path / "plain") << "a file, not a folder";
    std::filesystem::create_directories(dir.path / "locked");
    // Read and execute without write lets a path through the folder resolve, while no new file can
    // be created in it.
    std::filesystem::permissions(dir.path / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        std::string flag;
        std::string file;
        bool needsPermissions = false;
    };
    // A picture due at 5 seconds never comes up in a run that quits after 1, and that counts as an
    // unwritten output too. /dev/full opens normally and fails only when data is written, so a
    // check of the open alone would not notice it.
    const Case cases[] = {
        {"--screenshot 0.5:", "folder.png"},
        {"--screenshot 0.5:", "plain/shot.png"},
        {"--screenshot 0.5:", "locked/shot.png", true},
        {"--screenshot 5:", "after-the-end.png"},
        {"--screenshot 0.5:", "/dev/full"},  // a full disk
        {"--dump-state ", "folder.json"},
        {"--dump-state ", "missing/s.json"},
        {"--dump-state ", "plain/s.json"},
        {"--dump-state ", "locked/s.json", true},
        {"--dump-state ", "/dev/full"},
    };
    for (const Case& c : cases) {
        if (c.needsPermissions && ::geteuid() == 0) continue;  // root writes into read-only folders
        GameRun run = runGame("--headless --data-dir data --quit-after 1 " + c.flag + c.file, dir.path);
        EXPECT_EQ(run.exitCode, 3) << c.file << "\n" << run.output;
        EXPECT_EQ(countOf(run.output, c.file), 1u) << "one message names the file\n" << run.output;
    }
    // Entries of a folder without write permission cannot be deleted, so the permission is given
    // back before the temporary directory goes out of scope.
    std::filesystem::permissions(dir.path / "locked", std::filesystem::perms::owner_all);
}

// The game binary started in the background, its output in run.log.
struct BackgroundRun {
    pid_t pid = -1;

    // The parent returns straight after the fork, holding the child's id; the child goes on to set
    // up its folder, output and environment and then becomes the game. The arguments are taken by
    // value because execv wants pointers to mutable characters.
    BackgroundRun(const std::filesystem::path& workDir, std::vector<std::string> args) {
        pid = ::fork();
        if (pid != 0) return;
        // _exit rather than exit: the child is a copy of the test process and must not run its
        // exit handlers or flush its buffered output a second time.
        if (::chdir(workDir.c_str()) != 0) ::_exit(127);
        // The name is relative, so the change of folder has to come first. Truncating makes the
        // log start at size zero, which waitForOutput takes to mean that nothing has been written
        // yet.
        int log = ::open("run.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(log, 1);
        ::dup2(log, 2);
        std::string joined;
        for (const std::string& a : args) joined += a + " ";
        // This has to be set before execv, which hands the current environment on to the game.
        if (std::string env = sanitizerOptionsFor(joined); !env.empty())
            ::setenv("ASAN_OPTIONS", env.c_str(), 1);
        // The pointers refer to the strings in args, which must stay unchanged until execv; the
        // list has to end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(SNAPLINE_BINARY)};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(SNAPLINE_BINARY, argv.data());
        ::_exit(127);
    }
    // True once the run has written a line (its handlers are in place by then).
    static bool waitForOutput(const std::filesystem::path& log, std::chrono::seconds limit) {
        auto until = std::chrono::steady_clock::now() + limit;
        std::error_code ec;
        // While the log does not exist, file_size returns the largest value rather than zero, so
        // the error code is tested as well to keep waiting.
        while (std::filesystem::file_size(log, ec) == 0 || ec) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // The exit status, or -1 if it has not ended within the time given (it is then killed).
    int waitFor(std::chrono::seconds limit) {
        auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        // With WNOHANG the call gives 0 while the child is still running, and its id once it has
        // ended.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A child killed by a signal also gives -1, so 128 plus the signal number is seen only
        // when the game catches the signal and exits by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST(CommandLine, QuitSignalsEndEveryRunPromptlyWithTheStoreSaved) {
    struct Case {
        const char* name;
        int signal;
        std::vector<std::string> pictures;
    };
    // The picture due at 3000 seconds is still pending when the signal arrives. The exit code must
    // nevertheless be that of the signal, 143 for SIGTERM or 130 for SIGINT, and not the 3 of an
    // unwritten picture.
    const Case cases[] = {
        {"plain headless", SIGTERM, {}},
        {"with pictures", SIGTERM, {"--screenshot", "0.5:early.png", "--screenshot", "3000:late.png"}},
        {"with pictures", SIGINT, {"--screenshot", "0.5:early.png", "--screenshot", "3000:late.png"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        {
            auto store = snap::PrefStore::open(dir.path / "data/prefs.db");
            store->setInt("Level", 0);  // a save to load
            store->setInt("Money", 1234);
            store->setString("Kept", "from before the run");
            ASSERT_TRUE(store->save());
        }
        // 80000 seconds is within the allowed 86400 but far beyond the test's patience, so a
        // prompt end can only come from the signal.
        std::vector<std::string> args{"--headless", "--data-dir",   "data",   "--quit-after",
                                      "80000",      "--dump-state", "s.json", "--verbose"};
        args.insert(args.end(), c.pictures.begin(), c.pictures.end());
        BackgroundRun run(dir.path, args);
        // A failed expectation lets the test go on, so the child is still signalled and reaped
        // below.
        EXPECT_TRUE(BackgroundRun::waitForOutput(dir.path / "run.log", std::chrono::seconds(10))) << c.name;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // With pictures, signal once the first one is written: the run is drawing by then.
        for (int i = 0; !c.pictures.empty() && i < 1000 && !std::filesystem::exists(dir.path / "early.png");
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(run.pid, c.signal);
        int code = run.waitFor(std::chrono::seconds(5));
        std::stringstream log;
        log << std::ifstream(dir.path / "run.log").rdbuf();
        EXPECT_EQ(code, 128 + c.signal) << c.name << " " << c.signal << "\n" << log.str();
        // The store is opened afresh after the process has ended, so the values come from what is
        // on disk.
        auto store = snap::PrefStore::open(dir.path / "data/prefs.db");
        EXPECT_EQ(store->getInt("Money"), 1234) << c.name;
        EXPECT_EQ(store->getString("Kept"), "from before the run") << c.name;
        ASSERT_TRUE(std::filesystem::exists(dir.path / "s.json")) << "the dump is written too: " << c.name;
        // A run signalled before its first frame never read the record, and so leaves the save as
        // it was (a slow sanitizer build can get there); once it has, the record is saved on the way out.
        if (readJsonFile(dir.path / "s.json").value("frame", 0) > 0) {
            EXPECT_TRUE(store->hasKey("_TutorialLevel"))
                << "the player record was saved on the way out: " << c.name;
        }
    }
}

TEST(CommandLine, TheDumpReplacesBytesThatAreNotUtf8) {
    TempDir dir;
    {
        auto store = snap::PrefStore::open(dir.path / "data/prefs.db");
        // The bytes ff and fe occur nowhere in valid UTF-8. The e9 in the text below announces a
        // three-byte character, but the string ends there.
        store->setInt(
            "\xff\xfe"
            "Key",
            7);  // as another program might have written it
        store->setString("Text", "caf\xe9");
        ASSERT_TRUE(store->save());
    }
    GameRun run = runGame("--headless --data-dir data --quit-after 0.5 --dump-state s.json", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json s = readJsonFile(dir.path / "s.json");
    // ef bf bd is U+FFFD, the replacement character. Each bad byte gets its own, so the key starts
    // with two of them; a missing key would give the default 0 and fail.
    EXPECT_EQ(s["prefs"].value("\xef\xbf\xbd\xef\xbf\xbd"
                               "Key",
                               0),
              7);
    EXPECT_EQ(s["prefs"].value("Text", ""), "caf\xef\xbf\xbd");
}

TEST(CommandLine, ABrokenGameSceneIsReportedOnce) {
    TempDir dir;
    // The scene is damaged in a private copy, so the content other tests use stays as it is.
    std::filesystem::copy(SNAPLINE_CONTENT_DIR, dir.path / "content",
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path game = dir.path / "content/scenes/Game.json";
    nlohmann::json scene = readJsonFile(game);
    scene["objects"][0]["components"].push_back({{"type", "NoSuchComponent"}});
    std::ofstream(game) << scene.dump();
    // Three seconds leave room for a repeated attempt to load the scene, which would show as a
    // second mention of the component.
    GameRun run = runGame("--headless --data-dir data --content content --quit-after 3", dir.path);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(countOf(run.output, "NoSuchComponent"), 1u) << run.output;
}

}  // namespace
