// The settings panel's switches that the rest of the game reads.
#pragma once

namespace snap {

class SettingsSC {
  public:
    // The haptic gate: true when the program starts; the panel writes it from "HapticOn".
    static bool _Vibrat;
};

}  // namespace snap
