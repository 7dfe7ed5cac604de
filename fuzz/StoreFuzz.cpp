// The preference store's reader: the input is written as prefs.db in an empty folder, then the
// store opens it (salvaging, moving it aside or falling back to memory as it must), answers reads
// of every kind, takes a change and saves. Nothing may crash, leak or trip a sanitizer, and a save
// that succeeded must open again with every key and value the store held.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/store/PrefStore.h"

namespace {

std::filesystem::path gDir;

// Keys the game keeps, and one it never writes.
const char* const kKeys[] = {"Level", "Money", "_TutorialLevel", "Skin", "Raft1", "Mis32Name", "Nothing"};

// A stored text need not be UTF-8; writing it out is the state dump's business, not the store's,
// so it is written with replacement characters here. NaN is written as null, so equal stores
// give equal texts.
std::string text(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Says which way the reopened store differs, so that a long run's faults group by kind.
[[noreturn]] void failReopened(const nlohmann::json& saved, const nlohmann::json& reopened) {
    bool lost = false, changed = false, added = false;
    for (auto& [key, value] : saved.items()) {
        if (!reopened.contains(key))
            lost = true;
        else if (text(reopened[key]) != text(value))
            changed = true;
    }
    for (auto& [key, value] : reopened.items()) added = added || !saved.contains(key);
    std::fprintf(stderr,
                 "check failed: a saved store opened again with keys%s%s%s\nsaved    %s\nreopened %s\n",
                 lost ? " lost" : "", changed ? " changed" : "", added ? " added" : "", text(saved).c_str(),
                 text(reopened).c_str());
    std::abort();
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
    std::optional<nlohmann::json> saved;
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
        if (store->save()) saved = store->dump();
    }
    // A save that returned true is in the file whole: the store opened again holds what it held.
    if (saved) {
        nlohmann::json reopened = snap::PrefStore::open(gDir / "prefs.db", settings)->dump();
        if (text(reopened) != text(*saved)) failReopened(*saved, reopened);
    }
    return 0;
}
