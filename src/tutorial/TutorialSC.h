// The start screen of every level. It sits on the shooter's full-screen tap surface and hears
// every press there (the play screen's buttons take theirs first). Its first frame lays the
// screen out: the pulsing tap-to-play prompt (or, on the first levels, the first pair of hints),
// the menu buttons, and the in-play buttons hidden until play. The first tap of the scene
// reports the level start, clears the menu, re-arms the trigger volumes, wakes the enemies of
// the first stop, saves the record and starts the run; the first levels (_LevelProgress up to 3,
// two-tap web) then show a second pair of hints, for the taps that now fire. Taps belong to the
// shooter from then on.
//
// Steps (_Count): 0 waits for the first tap, which starts the run; on the first levels the
// hints that follow ask for an enemy and a wall, and go after the next two taps, which fire.
// The shooter's _Shot stays false until the run starts, so the start tap binds no rope.
// The player's movement and its stop checker are the hub's (GameManager._MovingPlayer).
// Tutorial levels (_TutorialLevel 0 to 2) run a guided script instead (TutorialSCSteps.cpp):
// their set-up, 0.05 s after the first frame, finds the level's markers by name; each tap is
// then cast from the camera (a 0.35 m sphere, DistantRay long, against the level's mask,
// trigger volumes included) and advances the script only when it strikes a collider with the
// tag the current step names (_NameTutorial1). While a step waits for its target the shooter
// fires only on the taps the controller hands it: those that strike the target while no ball
// flies; a stray tap fires nothing and moves nothing on. Each step names its target in a caption
// placed away from it. A watch restarts the level when a step cannot go on (its target gone,
// fallen off the course or out of reach of the tap) or when nothing moves on for a long time.
// The start screen's menu buttons stay away on these levels.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ease.h"
#include "engine/base/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Routine.h"

namespace snap {

class BoxCollider;
class UiImage;
class UiText;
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

// Numbers of the three tutorial scripts: marker sizes, tween times and the offsets that keep
// markers above their targets.
struct TutorialStepSettings {
    float tapRadius = 0.35f;
    float blinkAlpha = 0.8f, blinkTime = 1.2f, pulseTime = 1.2f;
    // Level 0: the sweeping bottom hand, the dimming overlay and the bobbing top hand.
    float handSweepX = 2, handSweepTime = 3, handBob = 0.1f, handBobTime = 0.3f;
    float holeAlpha = 0.68f, holeShowTime = 0.9f, holeHideTime = 0.6f;
    float topHandScale = 0.07656918f, topHandGrow = 1.2f, topHandTime = 0.6f, topHandBob = 0.4f;
    float bottomHandHide = 0.2f;
    // Level 1: enemy, wall and finish markers.
    float aimEnemyScale = 0.2244982f, aimEnemyGrow = 1.3f, aimEnemyHide = 0.3f;
    Vec3 aimEnemyOffset{0, 0.5f, -0.5f};
    float aimWallScale = 0.4249266f, aimWallGrow = 1.2f, aimWallShow = 0.5f, markerHide = 0.4f;
    float finishHandScale = 0.09088222f, finishHandShow = 1;
    float finishAimScale = 0.5861722f, finishAimShow = 1;
    float knockOutDelay = 0.7f;
    // Level 2: bomb and enemy markers.
    float aimBombScale = 0.2244982f, aimBombGrow = 1.3f;
    Vec3 aimBombOffset{0, 0.3f, 1};  // subtracted: the bomb's ring rides nearer the camera
    Vec3 aimEnemyTargetOffset{0, 0.5f, -1};
    float aimBottomScale = 0.3170813f;
    // The step caption: grows in, and sits in the lower band of the screen unless the target
    // is there (then in the upper band). Heights are fractions of the screen from the top.
    float captionShow = 0.35f, captionHide = 0.25f;
    float captionLow = 0.9f, captionHigh = 0.2f, captionClearance = 0.12f;
    // The watch over a guided level: how often it looks; how long a target may be gone or fallen
    // (below fallenBelow) or, while the player stands, out of reach of the tap before the level
    // starts again; how long a step may wait at most; and, once the lesson is over, how long the
    // player may make no headway (walk no further, win no level) before it starts again.
    float watchEvery = 0.25f, goneGrace = 1.5f, unreachableGrace = 6, fallenBelow = -2;
    float stepLimit = 90, headwayLimit = 30, headwayStep = 0.5f;
    // Layers the scripts move targets to (Player 8, Trigger 15, Ground 10 in the layer table).
    // Which of them a level's cast reaches is its mask's business: levels 0 and 1 reach 8 and
    // not 15; level 2 reaches enemy parts and props, so moving the enemy's body volume to 8
    // and the bomb to 10 takes both out of its cast.
    int layerReachable = 8, layerOut = 15, layerGround = 10;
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
    Ref<UiImage> _BG_Hole;
    // Half-screen tap receivers, left empty by the game scene and read by nothing: the guided
    // levels need none, as every tap reaches the controller through the tap surface and the
    // step's tap test decides which count, wherever the target is on screen.
    Ref<UiImage> _BGRaycast, _BGRacastTop;
    // The guided levels' step caption and its texts, one per step of tutorial level 0, 1 and 2.
    Ref<UiText> _StepCaption;
    std::vector<std::string> StepCaptions0, StepCaptions1, StepCaptions2;
    RaycastHit _Hit;  // run time: the last tutorial tap's hit
    // Run time, found by name when a tutorial level sets up.
    Ref<GameObject> _Hand_Botton, _HandTop;
    Ref<GameObject> _AimEnemy, TargetHead, _AimWall, _Wall1, _FinishHand, _FinishAimTop, _TopBlock;
    Ref<GameObject> _AimBomb, _AimBotton, _EnemyTarget, _BombTarget;
    StartScreenSettings settings;
    TutorialStepSettings steps;

    static void reflect(Fields<TutorialSC>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A tap with no press behind it (the prompt pressed by name): where the pointer last was.
    void Tap();
    // A press at these screen pixels (the tap surface's presses, where each went down).
    void TapAt(Vec2 screenPoint);
    // Grows GO in, then punches it for ever.
    void ScaleGO(GameObject* GO);
    // Disables and re-enables every ObjTriger collider, so each reports anew what is inside.
    void ReArmTriggers();

    // Tutorial level set-ups (0, 1, 2) and the sequences keeping markers on their targets.
    void Tutorial1_void();
    void Tutorial2_void();
    void Tutorial3_void();
    Routine Tutor();
    Routine Tutor3();
    // A guided step waits for its target: the shooter fires only on the taps that strike it.
    bool guidedStepLive() const { return guided_; }
    // The object the current guided step points at (null once the lesson is over).
    GameObject* stepTarget() const { return stepTarget_.get(); }
    // Marker helpers: alpha 0..0.8 ping-pong through _Color; scale ping-pong to size; hide.
    void Blink(GameObject* marker);
    void Pulse(GameObject* marker, float size);
    void HideMarker(GameObject* marker, float duration, Ease ease = Ease::Linear);

  private:
    void SetUp();
    Routine SetUpTutorialLater();
    void setUpScreen(const PlayerSo& p);
    void setUpNormalLevel(const PlayerSo& p);
    void setUpTutorialLevel(const PlayerSo& p);
    void tutorialTap(int level, Vec2 screenPoint);
    bool tapMatches(Vec2 screenPoint, LayerMask mask);
    LayerMask tutorialMask() const;
    // Each step names its target and its caption; the last step ends the lesson.
    void beginStep(GameObject* target);
    void endLesson();
    void showCaption();
    void hideMenuForTutorial();
    // The watch (see the class comment) and what it looks at.
    Routine Watch();
    bool targetGone() const;
    bool targetUnreachable();
    bool playerStands() const;
    bool levelWon() const;
    void restartTutorial();
    // Level 0's dimming hole stays over the post wherever it goes.
    Routine FollowPost();
    // Keeps rider where it was set beside target, for the rest of the scene.
    Routine Ride(Ref<GameObject> rider, Ref<GameObject> target);
    void rideAlong(const char* rider, GameObject* target);
    void tutorial0Step();
    void tutorial1Step();
    void tutorial2Step();
    void fadeOverlay(float alpha, float duration, Ease ease);
    void moveTaggedToLayer(const char* tag, int layer);
    GameObject* findMarker(const char* name);
    GameObject* findPart(const char* name);
    Routine KnockOutLater(Ref<GameObject> part);
    void reportLevelStart();
    void firstTap(const PlayerSo& p);
    void clearMenu();
    void hideStartHints(const PlayerSo& p);
    void showPlayButtons();
    void secondTap(const PlayerSo& p);
    void lastHintTap();
    void pulseIn(GameObject* GO, float delay);
    void startRun();
    // The player's course movement (starting it twice is harmless) and its stop checker's
    // activation of the enemies ahead.
    static void startMovement();
    static void startEnemies();
    // Knocks out the enemy that owns this part (tutorial level 1's enemy after the wall tap).
    static void knockOut(GameObject& part);
    void listenToSurface();
    void hide(GameObject* GO, float duration, Ease ease, float delay = 0);
    void show(GameObject* GO);
    GameObject* hint(size_t i) const;
    static PlayerSo* record();

    Ease leanEase_ = Ease::InBack;
    bool tutorialReady_ = false;  // the guided level is set up and its script takes taps
    bool guided_ = false;         // a guided step waits for its target
    bool restarting_ = false;
    bool playHintsUp_ = false;  // the first levels' enemy and wall hints wait for their taps
    Ref<GameObject> stepTarget_;
    Ref<GameObject> _Crate, _Post;   // level 0's targets
    Ref<GameObject> tutorialEnemy_;  // level 1's first target (the enemy's body volume)
    float stepStartedAt_ = 0;
};

}  // namespace snap
