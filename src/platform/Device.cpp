/*
 * Asks SDL for the platform name, which runningOnAndroid compares.
 */
#include "platform/Device.h"

#include <SDL.h>

namespace snap {

std::string platformName() { return SDL_GetPlatform(); }

}  // namespace snap
