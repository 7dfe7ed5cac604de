// The start screen: creation and designer fields, the first-frame set-up, the first and second
// taps, and the calls into the hub, the shooter, the save store and the publisher layer. The
// guided levels' scripts are in TutorialSCSteps.cpp.
#include "tutorial/TutorialSC.h"

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "enemies/EnemySC.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "publisher/AnalyticsManager.h"
#include "publisher/BrennoxSDK.h"
#include "publisher/CrossPromoManager.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"

namespace snap {

SNAP_COMPONENT(TutorialSC)

namespace {

// The hub's shooter is preferred and the static instance is the fallback. Both can be missing, so
// callers test the result.
ShootWeb* shooter() {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->_ShootSC ? gm->_ShootSC.get() : ShootWeb::instance.get();
}

GameObject* levelBar() {
    Level_progress* bar = Level_progress::instance.get();
    return bar ? bar->_LevelGOMain.get() : nullptr;
}

bool bonusLevel() {
    Level_progress* bar = Level_progress::instance.get();
    return bar && bar->_BonusActive;
}

// The menu's shop, missions and daily buttons acknowledge a tap until their panels exist;
// once the first tap sends them away they only leave.
const bool kActions = [] {
    UiActions::add("TutorialSC.MenuButton", [](Button& b) {
        TutorialSC* screen = TutorialSC::instance.get();
        if (!screen || screen->_Count != 0) return;
        Transform& t = b.transform();
        // A second quick tap would otherwise punch from whatever scale the running tween had
        // reached; stopping it and going back to full size gives each punch the same start.
        killTweens(t);
        t.setLocalScale(Vec3::one());
        tweenPunchScale(t, Vec3::one() * screen->settings.menuPunch, screen->settings.menuPunchTime);
    });
    // Scripted runs and the bot press the prompt by name: the same as a tap on the surface
    // while the start screen waits (the prompt itself catches no taps).
    UiActions::add("TutorialSC.TapPlay", [](Button&) {
        if (TutorialSC* screen = TutorialSC::instance.get()) screen->Tap();
    });
    return true;
}();

}  // namespace

Ref<TutorialSC> TutorialSC::instance;

void TutorialSC::reflect(Fields<TutorialSC>& f) {
    f.add("_Count", &TutorialSC::_Count)
        .add("_NameTutorial1", &TutorialSC::_NameTutorial1)
        .add("_event", &TutorialSC::_event)
        .add("DistantRay", &TutorialSC::DistantRay)
        .add("_Layer", &TutorialSC::_Layer)
        .add("_Layer2", &TutorialSC::_Layer2)
        .add("_Layer3", &TutorialSC::_Layer3)
        .add("_Color", &TutorialSC::_Color)
        .add("_LeanType", &TutorialSC::_LeanType)
        .add("_TapPlay", &TutorialSC::_TapPlay)
        .add("TutorialGO", &TutorialSC::TutorialGO)
        .add("_Shop", &TutorialSC::_Shop)
        .add("ShopButton", &TutorialSC::ShopButton)
        .add("_MissionBut", &TutorialSC::_MissionBut)
        .add("_BG_Mission", &TutorialSC::_BG_Mission)
        .add("_DR_Btn", &TutorialSC::_DR_Btn)
        .add("_ForceBtn", &TutorialSC::_ForceBtn)
        .add("_CancelBut", &TutorialSC::_CancelBut)
        .add("_RestartButt", &TutorialSC::_RestartButt)
        .add("ObjTriger", &TutorialSC::ObjTriger)
        .add("_MainTut1", &TutorialSC::_MainTut1)
        .add("_BG_Hole", &TutorialSC::_BG_Hole)
        .add("_BGRaycast", &TutorialSC::_BGRaycast)
        .add("_BGRacastTop", &TutorialSC::_BGRacastTop)
        .add("_StepCaption", &TutorialSC::_StepCaption)
        .add("StepCaptions0", &TutorialSC::StepCaptions0)
        .add("StepCaptions1", &TutorialSC::StepCaptions1)
        .add("StepCaptions2", &TutorialSC::StepCaptions2);
}

void TutorialSC::Awake() {
    instance = this;
    // leanEase_ already holds InBack, so an unknown name needs only the log line.
    if (std::optional<Ease> e = easeFromName(_LeanType)) {
        leanEase_ = *e;
    } else {
        log::error("TutorialSC on '" + gameObject().path() + "': field _LeanType \"" + _LeanType +
                   "\" names no ease (expected a name such as \"InBack\"); using InBack");
    }
}

void TutorialSC::OnDestroy() {
    // Another screen may have put itself in instance since this one's Awake; only the current
    // holder may clear it.
    if (instance.get() == this) instance.reset();
}

// Looked up anew at each call instead of being kept, and null when either the hub or its record is
// absent.
PlayerSo* TutorialSC::record() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->_PlayerSO.get() : nullptr;
}

void TutorialSC::startMovement() {
    GameManager* gm = GameManager::instance.get();
    if (MovingPlayer* player = gm ? gm->_MovingPlayer.get() : nullptr) player->StartKor();
}

void TutorialSC::startEnemies() {
    GameManager* gm = GameManager::instance.get();
    MovingPlayer* player = gm ? gm->_MovingPlayer.get() : nullptr;
    if (CheckMoveContinue* checker = player ? player->_CMC.get() : nullptr) checker->StartEnemy();
}

void TutorialSC::knockOut(GameObject& part) {
    if (EnemySC* enemy = part.getComponentInParent<EnemySC>())
        enemy->DollarSpawn();
    else
        log::warning("TutorialSC: '" + part.path() + "' belongs to no enemy; nothing to knock out");
}

// Heard from Start, after every Awake on the surface: the shooter's own press handler (added
// in its Awake) runs first, so a start tap meets the shooter before the run arms it.
void TutorialSC::listenToSurface() {
    if (Button* surface = getComponent<Button>()) {
        // The handler holds plain pointers to this component and to the Button beside it, so it
        // relies on both being alive whenever a press arrives.
        surface->addOnPress([this, surface] { TapAt(surface->pressPosition()); });
    } else {
        log::error("TutorialSC on '" + gameObject().path() +
                   "' has no Button beside it: the start screen hears no taps");
    }
}

void TutorialSC::Start() {
    listenToSurface();
    // Lowered before SetUp() so that the shooter starts disarmed. startRun() raises it again on
    // normal levels, setUpTutorialLevel() on guided ones.
    if (ShootWeb* web = shooter()) web->_Shot = false;
    SetUp();
}

// An index past the end gives null like an empty slot, so a scene with fewer hints simply goes
// without them; the callers all accept null.
GameObject* TutorialSC::hint(size_t i) const {
    return i < TutorialGO.size() ? TutorialGO[i].get() : nullptr;
}

// Kills what runs on the object first, because the endless punch from pulseIn() would keep
// changing the scale that this tween takes to zero.
void TutorialSC::hide(GameObject* GO, float duration, Ease ease, float delay) {
    if (!GO) return;
    engine().tweens().killTweens(GO);
    tweenScale(GO->transform(), Vec3::zero(), duration).ease(ease).delay(delay);
}

void TutorialSC::show(GameObject* GO) {
    if (GO) tweenScale(GO->transform(), Vec3::one(), settings.showTime).ease(Ease::OutCubic);
}

void TutorialSC::ScaleGO(GameObject* GO) {
    pulseIn(GO, 0);
}

void TutorialSC::pulseIn(GameObject* GO, float delay) {
    if (!GO) return;
    Ref<GameObject> target = GO;
    // A punch is an offset from the resting scale: 0.8 - 1 gives -0.2, so an object at full size
    // dips to about 0.8 and comes back.
    float pulse = settings.pulseScale - 1;
    float time = settings.pulseTime, wait = settings.pulseDelay;
    tweenScale(GO->transform(), Vec3::one(), settings.showTime)
        .ease(Ease::OutCubic)
        .delay(delay)
        .onComplete([=] {
            // This runs only after the delay and the growth, by which time the object may be gone,
            // hence the Ref and its test. The punch loops without end, so whoever hides the object
            // must kill its tweens.
            if (target) tweenPunchScale(target->transform(), Vec3::one() * pulse, time).delay(wait).loops(-1);
        });
}

// ---- set-up ------------------------------------------------------------------------------

void TutorialSC::SetUp() {
    PlayerSo* p = record();
    if (!p) {
        log::error(
            "TutorialSC: no GameManager with a player record in the scene; the start screen stays idle");
        return;
    }
    // The common layout comes first because it shrinks the prompt to nothing, and
    // setUpNormalLevel() may then grow it again.
    setUpScreen(*p);
    if (p->_TutorialLevel >= settings.firstNormalLevel)
        setUpNormalLevel(*p);
    else
        startRoutine(SetUpTutorialLater());
}

// A sequence that always waits before it ends: one that ended before its first wait would be
// freed while the scheduler still reads it.
Routine TutorialSC::SetUpTutorialLater() {
    co_await waitSeconds(settings.tutorialDelay);
    // The record is fetched again after the wait, not carried across it, since the hub may have
    // gone in the meantime.
    if (PlayerSo* p = record()) setUpTutorialLevel(*p);
}

// Hides things by zero scale and leaves them active, so that show() or pulseIn() can later bring
// them in with a scale tween alone. Runs before any tap is handled.
void TutorialSC::setUpScreen(const PlayerSo& p) {
    bool tutorial = p._TutorialLevel < settings.firstNormalLevel;
    if (tutorial) {
        for (GameObject* menu : {_MissionBut.get(), _DR_Btn.get()})
            if (menu) menu->transform().setLocalScale(Vec3::zero());
    } else if (GameObject* content = _MainTut1.get()) {
        // Normal levels never use the guided content, so it is removed outright, not just hidden.
        scene().destroy(content);
    }
    for (GameObject* hidden : {_CancelBut.get(), _TapPlay.get(), _RestartButt.get()})
        if (hidden) hidden->transform().setLocalScale(Vec3::zero());
    if (UiText* caption = _StepCaption.get()) caption->transform().setLocalScale(Vec3::zero());
    if (bonusLevel() && _TapPlay)
        if (UiText* prompt = _TapPlay->getComponentInChildren<UiText>(true)) prompt->text = kBonusPrompt;
    if (tutorial) hideMenuForTutorial();
}

// A guided level shows only what its steps need: no shop, missions, daily or auto-shoot button.
void TutorialSC::hideMenuForTutorial() {
    for (GameObject* menu : {ShopButton.get(), _MissionBut.get(), _DR_Btn.get(), _ForceBtn.get()}) {
        if (!menu) continue;
        // A tween still running on the button would write its scale again after the zero below.
        engine().tweens().killTweens(menu);
        menu->transform().setLocalScale(Vec3::zero());
    }
    if (GameObject* panel = _BG_Mission.get()) panel->setActive(false);
}

void TutorialSC::setUpNormalLevel(const PlayerSo& p) {
    // With the limit at 2, progress 2 shows the first pair of hints and progress 3 shows the
    // prompt.
    if (p._LevelProgress > settings.lastPromptlessLevel) {
        ScaleGO(_TapPlay.get());
        return;
    }
    ScaleGO(hint(0));
    ScaleGO(hint(1));
}

// The guided levels: the shooter fires from the first tap on, and the level's script takes
// the taps (TutorialSCSteps.cpp).
void TutorialSC::setUpTutorialLevel(const PlayerSo& p) {
    if (ShootWeb* web = shooter()) web->_Shot = true;
    switch (p._TutorialLevel) {
        case 0:
            Tutorial1_void();
            break;
        case 1:
            Tutorial2_void();
            break;
        // SetUp() sends only levels below firstNormalLevel here, so with that at 3 this branch
        // serves level 2.
        default:
            Tutorial3_void();
            break;
    }
    // Raised only after the script has set up its step; until then TapAt() reports the level start
    // but hands no guided tap on.
    tutorialReady_ = true;
    startRoutine(Watch());
}

// ---- taps --------------------------------------------------------------------------------

// A tap with no press behind it (the prompt pressed by name) lands where the pointer last was.
void TutorialSC::Tap() {
    Input* input = engine().service<Input>();
    // Without an input service the tap lands at the zero point; on normal levels the position
    // makes no difference.
    TapAt(input ? input->pointerPosition() : Vec2{});
}

// Sends each tap by level kind and then by _Count. On a normal level the first tap moves 0 to 1
// and the second 1 to 2; a third moves 2 to 3 only while the second pair of hints is up, otherwise
// the count rests at 2.
void TutorialSC::TapAt(Vec2 screenPoint) {
    // Comes before the record test, so the start is reported even when there is no record and the
    // tap goes no further.
    reportLevelStart();
    PlayerSo* p = record();
    if (!p) return;
    if (p->_TutorialLevel < settings.firstNormalLevel) {
        if (tutorialReady_) tutorialTap(p->_TutorialLevel, screenPoint);
        return;
    }
    if (_Count == 0)
        firstTap(*p);
    else if (_Count == 1)
        secondTap(*p);
    else if (_Count == 2 && playHintsUp_)
        lastHintTap();
}

void TutorialSC::reportLevelStart() {
    if (_event) return;
    // Set before the hub is looked up, so there is a single attempt: if no level is there to
    // report to, later taps don't try again.
    _event = true;
    GameManager* gm = GameManager::instance.get();
    if (ILevel* level = gm ? gm->_level : nullptr) {
        level->ProgressionStart();
        level->CustomEvent("Level_start");
    }
}

// Puts the menu away and starts the run within one tap. The run itself begins inside
// hideStartHints(), and the save comes last, in showPlayButtons().
void TutorialSC::firstTap(const PlayerSo& p) {
    if (GameObject* shop = _Shop.get()) shop->setActive(false);
    ReArmTriggers();
    startEnemies();
    if (CrossPromoManager* promo = BrennoxSDK::CrossPromo) {
        promo->HideSquare();
        promo->RequestSquare();
    }
    show(_CancelBut.get());
    clearMenu();
    // From here the menu buttons' handler ignores presses, and the next tap goes to secondTap().
    _Count = 1;
    if (GameObject* bar = levelBar()) hide(bar, settings.barHideTime, Ease::InCubic);
    hide(_TapPlay.get(), settings.quickHideTime, leanEase_);
    hideStartHints(p);
    showPlayButtons();
}

void TutorialSC::ReArmTriggers() {
    for (const Ref<BoxCollider>& trigger : ObjTriger) {
        if (BoxCollider* c = trigger.get()) {
            c->setEnabled(false);
            c->setEnabled(true);
        }
    }
}

void TutorialSC::clearMenu() {
    // The list is evaluated before the loop variable comes into scope, so hint(0) still calls the
    // method; inside the body the name means the variable. Only the pulses stop here:
    // hideStartHints() shrinks the two hints and showPlayButtons() the shop button.
    for (GameObject* hint : {hint(0), hint(1), ShopButton.get()})
        if (hint) engine().tweens().killTweens(hint);
    if (GameManager* gm = GameManager::instance.get())
        for (Ref<GameObject>& shine : gm->_Shine)
            if (shine) engine().tweens().killTweens(shine.get());
    if (GameObject* missions = _MissionBut.get())
        tweenScale(missions->transform(), Vec3::zero(), settings.menuHideTime).ease(Ease::InCubic);
    hide(_ForceBtn.get(), settings.menuHideTime, Ease::InCubic);
    if (GameObject* panel = _BG_Mission.get()) panel->setActive(false);
    // Leaves 0.2 s after the missions button, so with a 0.4 s tween it is gone at 0.6 s.
    if (GameObject* daily = _DR_Btn.get())
        tweenScale(daily->transform(), Vec3::zero(), settings.menuHideTime)
            .ease(Ease::InCubic)
            .delay(settings.dailyHideDelay);
}

void TutorialSC::hideStartHints(const PlayerSo& p) {
    for (GameObject* h : {hint(0), hint(1)})
        if (h) tweenScale(h->transform(), Vec3::zero(), settings.quickHideTime).ease(leanEase_);
    // A _Shooting of 0 means the two-tap web, the only mode that gets the second pair of hints.
    bool oneTap = p._Shooting != 0;
    // Stands before the early returns below, so the run starts on every normal level whether or
    // not more hints follow.
    startRun();
    // With the limit at 3, progress 3 goes on to the hints and progress 4 stops here.
    if (p._LevelProgress > settings.lastStartLevel) return;
    if (oneTap) {
        if (GameObject* missions = _MissionBut.get())
            tweenScale(missions->transform(), Vec3::zero(), settings.menuHideTime).ease(Ease::InCubic);
        if (GameObject* panel = _BG_Mission.get()) panel->setActive(false);
        return;
    }
    // The taps fire from now on: the hints for the enemy and the wall come in once the start
    // hints have left, and go after the two taps they ask for.
    pulseIn(hint(2), settings.quickHideTime);
    pulseIn(hint(3), settings.quickHideTime);
    // Lets TapAt() reach lastHintTap() at _Count 2. Without it the two hints would pulse on, since
    // nothing else here hides them.
    playHintsUp_ = true;
}

void TutorialSC::showPlayButtons() {
    show(_RestartButt.get());
    if (GameObject* shop = ShopButton.get())
        tweenScale(shop->transform(), Vec3::zero(), settings.quickHideTime).ease(leanEase_);
    // The second call within the first tap: the one in firstTap() came before the player's
    // movement was started, this one comes after.
    startEnemies();
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get()) save->Save();
}

// Only counts. The shot belongs to the shooter, which hears the same press through its own
// handler.
void TutorialSC::secondTap(const PlayerSo&) {
    _Count = 2;
}

void TutorialSC::lastHintTap() {
    // hide() also ends the endless punches that pulseIn() left on both hints.
    hide(hint(2), settings.quickHideTime, leanEase_);
    hide(hint(3), settings.quickHideTime, leanEase_);
    playHintsUp_ = false;
    // No branch of TapAt() matches 3, so later taps on this level change nothing on the start
    // screen.
    _Count = 3;
}

// Movement and shooter are started independently, so the player still moves when no shooter is
// found.
void TutorialSC::startRun() {
    startMovement();
    if (ShootWeb* web = shooter()) web->_Shot = true;
}

}  // namespace snap
