// The player's dollar collector: a trigger that catches dollar pickups and flies each one,
// shrinking, onto _MoneyCollect_Trans, where it turns into one coin. While the player stands at
// a stop, a dollar waits a moment first so the burst can be seen.
#pragma once

#include <string>

#include "engine/base/Ease.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct MoneyCollectSettings {
    float standingWait = 0.5f;  // seconds a dollar waits while the player stands
    float extraFlight = 0.15f;  // added to every flight
    float flightScale = 0.1f;
};

class MoneyCollect : public Component {
  public:
    Ref<GameObject> _MoneyCollect_Trans;  // where dollars fly; this object when unset
    std::string _LeanType = "InQuad";     // the flight's ease, by name
    float LeanTime = 0.05f;               // seconds of flight per metre

    MoneyCollectSettings settings;

    static void reflect(Fields<MoneyCollect>& f);
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    Routine WaitThenFly(Ref<GameObject> dollar);
    void fly(GameObject& dollar);
    Transform& target() const;
    static bool playerStands();
    Ease ease_ = Ease::InQuad;
};

// The player mover's current speed (0 while it stands at a stop), or a negative number when
// the scene has no player mover: then dollars never wait.
float moverSpeed();

}  // namespace snap
