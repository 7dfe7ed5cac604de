// The player's stop sensor. When it meets a collider tagged `_NameTag` (a course's stop trigger)
// while the checker is idle, it halts the player and starts a check; a "Finish"-tagged collider
// (the finish line) only halts the player.
//
// The sensor is a kinematic body with a plain (non-trigger) box on a layer that touches nothing
// solid: the physics service never pairs two triggers, so a trigger sensor would never see the
// stop triggers, and the finish line's trigger sees this sensor only because it is a body.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class CheckMoveContinue;
class MovingPlayer;

class MoverCheck : public Component {
  public:
    static constexpr const char* kFinishTag = "Finish";

    Ref<MovingPlayer> _MovingPlayer;  // the game manager's, taken on the first frame when unset
    Ref<CheckMoveContinue> _CheckerBox;
    std::string _NameTag = "Stop";

    static void reflect(Fields<MoverCheck>& f);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace snap
