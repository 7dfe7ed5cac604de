// The stop checker, carried with the player. A check activates the enemies around it, then
// holds the player while a standing enemy part ("Energy") or an obstacle ("Obstacle") is left in
// its boxes, testing again every `_DelayCheck` seconds; once both boxes are empty it retags the
// remains around it "Untagged" (so they never block again), lets go of the ropes that hold only
// knocked-out enemies (so nothing they bind is held in the player's way) and gives the player
// back its speed `Delay` seconds later. Every box is placed relative to where the checker stands at that
// moment.
//
// States: Idle (`_Stop` clear) -> Checking (`_Stop` set, by StartCheker) -> Releasing (a check
// found nothing; the speed comes back after `Delay`) -> Idle. A second StartCheker while one is
// running starts a second sequence; each ends on its own.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Routine.h"

namespace snap {

class MovingPlayer;

struct CheckMoveContinueSettings {
    float activationScale = 2;  // the activation box is the enemy box grown by this
    // Timings on bonus levels, where stops are quick.
    float bonusDelay = 0.02f;
    float bonusDelayCheck = 0.1f;
};

class CheckMoveContinue : public Component {
  public:
    Vec3 _VecLap{5, 5, 15};  // half-extents of the enemy box, centred on the checker
    Vec3 _VecLapPos;         // obstacle box: offset from the checker and half-extents
    Vec3 _VecLapObjScale;
    Vec3 TestDelpos;  // clean-up box: offset from the checker and half-extents
    Vec3 TestDel;
    float Speed = 0;                  // the player speed restored when a stop clears
    bool _Stop = false;               // a check is running and has not cleared yet
    float Delay = 0.2f;               // seconds from a clearing check to the player moving again
    float _DelayCheck = 0.5f;         // seconds between two checks
    Ref<MovingPlayer> _MovingPlayer;  // the player it holds; the game manager's when unset
    CheckMoveContinueSettings settings;

    static void reflect(Fields<CheckMoveContinue>& f);
    void Start() override;

    // Starts a check sequence.
    void StartCheker();
    // Starts every enemy whose root box lies in the activation box running at the player.
    void StartEnemy();
    // One check: true when something still holds the stop (the player is held), false when it
    // cleared (`_Stop` cleared, remains retagged).
    bool CheckPhys();

  private:
    Routine CheckColl();
    MovingPlayer* player();
    int countTagged(Vec3 centre, Vec3 halfExtents, const char* tag) const;
    void clearRemains() const;
};

}  // namespace snap
