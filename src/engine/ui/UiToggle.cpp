/*
 * Stores the switch state, matches the checkmark to it on every setIsOn call, and tells listeners
 * only about real changes.
 */
#include "engine/ui/UiToggle.h"

namespace snap {

void UiToggle::setIsOn(bool on, bool notify) {
    const bool changed = on != isOn;
    isOn = on;
    // Runs before the listeners, so they see the checkmark already updated.
    showCheckmark();
    if (!changed || !notify) return;
    auto listeners = onValueChanged;  // a listener may add or remove listeners
    for (auto& f : listeners)
        if (f) f(isOn);
}

void UiToggle::showCheckmark() {
    if (GameObject* c = checkmark.get()) c->setActive(isOn);
}

void UiToggle::reflect(Fields<UiToggle>& f) {
    f.add("isOn", &UiToggle::isOn)
        .add("interactable", &UiToggle::interactable)
        .add("checkmark", &UiToggle::checkmark);
}

SNAP_COMPONENT(UiToggle)

}  // namespace snap
