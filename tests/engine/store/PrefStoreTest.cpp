/*
 * Tests the preference store against real files in a fresh folder per test. Setters change values
 * in memory, save() writes them, and a store destroyed without a save drops its changes, so most
 * tests save, reopen the file and compare. The later groups damage the file, kill a process during
 * a save or take away write rights, then check what open() recovers, whether it moved the old file
 * aside and whether it fell back to memory. Work that needs another process or another user runs
 * in a forked child that reports through a pipe.
 */
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/PrefStoreFixture.h"
#include "support/EngineFixture.h"

namespace snap {
namespace {
namespace fs = std::filesystem;

// --- Values, kinds and keys -------------------------------------------------------------------

// "i3", "f0", ...: appended rather than "i" + to_string, which trips a false GCC 12 warning.
std::string indexed(char prefix, size_t i) {
    std::string key(1, prefix);
    key += std::to_string(i);
    return key;
}

TEST_F(PrefStoreTest, ValuesSurviveSaveAndReopenExactly) {
    const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    // These include a value with no exact binary form, negative zero, the smallest subnormal, a
    // value near the largest float and both infinities.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1e-45f,
                                       3.4e38f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    // The explicit length keeps the zero byte inside the text; without it the string would end
    // after "a". The 10000-character text is longer than a 4096-byte database page.
    const std::vector<std::string> texts = {"", "2026-12-23T02:40:00Z", "snap ✓ ü", std::string("a\0b", 3),
                                            std::string(10000, 'z')};
    {
        auto store = open();
        for (size_t i = 0; i < ints.size(); ++i) store->setInt(indexed('i', i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) store->setFloat(indexed('f', i), floats[i]);
        for (size_t i = 0; i < texts.size(); ++i) store->setString(indexed('t', i), texts[i]);
        // Kept out of the list because that list is compared bit by bit, while here it is enough
        // that the value comes back as a NaN.
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // The empty string is a key like the others.
        store->setInt("", 42);
        ASSERT_TRUE(store->save());
    }
    auto store = open();
    // The fallback 7 is not among the stored values, so a lost key cannot pass for a correct read.
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->getInt(indexed('i', i), 7), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        const float back = store->getFloat(indexed('f', i), 7);
        // Compares bits because -0.0f == 0.0f holds, and a lost sign would otherwise go unnoticed.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(floats[i])) << floats[i];
    }
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(store->getString(indexed('t', i), "?"), texts[i]);
    EXPECT_TRUE(std::isnan(store->getFloat("nan")));
    EXPECT_EQ(store->getInt(""), 42);
    EXPECT_FALSE(store->movedAsideTo());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(PrefStoreTest, MissingKeysAnswerTheFallback) {
    auto store = open();
    EXPECT_EQ(store->getInt("Level"), 0);
    EXPECT_EQ(store->getFloat("Level"), 0.0f);
    EXPECT_EQ(store->getString("Miss1Name"), "");
    EXPECT_EQ(store->getInt("Level", 4), 4);
    EXPECT_EQ(store->getString("Miss1Name", "Headshots"), "Headshots");
    // The reads above must not have created the key, even those that were given a fallback.
    EXPECT_FALSE(store->hasKey("Level"));
    EXPECT_TRUE(store->keys().empty());
}

// A key has one kind: a read of another kind answers the fallback.
TEST_F(PrefStoreTest, ReadingAnotherKindAnswersTheFallback) {
    auto store = open();
    store->setInt("int", 5);
    store->setFloat("float", 2.5f);
    // Text that looks like a number is still text; getInt must not parse it.
    store->setString("text", "12");
    EXPECT_EQ(store->getFloat("int", -1), -1.0f);
    EXPECT_EQ(store->getString("int", "fb"), "fb");
    EXPECT_EQ(store->getInt("float", -1), -1);
    EXPECT_EQ(store->getString("float", "fb"), "fb");
    EXPECT_EQ(store->getInt("text", -1), -1);
    EXPECT_EQ(store->getFloat("text", -1), -1.0f);
    EXPECT_TRUE(store->hasKey("text"));
}

TEST_F(PrefStoreTest, SettingAnotherKindReplacesTheKey) {
    {
        auto store = open();
        store->setInt("k", 3);
        ASSERT_TRUE(store->save());
        // The file already holds an integer row for this key, so the second save has to replace
        // that row and not add another.
        store->setString("k", "three");
        EXPECT_EQ(store->getInt("k", -1), -1);
        EXPECT_EQ(store->getString("k"), "three");
        ASSERT_TRUE(store->save());
    }
    auto store = open();
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getString("k"), "three");
    EXPECT_EQ(store->keys(), std::vector<std::string>{"k"});
}

TEST_F(PrefStoreTest, DumpListsKeysSortedWithTheirKinds) {
    auto store = open();
    store->setString("lastClaimedTime", "t");
    store->setInt("Money", 250);
    store->setFloat("Volume", 0.5f);
    const nlohmann::json dump = store->dump();
    // Keys sort by byte value, which puts capitals first: "Money" and "Volume" come before
    // "lastClaimedTime".
    EXPECT_EQ(dump, nlohmann::json::parse(R"({"Money": 250, "Volume": 0.5, "lastClaimedTime": "t"})"));
    // JSON equality treats 250 and 250.0 as equal, so the comparison above cannot show that the
    // kinds were kept.
    EXPECT_TRUE(dump["Money"].is_number_integer());
    EXPECT_TRUE(dump["Volume"].is_number_float());
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"Money", "Volume", "lastClaimedTime"}));
}

// --- Saving -----------------------------------------------------------------------------------

TEST_F(PrefStoreTest, DeletionsReachTheFileOnlyWhenSaved) {
    {
        auto store = open();
        for (const char* k : {"a", "b", "c"}) store->setInt(k, 1);
        ASSERT_TRUE(store->save());
        store->deleteKey("b");
        EXPECT_FALSE(store->hasKey("b"));
        ASSERT_TRUE(store->save());
    }
    // This temporary store is gone by the end of the statement, so the next block opens the file
    // afresh.
    EXPECT_EQ(open()->keys(), (std::vector<std::string>{"a", "c"}));
    {
        auto store = open();
        // Clears the values in memory and is then dropped without a save, which must leave the
        // file as it was.
        store->deleteAll();
        EXPECT_TRUE(store->keys().empty());
    }
    EXPECT_EQ(open()->keys(), (std::vector<std::string>{"a", "c"})) << "deleteAll without save";
    {
        auto store = open();
        store->deleteAll();
        store->setInt("d", 4);  // set after deleteAll: survives the clearing in the same save
        ASSERT_TRUE(store->save());
    }
    EXPECT_EQ(open()->dump(), nlohmann::json::parse(R"({"d": 4})"));
}

TEST_F(PrefStoreTest, UnsavedChangesAreReadAtOnceButNotOnDisk) {
    auto store = open();
    store->setInt("Level", 1);
    ASSERT_TRUE(store->save());
    store->setInt("Level", 2);
    store->setString("Miss1Name", "Headshots");
    EXPECT_EQ(store->getInt("Level"), 2);
    EXPECT_TRUE(store->hasUnsavedChanges());
    {
        auto other = open();  // a second reader sees only what was saved
        EXPECT_EQ(other->getInt("Level"), 1);
        EXPECT_FALSE(other->hasKey("Miss1Name"));
    }
    store.reset();  // destroyed without save: the changes are dropped
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("Level"), 1);
    EXPECT_FALSE(reopened->hasKey("Miss1Name"));
}

TEST_F(PrefStoreTest, SettingTheSameValueLeavesNothingToSave) {
    auto store = open();
    store->setInt("Money", 10);
    store->setFloat("zero", 0.0f);
    ASSERT_TRUE(store->save());
    store->setInt("Money", 10);
    store->setFloat("zero", 0.0f);
    // Deleting a key that does not exist is no change either.
    store->deleteKey("absent");
    EXPECT_FALSE(store->hasUnsavedChanges());
    store->setFloat("zero", -0.0f);  // a different float, though it compares equal
    EXPECT_TRUE(store->hasUnsavedChanges());
}

TEST_F(PrefStoreTest, FailedSaveIsReportedKeepsTheValuesAndIsRetried) {
    // With no busy timeout, save() fails at once on a locked file and does not wait for the lock.
    auto store = open({.busyTimeoutMs = 0});
    store->setInt("Money", 100);
    ASSERT_TRUE(store->save());

    sqlite3* locker = nullptr;  // another process holding the write lock
    ASSERT_EQ(sqlite3_open(file().c_str(), &locker), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away; a plain BEGIN would wait for the first
    // write and block nothing here.
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("Money", 200);
    // The clearing is part of what must be retried. The file still holds Money 100, so a retry
    // that wrote Level alone would leave the old key behind.
    store->deleteAll();
    store->setInt("Level", 3);
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(warned(file().string() + ": save failed")) << ::testing::PrintToString(warnings);
    // The failed save changes nothing in memory, and the changes stay marked as unsaved for the
    // next attempt.
    EXPECT_EQ(store->dump(), nlohmann::json::parse(R"({"Level": 3})"));
    EXPECT_TRUE(store->hasUnsavedChanges());
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);

    EXPECT_TRUE(store->save());
    EXPECT_EQ(open()->dump(), nlohmann::json::parse(R"({"Level": 3})"));
}

// Stands for the game's save component: copies its record into the store as the app quits.
class QuitWriter : public Component {
  public:
    void OnApplicationQuit() override { Engine::current().service<PrefStore>()->setInt("Level", 2); }
};

TEST_F(PrefStoreTest, EngineServiceSavesOnPauseAndQuit) {
    Engine engine{test::testConfig()};
    // The engine owns the store as a service and passes pause and quit on to it; this test never
    // calls save() itself.
    auto& store = engine.addService<PrefStore>(file());
    store.setInt("Level", 1);
    engine.applicationPause(false);
    EXPECT_FALSE(open()->hasKey("Level")) << "resuming does not save";
    engine.applicationPause(true);
    EXPECT_EQ(open()->getInt("Level"), 1);
    // Components hear of the quit before services: what they write still reaches the file.
    engine.scene().createObject("Saver")->addComponent<QuitWriter>();
    // Had the services been told first, the file would still hold Level 1, since QuitWriter sets 2
    // during this call.
    engine.applicationQuit();
    EXPECT_EQ(open()->getInt("Level"), 2);
}

// --- A process killed mid-save ----------------------------------------------------------------

constexpr int kBatchKeys = 2000;

// Child: saves batches forever, each writing its batch number into every key. Reports 'S' as a
// save starts and 'D' once it returned.
[[noreturn]] void saveBatchesForever(const fs::path& file, int reportFd) {
    // Asks the kernel to kill this process when its parent dies, so the endless loop cannot
    // outlive the test run.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    auto store = PrefStore::open(file);
    // Carries on from the batch in the file, so numbers keep rising across kills. In a new store
    // the key is missing, reads as 0, and the first batch is 1.
    for (int batch = store->getInt("0") + 1;; ++batch) {
        for (int i = 0; i < kBatchKeys; ++i) store->setInt(std::to_string(i), batch);
        // _exit skips the exit handlers and buffers copied from the test process by fork.
        if (write(reportFd, "S", 1) != 1) _exit(2);
        if (!store->save()) _exit(3);
        if (write(reportFd, "D", 1) != 1) _exit(2);
    }
}

// Starts the child, lets it finish `batches` saves, kills it `delay` after the next save began.
// Answers the number of saves it reported complete (one more may have committed unreported).
int killDuringSave(const fs::path& file, int batches, std::chrono::microseconds delay) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        saveBatchesForever(file, fds[1]);
    }
    // The parent must close its copy of the write end, or the reads below would never see the end
    // of the pipe after the child dies.
    close(fds[1]);
    int done = 0;
    char c;
    // With batches = 2 the reports run S D S D S, and the loop leaves at the third S with done at
    // 2.
    while (read(fds[0], &c, 1) == 1) {
        if (c == 'D') ++done;
        if (c == 'S' && done >= batches) break;
    }
    std::this_thread::sleep_for(delay);
    // SIGKILL cannot be caught, so the child gets no chance to finish or roll back its save.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting first means the child can write no more; what it had reported stays in the pipe and
    // is read below.
    waitpid(child, &status, 0);
    // The child went on saving while we waited (a busy machine may oversleep by milliseconds):
    // count the saves it reported before it died.
    while (read(fds[0], &c, 1) == 1)
        if (c == 'D') ++done;
    close(fds[0]);
    // A child that ended by itself, for instance because a save failed, gives -1 and fails the
    // caller's check.
    return WIFSIGNALED(status) ? done : -1;
}

TEST_F(PrefStoreTest, ProcessKilledMidSaveLeavesTheLastSaveWhole) {
    int expectedAtLeast = 0;
    // The delays spread the kill over different stages of a save. All rounds use one file, so each
    // child starts from what the previous kill left.
    for (int delayUs : {0, 50, 300, 1000, 2500}) {
        SCOPED_TRACE("kill " + std::to_string(delayUs) + " us after a save began");
        const int done = killDuringSave(file(), 2, std::chrono::microseconds(delayUs));
        ASSERT_GE(done, 2) << "the saving child did not run";
        // Batch numbers rise by one per save, so the reported saves add directly to the last known
        // batch: from 3, two more saves give 5.
        expectedAtLeast += done;

        auto store = open();
        ASSERT_FALSE(store->movedAsideTo());
        ASSERT_EQ(store->keys().size(), static_cast<size_t>(kBatchKeys));
        const int batch = store->getInt("0");
        // The interrupted save either committed whole or not at all.
        EXPECT_TRUE(batch == expectedAtLeast || batch == expectedAtLeast + 1) << batch;
        int mixed = 0;
        // The fallback -1 is never a batch number, so a missing key counts as mixed too.
        for (int i = 0; i < kBatchKeys; ++i) mixed += store->getInt(std::to_string(i), -1) != batch;
        ASSERT_EQ(mixed, 0) << "keys from two different saves";
        // Takes the batch actually found. If an unreported save had committed, the next round
        // would otherwise start one too low.
        expectedAtLeast = batch;
    }
    // A killed save is an ordinary event for the store: reopening after it must not log a warning.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// --- Broken files -----------------------------------------------------------------------------

struct Damage {
    // One way to break a store file, with bounds on how many rows may come back. The bounds differ
    // where the number of rows lost depends on how they lie in the file.
    const char* name;
    // Receives the path of the store file after the store that wrote it was closed.
    std::function<void(const fs::path&)> apply;
    int survivorsAtLeast;  // of 500 keys
    int survivorsAtMost;
};

void overwriteStart(const fs::path& file, const std::string& bytes) {
    // Opening for both reading and writing keeps the rest of the file; an output stream alone
    // would truncate it.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const std::vector<Damage>& damages() {
    static const std::vector<Damage> list = {
        {"garbage over the header",
         [](const fs::path& f) {
             // 200 bytes cover SQLite's 100-byte header and the start of the first page's own
             // content. The rows lie on later pages, so all 500 are still expected back.
             overwriteStart(f, std::string(200, '\x5a'));
             std::ofstream(fs::path(f.string() + "-wal")) << "not a log either";
         },
         500, 500},
        {"the header's reserved bytes damaged",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(20);
             io.put('\x40');  // 64 bytes reserved at the end of each page, where rows are
         },
         500, 500},
        {"the header's page size damaged",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // The page size is a big-endian pair of bytes, so 04 00 reads as 1024. The length is
             // passed explicitly because the second byte is zero.
             io.seekp(16);
             io.write("\x04\x00", 2);  // 1024-byte pages
         },
         500, 500},
        {"truncated to half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, 200, 300},
        {"truncated inside the header", [](const fs::path& f) { fs::resize_file(f, 60); }, 0, 0},
        {"a directory in its place",
         [](const fs::path& f) {
             fs::remove(f);
             // The inner folder makes the directory non-empty, so removing it like a file or an
             // empty folder would fail.
             fs::create_directories(f / "inside");
         },
         0, 0},
        {"another program's database",
         [](const fs::path& f) {
             fs::remove(f);
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             // This file is sound SQLite and even has a table called prefs, but with other
             // columns. It has to be recognised by its layout, and none of its contents count as
             // ours.
             sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, score REAL)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         0, 0},
    };
    return list;
}

// Every row that can still be read goes on in the fresh store, already written to its file.
TEST_F(PrefStoreTest, BrokenStoreIsMovedAsideAndItsReadableRowsSalvaged) {
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        // Files moved aside in the previous round would still lie in the folder, so each kind of
        // damage starts from an empty one.
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        warnings.clear();
        writeManyKeys(500);
        damage.apply(file());

        auto store = open();
        ASSERT_TRUE(store->movedAsideTo());
        const fs::path moved = *store->movedAsideTo();
        EXPECT_TRUE(fs::exists(moved));
        EXPECT_EQ(moved.parent_path(), dir.path);
        // rfind with position 0 tests for a prefix. The "2" is the first digit of the year, and
        // the length check below covers the rest of the timestamp without depending on the clock.
        EXPECT_EQ(moved.filename().string().rfind("prefs.db.corrupt-2", 0), 0u) << moved;
        EXPECT_EQ(moved.filename().string().size(), std::string("prefs.db.corrupt-yyyymmdd-hhmmss").size());
        EXPECT_TRUE(warned(file().string())) << ::testing::PrintToString(warnings);
        EXPECT_FALSE(store->inMemoryOnly());
        // Counts keys that still have their exact value. The comparison with keys() below then
        // rules out rows that came back altered or under a wrong name.
        const int survivors = intactManyKeys(*store, 500);
        EXPECT_GE(survivors, damage.survivorsAtLeast);
        EXPECT_LE(survivors, damage.survivorsAtMost);
        EXPECT_EQ(store->keys().size(), static_cast<size_t>(survivors)) << "a salvaged value changed";
        // The salvaged rows are already in the new file, so a game that quits now without saving
        // keeps them.
        EXPECT_FALSE(store->hasUnsavedChanges());

        store->setInt("Level", 9);
        ASSERT_TRUE(store->save());
        store.reset();
        // The second open must find a sound file with the same survivors, which shows that the
        // salvage is not repeated at each start.
        auto again = open();
        EXPECT_FALSE(again->movedAsideTo());
        EXPECT_EQ(again->getInt("Level"), 9);
        EXPECT_EQ(intactManyKeys(*again, 500), survivors);
    }
}

TEST_F(PrefStoreTest, MovedAsideLogTravelsWithItsFile) {
    writeManyKeys(10);
    // Overwrites just the header, which is enough to have the file moved aside.
    overwriteStart(file(), std::string(100, '\x01'));
    std::ofstream(file().string() + "-wal") << "log";
    auto store = open();
    ASSERT_TRUE(store->movedAsideTo());
    // The log keeps its "-wal" ending behind the new name, so SQLite would still pair the two
    // files.
    std::ifstream wal(store->movedAsideTo()->string() + "-wal");
    std::string text;
    wal >> text;
    EXPECT_EQ(text, "log");
}

// The timestamp in the name counts whole seconds, and three breakages in a row usually share one.
// A later file must not replace an earlier one.
TEST_F(PrefStoreTest, SecondBreakageInTheSameSecondGetsItsOwnName) {
    std::vector<fs::path> moved;
    for (int i = 0; i < 3; ++i) {
        std::ofstream(file(), std::ios::binary) << std::string(4096, '\x7f');
        // If nothing was moved, the empty path stands in and fails the existence check below.
        moved.push_back(open()->movedAsideTo().value_or(""));
    }
    for (const auto& m : moved) EXPECT_TRUE(fs::exists(m)) << m;
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_NE(moved[1], moved[2]);
    EXPECT_NE(moved[0], moved[2]);
}

TEST_F(PrefStoreTest, EmptyFileIsAnEmptyStoreNotABrokenOne) {
    // Creates a file of zero bytes, which SQLite accepts as a new database.
    std::ofstream(file(), std::ios::binary).flush();
    auto store = open();
    EXPECT_FALSE(store->movedAsideTo());
    EXPECT_FALSE(store->inMemoryOnly());
    EXPECT_TRUE(warnings.empty());
}

// Read through SQLite or salvaged from the pages of a broken file, a row that cannot be ours is
// reported once, naming the file, the key and what was expected, and the rest are kept.
TEST_F(PrefStoreTest, RowsThatCannotBeOursAreReportedOnceAndDropped) {
    // The columns are key, kind and value, with kind 0 for int, 1 for float and 2 for text.
    // 5000000000 is above the 32-bit limit of 2147483647, and 1e300 fits a double but not a float.
    const char* badRows =
        "INSERT INTO prefs VALUES('unknownKind', 7, 1);"
        "INSERT INTO prefs VALUES('tooBig', 0, 5000000000);"
        "INSERT INTO prefs VALUES('textAsInt', 0, 'x');"
        "INSERT INTO prefs VALUES('blobAsText', 2, x'00ff');"
        "INSERT INTO prefs VALUES('hugeFloat', 1, 1e300);"
        "INSERT INTO prefs VALUES('textKind', 'int', 1);";
    const std::vector<std::string> expected = {
        "unknown kind 7",           "out of the 32-bit range", "kind int expects an integer",
        "kind text expects a text", "out of the float range",  "unknown kind 'int'"};
    // The same rows are read once through SQLite and once from raw pages, and both ways must give
    // the same reports.
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "salvaged from a broken file" : "a sound file");
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        warnings.clear();
        {
            auto store = open();
            store->setInt("good", 1);
            ASSERT_TRUE(store->save());
        }
        rawSql(badRows);
        // Damages just the 100-byte header, so the good row and the bad ones can still be found on
        // their pages.
        if (broken) overwriteStart(file(), std::string(100, '\x5a'));
        auto store = open();
        EXPECT_EQ(store->keys(), std::vector<std::string>{"good"});
        EXPECT_EQ(store->movedAsideTo().has_value(), broken);
        for (const char* key :
             {"unknownKind", "tooBig", "textAsInt", "blobAsText", "hugeFloat", "textKind"}) {
            // Named by the file it was read from: the store, or the broken file moved aside.
            const std::string line = ": key \"" + std::string(key) + "\" left out: ";
            // The moved file's name begins with the store's full path, so one prefix test matches
            // both origins. The count must be exactly one, as a second line would mean that a row
            // was reported twice.
            int times = 0;
            for (const std::string& w : warnings)
                times += w.rfind(file().string(), 0) == 0 && w.find(line) != std::string::npos;
            EXPECT_EQ(times, 1) << key << ::testing::PrintToString(warnings);
        }
        for (const std::string& why : expected) EXPECT_TRUE(warned(why)) << why;
        ASSERT_TRUE(store->save());
        // The test changed no value, yet the bad rows must be gone from the file after the save.
        EXPECT_EQ(rawRowCount(), 1);
    }
}

// --- Folders that cannot be written -----------------------------------------------------------

TEST_F(PrefStoreTest, UncreatableFolderFallsBackToMemory) {
    // A regular file where a folder is needed makes creation fail for root as well, so this test
    // needs no child process.
    std::ofstream(dir.path / "plain-file") << "x";
    auto store = PrefStore::open(dir.path / "plain-file" / "prefs.db");
    EXPECT_TRUE(store->inMemoryOnly());
    EXPECT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    store->setInt("Level", 2);
    EXPECT_EQ(store->getInt("Level"), 2);
    // Without a file save() answers false each time, but the warning given at open is not
    // repeated.
    EXPECT_FALSE(store->save());
    EXPECT_FALSE(store->save());
    EXPECT_EQ(warnings.size(), 1u) << "memory-only saves say nothing more";
}

// Runs `body` in a child process without the right to write into a 0555 folder (as root the
// child becomes "nobody"). The body answers "" or what went wrong.
std::string withoutWriteRights(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        constexpr uid_t kNobody = 65534;
        // Root ignores folder permissions, hence the change of user. The group goes first, because
        // after setuid the process no longer has the right to change it.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
        const std::string problem = body();
        if (!problem.empty() && write(fds[1], problem.data(), problem.size()) < 0) _exit(3);
        _exit(problem.empty() ? 0 : 1);
    }
    // Leaves the child as the sole writer, so the read loop below ends when the child exits.
    close(fds[1]);
    std::string problem;
    char buffer[256];
    // The pipe is emptied before waitpid, so a long message cannot fill it and leave child and
    // parent waiting for each other.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        problem.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Covers a child that crashed or could not change user and so wrote nothing; without this the
    // empty text would pass for success.
    if (problem.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        problem = "child ended with status " + std::to_string(status);
    return problem;
}

TEST_F(PrefStoreTest, ReadOnlyFolderFallsBackToMemory) {
    const fs::path folder = dir.path / "locked";
    fs::create_directories(folder);
    chmod(folder.c_str(), 0555);
    // A failed expectation inside the child would not reach this process's results, so the body
    // returns its finding as text.
    const std::string problem = withoutWriteRights([&] {
        auto store = PrefStore::open(folder / "prefs.db");
        if (!store->inMemoryOnly()) return std::string("not in memory");
        store->setString("Miss1Name", "Headshots");
        if (store->save()) return std::string("save claimed success");
        if (store->getString("Miss1Name") != "Headshots") return std::string("value lost");
        return std::string();
    });
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(problem, "");
    // The fallback must leave no half-made file behind in the folder.
    EXPECT_FALSE(fs::exists(folder / "prefs.db"));
}

// In a folder the game cannot write, a store is read as far as it can be, broken or not, and the
// game goes on in memory.
TEST_F(PrefStoreTest, StoreInReadOnlyFolderIsStillRead) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "a broken file" : "a sound file");
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        {
            auto store = open();
            store->setInt("Level", 12);
            store->setString("lastClaimedTimeDR", "yesterday");
            ASSERT_TRUE(store->save());
        }
        if (broken) overwriteStart(file(), std::string(100, '\x5a'));
        chmod(dir.path.c_str(), 0555);
        const std::string problem = withoutWriteRights([&] {
            auto store = PrefStore::open(file());
            if (!store->inMemoryOnly()) return std::string("not in memory");
            // Moving a file needs write rights on its folder, so here even a broken store has to
            // stay where it is.
            if (store->movedAsideTo()) return std::string("a file was moved aside");
            if (store->getInt("Level") != 12 || store->getString("lastClaimedTimeDR") != "yesterday")
                return "values not read: " + store->dump().dump();
            return std::string();
        });
        // Write rights must be back before the open below and before the next round empties the
        // folder.
        chmod(dir.path.c_str(), 0755);
        EXPECT_EQ(problem, "");
        // The child only read the file, so a store opened with full rights still finds the values,
        // salvaging them again in the broken case.
        EXPECT_EQ(open()->getInt("Level"), 12);
    }
}

TEST_F(PrefStoreTest, WriteProtectedFileIsReplacedKeepingItsValues) {
    {
        auto store = open();
        store->setInt("Money", 730);
        ASSERT_TRUE(store->save());
    }
    chmod(file().c_str(), 0444);
    // Renaming and creating files depend on the folder's rights, not the file's. Opening the
    // folder to everyone lets the child move the read-only file aside and write a new one.
    chmod(dir.path.c_str(), 0777);
    const std::string problem = withoutWriteRights([&] {
        {
            auto store = PrefStore::open(file());
            if (store->inMemoryOnly() || !store->movedAsideTo()) return std::string("not replaced");
            if (store->getInt("Money") != 730) return "values lost: " + store->dump().dump();
            if (!store->save()) return std::string("save failed");
        }
        // A second open shows that the replacement is writable and complete: nothing is moved this
        // time, and Money is read from disk.
        auto reopened = PrefStore::open(file());
        if (reopened->movedAsideTo() || reopened->getInt("Money") != 730)
            return "not in the new file: " + reopened->dump().dump();
        return std::string();
    });
    chmod(dir.path.c_str(), 0755);
    EXPECT_EQ(problem, "");
}

// --- Data folder ------------------------------------------------------------------------------

TEST_F(PrefStoreTest, RequestedDataFolderIsCreated) {
    // Neither "a" nor "b" exists yet, so both levels have to be created.
    const fs::path folder = resolveDataDir(dir.path / "a" / "b");
    EXPECT_EQ(folder, dir.path / "a" / "b");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(prefStorePath(folder), folder / "prefs.db");
}

TEST_F(PrefStoreTest, DefaultDataFolderIsPerUserAndCreated) {
    // The lambda limits the life of the environment override to this one call; the checks below
    // run after it has been destroyed.
    const fs::path folder = [&] {
        test::ScopedEnv home("XDG_DATA_HOME", dir.path.string());
        return defaultDataDir();
    }();
    EXPECT_TRUE(fs::is_directory(folder));
    // Both sides are resolved first, so a symbolic link in the temporary folder's path does not
    // make equal folders look different.
    EXPECT_EQ(fs::weakly_canonical(folder), fs::weakly_canonical(dir.path / "Snapline" / "Snapline"));
}

}  // namespace
}  // namespace snap
