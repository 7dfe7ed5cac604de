// The game scene's level spawner: at creation it puts the current course into the scene, a
// tutorial template while the tutorial is not finished, otherwise the current normal level. A
// stored place the catalogue does not hold (a negative index, or one past the end after levels
// were removed) is moved onto a course it does hold first, the way the finish wraps.
// While the test-level settings ask for it (TestActive, or --level TestLevel), it builds the
// test level instead: the course of chunks goes under the inactive _WhiteLevel, which then wakes
// (each chunk sets itself up), and the chosen boss template stands under _PosBoss. The course is
// made only then, so a normal level's load never pays for it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Level_Arry.h"
#include "core/PlayerSo.h"
#include "enemies/devtools/SO_TestLevel.h"
#include "engine/scene/Component.h"

namespace snap {

class ProcedurLevel : public Component {
  public:
    // The name --level gives the test level (content/levels/TestLevel.json, _TestCourse).
    static constexpr const char* kTestLevelName = "TestLevel";

    bool _Test = false;              // builds nothing
    Ref<GameObject> _WhiteLevel;     // holds the test level's chunks, inactive until chosen
    TemplateRef _TestCourse;         // the chunks, made under _WhiteLevel
    std::vector<TemplateRef> _Boss;  // by _BossNumb
    Ref<GameObject> _PosBoss;        // the test boss stands under it
    std::shared_ptr<SO_TestLevel> _So_Test;
    std::shared_ptr<PlayerSo> _Player;
    std::shared_ptr<Level_Arry> _LevelArry;

    static void reflect(Fields<ProcedurLevel>& f);
    void Awake() override;
    // The template this record asks for, or null (reported) when the catalogue lacks it.
    const TemplateRef* current() const;
    // Moves the record's tutorial and level indices into the catalogue (reported when they move).
    void keepRecordInCatalogue();

  private:
    void buildTestLevel();
};

}  // namespace snap
