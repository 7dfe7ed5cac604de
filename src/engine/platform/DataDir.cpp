/*
 * Chooses the folder for the program's data: the requested path, else SDL's per-user folder, else
 * one under the working directory. A folder that cannot be created is only logged, and its path is
 * returned all the same.
 */
#include "engine/platform/DataDir.h"

#include <SDL.h>

#include <system_error>

#include "engine/base/Log.h"

namespace snap {
namespace fs = std::filesystem;

namespace {

constexpr const char* kOrganisation = "Snapline";
constexpr const char* kApplication = "Snapline";
constexpr const char* kFallbackFolder = "snapline-data";

void ensureFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) log::warning(folder.string() + ": cannot create the data folder: " + ec.message());
}

}  // namespace

fs::path defaultDataDir() {
    // SDL_GetPrefPath creates the folder itself and needs no SDL_Init.
    char* pref = SDL_GetPrefPath(kOrganisation, kApplication);
    if (pref) {
        fs::path folder(pref);
        // The string from SDL belongs to the caller, and the path has copied it by now.
        SDL_free(pref);
        return folder;
    }
    std::error_code ec;
    // If the working directory cannot be read, this overload returns an empty path instead of
    // throwing, which leaves a relative folder.
    fs::path folder = fs::current_path(ec) / kFallbackFolder;
    log::warning(std::string("no per-user data folder (") + SDL_GetError() + "); using " + folder.string());
    ensureFolder(folder);
    return folder;
}

fs::path resolveDataDir(const fs::path& requested) {
    if (requested.empty()) return defaultDataDir();
    ensureFolder(requested);
    return requested;
}

}  // namespace snap
