// The web shooter. This far it holds the shot pool and the parking point that releasing a
// rope moves its anchors to; aiming and firing build on it.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "shooting/ShootPool.h"

namespace snap {

class ShootWeb : public Component {
  public:
    static Ref<ShootWeb> instance;

    std::vector<ShootPool> _Pool;
    int _IntSub = 0;                      // shots that ended this level (the one-tap pipeline counts them)
    Ref<GameObject> _TransPoolForCancel;  // where released anchors are parked

    static void reflect(Fields<ShootWeb>& f);
    void Awake() override;
    void OnDestroy() override;

    // Unbinds one slot: hides its line, parks both anchors and removes their fixed joints.
    void Release(ShootPool& slot);
    // Lets go of every rope (the play screen's cancel button).
    void Reset();
};

}  // namespace snap
