/*
 * Counts and logs each request for a level finish, nothing more.
 */
#include "enemies/FinishStandIn.h"

#include "platform/Log.h"

namespace snap {

int FinishStandIn::calls = 0;

void FinishStandIn::_FinishGO() {
    ++calls;
    log::info("Boss defeated: the level finish is not built yet");
}

}  // namespace snap
