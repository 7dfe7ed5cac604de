#include "settings/SettingsSC.h"

namespace snap {

bool SettingsSC::_Vibrat = true;

}  // namespace snap
