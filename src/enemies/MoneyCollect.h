// The player's dollar collector: a trigger that catches dollar pickups and flies each one,
// shrinking, onto _MoneyCollect_Trans, where it turns into one coin. While the player stands at
// a stop, a dollar waits a moment first so the burst can be seen.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Reflect.h"

namespace snap {

struct MoneyCollectSettings {
    float standingWait = 0.5f;  // seconds a dollar waits while the player stands
    float extraFlight = 0.15f;  // added to every flight
    float flightScale = 0.1f;
};

class MoneyCollect : public Component {
  public:
    // The player's current speed; 0 while it stands at a stop. Unset: the player counts as
    // moving, so dollars never wait.
    static std::function<float()> PlayerSpeed;

    Ref<GameObject> _MoneyCollect_Trans;  // where dollars fly; this object when unset
    std::string _LeanType = "InQuad";     // the flight's ease, by name
    float LeanTime = 0.05f;               // seconds of flight per metre

    MoneyCollectSettings settings;

    static void reflect(Fields<MoneyCollect>& f);
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    Routine Collect(Ref<GameObject> dollar);
    void fly(GameObject& dollar);
    Transform& target() const;
    Ease ease_ = Ease::InQuad;
};

}  // namespace snap
