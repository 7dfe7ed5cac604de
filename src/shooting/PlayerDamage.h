// An enemy part reaching the player: the player is kicked back and the part kicked away, the
// screen flashes red, and when the flash has faded the checker checks the stop again, so the
// player stays until it is clear. The player has no health; contact never fails the level.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class CheckMoveContinue;
class MovingPlayer;
class Rigidbody;
class UiImage;

struct PlayerDamageSettings {
    // Impulse on the enemy part per kilogram (m/s it is thrown back at). A push that sends a
    // running enemy reeling without knocking it out: harder kicks throw the whole rig into the
    // course hard enough to knock it out, and a stop would then clear with no shot fired.
    float enemyKickPerMass = 6;
    float flashPeak = 0.65f;  // alpha of the red flash at its peak
    float flashTime = 0.9f;
};

class PlayerDamage : public Component {
  public:
    static constexpr const char* kStandingTag = "Energy";

    Ref<Rigidbody> _Rb;  // the player's body; this object's when unset
    float _Force = 4;    // backward impulse on the player
    Ref<UiImage> _DamgeImg;
    Ref<MovingPlayer> _MovingPlayer;  // the game manager's when unset
    Ref<CheckMoveContinue> _CheckerBox;
    Color _Color;  // the flash image's colour; only its alpha is animated
    PlayerDamageSettings settings;

    static void reflect(Fields<PlayerDamage>& f);
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

  private:
    void contact(GameObject& other, Rigidbody* otherBody);
    void flash();
    void recheck();
};

}  // namespace snap
