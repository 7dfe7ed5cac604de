// An enemy part reaching the player: the player is kicked back and the enemy kicked away, the
// screen flashes red, and when the flash has faded the checker checks the stop again, so the
// player stays until it is clear. The player has no health; contact never fails the level.
//
// One touch is one hit: the many parts of rigs meeting the player within `hitGap` push it and
// flash once, and kick each enemy once. The kick throws the whole rig back at one speed (a
// short stagger that leaves its parts as they were against one another, so nothing in it lands
// hard enough to knock it out) and marks the enemy as having struck, after which it keeps its
// distance in front of the player.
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
    // Impulse on every body of the enemy per kilogram (m/s the rig is thrown back at, down the
    // course): it staggers back about half a metre. Kicks that throw a rig much faster land
    // it on the floor, a wall or its neighbour hard enough to knock it out, and a stop would
    // then clear with no shot fired.
    float enemyKickPerMass = 2.5f;
    // Contacts this soon after a hit belong to the same touch (seconds).
    float hitGap = 0.9f;
    float flashPeak = 0.65f;  // alpha of the red flash at its peak
    float flashTime = 0.9f;
};

class PlayerDamage : public Component {
  public:
    static constexpr const char* kStandingTag = "Energy";

    Ref<Rigidbody> _Rb;  // the player's body; this object's when unset
    float _Force = 4;    // backward impulse on the player: about a metre back at the player's drag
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
    void kick(GameObject& part, Rigidbody* partBody, double now) const;
    void flash();
    void recheck();

    double quietUntil_ = -1;  // game time until which contacts belong to the last hit
};

}  // namespace snap
