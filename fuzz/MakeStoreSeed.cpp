// Writes the store target's seeds: preference stores as the game leaves them, made by the store
// itself (a fresh player, one well into the game, one with every kind of value). Run by the build.
//   snapline_store_seed <folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/store/PrefStore.h"

namespace {

// Fills each seed database through a plain function passed to write(), which takes care of
// opening, saving and closing. main names three files and the function for each. write() starts
// from a deleted file, and its inner block lets go of the store before the side files are cleared,
// so each seed ends up as a single file.
void write(const std::filesystem::path& file, void (*fill)(snap::PrefStore&)) {
    std::filesystem::remove(file);
    {
        auto store = snap::PrefStore::open(file);
        fill(*store);
        store->save();
    }
    // These are SQLite's side files, and removing one while the store is open could lose data. One
    // that is absent is no error.
    for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(file.string() + side);
}

void freshPlayer(snap::PrefStore& s) {
    s.setInt("Level", 0);
    s.setInt("_TutorialLevel", 0);
    s.setInt("Money", 0);
}

void seasonedPlayer(snap::PrefStore& s) {
    const char* head[] = {"Level",    "LevelProgress", "_TutorialLevel", "Money",  "Skin",
                          "SkinBall", "SkinRope",      "GunProggres",    "KeyHave"};
    int value = 3;
    // Raised before use, so Level gets 10, LevelProgress 17 and KeyHave 66.
    for (const char* key : head) s.setInt(key, value += 7);
    for (int i = 1; i < 12; ++i) {
        s.setInt("Raft" + std::to_string(i), i % 2);
        s.setInt("Ball" + std::to_string(i), i % 3 == 0);
    }
    // Was stays below Need in each: 0 and 10, 1 and 20, 2 and 30.
    for (int m = 1; m <= 3; ++m) {
        s.setInt("Miss" + std::to_string(m) + "Need", 10 * m);
        s.setInt("Miss" + std::to_string(m) + "Was", m - 1);
    }
    s.setString("Mis32Name", "Knock 20 enemies");
    s.setString("DailyTime", "2027-01-01T09:00:00Z");
}

void everyKind(snap::PrefStore& s) {
    s.setInt("Max", std::numeric_limits<int>::max());
    s.setInt("Min", std::numeric_limits<int>::min());
    s.setFloat("Volume", 0.75f);
    s.setFloat("Nan", std::nanf(""));
    s.setFloat("Huge", std::numeric_limits<float>::max());
    s.setString("Empty", "");
    // Spelled out as UTF-8 bytes, so the seed does not depend on the source file's encoding.
    s.setString("Text", "caf\xc3\xa9 \xe2\x98\x85");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: snapline_store_seed <folder>\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    write(dir / "fresh.db", freshPlayer);
    write(dir / "seasoned.db", seasonedPlayer);
    write(dir / "every-kind.db", everyKind);
    return 0;
}
