/*
 * Registers named button actions at program start and carries them out on the menu found in the
 * current scene. The operations write to the shared player record, the test-level settings or the
 * game manager, then refresh the label that shows the value. Awake sets which buttons are visible
 * and Start closes the panel and fills its texts, so a scene reload rebuilds the display from that
 * shared state. The revealed flag is static and outlives the menu object for the same reason.
 */
#include "enemies/devtools/CheetMenu.h"

#include <algorithm>
#include <climits>

#include "core/GameManager.h"
#include "core/UiActions.h"
#include "enemies/devtools/LevelCheet.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "publisher/AdvertisementManager.h"
#include "publisher/BrennoxSDK.h"

namespace snap {

SNAP_COMPONENT(CheetMenu)

bool CheetMenu::revealed = false;

using S = CheetMenuSettings;

namespace {

CheetMenu* menuOf(Button& b) {
    return b.engine().scene().findObjectOfType<CheetMenu>(true);
}

// Looks the menu up at each press instead of keeping a pointer, because the action is registered
// once while the menu goes away with its scene. A press with no menu in the scene does nothing.
template <class F>
void addMenuAction(const std::string& name, F f) {
    UiActions::add(name, [f](Button& b) {
        if (CheetMenu* m = menuOf(b)) f(*m);
    });
}

// The value is unused; initialising it before main runs the registrations. Button data must match
// these names exactly, sign included: to_string supplies the minus and the code adds the plus,
// giving "CheetMenu.Levelchangr.-1" and "CheetMenu.Levelchangr.+5".
const bool kActions = [] {
    addMenuAction("CheetMenu.Open", [](CheetMenu& m) { m.Open(); });
    addMenuAction("CheetMenu._FpsOpen", [](CheetMenu& m) { m._FpsOpen(); });
    for (int step : {-1, 1, 5})
        addMenuAction("CheetMenu.Levelchangr." + std::string(step > 0 ? "+" : "") + std::to_string(step),
                      [step](CheetMenu& m) { m.Levelchangr(step); });
    for (int amount : {-10000, 1000, 10000})
        addMenuAction("CheetMenu.MoneySet." + std::string(amount > 0 ? "+" : "") + std::to_string(amount),
                      [amount](CheetMenu& m) { m.MoneySet(amount); });
    addMenuAction("CheetMenu.AllSkin", [](CheetMenu& m) { m.AllSkin(); });
    addMenuAction("CheetMenu.Reload", [](CheetMenu& m) { m.Reload(); });
    addMenuAction("CheetMenu.TestLevelSpawn", [](CheetMenu& m) { m.TestLevelSpawn(); });
    addMenuAction("CheetMenu.ReturnNormal", [](CheetMenu& m) { m.ReturnNormal(); });
    addMenuAction("CheetMenu.Mechanic", [](CheetMenu& m) { m.Mechanic(); });
    addMenuAction("CheetMenu.Mediation", [](CheetMenu& m) { m.Mediation(); });
    addMenuAction("CheetMenu.UI_OFF", [](CheetMenu& m) { m.UI_OFF(); });
    addMenuAction("CheetMenu.CaptionTap", [](CheetMenu& m) { m.CaptionTap(); });
    return true;
}();

}  // namespace

void CheetMenu::reflect(Fields<CheetMenu>& f) {
    f.add("Level", &CheetMenu::Level)
        .add("_Buttest", &CheetMenu::_Buttest)
        .add("ButNormal", &CheetMenu::ButNormal)
        .add("_Fps", &CheetMenu::_Fps)
        .add("Act", &CheetMenu::Act)
        .add("_MechText", &CheetMenu::_MechText)
        .add("_So_testlevel", &CheetMenu::_So_testlevel)
        .add("_Fov", &CheetMenu::_Fov)
        .add("_TextFov", &CheetMenu::_TextFov)
        .add("UI_Activ", &CheetMenu::UI_Activ)
        .add("_CanGroup", &CheetMenu::_CanGroup)
        .add("_Player", &CheetMenu::_Player)
        .add("_LevelArry", &CheetMenu::_LevelArry)
        .add("_FovSlider", &CheetMenu::_FovSlider)
        .add("_DevButtons", &CheetMenu::_DevButtons);
}

void CheetMenu::Awake() {
    // Exactly one of the two buttons shows: the way back to normal levels during a test level,
    // otherwise the way into it.
    const bool test = _So_testlevel && _So_testlevel->TestActive;
    if (ButNormal) ButNormal->setActive(test);
    if (_Buttest) _Buttest->setActive(!test);
    if (_DevButtons) _DevButtons->setActive(revealed);
    if (_FovSlider) _FovSlider->onValueChanged.push_back([this](float v) { FovChanger(v); });
}

void CheetMenu::Start() {
    // Closed means scaled to nothing, not switched off, and Act must agree with the scale or the
    // first Open would animate the wrong way.
    gameObject().transform().setLocalScale(Vec3::zero());
    Act = false;
    showLevel();
    GameManager* gm = GameManager::instance.get();
    if (_MechText) _MechText->text = gm && gm->_ShootMechanic ? S::kRandom : S::kOld;
    // The camera's own angle replaces the stored one, so the slider and the text start from what
    // is on screen. The text drops the fraction: 62.9 reads "FOV:62".
    if (Camera* cam = Camera::main()) _Fov = cam->fieldOfView;
    if (_FovSlider) _FovSlider->setValue(_Fov, false);
    if (_TextFov) _TextFov->text = LevelCheet::format(S::kFovText, static_cast<int>(_Fov));
}

void CheetMenu::showLevel() {
    if (Level && _Player) Level->text = LevelCheet::format(S::kLevelText, _Player->_Level);
}

void CheetMenu::Open() {
    Act = !Act;
    tweenScale(gameObject().transform(), Act ? 1.0f : 0.0f, S::kPanelTime)
        .ease(Act ? Ease::OutBack : Ease::InBack);
}

void CheetMenu::_FpsOpen() {
    if (_Fps) _Fps->setActive(!_Fps->activeSelf());
}

void CheetMenu::Levelchangr(int Count) {
    if (!_Player) return;
    PlayerSo& p = *_Player;
    p._Level += Count;
    p._LevelProgress += Count;
    const int last = _LevelArry ? static_cast<int>(_LevelArry->_Levels.size()) - 1 : 0;
    // The lower bound is applied last, so an empty level list, where last is -1, still gives level
    // 0. With ten levels, 8 plus 5 makes 13 and is held to 9. The running level stays as it is
    // until the scene is loaded again.
    p._Level = std::max(std::min(p._Level, last), 0);
    showLevel();
}

void CheetMenu::MoneySet(int Count) {
    if (!_Player) return;
    // Held to what an int holds, so a pile of presses never wraps to a debt.
    long long money = static_cast<long long>(_Player->_Money) + Count;
    _Player->_Money = static_cast<int>(std::clamp(money, 0LL, static_cast<long long>(INT_MAX)));
    if (GameManager* gm = GameManager::instance.get(); gm && gm->_CoinText)
        gm->_CoinText->text = std::to_string(_Player->_Money);
}

void CheetMenu::AllSkin() {
    if (!_Player) return;
    for (auto* list : {&_Player->_Shop_SO, &_Player->_RopeWebSO, &_Player->_BallWebSO})
        for (auto& item : *list)
            if (item) item->_BuyActiv = 1;
}

void CheetMenu::Reload() {
    engine().loadScene(S::kGameScene);
}

void CheetMenu::TestLevelSpawn() {
    // Set before the reload, because the new scene's menu reads it in Awake.
    if (_So_testlevel) _So_testlevel->TestActive = true;
    Reload();
}

void CheetMenu::ReturnNormal() {
    if (_So_testlevel) _So_testlevel->TestActive = false;
    Reload();
}

void CheetMenu::Mechanic() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // The game manager's flag is the one that flips; the player record's two copies, one int and
    // one bool, follow it. Without a game manager nothing changes.
    gm->_ShootMechanic = !gm->_ShootMechanic;
    if (_Player) _Player->_Shooting = gm->_ShootMechanic ? 1 : 0;
    if (_MechText) _MechText->text = gm->_ShootMechanic ? S::kRandom : S::kOld;
    if (_Player) _Player->_MechAnics = gm->_ShootMechanic;
}

// Called by the slider with an angle in degrees; the camera changes at once, and the player record
// is not touched.
void CheetMenu::FovChanger(float value) {
    _Fov = value;
    if (Camera* cam = Camera::main()) cam->fieldOfView = value;
    if (_TextFov) _TextFov->text = LevelCheet::format(S::kFovText, static_cast<int>(value));
}

void CheetMenu::Mediation() {
    if (AdvertisementManager* ads = BrennoxSDK::Advertisement)
        ads->ShowTestSuite();
    else
        log::warning("CheetMenu: no advertising service to show its test screen");
}

void CheetMenu::UI_OFF() {
    // Works from the state before the flip: a visible interface gets alpha 0, a hidden one alpha
    // 1. Only alpha changes, so the groups' objects stay active.
    for (Ref<CanvasGroup>& g : _CanGroup)
        if (g) g->alpha = UI_Activ ? 0.0f : 1.0f;
    UI_Activ = !UI_Activ;
}

void CheetMenu::CaptionTap() {
    // Unscaled time keeps the tap window in real seconds even when the game is slowed or paused.
    const double now = engine().clock().unscaledTime();
    // The window runs from the first tap, not the previous one. Taps at 0, 0.5, 1, 1.5 and 2 s
    // reveal the buttons; after a first tap at 0, one at 3.5 s starts a new run and counts as its
    // first.
    if (taps_ == 0 || now - firstTap_ > S::kRevealWindow) {
        firstTap_ = now;
        taps_ = 0;
    }
    if (++taps_ < S::kRevealTaps) return;
    taps_ = 0;
    revealed = true;
    if (_DevButtons) _DevButtons->setActive(true);
}

}  // namespace snap
