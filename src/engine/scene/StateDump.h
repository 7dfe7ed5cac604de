// The state dump of headless runs: the scene, clock, live objects and whatever sections the
// game and services add (player record, preference store, publisher calls). JSON, written on
// exit with --dump-state; tests and scripted runs read it.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Reflect.h"

namespace snap {

class Engine;

class StateDump {
  public:
    using Section = std::function<Json(Engine&)>;
    // Adds or replaces a top-level section.
    static void addSection(const std::string& name, Section section);
    static void removeSection(const std::string& name);
    static Json build(Engine& engine);
};

}  // namespace snap
