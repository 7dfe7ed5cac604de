// Facts about the device the game runs on. Implemented over SDL.
#pragma once

#include <string>

namespace snap {

// "Linux", "Android", "iOS", ... as SDL names the platform.
std::string platformName();
inline bool runningOnAndroid() { return platformName() == "Android"; }

}  // namespace snap
