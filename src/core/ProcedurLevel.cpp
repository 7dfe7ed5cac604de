/*
 * Picks one level template and instantiates it into the scene at creation. The player record and
 * the catalogue decide which, unless the configuration names a template; in test mode nothing is
 * spawned.
 */
#include "core/ProcedurLevel.h"

#include "engine/base/Log.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace snap {

SNAP_COMPONENT(ProcedurLevel)

void ProcedurLevel::reflect(Fields<ProcedurLevel>& f) {
    f.add("_Test", &ProcedurLevel::_Test)
        .add("_WhiteLevel", &ProcedurLevel::_WhiteLevel)
        .add("_Player", &ProcedurLevel::_Player)
        .add("_LevelArry", &ProcedurLevel::_LevelArry);
}

// _TutorialLevel 0 to 2 indexes the tutorials; from 3 on, _Level indexes the normal list. A
// missing record or catalogue gives null without a log entry, an index outside the list gives null
// with one.
const TemplateRef* ProcedurLevel::current() const {
    if (!_Player || !_LevelArry) return nullptr;
    bool tutorial = _Player->_TutorialLevel <= 2;
    const auto& list = tutorial ? _LevelArry->_Tutorials : _LevelArry->_Levels;
    int index = tutorial ? _Player->_TutorialLevel : _Player->_Level;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        log::error(std::string("level catalogue: no ") + (tutorial ? "tutorial" : "level") +
                   " template at index " + std::to_string(index) + " (it has " + std::to_string(list.size()) +
                   ")");
        return nullptr;
    }
    // Points into the catalogue's own list, so it must not be kept across a change to that list.
    return &list[static_cast<size_t>(index)];
}

void ProcedurLevel::Awake() {
    if (_WhiteLevel) _WhiteLevel->setActive(false);
    if (_Test) return;
    if (_WhiteLevel) scene().destroy(_WhiteLevel.get());
    // At the template's own authored position and rotation, with no parent.
    const std::string& chosen = engine().config().levelOverride;
    // An override bypasses current(), so the record's progress plays no part in the choice.
    if (!chosen.empty()) {
        instantiate(*engine().content().loadTemplate("levels/" + chosen + ".json"), scene());
        return;
    }
    if (const TemplateRef* level = current()) instantiate(*level, scene());
}

}  // namespace snap
