// The finish line of ordinary and boss levels: the first time the player's finish sensor (or
// the player's own body) enters its trigger, its effects play, its banner pops up and the
// finish controller starts the finish. One of its two win captions is shown, chosen at random.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/render/Particles.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct FinishActivatorSettings {
    static constexpr float kBannerTime = 0.3f;
    static constexpr int kCaptionDraw = 10;  // a draw below kCaptionSplit hides the second caption
    static constexpr int kCaptionSplit = 5;
};

class FinishActivator : public Component {
  public:
    Ref<ParticleSystem> OneFx, TwoFX;
    Ref<GameObject> _Text;  // the finish banner
    Ref<GameObject> _TextWin1, _TextWin2;
    bool _FinBool = false;  // run time: the finish was triggered

    static void reflect(Fields<FinishActivator>& f);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    static bool isPlayerSensor(const Collider& other);
};

}  // namespace snap
