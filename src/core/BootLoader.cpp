/*
 * Start hands the work to a coroutine, whose kept load handle feeds progress().
 */
#include "core/BootLoader.h"

namespace snap {

SNAP_COMPONENT(BootLoader)

void BootLoader::Start() {
    startRoutine(LoadGame());
}

Routine BootLoader::LoadGame() {
    co_await waitSeconds(_Delay);
    load_ = engine().loadSceneAsync(_GameScene);
}

}  // namespace snap
