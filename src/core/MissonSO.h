// One mission row: its kind key ("Key", "Money", "Head", ...), target, reward and claimed flag.
#pragma once

#include "engine/scene/Reflect.h"

namespace snap {

struct MissonSO {
    std::string Name;
    int CountNeed = 0;
    int SkipBool = 0;  // cleared when goals are drawn
    int Reword = 0;    // coins
    int ClaimWas = 0;  // 1 once collected

    static void reflect(Fields<MissonSO>& f);
};

}  // namespace snap
