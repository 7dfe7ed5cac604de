// An on/off switch for menus: a tap that goes down and comes up on it flips isOn, shows or
// hides its checkmark object and calls onValueChanged with the new state. Setting the value
// from code (setIsOn) calls the listeners only when notify is set.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

class UiToggle : public Component {
  public:
    bool isOn = true;
    bool interactable = true;
    Ref<GameObject> checkmark;  // shown while on
    std::vector<std::function<void(bool)>> onValueChanged;

    void setIsOn(bool on, bool notify = true);
    void toggle() { setIsOn(!isOn); }

    void Start() override { showCheckmark(); }
    static void reflect(Fields<UiToggle>& f);

  private:
    void showCheckmark();
};

}  // namespace snap
