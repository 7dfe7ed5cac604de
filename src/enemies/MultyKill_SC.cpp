/*
 * Counts kills in _KillInt and pops the first text up with the total once it reaches two.
 */
#include "enemies/MultyKill_SC.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/UiTween.h"

namespace snap {

SNAP_COMPONENT(MultyKill_SC)

namespace {
constexpr int kFirstShown = 2;  // one knock-out a shot is no multi-kill
}

void MultyKill_SC::reflect(Fields<MultyKill_SC>& f) {
    f.add("_TextMK", &MultyKill_SC::_TextMK).add("_KillInt", &MultyKill_SC::_KillInt);
}

void MultyKill_SC::Start() {
    // Zero scale keeps the text invisible until the first pop-up.
    if (!_TextMK.empty() && _TextMK.front()) _TextMK.front()->transform().setLocalScale(Vec3::zero());
}

void MultyKill_SC::_Kill() {
    ++_KillInt;
    // The count has already gone up, so kills that show nothing still add to the next number.
    if (_KillInt < kFirstShown || _TextMK.empty() || !_TextMK.front()) return;
    UiText& text = *_TextMK.front();
    text.text = formatCount(settings.format, _KillInt);
    show(text);
}

void MultyKill_SC::show(UiText& text) {
    popUp(text.transform(), settings.pop, engine().random());
}

}  // namespace snap
