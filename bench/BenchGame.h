// The game as the level benchmarks run it, without a window: an engine on the shipped content
// (seed 5) with physics, a preference store in a scratch folder, input and the interface; then
// the publisher stand-ins, the player record past the tutorial and the save store that keeps it,
// as the loader scene would leave them. A benchmark that draws adds its renderer between the two.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Level_Arry.h"
#include "core/PlayerSo.h"
#include "core/SaveLoadSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "publisher/BrennoxSDK.h"

namespace snap::bench {

inline std::unique_ptr<Engine> benchEngine(const std::filesystem::path& dir) {
    EngineConfig c;
    c.contentDir = SNAPLINE_CONTENT_DIR;
    c.headless = true;
    c.seed = 5;
    auto engine = std::make_unique<Engine>(c);
    engine->addService<PhysicsWorld>(PhysicsSettings::load(engine->content()));
    engine->adoptService(PrefStore::open(dir / "prefs.db"));
    engine->addService<Input>();
    engine->exposeService<UiLayer>(engine->addService<UiSystem>());
    return engine;
}

// Answers the player record; `levels` is set to the catalogue's number of normal levels.
inline std::shared_ptr<PlayerSo> startBenchGame(Engine& engine, const std::filesystem::path& dir,
                                                int& levels) {
    BrennoxSDK::LaunchOptions o;
    o.dataDir = dir;
    o.headless = true;
    BrennoxSDK::launch(engine, std::move(o));
    auto record = engine.content().loadAsset<PlayerSo>(kPlayerRecordPath);
    record->_TutorialLevel = 3;
    levels = static_cast<int>(engine.content().loadAsset<Level_Arry>(kLevelCataloguePath)->_Levels.size());
    GameObject* keeper = engine.persistentScene().createObject("SaveLoad");
    auto* save = keeper->addComponent<SaveLoadSystem>();
    save->_Player_SO = record;
    save->ScenBool = true;
    return record;
}

// The catalogue's number of normal levels, read straight from the file (no engine needed, so
// benchmarks can register one run per level before main); 0 when the file cannot be read.
inline int catalogueLevelCount() {
    std::ifstream in(std::filesystem::path(SNAPLINE_CONTENT_DIR) / kLevelCataloguePath);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("_Levels") || !j["_Levels"].is_array()) return 0;
    return static_cast<int>(j["_Levels"].size());
}

// The last argument of a DenseRange over every catalogue level (at least one run).
inline int lastCatalogueLevel() {
    return std::max(catalogueLevelCount(), 1) - 1;
}

}  // namespace snap::bench
