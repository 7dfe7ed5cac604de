/*
 * Builds one JSON object from the scene's name and index, the clock, the registered sections and
 * the object lists of the current and persistent scenes. The sections sit in one map shared by the
 * static methods, and their callbacks run when the dump is built, not when they are added.
 */
#include "engine/scene/StateDump.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/scene/Engine.h"

namespace snap {
namespace {

std::map<std::string, StateDump::Section>& sections() {
    // Built on first use, so a section added during static initialization finds a constructed map.
    static std::map<std::string, StateDump::Section> s;
    return s;
}

Json objectsOf(Scene& scene) {
    Json list = Json::array();
    for (GameObject* o : scene.allObjects()) {
        Vec3 p = o->transform().position();
        list.push_back({{"path", o->path()},
                        {"tag", o->tag()},
                        {"layer", o->layer()},
                        {"active", o->activeInHierarchy()},
                        {"position", {p.x, p.y, p.z}}});
    }
    return list;
}

}  // namespace

void StateDump::addSection(const std::string& name, Section section) {
    sections()[name] = std::move(section);
}

void StateDump::removeSection(const std::string& name) {
    sections().erase(name);
}

Json StateDump::build(Engine& engine) {
    Clock& c = engine.clock();
    Json out = {{"scene", engine.scene().name()},   {"buildIndex", engine.scene().buildIndex()},
                {"frame", c.frameCount()},          {"time", c.time()},
                {"unscaledTime", c.unscaledTime()}, {"timeScale", c.timeScale()}};
    // Sections may replace the fields set above, but the two object lists are written later and
    // win over a section of the same name.
    for (auto& [name, section] : sections()) out[name] = section(engine);
    out["objects"] = objectsOf(engine.scene());
    out["persistentObjects"] = objectsOf(engine.persistentScene());
    return out;
}

}  // namespace snap
