/*
 * Draws one day of the daily reward and passes its claim press on to the panel, which decides
 * whether to pay.
 */
#include "meta/DR_prefab.h"

#include <string>

#include "core/UiActions.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTween.h"
#include "meta/DailyReword_SC.h"

namespace snap {

SNAP_COMPONENT(DR_prefab)

namespace {

const bool kActions = [] {
    UiActions::add("DR_prefab.Claim", [](Button& b) {
        // Climbs from the pressed button to the nearest tile at or above it, so one action name
        // serves all the tiles.
        for (Transform* t = &b.transform(); t; t = t->parent())
            if (DR_prefab* tile = t->gameObject().getComponent<DR_prefab>()) return tile->Claim();
    });
    return true;
}();

}  // namespace

void DR_prefab::reflect(Fields<DR_prefab>& f) {
    f.add("_RewordText", &DR_prefab::_RewordText)
        .add("_Button", &DR_prefab::_Button)
        .add("_Bg", &DR_prefab::_Bg)
        .add("_CurrentBG", &DR_prefab::_CurrentBG)
        .add("_Colors", &DR_prefab::_Colors)
        .add("_DayText", &DR_prefab::_DayText)
        .add("_Done", &DR_prefab::_Done);
}

void DR_prefab::Claim() {
    if (DailyReword_SC* panel = DailyReword_SC::instance.get()) panel->ClaimeReword();
}

// Days count from 0: with a streak of 2, days 0 and 1 show the done mark, and day 2 takes entry
// [1] and the caption "DAY 3". Sprite and tint stay as they are unless their list has two entries.
void DR_prefab::Refresh(int day, int currentStrick, int Reword) {
    if (UiImage* bg = _Bg.get(); bg && _CurrentBG.size() > 1)
        bg->sprite = _CurrentBG[day == currentStrick ? 1 : 0];
    if (UiImage* bg = _Bg.get(); bg && _Colors.size() > 1) bg->color = _Colors[day == currentStrick ? 1 : 0];
    if (UiText* text = _RewordText.get()) text->text = formatCount("${0}", Reword);
    if (UiText* caption = _DayText.get()) caption->text = "DAY " + std::to_string(day + 1);
    if (GameObject* done = _Done.get()) done->setActive(day < currentStrick);
}

}  // namespace snap
