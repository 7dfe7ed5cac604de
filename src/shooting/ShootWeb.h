// The web shooter, the player's weapon. It sits on the full-screen tap surface and turns each
// press there into a sphere cast from the camera through the pressed point. What the cast
// strikes decides the shot: a key is collected, a head scores a headshot, and most strikes
// anchor one end of a rope to the struck body. Two pipelines, chosen per tap by
// PlayerSo._Shooting: RayShootOld (two taps, one per end) and RayShoot (one tap; the second
// anchor is found by a second cast). When both ends hold, a spring on one anchor yanks the
// bound bodies together by the rules of RopePull, and a routine per rope keeps the spring's
// target and the line current (ShootWebRope.cpp). Every anchor, ball, line and loose ball is made
// once at level start and reused; a shot only adds and removes joints.
//
// Shot states (_Shot, _IntSub, ShootActivReset):
//   ready for a first end       true  0  false
//   first ball in flight        false 1 (two-tap) / 0 (one-tap)  true
//   waiting for the second end  true  1  false   (two-tap)
//   anchor search               false 1  true    (one-tap)
//   second ball in flight       false 1  true
// A tap while _Shot is false only throws a loose ball. A tap on the player's own figure fires
// nothing: the figure is not in the cast's mask, and the cast would reach the floor behind it.
// While a guided tutorial step runs (tapsVetted), the surface's presses do not fire by
// themselves: the tutorial's controller hands on, through Tap, only those that strike its step's
// target while the shooter is ready (readyToFire).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/PopUp.h"
#include "engine/base/Ease.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Routine.h"
#include "engine/ui/UiText.h"
#include "shooting/RopePull.h"
#include "shooting/RopeWave.h"
#include "shooting/ShootPool.h"

namespace snap {

class Collider;
class MeshRenderer;
class SoundFX;
struct PlayerSo;

// Designer numbers of a shot that have no field of their own.
struct ShootWebSettings {
    float tapRadius = 0.35f;    // the tap cast's sphere
    float searchRadius = 0.1f;  // the one-tap pipeline's second cast
    float searchReach = 1000;
    float energyScanRadius = 10;   // one-tap, "Static" first end: where an enemy part is looked for
    float tutorialReach = 22;      // _DistantRay while the tutorial runs
    int bigPoolCount = 50;         // _CountPool on levels with _Level mod 5 == 2
    float armDelay = 0.1f;         // the tap surface catches presses this long after start
    float flightPerMetre = 0.02f;  // seconds of ball flight per metre
    float firstEndImpulse = 5;     // along the ray, on an enemy part struck by a first end
    float ballGrow = 0.2f;         // the flying ball's grow time
    float loadedScale = 0.5f, loadedScaleOneTap = 0.3f, loadedGrow = 0.3f;
    float completionDelay = 0.2f;  // two-tap: seconds between ball 1 landing and the pull
    float leanTime = 0.3f, recoilDepth = 0.3f, recoilTime = 0.8f;
    float keyShrink = 0.2f;
    PopUpStyle headShotPop;     // the headshot texts
    Vec3 farAway{0, 0, -1000};  // where pooled objects wait
};

// The second ball's flight in the one-tap pipeline, and the ropes once the newest takes the
// animation.
struct RopeSettings {
    float minFlight = 0.1f, maxFlight = 1.1f, flightExtra = 0.02f;
    float heldSpring = 15, heldDamper = 1, heldMassScale = 1;
    float settledWave = 0.005f;  // an older rope goes straight once a newer one waves more than this
};

// The body at the top of a chain of bodies: an enemy's pelvis for any of its parts, a lone body
// itself.
const Rigidbody& rigTop(const Rigidbody& body);

// Its RopeWave draws the newest rope: each rope's routine takes the drawing over when it binds.
class ShootWeb : public Component, public RopeWave {
  public:
    static Ref<ShootWeb> instance;

    // Aiming and firing.
    Ref<GameObject> _GunTrans;
    Ref<GameObject> _GunStvol;  // the muzzle
    Ref<ParticleSystem> _WebFX;
    Camera* _Camera = nullptr;  // taken at creation
    float _DistantRay = 40;
    RaycastHit _Hit;
    LayerMask _Layer;
    LayerMask LayerForce;
    std::shared_ptr<PlayerSo> _PlayerSO;
    Ref<SpringJoint> _Joint;
    Vec3 _GraplPoint;
    bool ShootActivReset = false;
    std::vector<ShootPool> _ShootPool;
    std::vector<RoutineHandle> _LineCor;
    TemplateRef _Dummy, _LineTemplate, _BallTemplate, _LooseBallTemplate;
    int _IntShootPool = 0;
    int _IntSub = 0;
    int _CountPool = 20;
    Ref<GameObject> _TransPoolForCancel;  // where released anchors are parked
    std::array<Ref<Rigidbody>, 4> _SpherRBPool;
    std::vector<Ref<MeshRenderer>> _MaterialsBall;
    std::vector<Ref<GameObject>> _Balls;
    std::vector<Ref<LineRenderer>> _MatRope;
    bool _Shot = true;
    Ref<GameObject> _WallBoom;  // a breakable wall waiting for the second end
    Ref<Rigidbody> _PrevOBJ;
    bool _BossHand = false;
    Ref<GameObject> _BossActual;  // the object carrying the boss struck last
    int _SpherInt = 0;
    float ForcePrefab = 1;
    std::vector<Ref<GameObject>> _TextHeadPool;
    Ref<ParticleSystem> _HeadShotFX;
    int HeadpoolInt = 0;
    Ref<Collider> _JoinOrderGO;
    Vec3 GunZ_Float;
    Ref<SoundFX> _SoundFX;
    // Set by the guided tutorial while one of its steps waits for its target: presses on the
    // surface then reach Tap only through the tutorial's controller.
    bool tapsVetted = false;
    ShootWebSettings settings;

    // Rope drawing: the wave shapes each new rope picks from.
    std::vector<RopeCurve> RopeAnimArr;
    RopePull pull;
    RopeSettings rope;

    static void reflect(Fields<ShootWeb>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A press on the tap surface at these screen pixels.
    void Tap(Vec2 screenPoint);
    // A tap now would fire a rope end: no ball is in flight and play holds the web no more.
    bool readyToFire() const { return _Shot && !_ShootPool.empty(); }
    // The ray through this screen point meets the player's own figure before anything the shot
    // could strike.
    bool onOwnFigure(Vec2 screenPoint);
    void RayShootOld(Vec2 screenPoint);
    void RayShoot(Vec2 screenPoint);
    void RefreshBall();
    void RefreshRope();

    // Cancels the latest rope: a half-made one loses its waiting first end; otherwise the last
    // complete rope goes. Nothing while a ball flies.
    void Reset();
    // Unbinds one slot: hides its line, parks both anchors and removes their fixed joints; its
    // routine drops the spring on its next frame.
    void Release(ShootPool& slot);
    // Lets go of every complete rope that holds a knocked-out enemy part and no standing one;
    // the stop checker calls it when a stop clears. The rope being made stays.
    void releaseKnockedOut();

  private:
    struct Strike {  // what a cast struck, held by handle while a ball flies
        Ref<Collider> collider;
        Ref<Rigidbody> body;
        Vec3 point;
        Vec3 normal;
        Vec3 direction;  // of the ray that struck it
        StrikeKind kind = StrikeKind::Other;
    };

    void readRecord();
    void countHeadShot();
    void buildPool();
    void collectSkins();
    bool tapCast(Vec2 screenPoint, Ray& ray);
    void throwLooseBall(const Ray& ray);
    void leanGun(Vec3 target);
    void headShot(GameObject& head);
    void keyPickup(const RaycastHit& hit, const Ray& ray);
    int wrapSlot(int index) const;
    void clearSlot(int slot);
    void loadNextBall(float scale);
    void attachAnchor(GameObject& anchor, const Strike& s);
    void flyBall(GameObject& ball, GameObject& anchor, float duration, Ease ease,
                 std::function<void()> landed);
    Strike strikeOf(const RaycastHit& hit, Vec3 direction) const;
    void playSound(bool withHaptic, bool bulk);

    // Two-tap pipeline steps.
    void fireFirstEnd(const Strike& s);
    void firstEndLanded(Strike s, int slot);
    void fireSecondEnd(const Strike& s);

    // One-tap pipeline steps.
    void startOneTapRope(const Strike& s);
    void oneTapFirstLanded(Strike s, int slot);
    bool searchRay(const Strike& first, Ray& ray);
    std::optional<RaycastHit> searchCast(PhysicsWorld& physics, const Ray& ray, const Rigidbody* first);
    void oneTapSecondEnd(const Strike& second, int slot);

    // The rope's binding, pull, routine and release (ShootWebRope.cpp).
    StrikeKind firstKindAtBinding() const;
    void bindTwoTap(int slot, StrikeKind A, StrikeKind B, const Strike& second);
    void completeTwoTap(int slot, StrikeKind A, StrikeKind B, float d, const Strike& second);
    void applyPull(SpringJoint* spring, const PullRule& rule, float d, Vec3 dir, Rigidbody* first,
                   Rigidbody* second);
    void bindOneTap(int slot, const Strike& second);
    void completeOneTap(int slot, StrikeKind B, float d, Vec3 secondPoint);
    void finishRope();
    Routine DrawRopeCor(Ref<SpringJoint> _Joint_act, bool _StaticBool, ShootPool _SP);
    void removeSlot(int slot);
    void dropAnchorJoints(const ShootPool& slot);
    Vec3 parkPoint() const;

    // Calls into props, pickups and the boss.
    void collectKey(GameObject& key, Vec3 point);
    void breakWall(GameObject& wall);
    void explodeBarrel(GameObject& object);
    GameObject* bossAbove(GameObject& object);
    void damageBoss(GameObject& boss);
    void failHostage(GameObject& object);
    void resetMultiKill();

    StrikeKind firstKind_ = StrikeKind::Other;  // what the first end struck (one without a body)
    Routine arm();
};

}  // namespace snap
