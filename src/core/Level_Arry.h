// The level catalogue: normal levels in play order, and the tutorial levels before them; and the
// rule that maps any stored level or tutorial index onto a course the catalogue holds.
#pragma once

#include <vector>

#include "engine/scene/Reflect.h"

namespace snap {

// Where the game's catalogue lives in the content folder.
inline constexpr const char* kLevelCataloguePath = "data/Level_Arry.json";

struct Level_Arry {
    // After the last normal level the game continues from this one (the first ones are easy).
    static constexpr int kWrapToLevel = 5;
    // _TutorialLevel counts the tutorial levels finished; from this value on levels are normal.
    static constexpr int kTutorialsDone = 3;

    std::vector<TemplateRef> _Levels;
    std::vector<TemplateRef> _Tutorials;  // entries 0, 1 and 2 are played

    static void reflect(Fields<Level_Arry>& f) {
        f.add("_Levels", &Level_Arry::_Levels).add("_Tutorials", &Level_Arry::_Tutorials);
    }
    // At load: a course to play after the tutorials, and the three tutorial courses.
    static void check(const Level_Arry& a, LoadContext& ctx);

    // The normal level index to play for `level` in a catalogue of `count` templates: past the
    // end wraps to kWrapToLevel (to 0 when the catalogue is that short), below 0 starts at 0.
    // A count of 0 answers 0.
    static int wrapLevel(int level, int count);
    // `tutorial` held to 0 (none finished) .. kTutorialsDone (all finished).
    static int clampTutorial(int tutorial);
    // The course a record at (tutorial, level) plays, once both are moved into the catalogue
    // as above; null when the list it falls in is empty.
    const TemplateRef* courseFor(int tutorial, int level) const;
};

}  // namespace snap
