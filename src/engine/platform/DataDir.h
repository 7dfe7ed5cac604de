// The per-user writable folder: the preference store and the publisher layer's logs live here.
// Implements: SDL's per-user folder (SDL_GetPrefPath, e.g. ~/.local/share/Snapline/Snapline/ on
// Linux), a folder given on the command line (--data-dir), creating either when missing.
// Not here: what goes into the folder (PrefStore.h for the store).
#pragma once

#include <filesystem>

namespace snap {

// File name of the preference store inside the data folder.
inline constexpr const char* kPrefStoreFileName = "prefs.db";

// SDL's per-user folder for this game, created if missing. When SDL cannot name one (no home
// folder), reports why and answers "snapline-data" in the working folder instead.
std::filesystem::path defaultDataDir();

// `requested` when not empty, otherwise defaultDataDir(); created if missing. A folder that cannot
// be created is reported and answered anyway: the store then works in memory and says so.
std::filesystem::path resolveDataDir(const std::filesystem::path& requested);

inline std::filesystem::path prefStorePath(const std::filesystem::path& dataDir) {
    return dataDir / kPrefStoreFileName;
}

}  // namespace snap
