// Composes the engine, its services and the game, and runs the main loop: a window paced to
// the target frame rate, or headless with a fixed 1/60 s frame as fast as the machine goes.
#pragma once

#include "app/Options.h"

namespace snap {

// Returns the process exit status: 0, 1 when the bot (--autoplay) lost a level, or 2 for an
// unreadable script or broken data.
int runGame(const Options& options);

}  // namespace snap
