// Runs the real game binary headless and reads back what it left.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace snap::test {

// Runs the game through a shell inside a work directory, then hands back its exit code and logged
// output; JSON files are parsed separately.
struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    // Closes the quoted string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs that draw pictures open the GL driver, which the platform layer unloads on the way out;
// under the sanitizers its allocations then read as leaks of an unknown module. Such runs leave
// leak checking to the in-process tests (the rest of AddressSanitizer stays on).
inline std::string sanitizerOptionsFor(const std::string& args) {
    if (args.find("--screenshot") == std::string::npos) return "";
    const char* asan = std::getenv("ASAN_OPTIONS");
    return std::string(asan ? asan : "") + ":detect_leaks=0";
}

// Built with AddressSanitizer: the game runs several times slower, and the longest scenario
// runs are left to the release build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

inline GameRun runGame(const std::string& args, const std::filesystem::path& workDir) {
    std::filesystem::path log = workDir / "run.log";
    std::string env = sanitizerOptionsFor(args);
    std::string cmd = "cd " + shellQuote(workDir.string()) + " && " +
                      (env.empty() ? "" : "ASAN_OPTIONS=" + shellQuote(env) + " ") +
                      shellQuote(SNAPLINE_BINARY) + " " + args + " >" + shellQuote(log.string()) + " 2>&1";
    int status = std::system(cmd.c_str());
    GameRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    return r;
}

inline nlohmann::json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    // Throws a parse error when the file is missing or empty.
    return nlohmann::json::parse(in);
}

}  // namespace snap::test
