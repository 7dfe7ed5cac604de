// The game as the level benchmarks run it, without a window: an engine on the shipped content
// (seed 5) with physics, a preference store in a scratch folder, input and the interface; then
// the publisher stand-ins, the player record past the tutorial and the save store that keeps it,
// as the loader scene would leave them. A benchmark that draws adds its renderer between the two.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "core/Level_Arry.h"
#include "core/PlayerSo.h"
#include "core/SaveLoadSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "publisher/BrennoxSDK.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"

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

// The trigger positions of the current level's stops, along the course.
inline std::vector<float> stopsOf(Engine& engine) {
    std::vector<float> stops;
    for (GameObject* o : engine.scene().findAllWithTag("Stop")) stops.push_back(o->transform().position().z);
    std::sort(stops.begin(), stops.end());
    return stops;
}

// Playing a stop hot, the steps the benchmarks share; `frame` runs one frame their way.
// The player put just past the stop's trigger at stopZ and its checker started (the stop's
// enemies wake), then `settle` frames.
template <class Frame>
void placeAtStop(float stopZ, int settle, Frame&& frame) {
    MovingPlayer* player = GameManager::instance->_MovingPlayer.get();
    Rigidbody* body = player->_Rb.get() ? player->_Rb.get() : player->getComponent<Rigidbody>();
    Vec3 at = body->position();
    body->setPosition({at.x, at.y, stopZ + 0.5f});
    ShootWeb::instance->_Shot = true;
    frame();
    player->_CMC->StartCheker();
    for (int i = 0; i < settle; ++i) frame();
}

// Two ropes, each between two enemies of the stop (by their chests): a tap on each chest's
// screen point, as a player would make it, and 20 frames of the rope's flight.
template <class Frame>
void fireRopes(Engine& engine, float stopZ, Frame&& frame) {
    ShootWeb& web = *ShootWeb::instance;
    std::vector<GameObject*> chests;
    for (GameObject* o : engine.scene().findAllWithTag("Energy"))
        if (o->name() == "Chest" && std::abs(o->transform().position().z - stopZ) < 14) chests.push_back(o);
    auto tapOn = [&](const GameObject& target) {
        Vec3 p = Camera::main()->worldToScreenPoint(target.transform().position());
        web.Tap({p.x, p.y});
        for (int i = 0; i < 20; ++i) frame();
    };
    for (size_t r = 0; r + 1 < chests.size() && r < 4; r += 2) {
        tapOn(*chests[r]);
        tapOn(*chests[r + 1]);
    }
}

}  // namespace snap::bench
