// The multi-kill pop-up: counts the knock-outs of activated enemies since the last shot (the
// shooter zeroes _KillInt at every shot) and, from the second one on, springs "X{0}" up the
// screen with the count.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/UiText.h"

namespace snap {

struct MultyKillSettings {
    std::string format = "X{0}";
    int minX = -150, maxX = 150;  // integer x drawn from [minX, maxX)
    float startY = 122, endY = 600, riseTime = 2;
    float spin = 45, spinTime = 0.8f;  // punch about z to an angle in [-spin, spin]
    float growTime = 0.5f, holdTime = 0.4f, shrinkTime = 0.3f;
};

class MultyKill_SC : public Component {
  public:
    std::vector<Ref<UiText>> _TextMK;  // the first one shows the count
    int _KillInt = 0;
    MultyKillSettings settings;

    static void reflect(Fields<MultyKill_SC>& f);
    void Start() override;

    void _Kill();

  private:
    void show(UiText& text);
};

}  // namespace snap
