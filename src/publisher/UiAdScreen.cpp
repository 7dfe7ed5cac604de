/*
 * Builds each full-screen advertisement as a new panel under one shared canvas and destroys it
 * from the panel's own buttons. Timed screens put an AdCountdown on the panel itself, so closing
 * the panel ends the countdown with it. Callbacks hold Ref handles and test them before use,
 * because a button press or a tick may come after its target is gone. The banner differs: it is
 * made once, hidden, and then only switched on and off.
 */
#include "publisher/UiAdScreen.h"

#include <cmath>

#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace snap {

SNAP_COMPONENT(AdCountdown)

namespace {
const Color kShade = Color::hex(0x10141c, 0.94f);
const Color kGreen = Color::hex(0x3ddc84);
const Color kGrey = Color::hex(0x8a94a6);

std::shared_ptr<Sprite> sprite(const char* name) {
    return Content::current()->loadAsset<Sprite>(name);
}
}  // namespace

void AdCountdown::Update() {
    if (remaining <= 0) return;
    remaining -= engine().clock().unscaledDeltaTime();
    // Rounded up and held at zero: 2.4 seconds left reports 3, and an overshoot to -0.01 reports
    // 0. The tick comes before onDone, so text set by onDone is the one that stays.
    if (onTick) onTick(std::ceil(std::max(remaining, 0.0f)));
    if (remaining <= 0 && onDone) {
        // The action is moved out and the member cleared before the call, so it runs once and
        // stays alive in the local even if it replaces onDone. The explicit nullptr is needed
        // because a moved-from std::function has no specified state.
        auto done = std::move(onDone);
        onDone = nullptr;
        done();
    }
}

UiAdScreen::UiAdScreen(Engine& engine, int bannerHeight) : engine_(engine) {
    GameObject* root = engine.persistentScene().createObject("AdCanvas");
    root->addComponent<Canvas>()->layer = CanvasLayer::Overlay;  // above every game screen
    root->addComponent<RectTransform>()->stretch();
    canvas_ = root;
    GameObject* banner = engine.persistentScene().createObject("Banner", &root->transform());
    // Anchored at the bottom centre and raised by half its height, so a height of 200 puts it at
    // 100 and its lower edge on the canvas edge.
    banner->addComponent<RectTransform>()->place({0.5f, 0}, {0, bannerHeight * 0.5f},
                                                 {1080, static_cast<float>(bannerHeight)});
    UiImage* bg = banner->addComponent<UiImage>();
    bg->sprite = sprite("ui/square");
    bg->color = Color::hex(0xf4f6fa);
    text(*banner, "Banner advertisement", {0, 0}, 44)->color = Color::hex(0x1c2433);
    banner->setActive(false);
    banner_ = banner;
}

GameObject* UiAdScreen::panel(const std::string& name, Color background) {
    GameObject* p = engine_.persistentScene().createObject(name, &canvas_->transform());
    p->addComponent<RectTransform>()->stretch();
    UiImage* shade = p->addComponent<UiImage>();
    shade->sprite = sprite("ui/square");
    shade->color = background;
    shade->raycastTarget = true;  // nothing under an advertisement can be tapped
    return p;
}

// Positions count from the parent's centre. The box is 1.6 times the font size high, 144 for size
// 90, and the text takes no raycasts, so a button's label does not catch the tap meant for the
// button.
UiText* UiAdScreen::text(GameObject& parent, const std::string& content, Vec2 position, float size) {
    GameObject* o = engine_.persistentScene().createObject("Text", &parent.transform());
    o->addComponent<RectTransform>()->place({0.5f, 0.5f}, position, {1000, size * 1.6f});
    UiText* t = o->addComponent<UiText>();
    t->text = content;
    t->fontSize = size;
    t->outlineWidth = 5;
    t->outlineColor = Color::hex(0x1c2433);
    t->raycastTarget = false;
    return t;
}

GameObject* UiAdScreen::button(GameObject& parent, const std::string& label, Vec2 position, Color color,
                               std::function<void()> onClick) {
    GameObject* o = engine_.persistentScene().createObject(label, &parent.transform());
    o->addComponent<RectTransform>()->place({0.5f, 0.5f}, position, {420, 150});
    UiImage* img = o->addComponent<UiImage>();
    img->sprite = sprite("ui/button");
    img->imageType = ImageType::Sliced;
    img->color = color;
    o->addComponent<Button>()->addOnClick(std::move(onClick));
    text(*o, label, {0, 6}, 56);
    return o;
}

// The close button is built at once but inactive, and the countdown's end activates it. onClosed
// runs only from that button.
void UiAdScreen::showInterstitial(const std::string& title, float closeAfter,
                                  std::function<void()> onClosed) {
    GameObject* p = panel("Interstitial", kShade);
    Ref<GameObject> ref = p;
    text(*p, title, {0, 420}, 90);
    text(*p, "Play more games like this one!", {0, 250}, 54)->color = Color::hex(0xffd23f);
    GameObject* icon = engine_.persistentScene().createObject("Icon", &p->transform());
    icon->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, -20}, {300, 300});
    icon->addComponent<UiImage>()->sprite = sprite("icons/gift");
    // The Ref test makes a press on a panel already gone do nothing, so onClosed is not called for
    // it again. The panel is given up before onClosed runs, since that callback may go on to other
    // work.
    GameObject* close = button(*p, "CLOSE", {0, -420}, kGrey, [ref, onClosed = std::move(onClosed)] {
        if (!ref) return;
        ref->scene().destroy(ref.get());
        onClosed();
    });
    close->setActive(false);
    auto* countdown = p->addComponent<AdCountdown>();
    countdown->remaining = closeAfter;
    Ref<GameObject> closeRef = close;
    countdown->onDone = [closeRef] {
        if (closeRef) closeRef->setActive(true);
    };
}

void UiAdScreen::showTestSuite(const std::vector<std::string>& lines) {
    GameObject* p = panel("TestSuite", kShade);
    Ref<GameObject> ref = p;
    text(*p, "Ad test suite", {0, 560}, 90);
    float y = 380;
    // Lines step down from 380 by 110, so the eighth stands at -390. A ninth, at -500, would run
    // into the CLOSE button, whose top edge is at -485.
    for (const std::string& line : lines) {
        text(*p, line, {0, y}, 54);
        y -= 110;
    }
    button(*p, "CLOSE", {0, -560}, kGrey, [ref] {
        if (ref) ref->scene().destroy(ref.get());
    });
}

// The reward and the closing are separate events: onReward runs when the countdown ends, with the
// panel still up, and onClosed runs when the player presses CLOSE, which is active from the start.
// A full watch therefore gives onReward and then onClosed, an early close onClosed alone.
void UiAdScreen::showRewarded(float length, std::function<void()> onReward, std::function<void()> onClosed) {
    GameObject* p = panel("RewardedVideo", kShade);
    Ref<GameObject> ref = p;
    text(*p, "Rewarded video", {0, 420}, 90);
    Ref<UiText> counter = text(*p, "", {0, 0}, 120);
    auto* countdown = p->addComponent<AdCountdown>();
    countdown->remaining = length;
    // The value arrives already rounded up, so the cast loses nothing: a length of 15 still reads
    // "Reward in 15" after the first short frame.
    countdown->onTick = [counter](float left) {
        if (counter) counter->text = "Reward in " + std::to_string(static_cast<int>(left));
    };
    countdown->onDone = [counter, onReward = std::move(onReward)] {
        if (counter) counter->text = "Reward earned!";
        onReward();
    };
    button(*p, "CLOSE", {0, -420}, kGrey, [ref, onClosed = std::move(onClosed)] {
        if (!ref) return;
        ref->scene().destroy(ref.get());
        onClosed();  // before the countdown ran out, the reward is forfeit
    });
}

// The play screen and the finish screens lay out above a showing banner, so it hides none of
// their captions and buttons.
void UiAdScreen::setBannerVisible(bool visible, int) {
    // The banner is switched even when the interface service is absent; only the space reserved
    // for it is then skipped.
    if (banner_) banner_->setActive(visible);
    UiSystem* ui = engine_.service<UiSystem>();
    Canvas* canvas = canvas_ ? canvas_->getComponent<Canvas>() : nullptr;
    RectTransform* rect = banner_ ? banner_->getComponent<RectTransform>() : nullptr;
    if (!ui || !canvas || !rect) return;
    // The height comes from the banner's own rectangle, set in the constructor, and not from the
    // unused second argument. The canvas scaling goes with it because that height is in this
    // canvas's units.
    if (visible)
        ui->reserveBottom(rect->sizeDelta.y, canvas->scaling());
    else
        ui->releaseBottom();
}

void UiAdScreen::showConsent(std::function<void(bool)> onClosed) {
    GameObject* p = panel("Consent", kShade);
    Ref<GameObject> ref = p;
    text(*p, "Your privacy", {0, 360}, 90);
    UiText* body = text(*p,
                        "We and our partners use your data to count\nhow the game is played and to show\n"
                        "advertisements that fit you. You can change\nthis at any time in the settings.",
                        {0, 120}, 46);
    // The text carries its own line breaks, so automatic wrapping is off.
    body->wrap = false;
    // Both buttons need the one callback, and moving it into the first would leave the second
    // empty, so they share it. Whichever is pressed first destroys the panel, and the Ref test
    // then stops a second answer. There is no third way out: the window stays until one is
    // pressed.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(onClosed));
    button(*p, "ACCEPT", {0, -160}, kGreen, [ref, answer] {
        if (!ref) return;
        ref->scene().destroy(ref.get());
        (*answer)(true);
    });
    button(*p, "REFUSE", {0, -340}, kGrey, [ref, answer] {
        if (!ref) return;
        ref->scene().destroy(ref.get());
        (*answer)(false);
    });
}

}  // namespace snap
