#include "core/Level_Arry.h"

#include <algorithm>

namespace snap {

SNAP_DATA_ASSET(Level_Arry)

int Level_Arry::wrapLevel(int level, int count) {
    if (level < 0) return 0;
    if (level < count) return level;
    return kWrapToLevel < count ? kWrapToLevel : 0;
}

int Level_Arry::clampTutorial(int tutorial) {
    return std::clamp(tutorial, 0, kTutorialsDone);
}

}  // namespace snap
