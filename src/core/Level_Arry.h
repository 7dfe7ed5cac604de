// The level catalogue: normal levels in play order, and the tutorial levels before them.
#pragma once

#include <vector>

#include "engine/scene/Reflect.h"

namespace snap {

struct Level_Arry {
    std::vector<TemplateRef> _Levels;
    std::vector<TemplateRef> _Tutorials;  // entries 0, 1 and 2 are played

    static constexpr size_t kTutorials = 3;

    static void reflect(Fields<Level_Arry>& f) {
        f.add("_Levels", &Level_Arry::_Levels).add("_Tutorials", &Level_Arry::_Tutorials);
    }
    // At load: a course to play after the tutorials, and the three tutorial courses.
    static void check(const Level_Arry& a, LoadContext& ctx);
};

}  // namespace snap
