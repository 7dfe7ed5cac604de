// The game scene's hub: every other component reaches the player record, the shared effects,
// the per-level counters and the scene singletons through it. It starts each level (texts,
// analytics level object, banner, the once-per-run cross-promotion), shows the fail screen,
// and leaves a level either by a plain restart or by one that may show an interstitial first.
// A failed level stops: its world stands still (physics paused until the scene reloads), it
// pays no more coins, and the play screen's buttons leave; only the fail screen's work.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/PlayerSo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace snap {

class FinishSC;
class ILevel;
class Level_progress;
class MovingPlayer;
class MultyKill_SC;
class RoundArrow;
class ShootWeb;
class SoundFX;

class GameManager : public Component {
  public:
    static Ref<GameManager> instance;

    Ref<Canvas> _CanvasSucess, _CanvasChest, _CanvasBonusChest;
    Ref<UiText> _CoinText;
    Ref<UiImage> _CoinIcon;
    Ref<UiText> ActualLevel;
    Ref<ParticleSystem> _MoneyFX;
    Ref<ShootWeb> _ShootSC;
    Ref<MovingPlayer> _MovingPlayer;
    Ref<Level_progress> _LevelProg;
    Ref<FinishSC> _FinishSC;
    Ref<RoundArrow> _RoundArrow;
    std::shared_ptr<PlayerSo> _PlayerSO;
    Ref<SoundFX> _SoundFX;
    Ref<GameObject> _TransPlayer;
    Ref<ParticleSystem> TNTFX, VentilFX, GunFX, FireFx, BareelFX, HostageFX, BonusFX, SmashFX;
    Ref<GameObject> _TargetEnemyMove;
    int _FinishScoreInt = 50;
    Ref<ParticleSystem> MoneyFX, HitFx;
    int _Coin = 0;
    Ref<UiText> _TochMain;
    Ref<UiImage> RestartButton, CanselButt;
    bool _ShootMechanic = false;
    Ref<MeshRenderer> _RaftMF;
    int _IntHeadShot = 0;
    int _IntKO = 0;
    int MoneyStart = 0;
    bool _FinishWas = false;
    std::vector<Ref<GameObject>> _Shine;
    ILevel* _level = nullptr;
    bool Fail = false;
    Ref<Canvas> _FailCanvas;
    Ref<GameObject> _FailBG;
    Ref<UiImage> _DamgeImg;
    Ref<UiImage> _FailShade;  // dims the play screen under the fail panel and takes its taps
    Color _Color;
    int Level = 0;
    Color _colorTwin = Color::white();
    Ref<MultyKill_SC> _MultKill;

    static void reflect(Fields<GameManager>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Restart();
    void JustRestart();
    Routine ButtonRestart();
    void CoinRefresh(int Count);
    void DelRope(GameObject* GO);
    void FailVoid();
    void RayCastFalse(UiImage* _Img);
    void CloseHideSquare(bool _Open);
    void _Chec_RV_Has(UiImage* IMG, std::shared_ptr<Sprite> HAS, std::shared_ptr<Sprite> _NotHAS);
    void ColorTwin(UiImage* GO);
    void TwinButton(GameObject* GO);
    // The play screen's own buttons leave when a screen takes the level over.
    void HidePlayButtons();

    // The caption at the top of the play screen: the tutorial levels count on their own
    // ("Tutorial 1/3"), so no number names two different levels.
    static std::string levelCaption(int tutorialLevel, int levelProgress);

  private:
    void showFailScreen();
    void spinFans();
    void _ShineX(GameObject* GO);
    Routine PollRewarded(Ref<UiImage> image, std::shared_ptr<Sprite> has);
    static void loadGameScene();
};

}  // namespace snap
