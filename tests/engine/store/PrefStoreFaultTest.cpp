// Faults a player's store meets outside the game: flipped bits, a backup that took only the main
// file, a second game on the same folder.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "engine/store/PrefStore.h"
#include "engine/store/PrefStoreFixture.h"
#include "engine/store/PrefStoreInUse.h"
#include "engine/store/StorePages.h"

namespace snap {
namespace {
namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// One bit flipped anywhere past the first page costs at most the rows stored on the flipped page:
// rows on other leaves, and all of them when an interior or index page is hit, come back intact.
TEST_F(PrefStoreTest, FlippedBitCostsAtMostTheRowsOnItsPage) {
    constexpr int kKeys = 108;
    writeManyKeys(kKeys);
    const std::string original = readBytes(file());
    std::map<std::string, uint64_t> pageOf;
    for (const store::StoredRow& row : store::scanPages(original)) pageOf[row.key.bytes] = row.page;
    ASSERT_EQ(pageOf.size(), static_cast<size_t>(kKeys)) << "the page reader misses rows of a sound file";
    constexpr size_t kPageSize = 4096;
    const size_t pages = original.size() / kPageSize;
    ASSERT_GE(pages, 5u) << "the fixture should span several leaves";

    std::mt19937 random(20270103);
    int costlyFlips = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const size_t page = 2 + random() % (pages - 1);
        const size_t byte = (page - 1) * kPageSize + random() % kPageSize;
        const int bit = static_cast<int>(random() % 8);
        SCOPED_TRACE("page " + std::to_string(page) + " byte " + std::to_string(byte) + " bit " +
                     std::to_string(bit));
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        std::string flipped = original;
        flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
        writeBytes(file(), flipped);

        auto store = open();
        ASSERT_FALSE(store->inMemoryOnly());
        int lost = 0;
        for (int i = 0; i < kKeys; ++i) {
            if (store->getString(manyKey(i)) == manyValue(i)) continue;
            ++lost;
            EXPECT_EQ(pageOf[manyKey(i)], page) << manyKey(i) << " lost, though stored on another page";
        }
        costlyFlips += lost > 0;
        EXPECT_LE(store->keys().size(), static_cast<size_t>(kKeys) + 1);
    }
    // Most flips land in free space or a value and cost nothing; the others one page at most.
    EXPECT_LT(costlyFlips, 60);
}

// Some damage passes SQLite's quick check and showed only when a save wrote to the page (this flip
// was found by a seeded search over single-bit flips of the 108-key store): the full check at open
// finds it, and the rows are salvaged at once. Should a save still meet damage, the store moves
// the file aside and writes everything it holds into a fresh one.
TEST_F(PrefStoreTest, DamageAQuickCheckMissesIsFoundAtOpen) {
    writeManyKeys(108);
    std::string bytes = readBytes(file());
    constexpr size_t kByte = 12155;
    ASSERT_GT(bytes.size(), kByte);
    bytes[kByte] = static_cast<char>(bytes[kByte] ^ (1 << 5));
    writeBytes(file(), bytes);

    auto store = open();
    EXPECT_TRUE(store->movedAsideTo());
    EXPECT_GE(intactManyKeys(*store, 108), 107);
    store->setInt("Level", 4);
    EXPECT_TRUE(store->save()) << ::testing::PrintToString(warnings);
    store.reset();
    auto again = open();
    EXPECT_FALSE(again->movedAsideTo());
    EXPECT_EQ(again->getInt("Level"), 4);
    EXPECT_GE(intactManyKeys(*again, 108), 107);
}

TEST_F(PrefStoreTest, MainFileAloneHoldsTheLastSave) {
    auto store = open();
    for (int save = 1; save <= 3; ++save) {
        store->setInt("Level", save);
        store->setInt("Money", 100 * save);
        store->setString("lastClaimedTimeDR", "day " + std::to_string(save));
        ASSERT_TRUE(store->save());
    }
    // A backup or a sync that takes prefs.db while the game still runs, without its -wal.
    test::TempDir elsewhere;
    fs::copy_file(file(), elsewhere.path / "prefs.db");
    ASSERT_FALSE(fs::exists(elsewhere.path / "prefs.db-wal"));
    auto copy = PrefStore::open(elsewhere.path / "prefs.db");
    EXPECT_FALSE(copy->movedAsideTo());
    EXPECT_EQ(copy->dump(), store->dump());
    EXPECT_EQ(copy->getInt("Money"), 300);
}

// A child process standing for another game: opens the store, saves, reports 'R' and holds the
// store until the pipe to it closes.
pid_t holdStoreInChild(const fs::path& file, int& toChild, int& fromChild) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(down[1]);
        close(up[0]);
        auto store = PrefStore::open(file);
        store->setInt("Level", 7);
        if (!store->save() || write(up[1], "R", 1) != 1) _exit(2);
        char c;
        while (read(down[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    close(down[0]);
    close(up[1]);
    toChild = down[1];
    fromChild = up[0];
    return child;
}

TEST_F(PrefStoreTest, SecondGameOnTheFolderIsRefusedAndTouchesNothing) {
    {
        auto first = open();
        auto sameGame = open();  // a second store of the same process shares its lock
        first.reset();
        sameGame->setInt("Money", 40);
        ASSERT_TRUE(sameGame->save());
    }
    int toChild = -1, fromChild = -1;
    const pid_t child = holdStoreInChild(file(), toChild, fromChild);
    ASSERT_GT(child, 0);
    char ready = 0;
    ASSERT_EQ(read(fromChild, &ready, 1), 1);

    const std::string before = readBytes(file());
    try {
        auto second = open();
        ADD_FAILURE() << "a second game opened the store";
    } catch (const DataError& e) {
        EXPECT_NE(dynamic_cast<const PrefStoreInUse*>(&e), nullptr);
        const std::string message = e.what();
        EXPECT_NE(message.find(dir.path.string() + ": "), std::string::npos) << message;
        EXPECT_NE(message.find("in use by another running game"), std::string::npos) << message;
    }
    EXPECT_EQ(readBytes(file()), before);

    close(toChild);
    int status = 0;
    waitpid(child, &status, 0);
    close(fromChild);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    auto after = open();  // the lock went with the other game
    EXPECT_EQ(after->getInt("Level"), 7);
    EXPECT_EQ(after->getInt("Money"), 40);
    EXPECT_FALSE(after->movedAsideTo());
}

}  // namespace
}  // namespace snap
