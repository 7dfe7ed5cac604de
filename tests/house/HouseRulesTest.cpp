// The shape of the house, checked on every build: which folder of src/ may include which, that a
// folder's internal/ headers stay its own, and that each third-party library is included only by
// the engine folder that wraps it. docs/ARCHITECTURE.md draws the same rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace snap::test {
namespace {

namespace fs = std::filesystem;

// Every folder of src/ and the folders its files may include. Engine folders only ever look down.
struct Room {
    std::string folder;
    std::vector<std::string> mayInclude;
};

const std::vector<std::string> kEngine = {"engine/base",    "engine/scene", "engine/platform", "engine/store",
                                          "engine/physics", "engine/audio", "engine/render",   "engine/ui"};
const std::vector<std::string> kGame = {"core", "shooting", "enemies", "finish",
                                        "meta", "tutorial", "settings"};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<Room>& rooms() {
    static const std::vector<Room> r = [] {
        std::vector<Room> out = {
            {"engine/base", {}},
            {"engine/scene", {"engine/base"}},
            {"engine/platform", {"engine/base", "engine/scene"}},
            {"engine/store", {"engine/base", "engine/scene"}},
            {"engine/physics", {"engine/base", "engine/scene"}},
            {"engine/audio", {"engine/base", "engine/scene"}},
            {"engine/render", {"engine/base", "engine/scene", "engine/platform"}},
            {"engine/ui", {"engine/base", "engine/scene", "engine/platform", "engine/render"}},
            {"art", kEngine},
            {"publisher", kEngine},
            {"bot", join({kEngine, kGame, {"publisher", "art"}})},
            {"app", join({kEngine, kGame, {"publisher", "art", "bot"}})},
        };
        for (const std::string& g : kGame) out.push_back({g, join({kEngine, kGame, {"publisher", "art"}})});
        return out;
    }();
    return r;
}

// Third-party headers, by the start of their include path, and the one folder that wraps each.
struct Wrapped {
    std::string prefix;
    std::string folder;
};
const std::vector<Wrapped> kWrapped = {
    {"SDL", "engine/platform"},
    {"bt", "engine/physics"},
    {"BulletCollision/", "engine/physics"},
    {"BulletDynamics/", "engine/physics"},
    {"LinearMath/", "engine/physics"},
    {"AL/", "engine/audio"},
    {"sqlite3", "engine/store"},
    {"GLES", "engine/render"},
    {"EGL/", "engine/render"},
    {"stb/", "engine/render"},
    {"stb_truetype", "engine/ui"},
    {"CLI/", "app"},
};

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The room a path under src/ belongs to ("engine/physics/Joint.cpp" -> "engine/physics").
const Room* roomOf(const std::string& path) {
    for (const Room& r : rooms())
        if (startsWith(path, r.folder + "/")) return &r;
    return nullptr;
}

// What is wrong with `file` (a path under src/) including `target`; nullopt when nothing is.
// Quoted includes name a path under src/, angled ones a system or third-party header.
std::optional<std::string> breach(const std::string& file, const std::string& target, bool angled) {
    const Room* from = roomOf(file);
    if (!from) return "lies in no known folder of src/: add it to the house rules and docs/ARCHITECTURE.md";
    if (angled) {
        for (const Wrapped& w : kWrapped)
            if (startsWith(target, w.prefix) && from->folder != w.folder)
                return "only " + w.folder + "/ may include <" + target + ">";
        return std::nullopt;
    }
    if (const Room* to = roomOf(target)) {
        if (target.find("/internal/") != std::string::npos && to != from)
            return "includes " + target + ", private to " + to->folder + "/";
        if (to == from) return std::nullopt;
        const auto& ok = from->mayInclude;
        if (std::find(ok.begin(), ok.end(), to->folder) == ok.end())
            return from->folder + "/ may not include " + to->folder + "/ (" + target + ")";
        return std::nullopt;
    }
    // A file next to the includer, named without its folder.
    return "includes \"" + target + "\": name headers by their path under src/";
}

struct Include {
    int line;
    std::string target;
    bool angled;
};

std::vector<Include> includesOf(const fs::path& file) {
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (std::regex_search(text, m, directive)) out.push_back({line, m[2].str(), m[1].str() == "<"});
    }
    return out;
}

TEST(HouseRules, EveryIncludeInSrcRunsWithTheDependencyDirection) {
    const fs::path src = fs::path(SNAPLINE_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    std::vector<std::string> breaches;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        for (const Include& inc : includesOf(entry.path()))
            if (auto why = breach(rel, inc.target, inc.angled))
                breaches.push_back("src/" + rel + ":" + std::to_string(inc.line) + ": " + *why);
    }
    EXPECT_GT(files, 100) << "the source tree was not found where the build says it is";
    std::string report;
    for (const std::string& b : breaches) report += "\n  " + b;
    EXPECT_TRUE(breaches.empty()) << breaches.size() << " includes break the house rules:" << report;
}

// The rules themselves, on includes the tree must never gain.
struct Case {
    const char* file;
    const char* target;
    bool angled;
    bool allowed;
};

class HouseRule : public ::testing::TestWithParam<Case> {};

TEST_P(HouseRule, SaysWhetherAnIncludeMayStand) {
    const Case& c = GetParam();
    auto why = breach(c.file, c.target, c.angled);
    EXPECT_EQ(!why.has_value(), c.allowed) << c.file << " -> " << c.target << ": " << why.value_or("allowed");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HouseRule,
    ::testing::Values(
        // Down the engine, and from the game into the engine.
        Case{"engine/ui/UiText.cpp", "engine/render/UiDrawList.h", false, true},
        Case{"engine/render/Renderer.cpp", "engine/platform/Window.h", false, true},
        Case{"core/GameManager.cpp", "engine/scene/Engine.h", false, true},
        Case{"shooting/ShootWeb.cpp", "enemies/EnemySC.h", false, true},
        Case{"bot/Autoplay.cpp", "tutorial/TutorialSC.h", false, true},
        Case{"engine/physics/Joint.cpp", "engine/physics/internal/PhysicsInternal.h", false, true},
        // Up the engine, or out of it into the game.
        Case{"engine/scene/Engine.cpp", "core/GameManager.h", false, false},
        Case{"engine/physics/Collider.cpp", "engine/render/Mesh.h", false, false},
        Case{"engine/physics/Collider.cpp", "engine/ui/UiText.h", false, false},
        Case{"engine/render/Renderer.cpp", "engine/ui/UiSystem.h", false, false},
        Case{"engine/base/Math.h", "engine/scene/Transform.h", false, false},
        Case{"engine/audio/AudioClip.cpp", "art/GameSounds.h", false, false},
        Case{"publisher/BrennoxSDK.cpp", "core/PlayerSo.h", false, false},
        Case{"core/GameManager.cpp", "bot/Autoplay.h", false, false},
        // Another folder's private headers.
        Case{"enemies/EnemySC.cpp", "engine/physics/internal/PhysicsInternal.h", false, false},
        Case{"engine/ui/UiSystem.cpp", "engine/render/internal/RenderGl.h", false, false},
        // Third-party libraries, each through its wrapper only.
        Case{"engine/physics/PhysicsWorld.cpp", "btBulletDynamicsCommon.h", true, true},
        Case{"enemies/EnemySC.cpp", "btBulletDynamicsCommon.h", true, false},
        Case{"engine/render/Renderer.cpp", "SDL.h", true, false},
        Case{"core/SaveLoadSystem.cpp", "sqlite3.h", true, false},
        Case{"engine/ui/Font.cpp", "stb_truetype.h", true, true},
        Case{"settings/SoundFX.cpp", "AL/al.h", true, false},
        Case{"core/PlayerSo.cpp", "nlohmann/json.hpp", true, true},
        // Headers named by their path, and no folder left out of the map.
        Case{"engine/ui/UiText.cpp", "UiMesh.h", false, false},
        Case{"gadgets/Thing.cpp", "engine/base/Math.h", false, false}));

}  // namespace
}  // namespace snap::test
