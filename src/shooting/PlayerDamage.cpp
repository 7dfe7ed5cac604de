#include "shooting/PlayerDamage.h"

#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/UiImage.h"
#include "settings/SoundFX.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/MovingPlayer.h"

namespace snap {

SNAP_COMPONENT(PlayerDamage)

void PlayerDamage::reflect(Fields<PlayerDamage>& f) {
    f.add("_Rb", &PlayerDamage::_Rb)
        .add("_Force", &PlayerDamage::_Force, 0.0f, 1000.0f)
        .add("_DamgeImg", &PlayerDamage::_DamgeImg)
        .add("_MovingPlayer", &PlayerDamage::_MovingPlayer)
        .add("_CheckerBox", &PlayerDamage::_CheckerBox);
}

void PlayerDamage::Start() {
    if (!_Rb) _Rb = getComponent<Rigidbody>();
    if (!_MovingPlayer)
        if (GameManager* gm = GameManager::instance.get()) _MovingPlayer = gm->_MovingPlayer;
    if (UiImage* img = _DamgeImg.get()) {
        _Color = img->color;
        img->color = _Color.withAlpha(0);
    }
}

void PlayerDamage::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject) contact(*collision.gameObject, collision.rigidbody);
}

void PlayerDamage::OnTriggerEnter(Collider& other) {
    contact(other.gameObject(), other.attachedRigidbody());
}

void PlayerDamage::contact(GameObject& other, Rigidbody* otherBody) {
    if (other.tag() != kStandingTag) return;
    if (Rigidbody* rb = _Rb.get()) rb->addForce(Vec3::back() * _Force, ForceMode::Impulse);
    if (otherBody)
        otherBody->addForce(Vec3::forward() * (otherBody->mass() * settings.enemyKickPerMass),
                            ForceMode::Impulse);
    GameManager* gm = GameManager::instance.get();
    if (SoundFX* fx = gm ? gm->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->_Kick);
    flash();
}

void PlayerDamage::flash() {
    if (MovingPlayer* p = _MovingPlayer.get()) p->_Speed = 0;
    Ref<UiImage> image = _DamgeImg;
    Color color = _Color;
    engine()
        .tweens()
        .value(&gameObject(), 0.0f, settings.flashPeak, settings.flashTime,
               [image, color](float alpha) {
                   if (UiImage* img = image.get()) img->color = color.withAlpha(alpha);
               })
        .ease(Ease::Punch)
        .onComplete([this] { recheck(); });
}

void PlayerDamage::recheck() {
    CheckMoveContinue* checker = _CheckerBox.get();
    if (!checker) return;
    checker->_Stop = true;
    checker->StartCheker();
}

}  // namespace snap
