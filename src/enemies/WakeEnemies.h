// Wakes every enemy, gunner and boss below its object after a delay, or at once on the A key:
// the sandbox course's stand-in for the stop checker that activates enemies at each stop.
#pragma once

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace snap {

class WakeEnemies : public Component {
  public:
    float _Delay = 6;  // seconds of game time after the course starts

    static void reflect(Fields<WakeEnemies>& f) { f.add("_Delay", &WakeEnemies::_Delay, 0.0f, 600.0f); }
    void Start() override { startRoutine(WakeLater()); }
    void Update() override;
    // Starts every enemy below this object running at the player; once.
    void Wake();

  private:
    Routine WakeLater();
    bool woken_ = false;
};

}  // namespace snap
