/*
 * Keeps a slider's value within its range and mirrors it in the fill image and the handle.
 * setValue() stores and shows the value before calling listeners, so they see the new state.
 */
#include "engine/ui/UiSlider.h"

#include <cmath>

namespace snap {

void UiSlider::setValue(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value;
    value = v;
    showValue();
    if (!changed || !notify) return;
    // Iterating a copy keeps the loop valid when a listener adds or removes listeners.
    auto listeners = onValueChanged;
    for (auto& f : listeners)
        if (f) f(value);
}

float UiSlider::normalized() const {
    // An empty range gives 0 instead of dividing by zero. A reversed range works: from 10 to 0,
    // value 4 gives 0.6.
    return maxValue != minValue ? clamp01((value - minValue) / (maxValue - minValue)) : 0;
}

void UiSlider::showValue() {
    const float t = normalized();
    if (UiImage* f = fill.get()) f->fillAmount = t;
    if (RectTransform* h = handle.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void UiSlider::reflect(Fields<UiSlider>& f) {
    f.add("minValue", &UiSlider::minValue)
        .add("maxValue", &UiSlider::maxValue)
        .add("value", &UiSlider::value)
        .add("wholeNumbers", &UiSlider::wholeNumbers)
        .add("interactable", &UiSlider::interactable)
        .add("fill", &UiSlider::fill)
        .add("handle", &UiSlider::handle);
}

SNAP_COMPONENT(UiSlider)

}  // namespace snap
