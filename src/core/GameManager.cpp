/*
 * Carries one play of the game scene from the singleton claim in Awake to the scene load that ends
 * it. Start works only on the instance that won the claim: it fills the texts, fetches the
 * analytics level and sets endless tweens going. Scene buttons arrive through named actions that
 * look up the live instance at each press. A loss goes through FailVoid, whose Fail flag also
 * closes CoinRefresh, and both restart routes end in loadGameScene.
 */
#include "core/GameManager.h"

#include "core/Level_progress.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "enemies/MultyKill_SC.h"
#include "engine/base/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTween.h"
#include "finish/FinishSC.h"
#include "finish/RoundArrow.h"
#include "publisher/BrennoxSDK.h"
#include "settings/SoundFX.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"

namespace snap {

SNAP_COMPONENT(GameManager)

Ref<GameManager> GameManager::instance;

namespace {

// Has to stay equal to kGameSceneIndex in PlayableContent.h, the scene the start-up check
// compiles.
constexpr int kGameScene = 1;
constexpr float kRestartSoundDelay = 0.15f;
constexpr float kRewardedPoll = 0.1f;
constexpr int kFirstLevelWithInterstitials = 2;
constexpr float kFanSpinSeconds = 0.5f;
constexpr float kPlayButtonsHideTime = 0.4f;
// Has to match Level_Arry::kTutorialsDone, or the caption would leave the tutorials at a different
// point than the course choice does.
constexpr int kTutorialLevels = 3;
constexpr float kFailPanelTime = 0.3f, kFailTintTime = 0.6f, kFailTintAlpha = 0.99f;

// Asked at press time: the actions below are registered during static initialisation, before a
// scene can have created a manager, and a reload brings a new one.
GameManager* live() {
    return GameManager::instance.get();
}

// Operations the scene's buttons name.
const bool kActions = [] {
    UiActions::add("GameManager.JustRestart", [](Button&) {
        if (GameManager* g = live()) g->JustRestart();
    });
    UiActions::add("GameManager.Restart", [](Button&) {
        if (GameManager* g = live()) g->Restart();
    });
    UiActions::add("GameManager.ColorTwin", [](Button& b) {
        if (GameManager* g = live()) g->ColorTwin(b.getComponent<UiImage>());
    });
    UiActions::add("GameManager.TwinButton", [](Button& b) {
        if (GameManager* g = live()) g->TwinButton(&b.gameObject());
    });
    UiActions::add("GameManager.RayCastFalse", [](Button& b) {
        if (GameManager* g = live()) g->RayCastFalse(b.getComponent<UiImage>());
    });
    return true;
}();

}  // namespace

void GameManager::reflect(Fields<GameManager>& f) {
    f.add("_CanvasSucess", &GameManager::_CanvasSucess)
        .add("_CanvasChest", &GameManager::_CanvasChest)
        .add("_CanvasBonusChest", &GameManager::_CanvasBonusChest)
        .add("_CoinText", &GameManager::_CoinText)
        .add("_CoinIcon", &GameManager::_CoinIcon)
        .add("ActualLevel", &GameManager::ActualLevel)
        .add("_MoneyFX", &GameManager::_MoneyFX)
        .add("_ShootSC", &GameManager::_ShootSC)
        .add("_MovingPlayer", &GameManager::_MovingPlayer)
        .add("_LevelProg", &GameManager::_LevelProg)
        .add("_FinishSC", &GameManager::_FinishSC)
        .add("_RoundArrow", &GameManager::_RoundArrow)
        .add("_PlayerSO", &GameManager::_PlayerSO)
        .add("_SoundFX", &GameManager::_SoundFX)
        .add("_TransPlayer", &GameManager::_TransPlayer)
        .add("TNTFX", &GameManager::TNTFX)
        .add("VentilFX", &GameManager::VentilFX)
        .add("GunFX", &GameManager::GunFX)
        .add("FireFx", &GameManager::FireFx)
        .add("BareelFX", &GameManager::BareelFX)
        .add("HostageFX", &GameManager::HostageFX)
        .add("BonusFX", &GameManager::BonusFX)
        .add("SmashFX", &GameManager::SmashFX)
        .add("_TargetEnemyMove", &GameManager::_TargetEnemyMove)
        .add("_FinishScoreInt", &GameManager::_FinishScoreInt)
        .add("MoneyFX", &GameManager::MoneyFX)
        .add("HitFx", &GameManager::HitFx)
        .add("_Coin", &GameManager::_Coin)
        .add("_TochMain", &GameManager::_TochMain)
        .add("RestartButton", &GameManager::RestartButton)
        .add("CanselButt", &GameManager::CanselButt)
        .add("_RaftMF", &GameManager::_RaftMF)
        .add("_Shine", &GameManager::_Shine)
        .add("_FailCanvas", &GameManager::_FailCanvas)
        .add("_FailBG", &GameManager::_FailBG)
        .add("_DamgeImg", &GameManager::_DamgeImg)
        .add("_FailShade", &GameManager::_FailShade)
        .add("_colorTwin", &GameManager::_colorTwin)
        .add("_MultKill", &GameManager::_MultKill);
}

void GameManager::Awake() {
    if (instance && instance.get() != this) {
        scene().destroy(&gameObject());
        return;
    }
    instance = this;
    if (!_PlayerSO) return;
    _ShootMechanic = _PlayerSO->_MechAnics;
    const auto& guns = _PlayerSO->_Shop_SO;
    // A skin outside the list, or one without a mesh, leaves the raft's authored mesh in place;
    // with 18 guns only 0 to 17 pass.
    int skin = _PlayerSO->ActivSkin;
    if (_RaftMF && skin >= 0 && skin < static_cast<int>(guns.size()) && guns[skin]->_mesh)
        _RaftMF->mesh = guns[skin]->_mesh;
}

void GameManager::Start() {
    if (instance.get() != this || !_PlayerSO) return;
    PlayerSo& p = *_PlayerSO;
    if (p._TutorialLevel <= 2 && _LevelProg && _LevelProg->_LevelGOMain)
        _LevelProg->_LevelGOMain->transform().setLocalScale(Vec3::zero());
    // Finished tutorials and the shown level number add up to one analytics index: 3 and 7 ask for
    // level 10. The pointer is to an object the SDK returns by reference, which must outlive this
    // manager.
    if (BrennoxSDK::Analytics)
        _level = &BrennoxSDK::Analytics->GetLevel(saturatedAdd(p._TutorialLevel, p._LevelProgress));
    Level = p._LevelProgress;
    if (_FailCanvas) _FailCanvas->setEnabled(false);
    if (_CoinText) _CoinText->text = std::to_string(p._Money);
    MoneyStart = p._Money;
    SaveLoadSystem* save = SaveLoadSystem::instance.get();
    if (save) save->UpdateKey();
    // A course played by file name (--level) is named by its file, not by the save's place.
    const std::string& file = engine().config().levelOverride;
    if (ActualLevel)
        ActualLevel->text = file.empty() ? levelCaption(p._TutorialLevel, p._LevelProgress) : file;
    spinFans();
    for (Ref<GameObject>& shine : _Shine)
        if (shine && shine->activeSelf()) _ShineX(shine.get());
    CloseHideSquare(false);
    // StartBool sits on the save system, so a later Start that meets the same save system skips
    // this block; without one, nothing here runs.
    if (save && !save->StartBool) {
        if (PrefStore* prefs = engine().service<PrefStore>(); prefs && !prefs->hasKey("FirstL"))
            prefs->setInt("FirstL", 1);
        if (BrennoxSDK::CrossPromo) BrennoxSDK::CrossPromo->ShowInterstitial();
        save->StartBool = true;
    }
    if (BrennoxSDK::Advertisement) BrennoxSDK::Advertisement->ShowBanner();
}

// 0 gives "Tutorial 1/3", 2 gives "Tutorial 3/3", and 3 with level number 4 gives "Level 4".
std::string GameManager::levelCaption(int tutorialLevel, int levelProgress) {
    if (tutorialLevel < kTutorialLevels)
        return "Tutorial " + std::to_string(tutorialLevel + 1) + "/" + std::to_string(kTutorialLevels);
    return "Level " + std::to_string(levelProgress);
}

void GameManager::OnDestroy() {
    // A duplicate destroyed by Awake comes through here too and must not clear the live manager's
    // reference.
    if (instance.get() == this) instance.reset();
}

void GameManager::spinFans() {
    // Fans are collected once, so one added later is not picked up. A turn takes 0.5 seconds.
    for (GameObject* fan : scene().findAllWithTag("Ventil")) {
        fan->transform().setLocalEulerAngles({-90, 0, 0});
        tweenRotateBy(fan->transform(), Vec3::forward(), 360, kFanSpinSeconds).loops(-1);
    }
}

// Every 2 seconds the glint jumps to x -300 and slides to 300 within 1 second, so a slide ends
// before the next begins; y and z are kept.
void GameManager::_ShineX(GameObject* GO) {
    Ref<GameObject> glint = GO;
    engine().tweens().delayedCall(
        GO, 2.0f,
        [glint] {
            if (!glint) return;
            Transform& t = glint->transform();
            Vec3 p = t.localPosition();
            t.setLocalPosition({-300, p.y, p.z});
            tweenLocalMoveX(t, 300, 1.0f);
        },
        -1);
}

void GameManager::loadGameScene() {
    Engine::current().loadScene(kGameScene);
}

void GameManager::Restart() {
    SaveLoadSystem* save = SaveLoadSystem::instance.get();
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    // All of these have to hold; the level test rules out level numbers 0 and 1. Any miss falls
    // back to the plain restart.
    bool interstitial = save && ads && save->TimeDelay() > static_cast<float>(save->TimerGA) &&
                        ads->IsInterstitialAvailable() && _PlayerSO &&
                        _PlayerSO->_LevelProgress >= kFirstLevelWithInterstitials;
    if (!interstitial) {
        startRoutine(ButtonRestart());
        return;
    }
    // Saved first: a player who leaves during the advertisement keeps the level just won.
    save->Save();
    // The callback ignores its argument, so the scene loads whatever result the advertisement
    // reports.
    ads->ShowInterstitial([](bool) { loadGameScene(); });
}

void GameManager::JustRestart() {
    if (_level) _level->CustomEvent("Level_restart");
    startRoutine(ButtonRestart());
}

Routine GameManager::ButtonRestart() {
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get()) save->Save();
    if (SoundFX* fx = _SoundFX.get()) fx->SoundFX_Void(fx->_AC_Bulk);
    // Gives the sound 0.15 seconds before the load. Tweens are killed only after the wait, since
    // the endless ones would otherwise still be aimed at objects the load replaces.
    co_await waitSeconds(kRestartSoundDelay);
    engine().tweens().killAll();
    loadGameScene();
}

void GameManager::CoinRefresh(int Count) {
    // A lost level pays nothing more: dollars still on their way when it failed land unpaid.
    if (!_PlayerSO || Fail) return;
    _PlayerSO->_Money = saturatedAdd(_PlayerSO->_Money, Count);
    if (_CoinText) _CoinText->text = std::to_string(_PlayerSO->_Money);
    if (UiImage* icon = _CoinIcon.get()) {
        Transform& t = icon->transform();
        // A coin can land while the last 0.3 second punch is running; returning to scale one keeps
        // the next punch from starting at a half-way size.
        killTweens(t);
        t.setLocalScale(Vec3::one());
        tweenPunchScale(t, Vec3::one() * 0.35f, 0.3f);
    }
}

void GameManager::DelRope(GameObject* GO) {
    ShootWeb* shooter = _ShootSC ? _ShootSC.get() : ShootWeb::instance.get();
    Rigidbody* body = GO ? GO->getComponent<Rigidbody>() : nullptr;
    if (!shooter || !body) return;
    // A body can hold several ropes and be at either end, so the search goes on after a match.
    // Release runs while the pool is being walked, so it must not add or remove slots.
    for (ShootPool& slot : shooter->_ShootPool)
        if (slot._RigidB1.get() == body || slot._RigidB2.get() == body) shooter->Release(slot);
}

void GameManager::FailVoid() {
    if (Fail) return;
    // Set before the rest, so a repeated call stops at the test above and coins landing from here
    // on are refused.
    Fail = true;
    if (_level) _level->ProgressionFailed();
    if (PhysicsWorld* physics = engine().service<PhysicsWorld>()) physics->setPaused(true);
    ShootWeb* shooter = _ShootSC ? _ShootSC.get() : ShootWeb::instance.get();
    if (shooter)
        if (UiText* surface = shooter->getComponent<UiText>()) surface->setEnabled(false);
    HidePlayButtons();
    showFailScreen();
}

void GameManager::showFailScreen() {
    UiImage* tint = _DamgeImg.get();
    if (tint) {
        _Color = tint->color;
        tint->color = _Color.withAlpha(0);
    }
    if (_FailBG) _FailBG->transform().setLocalScale(Vec3::zero());
    if (_FailCanvas) _FailCanvas->setEnabled(true);
    if (UiImage* shade = _FailShade.get()) {
        // The authored alpha is the target of the fade, so it has to be read before it is cleared.
        float alpha = shade->color.a;
        shade->color = shade->color.withAlpha(0);
        tweenFade(*shade, alpha, kFailPanelTime);
    }
    if (!_FailBG) return;
    Ref<UiImage> tintRef = tint;
    Color color = _Color;
    // The tint starts only once the panel is open: 0.3 seconds for the panel, then 0.6 for the
    // tint to climb to 0.99. With no panel the tint stays clear.
    tweenScale(_FailBG->transform(), Vec3::one(), kFailPanelTime)
        .ease(Ease::OutCubic)
        .onComplete([this, tintRef, color] {
            engine()
                .tweens()
                .value(&gameObject(), 0.0f, kFailTintAlpha, kFailTintTime,
                       [tintRef, color](float a) {
                           if (UiImage* t = tintRef.get()) t->color = color.withAlpha(a);
                       })
                .ease(Ease::OutCubic);
        });
}

void GameManager::HidePlayButtons() {
    auto hide = [](GameObject* o) {
        if (o) tweenScale(o->transform(), Vec3::zero(), kPlayButtonsHideTime).ease(Ease::InBounce);
    };
    for (Ref<UiImage>* button : {&RestartButton, &CanselButt})
        if (UiImage* b = button->get()) hide(&b->gameObject());
    if (FinishSC* finish = _FinishSC.get()) hide(finish->_KeyCollectorGO.get());
    if (_TochMain) _TochMain->setEnabled(false);
}

void GameManager::RayCastFalse(UiImage* _Img) {
    if (_Img) _Img->raycastTarget = false;
}

// False hides the square; true shows it only when Level divides by 3, so 0, 3 and 6 show it and 7
// changes nothing. It is placed two thirds along both screen sides: 1080 by 1920 gives 720 and
// 1280.
void GameManager::CloseHideSquare(bool _Open) {
    CrossPromoManager* promo = BrennoxSDK::CrossPromo;
    if (!promo) return;
    if (!_Open) {
        promo->HideSquare();
        return;
    }
    if (Level % 3 != 0) return;
    Vec2 screen = Camera::screenSize();
    int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    promo->ShowSquare(static_cast<float>(w - w / 3), static_cast<float>(h - h / 3));
}

void GameManager::_Chec_RV_Has(UiImage* IMG, std::shared_ptr<Sprite> HAS, std::shared_ptr<Sprite> _NotHAS) {
    if (!IMG) return;
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    if (ads && ads->IsRewardedVideoAvailable()) {
        IMG->sprite = HAS;
        IMG->raycastTarget = true;
        return;
    }
    IMG->sprite = _NotHAS;
    IMG->raycastTarget = false;
    startRoutine(PollRewarded(IMG, HAS));
}

// Parameters are taken by value because the routine outlives its caller, whose locals are gone
// after the first wait.
Routine GameManager::PollRewarded(Ref<UiImage> image, std::shared_ptr<Sprite> has) {
    for (;;) {
        // The manager pointer is fetched afresh each round, so one that appears later is noticed.
        // The answer is taken before the wait, so a ready video shows 0.1 seconds after it is
        // seen.
        AdvertisementManager* ads = BrennoxSDK::Advertisement;
        bool available = ads && ads->IsRewardedVideoAvailable();
        co_await waitSeconds(kRewardedPoll);
        if (!available) continue;
        if (UiImage* img = image.get()) {
            img->sprite = has;
            img->raycastTarget = true;
        }
        co_return;
    }
}

void GameManager::ColorTwin(UiImage* GO) {
    if (!GO) return;
    // Taps go off first so a second press cannot start a competing flash. After 0.1 seconds to the
    // flash colour and 0.2 to fade, the image ends transparent and still closed to taps.
    GO->raycastTarget = false;
    Ref<UiImage> image = GO;
    Color flash = _colorTwin;
    tweenColor(*GO, flash, 0.1f).ease(Ease::InBack).onComplete([image, flash] {
        if (UiImage* i = image.get()) tweenColor(*i, flash.withAlpha(0), 0.2f).ease(Ease::InBack);
    });
}

void GameManager::TwinButton(GameObject* GO) {
    if (!GO) return;
    Transform& t = GO->transform();
    // Restarts from scale one as in CoinRefresh, so a button passed here needs a resting scale of
    // one.
    killTweens(t);
    t.setLocalScale(Vec3::one());
    tweenPunchScale(t, Vec3::one() * 0.2f, 0.5f);
}

}  // namespace snap
