// The start screen of every level. It sits on the shooter's full-screen tap surface and hears
// every press there (the play screen's buttons take theirs first). Its first frame lays the
// screen out: the pulsing tap-to-play prompt (or, on the first levels, the first pair of hints),
// the menu buttons, and the in-play buttons hidden until play. The first tap of the scene
// reports the level start, clears the menu, re-arms the trigger volumes, wakes the enemies of
// the first stop, saves the record and, unless the level still teaches, starts the run; the
// first levels (_LevelProgress up to 3, two-tap web) show a second pair of hints and start the
// run on the second tap. From then on taps belong to the shooter alone.
//
// Steps (_Count): 0 waits for the first tap, 1 for the second, 2 and later change nothing.
// The shooter's _Shot stays false until the run starts, so the start taps bind no rope.
// The player's movement and its stop checker are reached through two hooks (startMovement,
// startEnemies); bindPlayerCalls() gives them their scene targets.
// Tutorial levels (_TutorialLevel below 3) run their own scripts later on; until then their
// set-up path (setUpTutorialLevel) starts them like a normal level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/PhysicsTypes.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"

namespace snap {

class BoxCollider;
class UiImage;
struct PlayerSo;

// Durations and sizes of the start screen's tweens.
struct StartScreenSettings {
    float showTime = 0.4f;      // buttons, prompt and hints growing in (out-cubic)
    float menuHideTime = 0.4f;  // missions, auto-shoot and daily buttons leaving (in-cubic)
    float dailyHideDelay = 0.2f;
    float barHideTime = 0.7f;    // the level bar leaving (in-cubic)
    float quickHideTime = 0.2f;  // prompt, hints and shop button leaving (_LeanType)
    float pulseScale = 0.8f;     // the prompt's and hints' endless punch reaches this scale
    float pulseTime = 0.8f;
    float pulseDelay = 0.4f;
    float tutorialDelay = 0.05f;  // tutorial levels set up this long after the first frame
    int lastStartLevel = 3;       // _LevelProgress up to this needs a second tap (two-tap web)
    int lastPromptlessLevel = 2;  // up to this the first hints stand in for the prompt
    int firstNormalLevel = 3;     // _TutorialLevel from which levels are normal
    float menuPunch = 0.15f;      // a menu button's acknowledgement while its panel is away
    float menuPunchTime = 0.3f;
};

class TutorialSC : public Component {
  public:
    static Ref<TutorialSC> instance;
    static constexpr const char* kBonusPrompt = "TAP!\nTAP!\nTAP!";

    int _Count = 0;
    std::string _NameTutorial1 = "Finish";
    bool _event = false;
    float DistantRay = 22;
    LayerMask _Layer, _Layer2, _Layer3;
    Color _Color = Color::black();
    // Names an ease as the Ease enum spells it ("InBack"); read once at creation.
    std::string _LeanType = "InBack";

    Ref<GameObject> _TapPlay;
    std::vector<Ref<GameObject>> TutorialGO;
    Ref<GameObject> _Shop, ShopButton, _MissionBut, _BG_Mission, _DR_Btn, _ForceBtn;
    Ref<GameObject> _CancelBut, _RestartButt;
    std::vector<Ref<BoxCollider>> ObjTriger;
    Ref<GameObject> _MainTut1;
    Ref<UiImage> _BG_Hole, _BGRaycast, _BGRacastTop;
    StartScreenSettings settings;

    // The player's course movement (starting it twice is harmless) and its stop checker's
    // activation of the enemies ahead.
    std::function<void()> startMovement;
    std::function<void()> startEnemies;

    static void reflect(Fields<TutorialSC>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A press on the tap surface.
    void Tap();
    // Grows GO in, then punches it for ever.
    void ScaleGO(GameObject* GO);
    // Disables and re-enables every ObjTriger collider, so each reports anew what is inside.
    void ReArmTriggers();

  private:
    void SetUp();
    Routine SetUpTutorialLater();
    void setUpScreen(const PlayerSo& p);
    void setUpNormalLevel(const PlayerSo& p);
    void setUpTutorialLevel(const PlayerSo& p);
    void reportLevelStart();
    void firstTap(const PlayerSo& p);
    void clearMenu();
    void hideStartHints(const PlayerSo& p);
    void showPlayButtons();
    void secondTap(const PlayerSo& p);
    void startRun();
    void bindPlayerCalls();
    void listenToSurface();
    void hide(GameObject* GO, float duration, Ease ease, float delay = 0);
    void show(GameObject* GO);
    GameObject* hint(size_t i) const;
    static PlayerSo* record();

    Ease leanEase_ = Ease::InBack;
};

}  // namespace snap
