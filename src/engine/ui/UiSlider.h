// A horizontal slider for menus: pressing it and dragging sets value from where the pointer is
// across the slider's rect (left = minValue, right = maxValue). The fill image's fillAmount and
// the handle's anchors follow the value; onValueChanged hears every change.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace snap {

class UiSlider : public Component {
  public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<UiImage> fill;          // a Filled image showing the share
    Ref<RectTransform> handle;  // moved along by its anchors
    std::vector<std::function<void(float)>> onValueChanged;

    void setValue(float v, bool notify = true);
    // Share of the range, 0..1.
    float normalized() const;
    void setNormalized(float t) { setValue(lerp(minValue, maxValue, clamp01(t))); }

    void Start() override { showValue(); }
    static void reflect(Fields<UiSlider>& f);

  private:
    void showValue();
};

}  // namespace snap
