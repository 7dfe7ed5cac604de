// The designer-data compiler: the input is written as a file beside the game's own content and
// loaded as the game loads its files. A file whose top-level "type" names a data asset (a player
// record, a shop item, a mesh, a material...) is loaded as that asset; any other is compiled as a
// template or scene and instantiated into an empty scene, which then runs a few frames. A
// DataError is the loader refusing the file, which is right; anything else escaping is a fault,
// and so is a template accepted with a position, rotation or scale that is not a finite float.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "FuzzSupport.h"
#include "core/Level_Arry.h"
#include "core/MissonSO.h"
#include "core/PlayerSo.h"
#include "core/Shop_SO.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiSystem.h"

#ifndef SNAPLINE_CONTENT_DIR
#error "SNAPLINE_CONTENT_DIR names the game's content folder"
#endif

namespace {

constexpr const char* kInput = "fuzz/input.json";
constexpr int kFrames = 3;

std::filesystem::path gContentRoot;

// A content folder that is the game's own plus fuzz/: nested templates, meshes and materials the
// input names resolve to the real files.
std::filesystem::path makeContentRoot() {
    std::filesystem::path root = snap::fuzz::scratchDir("designer-data");
    for (const auto& entry : std::filesystem::directory_iterator(SNAPLINE_CONTENT_DIR))
        std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
    std::filesystem::create_directories(root / "fuzz");
    return root;
}

const std::unordered_map<std::string, void (*)(snap::Content&)>& assetLoaders() {
    using snap::Content;
    static const std::unordered_map<std::string, void (*)(Content&)> loaders = {
        {"PlayerSo", [](Content& c) { c.loadAsset<snap::PlayerSo>(kInput); }},
        {"Shop_SO", [](Content& c) { c.loadAsset<snap::Shop_SO>(kInput); }},
        {"Level_Arry", [](Content& c) { c.loadAsset<snap::Level_Arry>(kInput); }},
        {"MissonSO", [](Content& c) { c.loadAsset<snap::MissonSO>(kInput); }},
        {"Mesh", [](Content& c) { c.loadAsset<snap::Mesh>(kInput); }},
        {"Material", [](Content& c) { c.loadAsset<snap::Material>(kInput); }},
        {"AnimatorController", [](Content& c) { c.loadAsset<snap::AnimatorController>(kInput); }},
    };
    return loaders;
}

// The loader to use, judged by a look at the input; the real read happens in the loader.
void (*assetLoaderFor(const uint8_t* data, size_t size))(snap::Content&) {
    try {
        nlohmann::json j = nlohmann::json::parse(data, data + size);
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return nullptr;
        auto it = assetLoaders().find(j["type"].get<std::string>());
        return it == assetLoaders().end() ? nullptr : it->second;
    } catch (...) {
        return nullptr;
    }
}

bool finite(snap::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What the loader accepts must be something the game can place: a number past a float's range
// becomes infinity in a float field.
void checkPlaceable(const snap::Template& tpl) {
    for (const snap::TemplateNode& n : tpl.nodes()) {
        const snap::Quat& r = n.rotation;
        bool rotationFinite =
            std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w);
        if (finite(n.position) && rotationFinite && finite(n.scale)) continue;
        std::fprintf(
            stderr,
            "check failed: accepted object \"%s\" with a position, rotation or scale that is not finite\n",
            n.name.c_str());
        std::abort();
    }
}

void loadAndRun(snap::Engine& engine, const uint8_t* data, size_t size) {
    snap::Content& content = engine.content();
    if (auto load = assetLoaderFor(data, size)) {
        load(content);
        return;
    }
    std::shared_ptr<const snap::Template> tpl = content.loadTemplate(kInput);
    checkPlaceable(*tpl);
    snap::instantiate(*tpl, engine.resetScene("Fuzz"));
    for (int i = 0; i < kFrames; ++i) engine.frame(1.0f / 60.0f);
}

// A fresh engine for every input, so that nothing one input leaves behind (objects kept across
// scene loads, cached files, timed sequences) meets the next: a crash replays from its input alone.
std::unique_ptr<snap::Engine> makeEngine() {
    snap::EngineConfig config;
    config.contentDir = gContentRoot;
    config.seed = 1234;
    config.headless = true;
    auto engine = std::make_unique<snap::Engine>(config);
    // The services a course meets in the game: input, the UI and physics with its layer table.
    engine->addService<snap::Input>();
    engine->exposeService<snap::UiLayer>(engine->addService<snap::UiSystem>());
    engine->addService<snap::PhysicsWorld>(snap::PhysicsSettings::load(engine->content()));
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snap::fuzz::quietLog();
    gContentRoot = makeContentRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snap::fuzz::writeFile(gContentRoot / kInput, data, size);
    std::unique_ptr<snap::Engine> engine = makeEngine();
    try {
        loadAndRun(*engine, data, size);
    } catch (const snap::DataError&) {
    }
    return 0;
}
