// The command line. Headless automation flags are stable: tests and scripted runs use them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace snap {

// Game times on the command line and in scripts go up to a day: far past any run, short enough
// that a typo such as 1e308 still ends.
inline constexpr double kMaxGameSeconds = 86400;

struct ScreenshotRequest {
    double time = 0;  // game time
    std::filesystem::path file;
};

struct Options {
    bool headless = false;
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;  // empty: the per-user folder
    uint64_t seed = 0;
    std::optional<double> quitAfter;  // game seconds
    int width = 1080;
    int height = 1920;
    bool sizeGiven = false;
    std::filesystem::path script;
    std::filesystem::path dumpState;
    std::vector<ScreenshotRequest> screenshots;
    // Plays content/levels/<level>.json instead of the player's level, with a throwaway data
    // folder so the player's save is never touched.
    std::string level;
    // Levels the bot plays from the current save (0: no bot).
    int autoplay = 0;
    bool stats = false;
    bool verbose = false;
    // Frames a second: headless, each frame lasts exactly 1/frameRate s of game time; in a
    // window it replaces the screen's own rate (0: the screen's rate).
    int frameRate = 0;
};

// Parses argv. Returns the exit code to stop with (0 after --help/--version, 2 for bad
// arguments, with a one-line reason printed), or nothing to go on. Numbers out of their range,
// negative where a count or time is meant, or not finite are bad arguments.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace snap
