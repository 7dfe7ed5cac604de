/*
 * Collisions and triggers both end in contact(), which ignores anything not tagged as a standing
 * part. It kicks the enemy first, then, at most once per `hitGap`, pushes the player back, plays
 * the sound and starts the flash. The flash halts the player at its start and asks the checker for
 * a new check at its end, and that sequence is what gives the speed back.
 */
#include "shooting/PlayerDamage.h"

#include "core/GameManager.h"
#include "enemies/EnemyCore.h"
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
        // The colour is kept before the image is hidden, since each flash rebuilds it from this
        // copy with a new alpha.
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
    double now = engine().clock().time();
    // Comes before the quiet-time test so that a second enemy arriving during the first one's hit
    // is still kicked away. After a hit at 10.0 s, another enemy at 10.5 s is kicked, but the
    // player isn't pushed or flashed again until 10.9 s.
    kick(other, otherBody, now);
    if (now < quietUntil_) return;
    quietUntil_ = now + settings.hitGap;
    if (Rigidbody* rb = _Rb.get()) rb->addForce(Vec3::back() * _Force, ForceMode::Impulse);
    GameManager* gm = GameManager::instance.get();
    if (SoundFX* fx = gm ? gm->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->_Kick);
    flash();
}

// The whole enemy once per touch, or the part alone when it belongs to none (a bullet).
void PlayerDamage::kick(GameObject& part, Rigidbody* partBody, double now) const {
    auto push = [this](Rigidbody& body) {
        if (body.isKinematic()) return;
        // The impulse grows with mass, so a 4 kg part gets 10 and a 1 kg part 2.5, and both gain
        // 2.5 m/s.
        body.addForce(Vec3::forward() * (body.mass() * settings.enemyKickPerMass), ForceMode::Impulse);
    };
    EnemyCore::Owner owner = EnemyCore::ofPart(part);
    if (!owner.enemy) {
        if (partBody) push(*partBody);
        return;
    }
    // A negative `struckAt` means no strike yet. The time is kept on the enemy, so its other parts
    // touching within the gap don't kick it again.
    if (owner.enemy->struckAt >= 0 && now < owner.enemy->struckAt + settings.hitGap) return;
    owner.enemy->struckAt = now;
    for (Rigidbody* body : owner.root->getComponentsInChildren<Rigidbody>()) push(*body);
}

void PlayerDamage::flash() {
    if (MovingPlayer* p = _MovingPlayer.get()) p->_Speed = 0;
    // The tween holds a handle and a copy of the colour, so an image destroyed during the flash is
    // simply skipped.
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
