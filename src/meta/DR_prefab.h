// One day tile of the daily reward: its coins, the claim button shown on the day that is ready,
// and a background that marks the current streak day.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace snap {

class DR_prefab : public Component {
  public:
    Ref<UiText> _RewordText;
    Ref<GameObject> _Button;
    int _RewordInt = 0;  // run time: the tile's coins
    Ref<UiImage> _Bg;
    std::vector<std::shared_ptr<Sprite>> _CurrentBG;  // [0] another day, [1] the current day
    // Beside the designer fields: the background's tints ([0] another day, [1] the current day),
    // the day's caption ("DAY 3") and the mark of days already paid.
    std::vector<Color> _Colors;
    Ref<UiText> _DayText;
    Ref<GameObject> _Done;

    static void reflect(Fields<DR_prefab>& f);
    void Claim();
    void Refresh(int day, int currentStrick, int Reword);
};

}  // namespace snap
