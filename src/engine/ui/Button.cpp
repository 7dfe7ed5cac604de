/*
 * Runs a button's press, release and click. A press stores its position, starts the scale punch
 * and runs the onPress actions. A release counts only while a press is held; if it is a click it
 * runs onClick and then the named handler, which is one function shared by all buttons. Disabling
 * drops the press, so a release that arrives afterwards does nothing.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace snap {

namespace {
Button::NamedHandler& namedHandler() {
    static Button::NamedHandler h;
    return h;
}

// Actions may add or remove actions (or destroy the button): run a copy.
void fire(const std::vector<Button::Action>& actions) {
    std::vector<Button::Action> copy = actions;
    for (auto& a : copy)
        if (a) a();
}
}  // namespace

Color Button::tint() const {
    // Disabled wins over pressed, so a button switched off in mid-press shows disabledColor.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::press(Vec2 at) {
    pressed_ = true;
    pressPosition_ = at;
    if (punchOnPress) {
        // Finish the last punch first so repeated taps do not creep the scale.
        punchTween_.kill(true);
        // The tween's callbacks run after this call returns, so they hold a Ref and test it before
        // touching the button.
        Ref<Button> self = this;
        punchTween_ = engine()
                          .tweens()
                          .punch(
                              this, [self] { return self ? self->pressScale_ : Vec3::one(); },
                              [self](Vec3 v) {
                                  if (Button* b = self.get()) b->pressScale_ = v;
                              },
                              punch.amount, punch.duration)
                          .punch(punch.vibrato, punch.elasticity);
    }
    fire(onPress);
}

void Button::release(bool clicked) {
    if (!pressed_) return;
    // Cleared before the actions run, so a release() made from inside one stops at the check
    // above.
    pressed_ = false;
    if (!clicked) return;
    fire(onClick);
    if (!onClickName.empty() && namedHandler()) namedHandler()(*this, onClickName);
}

void Button::OnDisable() {
    pressed_ = false;
    punchTween_.kill();
    // Without the finishing flag, kill() can leave the scale part-way through a punch, so it is
    // reset here.
    pressScale_ = Vec3::one();
}

void Button::setNamedClickHandler(NamedHandler handler) {
    namedHandler() = std::move(handler);
}

void Button::reflect(Fields<Button>& f) {
    f.add("interactable", &Button::interactable)
        .add("onClickName", &Button::onClickName)
        .add("normalColor", &Button::normalColor)
        .add("pressedColor", &Button::pressedColor)
        .add("disabledColor", &Button::disabledColor)
        .add("punchOnPress", &Button::punchOnPress);
}

SNAP_COMPONENT(Button)

}  // namespace snap
