// One dial of the multiplier wheel: its arrow and the five sectors it places on the arrow's
// 0-180 degree sweep, each half-open [A, B) in whole degrees. A dial whose sector lies outside
// the sweep simply never pays it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class PrefabBonus : public Component {
  public:
    Ref<GameObject> _Arrow;
    int x2_A = 0, x2_B = 0;
    int chestA = 0, chestB = 0;
    int x3_A = 0, x3_B = 0;
    int x4_A = 0, x4_B = 0;
    int x5_A = 0, x5_B = 0;

    static void reflect(Fields<PrefabBonus>& f);

    static bool within(float angle, int a, int b) {
        return static_cast<float>(a) <= angle && angle < static_cast<float>(b);
    }
};

}  // namespace snap
