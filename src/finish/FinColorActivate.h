// The finish colour blocks' catcher: blocks tagged "FinColor" that reach its trigger swell into
// a wall of colour (and are retagged so they swell only once). Three hint objects bob until
// the first block arrives, and are hidden from the start on boss levels.
#pragma once

#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct FinColorActivateSettings {
    static constexpr float kHintShrink = 0.8f;  // the arrows punch toward this share of their scale
    static constexpr float kHintLift = 0.6f;    // the hand punches up by this in local Y
    static constexpr float kHintTime = 1.5f;
    static constexpr float kHintHideTime = 0.4f;
    static constexpr Vec3 kGrown{96, 96, 450};
    static constexpr float kGrowTime = 0.8f, kGrowDelay = 0.3f;
};

class FinColorActivate : public Component {
  public:
    Ref<GameObject> _T_up, _T_Down, _Tutorial;  // hint objects
    bool _Was = false;                          // run time: the hints were removed

    static void reflect(Fields<FinColorActivate>& f);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    void hideHints();
    void grow(GameObject& block);
};

}  // namespace snap
