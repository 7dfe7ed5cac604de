/*
 * Runs the bonus finish from the player's first touch to the opened chest. Trigger and collision
 * events both lead to touched and then Active, which starts the platform and chest animations,
 * stops the player and registers itself with the wheel. A delayed call later starts the wheel.
 * FinishWas and lidOpened_ each let their step run once.
 */
#include "finish/FinishBonus.h"

#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "finish/RoundArrow.h"
#include "shooting/MovingPlayer.h"

namespace snap {

SNAP_COMPONENT(FinishBonus)

using S = FinishBonusSettings;

void FinishBonus::reflect(Fields<FinishBonus>& f) {
    f.add("_Platform", &FinishBonus::_Platform)
        .add("_ChestGO", &FinishBonus::_ChestGO)
        .add("_ChestHead", &FinishBonus::_ChestHead)
        .add("_PartBonus", &FinishBonus::_PartBonus)
        .add("_FXBG", &FinishBonus::_FXBG);
}

void FinishBonus::OnTriggerEnter(Collider& other) {
    touched(other.gameObject());
}

void FinishBonus::OnCollisionEnter(const Collision& c) {
    if (c.gameObject) touched(*c.gameObject);
}

void FinishBonus::touched(GameObject& other) {
    if (!FinishWas && other.compareTag("Player")) Active();
}

void FinishBonus::Active() {
    // Tested again because Active is public and can be called without going through touched.
    if (FinishWas) return;
    FinishWas = true;
    ChestUp();
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Set now because the wheel starts only after kWheelDelay, and by then it already knows its
    // platform.
    if (RoundArrow* wheel = gm->_RoundArrow.get()) wheel->_FinBonusSC = this;
    if (MovingPlayer* player = gm->_MovingPlayer.get()) player->_Speed = 0;
}

void FinishBonus::ChestUp() {
    if (GameObject* platform = _Platform.get())
        tweenLocalMoveY(platform->transform(), S::kPlatformY, S::kPlatformTime).ease(Ease::OutElastic);
    if (GameObject* chest = _ChestGO.get())
        tweenRotateBy(chest->transform(), Vec3::up(), S::kChestTurn, S::kChestTurnTime)
            .delay(S::kChestTurnDelay)
            .ease(Ease::InOutCubic);
    // The wheel starts after 1 s, while the chest is still turning (0.2 to 1.4 s). The Ref turns
    // null if this component goes first, and the call then does nothing.
    Ref<FinishBonus> self = this;
    engine().tweens().delayedCall(&gameObject(), S::kWheelDelay, [self] {
        if (!self) return;
        if (ParticleSystem* fx = self->_FXBG.get()) fx->play();
        GameManager* gm = GameManager::instance.get();
        if (RoundArrow* wheel = gm ? gm->_RoundArrow.get() : nullptr) wheel->FinishStart();
    });
}

void FinishBonus::OpenChest() {
    // The lid's turn is relative, so a second call would swing it further instead of leaving it
    // open.
    if (lidOpened_) return;
    lidOpened_ = true;
    if (GameObject* lid = _ChestHead.get())
        tweenRotateBy(lid->transform(), Vec3::right(), S::kLidTurn, S::kLidTime).ease(Ease::OutBack);
    if (ParticleSystem* fx = _PartBonus.get()) fx->play();
}

}  // namespace snap
