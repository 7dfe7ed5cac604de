// The finish platform of bonus levels. The player touching it halts there; the platform drops
// into place with a bounce, the chest on it turns round, and a second later the background
// effect plays and the multiplier wheel takes over (RoundArrow). When the wheel pays its chest
// sector, OpenChest() swings the lid open over a burst of coins.
#pragma once

#include "engine/render/Particles.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct FinishBonusSettings {
    static constexpr float kPlatformY = -0.6f, kPlatformTime = 2;
    static constexpr float kChestTurn = 380, kChestTurnTime = 1.2f, kChestTurnDelay = 0.2f;
    static constexpr float kWheelDelay = 1;
    static constexpr float kLidTurn = 130, kLidTime = 0.6f;
};

class FinishBonus : public Component {
  public:
    Ref<GameObject> _Platform;  // where the player halts; drops into place
    Ref<GameObject> _ChestGO;
    Ref<GameObject> _ChestHead;      // the lid, hinged at its back edge
    Ref<ParticleSystem> _PartBonus;  // coins out of the opened chest
    Ref<ParticleSystem> _FXBG;       // behind the chest while the wheel shows
    bool FinishWas = false;          // run time

    static void reflect(Fields<FinishBonus>& f);
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& c) override;

    void Active();
    void ChestUp();
    void OpenChest();

  private:
    void touched(GameObject& other);
    bool lidOpened_ = false;
};

}  // namespace snap
