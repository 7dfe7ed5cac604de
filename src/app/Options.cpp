#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>

namespace snap {
namespace {

bool parseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}

bool parseShot(const std::string& text, ScreenshotRequest& out) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    try {
        size_t used = 0;
        out.time = std::stod(text.substr(0, colon), &used);
        if (used != colon || out.time < 0) return false;
    } catch (...) {
        return false;
    }
    out.file = text.substr(colon + 1);
    return true;
}

}  // namespace

std::optional<int> parseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"Snapline: tap to shoot the web, tap again to yank."};
    app.set_version_flag("--version", std::string("snapline ") + SNAPLINE_VERSION);
    std::string size, content = SNAPLINE_CONTENT_DIR;
    std::vector<std::string> shots;
    double quitAfter = -1;
    app.add_flag("--headless", out.headless,
                 "Run the main loop without a window, 1/60 s a frame, as fast as it goes");
    app.add_option("--content", content, "Folder of designer data")->capture_default_str();
    app.add_option("--data-dir", out.dataDir,
                   "Folder for the preference store and logs (default: per-user folder)");
    app.add_option("--seed", out.seed, "Seed of the random source (0: from the clock)");
    app.add_option("--quit-after", quitAfter, "Quit after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--size", size, "Screen size in pixels, WxH (default 1080x1920 headless, 540x960 window)");
    app.add_option("--script", out.script, "JSON list of timed inputs to play");
    app.add_option("--dump-state", out.dumpState, "Write the game state as JSON to this file on exit");
    app.add_option("--screenshot", shots,
                   "T:FILE - save a PNG of what the player sees at game time T (repeatable)");
    app.add_option("--level", out.level,
                   "Play content/levels/NAME.json (e.g. sandbox) without touching the save");
    app.add_option("--autoplay", out.autoplay,
                   "Let the bot play N levels from the current save; exit 0 when it won them all")
        ->check(CLI::PositiveNumber);
    app.add_option(
           "--frame-rate", out.frameRate,
           "Frames a second (headless: a fixed 1/N s frame, default 60; window: default the screen's)")
        ->check(CLI::Range(1, 1000));
    app.add_flag("--stats", out.stats, "Show frame time, draw calls, triangles and bodies awake");
    app.add_flag("--verbose", out.verbose, "Log informational messages too");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            app.exit(e);
            return 0;
        }
        std::fprintf(stderr, "snapline: %s (see --help)\n", e.what());
        return 2;
    }
    out.contentDir = content;
    if (out.autoplay > 0 && !out.script.empty()) {
        std::fprintf(stderr, "snapline: --autoplay: the bot plays alone; drop --script\n");
        return 2;
    }
    if (quitAfter >= 0) out.quitAfter = quitAfter;
    if (!size.empty()) {
        if (!parseSize(size, out.width, out.height)) {
            std::fprintf(stderr, "snapline: --size: expected WxH in pixels such as 1080x1920, got \"%s\"\n",
                         size.c_str());
            return 2;
        }
        out.sizeGiven = true;
    }
    for (const std::string& s : shots) {
        ScreenshotRequest r;
        if (!parseShot(s, r)) {
            std::fprintf(stderr, "snapline: --screenshot: expected T:FILE such as 1.5:shot.png, got \"%s\"\n",
                         s.c_str());
            return 2;
        }
        out.screenshots.push_back(r);
    }
    if (!std::filesystem::is_directory(out.contentDir)) {
        std::fprintf(stderr, "snapline: --content: no such folder \"%s\"\n", out.contentDir.c_str());
        return 2;
    }
    if (!out.level.empty()) {
        std::string file = "levels/" + out.level + ".json";
        bool found = out.level.find_first_of("/\\.") == std::string::npos &&
                     std::filesystem::exists(out.contentDir / file);
        if (!found) {
            // Designer names are case-sensitive files; try the capitalised form ("sandbox" -> "Sandbox").
            std::string capital = out.level;
            capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
            found = out.level.find_first_of("/\\.") == std::string::npos &&
                    std::filesystem::exists(out.contentDir / ("levels/" + capital + ".json"));
            if (found) out.level = capital;
        }
        if (!found) {
            std::fprintf(stderr, "snapline: --level: no course \"%s\" in %s/levels\n", out.level.c_str(),
                         out.contentDir.c_str());
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace snap
