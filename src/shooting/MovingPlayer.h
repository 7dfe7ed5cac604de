// The player's figure on the course: a physics body pushed forward along +z while `_Speed` is
// above 0, a camera that bobs with the walking pace, and the knock-out pop-ups.
//
// States: Standing (`_Speed` 0) from the first frame until StartKor(); Walking while `_Speed` is
// above 0; Halted whenever a stop, the finish or a contact sets `_Speed` back to 0. The push
// runs on the stop checker `_CMC` (it ends with that checker); the camera bob runs here. While
// halted the push holds the player within `haltGive` of where it halted; while walking it
// shoulders loose props out of the player's way.
#pragma once

#include <vector>

#include "core/PopUp.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Routine.h"

namespace snap {

class CheckMoveContinue;
class Rigidbody;

struct MovingPlayerSettings {
    // Force per unit of `_Speed`, while walking and while pushed to a point.
    float pushPerSpeed = 1.2f;
    float pushToPointPerSpeed = 1.5f;
    // While the push runs, a spring holds the player on the course's centre line: enemies
    // shoving it aside would otherwise leave it stuck against props at the side.
    float laneX = 0;
    float laneStiffness = 20;  // per second squared
    float laneDamping = 9;     // per second
    // While halted the push also keeps the player from being driven back more than this far
    // (m) behind the furthest point it reached since it halted: hits and shoves move it a
    // readable step, never back down the course into the stop before.
    float haltGive = 1.5f;
    float haltReturn = 2;  // per second: how quickly a player driven past that line walks back
    // A walking player shoulders loose props out of its way: a dynamic body (a loose prop or a
    // part of a knocked-out enemy, never a standing one) up to shoulderMaxMass that reaches
    // into the box just ahead of the player's figure (as wide as the figure, from shoulderLift above its
    // feet, shoulderReach beyond its front) slides sideways, away from the player's line, at shoulderSpeed. A
    // prop roped back into the lane or pinned between the player and a ragdoll would otherwise hold the
    // player for good.
    float shoulderReach = 0.25f;     // m
    float shoulderLift = 0.3f;       // m: props lying flat on the floor stay out
    float shoulderFloorGap = 0.05f;  // m: where the box starts above the feet
    float shoulderSpeed = 2.5f;      // m/s: about a metre aside on the floor's friction
    float shoulderMaxMass = 5;       // kg: a crate, a barrel, a TNT, fragments
    // Camera bob: rest height, the swing added at full pace, its half period, and how the
    // swing grows with `_Speed`; where the camera sits behind the player and how it looks down.
    float restHeight = 1.6f;
    float standingHeight = 1;
    float bobSwing = 0.2f;
    float bobHalfPeriod = 0.3f;
    float speedPerSwing = 12;
    float cameraBack = -2.188f;
    float cameraPitch = 8;
    float cameraFollow = 10;  // per second: the share of the way covered each frame is dt * this
    // Below this speed (m/s) the figure plays its idle pose instead of the walk.
    float walkAnimationSpeed = 0.3f;
    PopUpStyle knockOutPop;  // the knock-out texts
};

class MovingPlayer : public Component {
  public:
    static constexpr float kDefaultSpeed = 10;

    Ref<Rigidbody> _Rb;                    // taken from this object on the first frame
    Ref<GameObject> _CameraTrans;          // its local pose is driven by the bob
    Ref<CheckMoveContinue> _CMC;           // the checker that hosts the push
    bool _StartBool = false;               // play has started
    float _Speed = kDefaultSpeed;          // forward push; 0 holds the player still
    std::vector<Ref<GameObject>> _KOpool;  // knock-out pop-up texts, used in turn
    int HeadpoolInt = 0;                   // next pop-up in _KOpool
    MovingPlayerSettings settings;

    static void reflect(Fields<MovingPlayer>& f);
    void Start() override;
    void Update() override;

    // Starts play once: the push, then a check at the starting place.
    void StartKor();
    // Shows the next knock-out pop-up.
    void KOVOid();
    // Plays one pop-up text: spin, rise, grow with a bounce, then shrink away.
    void HeadShoot(GameObject* _textGO);
    // Pushes forward until the player's z reaches Pos.z.
    void Move_Player_To_Point(Vec3 Pos);

    // The walking speed the designer gave: `_Speed` as it was before the first frame stood the
    // player still. The checker restores it when a stop clears.
    float walkSpeed() const { return started_ ? walkSpeed_ : _Speed; }

  private:
    static Routine MoveNew(Ref<MovingPlayer> player);
    // The sideways force that brings a body back to the centre line without overshoot.
    static Vec3 laneForce(const Rigidbody& rb, const MovingPlayerSettings& s);
    // While halted: no further back than haltGive behind the furthest point since the halt.
    void holdHalt(Rigidbody& rb);
    // While walking: loose props in the way are pushed aside.
    void shoulderProps(const Rigidbody& rb) const;
    Routine RotateCor();
    Routine PushToPoint(Vec3 Pos);
    void bobCamera(float dt);
    void playSound() const;

    float _Y = 1;  // camera bob height right now
    float walkSpeed_ = kDefaultSpeed;
    bool started_ = false;
    bool halted_ = false;
    float haltZ_ = 0;  // the furthest z reached since the player halted
};

}  // namespace snap
