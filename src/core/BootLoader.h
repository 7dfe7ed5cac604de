// The loader scene's start-up: after a short wait, loads the game scene asynchronously.
#pragma once

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Reflect.h"

namespace snap {

class BootLoader : public Component {
  public:
    float _Delay = 2.0f;  // seconds of game time before the game scene starts loading
    int _GameScene = 1;   // build index

    static void reflect(Fields<BootLoader>& f) {
        f.add("_Delay", &BootLoader::_Delay, 0.0f, 60.0f).add("_GameScene", &BootLoader::_GameScene, 0, 64);
    }
    void Start() override;
    // Load progress in [0, 1] while the game scene loads.
    float progress() const { return load_ ? load_->progress : 0.0f; }

  private:
    Routine LoadGame();
    std::shared_ptr<const AsyncLoad> load_;
};

}  // namespace snap
