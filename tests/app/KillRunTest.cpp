// The game killed at seeded moments of play and of saving, over and over on one data folder: the
// store stays sound, progress never goes back (not even in prefs.db copied without its log), and
// no level or daily reward is paid twice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/EngineFixture.h"
#include "support/RunGame.h"

namespace snap {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the store says of the player, read as the next launch would find it (log included).
struct Progress {
    std::string integrity;
    std::map<std::string, std::string> values;
    int number(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? 0 : std::stoi(it->second);
    }
    // Levels finished in all: the three tutorial levels, then the normal ones (the counter of
    // normal levels starts at 1 once the tutorial is done).
    int levelsDone() const { return number("_TutorialLevel") + std::max(number("LevelProgress") - 1, 0); }
};

std::string firstText(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::string text = "(" + std::string(sql) + " failed)";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return text;
}

Progress readProgress(const fs::path& store) {
    Progress p;
    if (!fs::exists(store)) {
        p.integrity = "ok";
        return p;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        p.integrity = sqlite3_errmsg(db);
        sqlite3_close(db);
        return p;
    }
    p.integrity = firstText(db, "PRAGMA integrity_check");
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            p.values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return p;
}

// One headless game run whose report lines are read as they come, killed when the test says.
class ChildGame {
  public:
    ChildGame(const fs::path& dataDir, int levels, int seed) {
        const std::vector<std::string> args = {SNAPLINE_BINARY,  "--headless",        "--data-dir",
                                               dataDir.string(), "--autoplay",        std::to_string(levels),
                                               "--seed",         std::to_string(seed)};
        // Built before the fork: the child only calls what is safe between fork and exec.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(fds[1], STDOUT_FILENO);
            const int devNull = ::open("/dev/null", O_WRONLY);
            dup2(devNull, STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~ChildGame() {
        if (pid_ > 0) kill();
        if (out_ >= 0) close(out_);
    }

    // Waits for the next report line; false when the game ended or `limit` passed first.
    bool nextLine(Clock::duration limit) {
        const Clock::time_point until = Clock::now() + limit;
        for (;;) {
            if (size_t end = buffer_.find('\n'); end != std::string::npos) {
                lines_.push_back(buffer_.substr(0, end));
                buffer_.erase(0, end + 1);
                return true;
            }
            // Past the limit the pipe is still read for what is already in it (a limit of 0
            // drains a killed game's last lines).
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            pollfd pfd{out_, POLLIN, 0};
            if (poll(&pfd, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0) return false;
            char chunk[512];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // SIGKILL, no chance to save; answers whether the game was still running.
    bool kill() {
        const bool running = waitpid(pid_, &status_, WNOHANG) == 0;
        if (running) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
        }
        pid_ = -1;
        return running;
    }
    // Waits for the game to end by itself; answers its exit status.
    int finish() {
        while (nextLine(std::chrono::seconds(60))) {
        }
        waitpid(pid_, &status_, 0);
        pid_ = -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = 0;
    std::string buffer_;
    std::vector<std::string> lines_;
};

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

int coinsAfterFor(const std::string& part) {
    const size_t at = part.find(" for ");
    return at == std::string::npos ? 0 : std::stoi(part.substr(at + 5));
}

// What a reported level changed the purse by: its coins (the chest room's among them), the daily
// reward and missions collected on the way, less what the shop took.
int netCoins(const std::string& line) {
    int net = 0;
    bool levelCoins = false;
    size_t start = 0;
    for (size_t end; start < line.size(); start = end + 2) {
        end = line.find(", ", start);
        if (end == std::string::npos) end = line.size();
        const std::string part = line.substr(start, end - start);
        if (startsWith(part, "daily:") || startsWith(part, "missions:")) {
            net += coinsAfterFor(part);
        } else if (startsWith(part, "shop:")) {
            net -= coinsAfterFor(part);
        } else if (!levelCoins && part.size() > 6 && part.compare(part.size() - 6, 6, " coins") == 0) {
            net += std::stoi(part);
            levelCoins = true;
        }
    }
    return net;
}

// "level 3 normal" of "autoplay 2: level 3 normal won ...": which level, in play order.
std::pair<bool, int> levelOf(const std::string& line) {
    const size_t at = line.find(": level ");
    if (at == std::string::npos) return {false, -1};
    const int n = std::stoi(line.substr(at + 8));
    return {line.find(" tutorial ", at) == std::string::npos, n};
}

TEST(KillRun, KilledGamesNeverLoseProgressNorPayTwice) {
    test::TempDir dir;
    const fs::path data = dir.path / "data";
    const fs::path store = data / "prefs.db";
    std::mt19937 random(31);
    Progress before = readProgress(store);
    std::pair<bool, int> lastReported{false, 0};
    // The daily reward pays once a day. A bot run moves the wall clock a day on after each normal
    // level it wins, and every launch starts again from today: a claim is due only before the
    // first claim of all, or after a day the bot moved on since the last claim in this run.
    bool claimedEver = false;

    constexpr int kKills = 7;
    for (int run = 0; run <= kKills; ++run) {
        const bool killed = run < kKills;
        // The moment: a few levels in, then either at once (the finish is saving) or a little later.
        const int linesFirst = killed ? static_cast<int>(random() % 3) : 0;
        const auto delay = std::chrono::milliseconds(linesFirst == 0 ? 150 + random() % 700 : random() % 40);
        SCOPED_TRACE("run " + std::to_string(run) + ": killed after " + std::to_string(linesFirst) +
                     " levels and " + std::to_string(delay.count()) + " ms");
        ChildGame game(data, killed ? 3 : 2, 100 + run);
        if (killed) {
            for (int i = 0; i < linesFirst && game.nextLine(std::chrono::seconds(30));) ++i;
            std::this_thread::sleep_for(delay);
            game.kill();
            while (game.nextLine(std::chrono::milliseconds(0))) {
            }
        } else {
            const int status = game.finish();
            ASSERT_TRUE(status == 0 || status == 1) << "the last run plays to its end: " << status;
        }

        // A backup taken now, of prefs.db without its -wal, holds every save that returned.
        const fs::path alone = dir.path / ("alone-" + std::to_string(run) + ".db");
        if (fs::exists(store)) fs::copy_file(store, alone);
        const Progress fileAlone = readProgress(alone);
        const Progress after = readProgress(store);
        ASSERT_EQ(after.integrity, "ok");
        ASSERT_EQ(fileAlone.integrity, "ok");
        for (const char* key : {"_TutorialLevel", "Level", "LevelProgress"})
            EXPECT_GE(after.number(key), before.number(key)) << key << " went back";
        int reported = 0, net = 0;
        bool rewardDue = !claimedEver;
        for (const std::string& line : game.lines()) {
            if (!startsWith(line, "autoplay ")) continue;
            net += netCoins(line);
            // The claim is named on the line of the level it came before.
            if (line.find("daily:") != std::string::npos) {
                EXPECT_TRUE(rewardDue) << "a daily reward paid twice in one day: " << line;
                rewardDue = false;
                claimedEver = true;
            }
            if (line.find(" normal won ") != std::string::npos) rewardDue = true;
            // A level the bot lost is played again; one it won, never.
            if (line.find(" won ") == std::string::npos) continue;
            ++reported;
            EXPECT_GT(levelOf(line), lastReported) << "a level won again after a kill: " << line;
            lastReported = levelOf(line);
        }
        EXPECT_GE(after.levelsDone(), before.levelsDone() + reported) << "a reported level was not saved";
        EXPECT_GE(fileAlone.levelsDone(), before.levelsDone() + reported)
            << "a reported level is in the log alone";
        EXPECT_LE(after.levelsDone(), before.levelsDone() + reported + 1) << "a level counted twice";
        if (!killed) {
            EXPECT_EQ(after.number("Money"), before.number("Money") + net) << "coins paid twice or lost";
        }
        before = after;
    }
    EXPECT_GE(before.levelsDone(), 4) << "the runs should get past the tutorial";
}

// A second game started on a data folder a running game uses is refused before it touches it.
TEST(TwoGames, SecondGameOnTheDataFolderExitsWithTwoNamingIt) {
    test::TempDir dir;
    const fs::path data = dir.path / "data";
    ChildGame first(data, 3, 7);
    ASSERT_TRUE(first.nextLine(std::chrono::seconds(30))) << "the first game plays";
    const test::GameRun second = test::runGame("--headless --data-dir data --quit-after 1", dir.path);
    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_NE(second.output.find(data.string() + ": this data folder is in use by another running game"),
              std::string::npos)
        << second.output;
    EXPECT_TRUE(first.kill()) << "the first game still runs";
    EXPECT_EQ(readProgress(data / "prefs.db").integrity, "ok");
    EXPECT_EQ(test::runGame("--headless --data-dir data --quit-after 1", dir.path).exitCode, 0)
        << "a killed game leaves no lock behind";
}

}  // namespace
}  // namespace snap
