// A button: the UI system presses it when a tap goes down on it (or on a graphic beneath it
// that has no button of its own) and clicks it when that same pointer comes up over it again;
// a finger that slides off before lifting cancels the click. Phone games fire on release, so
// a tap that turns out to be a drag does nothing.
// On press it punches the scale it is drawn at, on top of its Transform's scale, which stays
// the game's to tween (a button that shrinks away when tapped is not pulled back by its own
// punch). Its image (the UiImage on the same object) is tinted by the transition colour of its
// state. onClickName names a game operation in designer data: the handler set with
// setNamedClickHandler resolves it at click time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Tween.h"

namespace snap {

struct ButtonPunch {
    Vec3 amount{-0.12f, -0.12f, 0};
    float duration = 0.25f;
    int vibrato = 6;
    float elasticity = 0.6f;
};

class Button : public Component {
  public:
    using Action = std::function<void()>;
    using NamedHandler = std::function<void(Button&, const std::string&)>;

    bool interactable = true;
    std::string onClickName;
    Color normalColor = Color::white();
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.6f};
    bool punchOnPress = true;
    ButtonPunch punch;

    std::vector<Action> onPress;
    std::vector<Action> onClick;
    Button& addOnClick(Action a) {
        onClick.push_back(std::move(a));
        return *this;
    }
    Button& addOnPress(Action a) {
        onPress.push_back(std::move(a));
        return *this;
    }

    bool pressed() const { return pressed_; }
    // Screen pixels where the press that fires onPress went down (the latest press, read from an
    // onPress action); a scripted click has no pointer event and is taken where the pointer was.
    Vec2 pressPosition() const { return pressPosition_; }
    // The multiplier the button's own image is drawn with.
    Color tint() const;
    // The press punch: the factor the button and its children are drawn (and hit) at, on top of
    // the Transform's scale; one at rest.
    Vec3 pressScale() const { return pressScale_; }

    // Called by the UI system (and by UiSystem::click for scripted taps) with where it went down.
    void press(Vec2 at = {});
    // clicked=false: the pointer came up elsewhere.
    void release(bool clicked);

    static void setNamedClickHandler(NamedHandler handler);
    static void reflect(Fields<Button>& f);

    void OnDisable() override;

  private:
    Vec2 pressPosition_;
    Vec3 pressScale_ = Vec3::one();
    bool pressed_ = false;
    Tween punchTween_;
};

}  // namespace snap
