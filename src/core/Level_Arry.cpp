#include "core/Level_Arry.h"

namespace snap {

SNAP_DATA_ASSET(Level_Arry)

}  // namespace snap
