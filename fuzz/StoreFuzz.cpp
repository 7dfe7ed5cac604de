// The preference store's reader: the input is written as prefs.db in an empty folder, then the
// store opens it (salvaging, moving it aside or falling back to memory as it must), answers reads
// of every kind, takes a change and saves. Nothing may crash, leak or trip a sanitizer, and a save
// that succeeded must open again with every key and value the store held.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/store/PrefStore.h"

namespace {

std::filesystem::path gDir;

// Keys the game keeps, and one it never writes.
const char* const kKeys[] = {"Level", "Money", "_TutorialLevel", "Skin", "Raft1", "Mis32Name", "Nothing"};

// Every key and value. A stored text need not be UTF-8; writing it out is the state dump's
// business, not the store's, so it is written with replacement characters here.
std::string text(const snap::PrefStore& store) {
    return store.dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snap::fuzz::quietLog();
    gDir = snap::fuzz::scratchDir("store");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input starts in an empty folder: no side files or moved-aside copies from the last one.
    for (const auto& entry : std::filesystem::directory_iterator(gDir))
        std::filesystem::remove_all(entry.path());
    snap::fuzz::writeFile(gDir / "prefs.db", data, size);

    snap::PrefStoreSettings settings;
    settings.busyTimeoutMs = 0;
    settings.syncFull = false;  // the fuzzer's files need not survive a power cut
    std::string saved;
    {
        auto store = snap::PrefStore::open(gDir / "prefs.db", settings);
        for (const char* key : kKeys) {
            (void)store->getInt(key, -1);
            (void)store->getFloat(key, -1);
            (void)store->getString(key, "-");
            (void)store->hasKey(key);
        }
        for (const std::string& key : store->keys()) (void)store->getString(key);
        store->setInt("Money", store->getInt("Money") / 2 + 1);
        store->deleteKey("Nothing");
        if (store->save()) saved = text(*store);
    }
    // A save that returned true is in the file whole: the store opened again holds what it held.
    if (!saved.empty()) {
        std::string reopened = text(*snap::PrefStore::open(gDir / "prefs.db", settings));
        if (reopened != saved) {
            std::fprintf(stderr, "saved %s\nreopened %s\n", saved.c_str(), reopened.c_str());
            std::abort();
        }
    }
    return 0;
}
