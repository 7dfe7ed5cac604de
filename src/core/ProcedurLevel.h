// The game scene's level spawner: at creation it puts the current course into the scene, a
// tutorial template while the tutorial is not finished, otherwise the current normal level. A
// stored place the catalogue does not hold (a negative index, or one past the end after levels
// were removed) is moved onto a course it does hold first, the way the finish wraps.
#pragma once

#include <memory>

#include "core/Level_Arry.h"
#include "core/PlayerSo.h"
#include "engine/scene/Component.h"

namespace snap {

class ProcedurLevel : public Component {
  public:
    bool _Test = false;
    Ref<GameObject> _WhiteLevel;  // the editor's stand-in course
    std::shared_ptr<PlayerSo> _Player;
    std::shared_ptr<Level_Arry> _LevelArry;

    static void reflect(Fields<ProcedurLevel>& f);
    void Awake() override;
    // The template this record asks for, or null (reported) when the catalogue lacks it.
    const TemplateRef* current() const;
    // Moves the record's tutorial and level indices into the catalogue (reported when they move).
    void keepRecordInCatalogue();
};

}  // namespace snap
