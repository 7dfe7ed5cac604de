/*
 * Binds the arrow and the sector bounds to their data names; the -360 to 720 limits leave room to
 * park a sector off the sweep, such as 200 to 220, where it never pays.
 */
#include "finish/PrefabBonus.h"

namespace snap {

SNAP_COMPONENT(PrefabBonus)

void PrefabBonus::reflect(Fields<PrefabBonus>& f) {
    f.add("_Arrow", &PrefabBonus::_Arrow)
        .add("x2_A", &PrefabBonus::x2_A, -360, 720)
        .add("x2_B", &PrefabBonus::x2_B, -360, 720)
        .add("chestA", &PrefabBonus::chestA, -360, 720)
        .add("chestB", &PrefabBonus::chestB, -360, 720)
        .add("x3_A", &PrefabBonus::x3_A, -360, 720)
        .add("x3_B", &PrefabBonus::x3_B, -360, 720)
        .add("x4_A", &PrefabBonus::x4_A, -360, 720)
        .add("x4_B", &PrefabBonus::x4_B, -360, 720)
        .add("x5_A", &PrefabBonus::x5_A, -360, 720)
        .add("x5_B", &PrefabBonus::x5_B, -360, 720);
}

}  // namespace snap
