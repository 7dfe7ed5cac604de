// The multi-kill pop-up: counts the knock-outs of activated enemies since the last shot (the
// shooter zeroes _KillInt at every shot) and, from the second one on, springs "X{0}" up the
// screen with the count.
#pragma once

#include <string>
#include <vector>

#include "core/PopUp.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiText.h"

namespace snap {

struct MultyKillSettings {
    std::string format = "X{0}";
    PopUpStyle pop{-150, 150, 122, 600, 2, 45, 0.8f, 0.5f, 0.4f, 0.3f};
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
