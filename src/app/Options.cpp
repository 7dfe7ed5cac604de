/*
 * Turns the command line into an Options value, or into an exit status when the run should not
 * start. CLI11 fills plain flags and paths straight into the result, while numbers, sizes and
 * screenshot requests arrive as text and go through small parsers that write their output only on
 * success. After parsing come the checks that need several values or the disk: the bot against a
 * script, the content folder, then the course inside it. The first problem found prints one line
 * to stderr and ends with status 2, so the result may be half filled by then.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace snap {
namespace {

constexpr int kMaxAutoplayLevels = 10000;
constexpr int kMaxFrameRate = 1000;

// The whole text as one finite number in [lo, hi].
bool parseNumber(const std::string& text, double lo, double hi, double& out) {
    // strtod skips leading white space by itself, so " 5" has to be refused before the call.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtod does not reset errno on success; a stale ERANGE would refuse a good number.
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // A leftover character ("5s") leaves end short of the terminator. "inf" and "nan" do parse,
    // hence the finite test.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Decimal digits only: a sign or a fraction is refused rather than wrapped or cut.
bool parseSeed(const std::string& text, uint64_t& out) {
    // The largest 64-bit value has 20 digits, so longer texts, even zero-padded ones, are refused.
    // A 20-digit text can still be too large, and errno catches that below.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

bool parseLevelCount(const std::string& text, int& out) {
    // Six digits fit an int, so atoi cannot overflow; the range test then refuses 0 and 10001.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    int v = std::atoi(text.c_str());
    if (v < 1 || v > kMaxAutoplayLevels) return false;
    out = v;
    return true;
}

// Returns the exit status so that a caller can report and leave in one statement.
int refuse(const char* flag, const std::string& expected, const std::string& got) {
    std::fprintf(stderr, "snapline: %s: expected %s, got \"%s\"\n", flag, expected.c_str(), got.c_str());
    return 2;
}

std::string secondsRange() {
    return "seconds from 0 to " + std::to_string(static_cast<int>(kMaxGameSeconds));
}

constexpr int kMinScreenPixels = 16;
constexpr int kMaxScreenPixels = 8192;

bool parsePixels(const std::string& text, int& out) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    int v = std::atoi(text.c_str());
    if (v < kMinScreenPixels || v > kMaxScreenPixels) return false;
    out = v;
    return true;
}

// Splits at the first x: "1080x1920" gives 1080 and 1920. In "10x20x30" the rest, "20x30", fails
// the digits test. The width may already be written when the height is refused.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find_first_of("xX");
    return x != std::string::npos && parsePixels(text.substr(0, x), w) && parsePixels(text.substr(x + 1), h);
}

bool parseShot(const std::string& text, ScreenshotRequest& out) {
    // Only the first colon separates, so "1.5:a:b.png" means time 1.5 and file "a:b.png".
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    if (!parseNumber(text.substr(0, colon), 0, kMaxGameSeconds, out.time)) return false;
    out.file = text.substr(colon + 1);
    return true;
}

}  // namespace

// An empty result means the run goes on; a number is the exit status, 0 after --help or --version.
std::optional<int> parseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"Snapline: tap to shoot the web, tap again to yank."};
    app.set_version_flag("--version", std::string("snapline ") + SNAPLINE_VERSION);
    std::string size, content = SNAPLINE_CONTENT_DIR;
    std::vector<std::string> shots;
    // Numbers are read as text and checked here, so a message can say what range is allowed.
    std::string seed, quitAfter, autoplay, frameRate;
    app.add_flag("--headless", out.headless,
                 "Run the main loop without a window, 1/60 s a frame, as fast as it goes");
    app.add_option("--content", content, "Folder of designer data")->capture_default_str();
    app.add_option("--data-dir", out.dataDir,
                   "Folder for the preference store and logs (default: per-user folder)");
    app.add_option("--seed", seed, "Seed of the random source (0: from the clock)");
    app.add_option("--quit-after", quitAfter, "Quit after this many seconds of game time");
    app.add_option("--size", size, "Screen size in pixels, WxH (default 1080x1920 headless, 540x960 window)");
    app.add_option("--script", out.script, "JSON list of timed inputs to play");
    app.add_option("--dump-state", out.dumpState, "Write the game state as JSON to this file on exit");
    app.add_option("--screenshot", shots,
                   "T:FILE - save a PNG of what the player sees at game time T (repeatable)");
    app.add_option("--level", out.level,
                   "Play content/levels/NAME.json (e.g. sandbox) without touching the save");
    app.add_option("--autoplay", autoplay,
                   "Let the bot play N levels from the current save; exit 0 when it won them all");
    app.add_option(
        "--frame-rate", frameRate,
        "Frames a second (headless: a fixed 1/N s frame, default 60; window: default the screen's)");
    app.add_flag("--stats", out.stats, "Show frame time, draw calls, triangles and bodies awake");
    app.add_flag("--verbose", out.verbose, "Log informational messages too");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version, with exit code 0; app.exit then prints their
        // text.
        if (e.get_exit_code() == 0) {
            app.exit(e);
            return 0;
        }
        std::fprintf(stderr, "snapline: %s (see --help)\n", e.what());
        return 2;
    }
    out.contentDir = content;
    // A text still empty after parsing keeps the default already in the result.
    if (!seed.empty() && !parseSeed(seed, out.seed))
        return refuse("--seed", "a whole number from 0 to 18446744073709551615", seed);
    if (!quitAfter.empty()) {
        double seconds = 0;
        if (!parseNumber(quitAfter, 0, kMaxGameSeconds, seconds))
            return refuse("--quit-after", secondsRange(), quitAfter);
        out.quitAfter = seconds;
    }
    if (!autoplay.empty() && !parseLevelCount(autoplay, out.autoplay))
        return refuse("--autoplay", "a number of levels from 1 to " + std::to_string(kMaxAutoplayLevels),
                      autoplay);
    if (!frameRate.empty()) {
        double rate = 0;
        // "60.0" passes and 59.94 does not. With 1 as the minimum, a rate of 0 can only mean that
        // none was chosen, which the main loop relies on.
        if (!parseNumber(frameRate, 1, kMaxFrameRate, rate) || rate != std::floor(rate))
            return refuse("--frame-rate", "frames a second from 1 to " + std::to_string(kMaxFrameRate),
                          frameRate);
        out.frameRate = static_cast<int>(rate);
    }
    // Needs the level count parsed above.
    if (out.autoplay > 0 && !out.script.empty()) {
        std::fprintf(stderr, "snapline: --autoplay: the bot plays alone; drop --script\n");
        return 2;
    }
    if (!size.empty()) {
        if (!parseSize(size, out.width, out.height))
            return refuse("--size",
                          "WxH in pixels such as 1080x1920, each from " + std::to_string(kMinScreenPixels) +
                              " to " + std::to_string(kMaxScreenPixels),
                          size);
        // A window takes the width and height only when this is set; a headless run uses them
        // regardless.
        out.sizeGiven = true;
    }
    for (const std::string& s : shots) {
        ScreenshotRequest r;
        if (!parseShot(s, r))
            return refuse("--screenshot", "T:FILE such as 1.5:shot.png, T in " + secondsRange(), s);
        out.screenshots.push_back(r);
    }
    if (!std::filesystem::is_directory(out.contentDir)) {
        std::fprintf(stderr, "snapline: --content: no such folder \"%s\"\n", out.contentDir.c_str());
        return 2;
    }
    if (!out.level.empty()) {
        std::string file = "levels/" + out.level + ".json";
        // The character test runs first, so a name with a slash or a dot never reaches the disk
        // lookup.
        bool found = out.level.find_first_of("/\\.") == std::string::npos &&
                     std::filesystem::exists(out.contentDir / file);
        if (!found) {
            // Designer names are case-sensitive files; try the capitalised form ("sandbox" -> "Sandbox").
            std::string capital = out.level;
            // toupper is undefined for negative values, which a plain char can hold; the name is
            // not empty here, so index 0 exists.
            capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
            found = out.level.find_first_of("/\\.") == std::string::npos &&
                    std::filesystem::exists(out.contentDir / ("levels/" + capital + ".json"));
            // Later code gets the name that matched a file; on failure the message still shows
            // what was typed.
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
