/*
 * Puts one course into the scene when the component wakes, taking the first branch that applies:
 * nothing under _Test, the test level, a template named by the configuration, or the course the
 * player record points at. The record is moved into the catalogue before current() reads it, so a
 * stale index still leads to a course. The corrected indices are written into the shared PlayerSo,
 * where its other readers find them too.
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
        .add("_TestCourse", &ProcedurLevel::_TestCourse)
        .add("_Boss", &ProcedurLevel::_Boss)
        .add("_PosBoss", &ProcedurLevel::_PosBoss)
        .add("_So_Test", &ProcedurLevel::_So_Test)
        .add("_Player", &ProcedurLevel::_Player)
        .add("_LevelArry", &ProcedurLevel::_LevelArry);
}

void ProcedurLevel::keepRecordInCatalogue() {
    if (!_Player || !_LevelArry) return;
    PlayerSo& p = *_Player;
    const int tutorial = Level_Arry::clampTutorial(p._TutorialLevel);
    const int levels = static_cast<int>(_LevelArry->_Levels.size());
    // An empty catalogue offers nothing to wrap into, so the level stays as stored and current()
    // reports the absent template.
    const int level = levels > 0 ? Level_Arry::wrapLevel(p._Level, levels) : p._Level;
    if (tutorial != p._TutorialLevel || level != p._Level)
        log::warning("level catalogue: the saved place (tutorial " + std::to_string(p._TutorialLevel) +
                     ", level " + std::to_string(p._Level) + ") is not in the catalogue of " +
                     std::to_string(levels) + " levels; playing tutorial " + std::to_string(tutorial) +
                     ", level " + std::to_string(level));
    p._TutorialLevel = tutorial;
    p._Level = level;
}

const TemplateRef* ProcedurLevel::current() const {
    if (!_Player || !_LevelArry) return nullptr;
    // A tutorial index below kTutorialsDone picks from _Tutorials; from that value on, _Level
    // picks from _Levels.
    bool tutorial = _Player->_TutorialLevel < Level_Arry::kTutorialsDone;
    const auto& list = tutorial ? _LevelArry->_Tutorials : _LevelArry->_Levels;
    int index = tutorial ? _Player->_TutorialLevel : _Player->_Level;
    // Still needed after keepRecordInCatalogue(), which never looks at the size of _Tutorials. The
    // negative test must come before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        log::error(std::string("level catalogue: no ") + (tutorial ? "tutorial" : "level") +
                   " template at index " + std::to_string(index) + " (it has " + std::to_string(list.size()) +
                   ")");
        return nullptr;
    }
    // Points into the catalogue's own vector, so it holds only while that list is neither resized
    // nor released.
    return &list[static_cast<size_t>(index)];
}

void ProcedurLevel::buildTestLevel() {
    if (!_WhiteLevel) return log::error("ProcedurLevel: the test level is chosen but _WhiteLevel is not set");
    instantiate(_TestCourse, scene(), std::nullopt, std::nullopt, &_WhiteLevel->transform());
    _WhiteLevel->setActive(true);
    // Awake() comes here only with _So_Test set, which is why it is read without a test.
    const int boss = _So_Test->_BossNumb;
    if (boss < 0 || boss >= static_cast<int>(_Boss.size()))
        return log::error("ProcedurLevel: no boss template " + std::to_string(boss) + " in _Boss (it has " +
                          std::to_string(_Boss.size()) + ")");
    // Without _PosBoss the boss is made at the origin with the default rotation and no parent.
    Transform* under = _PosBoss ? &_PosBoss->transform() : nullptr;
    Vec3 at = under ? under->position() : Vec3::zero();
    Quat turn = under ? under->rotation() : Quat{};
    instantiate(_Boss[static_cast<size_t>(boss)], scene(), at, turn, under);
}

void ProcedurLevel::Awake() {
    if (_WhiteLevel) _WhiteLevel->setActive(false);
    if (_Test) return;
    const std::string& chosen = engine().config().levelOverride;
    // The flag goes onto the shared settings object, so whatever else reads that object sees the
    // test level as chosen.
    if (_So_Test && chosen == kTestLevelName) _So_Test->TestActive = true;
    if (_So_Test && _So_Test->TestActive) return buildTestLevel();
    if (_WhiteLevel) scene().destroy(_WhiteLevel.get());
    keepRecordInCatalogue();
    // At the template's own authored position and rotation, with no parent.
    if (!chosen.empty()) {
        instantiate(*engine().content().loadTemplate("levels/" + chosen + ".json"), scene());
        return;
    }
    if (const TemplateRef* level = current()) instantiate(*level, scene());
}

}  // namespace snap
