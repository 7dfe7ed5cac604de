/*
 * Turns screen taps into web ropes that tie one struck object to another, drawing anchors, balls
 * and lines from a pool built in Awake. Tap picks between two pipelines: RayShoot sets the first
 * end and then searches for the second by itself, while RayShootOld waits for a second tap. Both
 * cast from the camera, glue an anchor to the struck body, fly a ball to it and carry on in the
 * landing callback. They share _Shot (ready for a rope), _IntSub (first end set) and _IntShootPool
 * (current slot). Slots are cleared before their anchors are attached again, and taps that cannot
 * start a rope mostly throw a loose ball.
 */
#include "shooting/ShootWeb.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "core/UiActions.h"
#include "enemies/BarrelSC.h"
#include "enemies/Boss_SC.h"
#include "enemies/Hostage_SC.h"
#include "enemies/KeyCollector.h"
#include "enemies/MultyKill_SC.h"
#include "enemies/WallBoom.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "settings/SoundFX.h"
#include "shooting/MovingPlayer.h"

namespace snap {

SNAP_COMPONENT(ShootWeb)

namespace {

// Runs during static initialisation so the action is registered before any button needs it. The
// instance is looked up at press time, so the action follows whichever ShootWeb is current and
// does nothing when there is none.
const bool kActions = [] {
    UiActions::add("ShootWeb.Reset", [](Button&) {
        if (ShootWeb* s = ShootWeb::instance.get()) s->Reset();
    });
    return true;
}();

// Levels whose remainder by 5 is 2 get the bigger pool: 2, 7, 12 and so on.
constexpr int kBigPoolEvery = 5, kBigPoolLevel = 2, kLastTutorialLevel = 2;
constexpr float kSurfaceClearance = 1.5f;  // search-cast radii between the surface and its start

Vec3 muzzleOr(const Ref<GameObject>& muzzle, Vec3 fallback) {
    return muzzle ? muzzle->transform().position() : fallback;
}
}  // namespace

Ref<ShootWeb> ShootWeb::instance;

void ShootWeb::reflect(Fields<ShootWeb>& f) {
    f.add("_GunTrans", &ShootWeb::_GunTrans)
        .add("_GunStvol", &ShootWeb::_GunStvol)
        .add("_WebFX", &ShootWeb::_WebFX)
        .add("_DistantRay", &ShootWeb::_DistantRay)
        .add("_Layer", &ShootWeb::_Layer)
        .add("LayerForce", &ShootWeb::LayerForce)
        .add("_PlayerSO", &ShootWeb::_PlayerSO)
        .add("_Dummy", &ShootWeb::_Dummy)
        .add("_LineTemplate", &ShootWeb::_LineTemplate)
        .add("_BallTemplate", &ShootWeb::_BallTemplate)
        .add("_LooseBallTemplate", &ShootWeb::_LooseBallTemplate)
        .add("_CountPool", &ShootWeb::_CountPool)
        .add("_TransPoolForCancel", &ShootWeb::_TransPoolForCancel)
        .add("ForcePrefab", &ShootWeb::ForcePrefab)
        .add("_TextHeadPool", &ShootWeb::_TextHeadPool)
        .add("_HeadShotFX", &ShootWeb::_HeadShotFX)
        .add("_SoundFX", &ShootWeb::_SoundFX)
        .add("RopeAnimArr", &ShootWeb::RopeAnimArr);
    reflectTuning(f);
}

// The order matters: readRecord may change _CountPool, which buildPool then uses; collectSkins
// looks up tagged objects once the pooled copies exist; the two refresh calls paint the renderers
// it collected.
void ShootWeb::Awake() {
    instance = this;
    readRecord();
    // The gun's rest position, which leanGun restores before each recoil.
    if (GameObject* gun = _GunTrans.get()) GunZ_Float = gun->transform().localPosition();
    _Camera = Camera::main();
    buildPool();
    collectSkins();
    RefreshBall();
    RefreshRope();
    if (Button* surface = getComponent<Button>()) {
        surface->addOnPress([this, surface] {
            // Tested at press time, not at registration, so changing tapsVetted takes effect at
            // once. While it is set, a press here does not reach Tap.
            if (!tapsVetted) Tap(surface->pressPosition());
        });
    }
}

void ShootWeb::Start() {
    startRoutine(arm());
}

// Makes the tap surface a raycast target once armDelay has passed. It does not switch the target
// off beforehand, so the delay counts only if the surface starts with it off.
Routine ShootWeb::arm() {
    co_await waitSeconds(settings.armDelay);
    if (UiText* surface = getComponent<UiText>()) surface->raycastTarget = true;
}

void ShootWeb::OnDestroy() {
    // A newer ShootWeb may already have registered itself in Awake; the check keeps this one's
    // destruction from wiping that registration.
    if (instance.get() == this) instance.reset();
}

// The player record overrides the reflected reach and pool size, so it has to be read before the
// pool is built. Without a record the reflected values stand.
void ShootWeb::readRecord() {
    if (!_PlayerSO) return;
    if (_PlayerSO->_TutorialLevel <= kLastTutorialLevel) _DistantRay = settings.tutorialReach;
    if (_PlayerSO->_Level % kBigPoolEvery == kBigPoolLevel) _CountPool = settings.bigPoolCount;
}

// While a rope is under way _Shot is false but ShootActivReset is true, so a tap passes the first
// guard and ends up as a loose ball in either pipeline.
void ShootWeb::Tap(Vec2 screenPoint) {
    // Before play starts (the start screen holds the web) a tap throws nothing at all.
    if (!_Shot && _IntSub == 0 && !ShootActivReset) return;
    if (onOwnFigure(screenPoint)) return;
    if (_PlayerSO && _PlayerSO->_Shooting == 1)
        RayShoot(screenPoint);
    else
        RayShootOld(screenPoint);
}

// ---- creation ----------------------------------------------------------------------------

void ShootWeb::buildPool() {
    // Names the first missing template only; a second missing one shows up in the log once the
    // first is supplied.
    const char* missing = !_Dummy.get()          ? "_Dummy"
                          : !_LineTemplate.get() ? "_LineTemplate"
                          : !_BallTemplate.get() ? "_BallTemplate"
                                                 : nullptr;
    if (missing) {
        log::error("ShootWeb on '" + gameObject().path() + "': field " + missing +
                   " names no loadable template; the web shoots loose balls only");
        // A zero count skips the loop below and leaves the pool empty, which both pipelines check
        // before they index a slot.
        _CountPool = 0;
    }
    Scene& s = scene();
    for (int i = 0; i < _CountPool; ++i) {
        ShootPool slot;
        for (Ref<GameObject>& a : slot._Spher) a = instantiate(_Dummy, s);
        GameObject* line = instantiate(_LineTemplate, s, settings.farAway);
        slot._LR = line ? line->getComponentInChildren<LineRenderer>(true) : nullptr;
        for (Ref<GameObject>& b : slot._SpherMesh) b = instantiate(_BallTemplate, s, settings.farAway);
        // The shot code dereferences the line and the anchor's Rigidbody, so a slot lacking either
        // must not enter the pool. All slots come from the same templates, hence one failure
        // discards the whole pool.
        if (!slot._LR || !slot._Spher[0]->getComponent<Rigidbody>()) {
            log::error("ShootWeb: _LineTemplate needs a LineRenderer and _Dummy a Rigidbody");
            _ShootPool.clear();
            break;
        }
        slot._LR->setVisible(false);
        _ShootPool.push_back(slot);
    }
    // From here the count matches the slots really built, and _LineCor holds one routine handle
    // per slot under the same index, as clearSlot relies on.
    _CountPool = static_cast<int>(_ShootPool.size());
    _LineCor.assign(_ShootPool.size(), RoutineHandle{});
    for (Ref<Rigidbody>& rb : _SpherRBPool) {
        GameObject* ball = instantiate(_LooseBallTemplate, s, settings.farAway);
        rb = ball ? ball->getComponent<Rigidbody>() : nullptr;
        // Kinematic bodies ignore gravity, so the spare balls stay at farAway until they are
        // thrown.
        if (rb) rb->setIsKinematic(true);
    }
    if (!_SpherRBPool[0]) log::warning("ShootWeb: _LooseBallTemplate gives no ball with a Rigidbody");
}

void ShootWeb::collectSkins() {
    for (GameObject* o : scene().findAllWithTag("BallWeb")) {
        _Balls.push_back(o);
        // An object without a renderer stays in _Balls but adds nothing to _MaterialsBall, so the
        // two lists need not line up by index.
        if (MeshRenderer* r = o->getComponentInChildren<MeshRenderer>(true)) _MaterialsBall.push_back(r);
    }
    for (GameObject* o : scene().findAllWithTag("Rope"))
        if (LineRenderer* l = o->getComponentInChildren<LineRenderer>(true)) _MatRope.push_back(l);
}

void ShootWeb::RefreshBall() {
    if (!_PlayerSO) return;
    const auto& items = _PlayerSO->_BallWebSO;
    int i = _PlayerSO->_ActivBall;
    // The saved index may be out of range or point at an empty entry; the balls then keep their
    // present look.
    if (i < 0 || i >= static_cast<int>(items.size()) || !items[i]) return;
    const Shop_SO& item = *items[i];
    // A ball made of coloured parts keeps them; a plain one is painted by the record's material.
    bool ownLook = item._mesh && std::any_of(item._mesh->subMeshes.begin(), item._mesh->subMeshes.end(),
                                             [](const SubMesh& s) { return s.material != nullptr; });
    for (Ref<MeshRenderer>& r : _MaterialsBall) {
        if (!r) continue;
        if (item._mesh) r->mesh = item._mesh;
        if (ownLook)
            r->setSharedMaterial(nullptr);
        else if (item._Material)
            r->setSharedMaterial(item._Material);
    }
}

void ShootWeb::RefreshRope() {
    if (!_PlayerSO) return;
    const auto& items = _PlayerSO->_RopeWebSO;
    int i = _PlayerSO->_ActiveRope;
    // An item without a material changes nothing at all, even if it has a width. Below, a width of
    // zero or less keeps the line's own width.
    if (i < 0 || i >= static_cast<int>(items.size()) || !items[i] || !items[i]->_Material) return;
    for (Ref<LineRenderer>& l : _MatRope) {
        if (!l) continue;
        l->material = items[i]->_Material;
        if (items[i]->_Width > 0) l->width = items[i]->_Width;
    }
}

// ---- shared shot steps -------------------------------------------------------------------

bool ShootWeb::tapCast(Vec2 screenPoint, Ray& ray) {
    // The camera is looked up again if Awake found none. Without one, ray is left unwritten, which
    // is why callers test _Camera before throwing along it.
    if (!_Camera) _Camera = Camera::main();
    if (!_Camera) return false;
    ray = _Camera->screenPointToRay(screenPoint);
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    auto hit = physics
                   ? physics->sphereCast(ray.origin, settings.tapRadius, ray.direction, _DistantRay, _Layer)
                   : std::nullopt;
    // A miss stores an empty hit, so the previous tap's target cannot be mistaken for this one's.
    _Hit = hit.value_or(RaycastHit{});
    return hit.has_value();
}

// Swallows taps meant for the player's own figure, unless something shootable is nearer. With the
// figure at distance 4, an object at 3 lets the shot through, while one at 6 leaves the tap
// swallowed.
bool ShootWeb::onOwnFigure(Vec2 screenPoint) {
    GameManager* gm = GameManager::instance.get();
    MovingPlayer* player = gm ? gm->_MovingPlayer.get() : nullptr;
    if (!_Camera) _Camera = Camera::main();
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    if (!player || !_Camera || !physics) return false;
    GameObject& figure = player->gameObject();
    Ray ray = _Camera->screenPointToRay(screenPoint);
    auto onFigure = physics->raycast(ray, _DistantRay, LayerMask::only(figure.layer()));
    // Other objects may share the figure's layer, so the object itself is compared.
    if (!onFigure || !onFigure->collider || &onFigure->collider->gameObject() != &figure) return false;
    auto beyond = physics->sphereCast(ray.origin, settings.tapRadius, ray.direction, _DistantRay, _Layer);
    return !beyond || beyond->distance > onFigure->distance;
}

// Copies what later steps need out of the hit. Landing callbacks run after the ball's flight, and
// another tap in that time overwrites _Hit.
ShootWeb::Strike ShootWeb::strikeOf(const RaycastHit& hit, Vec3 direction) const {
    Strike s;
    s.collider = hit.collider;
    s.body = hit.rigidbody;
    s.point = hit.point;
    s.normal = hit.normal;
    s.direction = direction;
    if (hit.collider) s.kind = strikeKindOf(hit.collider->gameObject().tag());
    return s;
}

Vec3 ShootWeb::parkPoint() const {
    return _TransPoolForCancel ? _TransPoolForCancel->transform().position() : settings.farAway;
}

void ShootWeb::throwLooseBall(const Ray& ray) {
    if (Rigidbody* rb = _SpherRBPool[_SpherInt].get()) {
        // The ball may still be moving from an earlier throw, so it is held kinematic while it is
        // placed. It must be dynamic again before the impulse, since a kinematic body ignores
        // forces.
        rb->setIsKinematic(true);
        rb->setPosition(muzzleOr(_GunStvol, ray.origin));
        rb->setIsKinematic(false);
        rb->addForce(ray.direction * ForcePrefab, ForceMode::Impulse);
    }
    // Without a struck point the gun aims a third of the way along the reach: 10 units out for a
    // reach of 30.
    leanGun(ray.at(_DistantRay / 3));
    // Balls are reused in turn, so the one thrown longest ago goes next. The index advances even
    // when the entry holds no body.
    _SpherInt = (_SpherInt + 1) % static_cast<int>(_SpherRBPool.size());
}

void ShootWeb::leanGun(Vec3 target) {
    GameObject* gun = _GunTrans.get();
    if (!gun) return;
    Transform& t = gun->transform();
    // A lean may interrupt the previous recoil halfway. Stopping it and restoring the rest
    // position keeps the offsets from adding up over quick shots.
    killTweens(t);
    t.setLocalPosition(GunZ_Float);
    Vec3 aim = target - t.position();
    // A target at the gun's own position gives no direction to normalise, so the turn is skipped
    // and only the recoil plays.
    if (aim.length() > 1e-4f)
        tweenRotate(t, Quat::lookRotation(aim.normalized()), settings.leanTime).ease(Ease::OutBounce);
    engine().tweens().punch(
        gun, [&t] { return t.localPosition(); }, [&t](Vec3 p) { t.setLocalPosition(p); },
        Vec3{0, 0, -settings.recoilDepth}, settings.recoilTime);
}

void ShootWeb::countHeadShot() {
    if (_PlayerSO) ++_PlayerSO->_MissHead;
    if (GameManager* gm = GameManager::instance.get()) ++gm->_IntHeadShot;
}

void ShootWeb::playSound(bool withHaptic, bool bulk) {
    SoundFX* fx = _SoundFX.get();
    // The manager's sound source stands in when this component has none assigned.
    if (!fx && GameManager::instance) fx = GameManager::instance->_SoundFX.get();
    if (!fx) return;
    const SoundFX::Clip& clip = bulk ? fx->_AC_Bulk : fx->_AC_Shoot;
    if (withHaptic)
        fx->SoundFX_Void(clip);
    else
        fx->SoundEffct(clip);
}

void ShootWeb::headShot(GameObject& head) {
    countHeadShot();
    playSound(true, true);
    // Both pipelines recognise a head by the name "Head", so renaming it makes each head count
    // once.
    head.setName("NotHead");
    if (ParticleSystem* fx = _HeadShotFX.get()) fx->play(head.transform().position());
    if (_TextHeadPool.empty()) return;
    GameObject* text = _TextHeadPool[HeadpoolInt % _TextHeadPool.size()].get();
    // Advanced before the null check, so an empty entry costs one pop-up and does not block the
    // later ones.
    HeadpoolInt = (HeadpoolInt + 1) % static_cast<int>(_TextHeadPool.size());
    if (!text) return;
    popUp(text->transform(), settings.headShotPop, engine().random());
}

void ShootWeb::keyPickup(const RaycastHit& hit, const Ray& ray) {
    GameObject& key = hit.collider->gameObject();
    collectKey(key, hit.point);
    tweenScale(key.transform(), 0.0f, settings.keyShrink).ease(Ease::InBack);
    // The key stays visible while it shrinks; with its collider off, another tap cannot collect it
    // twice.
    hit.collider->setEnabled(false);
    // The caller had already closed the shot, so it is reopened here. _IntSub is untouched: in the
    // two-tap pipeline a first end already set still waits for its second.
    _Shot = true;
    throwLooseBall(ray);
}

// Wraps to the start rather than taking a remainder: with 4 slots, 3 stays 3 and 4 becomes 0.
int ShootWeb::wrapSlot(int index) const {
    return index >= static_cast<int>(_ShootPool.size()) ? 0 : index;
}

// Reusing a slot drops both anchors' leftover joints, so nothing struck by the slot's previous
// rope stays glued to an anchor that is placed somewhere new.
void ShootWeb::clearSlot(int slot) {
    ShootPool& p = _ShootPool[slot];
    if (p._LR) p._LR->setVisible(false);
    if (p._Spring) scene().destroy(p._Spring.get());
    p._Spring.reset();
    // A routine left from the slot's previous rope must not go on working on the new one.
    _LineCor[slot].stop();
    dropAnchorJoints(p);
}

void ShootWeb::dropAnchorJoints(const ShootPool& slot) {
    for (const Ref<GameObject>& a : slot._Spher)
        if (a)
            for (FixedJoint* j : a->getComponents<FixedJoint>()) scene().destroy(j);
}

// Glues an anchor to the struck body. The anchor is placed before the joint is made because a
// fixed joint holds the pose the two have when connected. A strike without a body connects to
// null, which ties the anchor to the world.
void ShootWeb::attachAnchor(GameObject& anchor, const Strike& s) {
    anchor.transform().setParent(nullptr, true);
    Rigidbody* rb = anchor.getComponent<Rigidbody>();
    rb->setIsKinematic(false);
    rb->setPosition(s.point);
    rb->setRotation(Quat::identity());
    rb->setVelocity(Vec3::zero());
    // Old joints go first, or the anchor would also stay tied to whatever it held before.
    for (FixedJoint* j : anchor.getComponents<FixedJoint>()) scene().destroy(j);
    FixedJoint* joint = anchor.addComponent<FixedJoint>();
    joint->setConnectedBody(s.body.get());
}

// The ball after the given slot's ball 0 shows as loaded at the muzzle.
void ShootWeb::loadNextBall(float scale) {
    ShootPool& next = _ShootPool[wrapSlot(_IntShootPool + 1)];
    GameObject* ball = next._SpherMesh[0].get();
    if (next._LR) next._LR->setVisible(false);
    if (!ball) return;
    Transform& t = ball->transform();
    killTweens(t);
    if (_GunStvol) t.setParent(&_GunStvol->transform(), false);
    t.setLocalPosition(Vec3::zero());
    // Starts from nothing so that the tween shows the ball growing at the muzzle.
    t.setLocalScale(Vec3::zero());
    tweenScale(t, scale, settings.loadedGrow).ease(Ease::OutBounce);
}

// Parents the ball to the anchor and moves it to local zero, so it still lands on target if the
// struck body moves during the flight. Callers place the ball at its start first, because
// parenting keeps the world position.
void ShootWeb::flyBall(GameObject& ball, GameObject& anchor, float duration, Ease ease,
                       std::function<void()> landed) {
    Transform& t = ball.transform();
    t.setParent(&anchor.transform(), true);
    tweenLocalMove(t, Vec3::zero(), duration).ease(ease).onComplete(std::move(landed));
}

// ---- two-tap pipeline --------------------------------------------------------------------

void ShootWeb::RayShootOld(Vec2 screenPoint) {
    Ray ray;
    bool struck = tapCast(screenPoint, ray);
    // A shot in progress, a miss or an empty pool all end in a loose ball, and the rope state
    // stays as it was.
    if (!_Shot || !struck || _ShootPool.empty()) {
        if (_Camera) throwLooseBall(ray);
        return;
    }
    playSound(false, false);
    _Shot = false;
    Collider* c = _Hit.collider;
    GameObject& o = c->gameObject();
    // A bare "Static" surface (a wall without a body) still anchors, to the world.
    if (!_Hit.rigidbody && !o.compareTag("Static")) {
        // A surface with no body to pull and no "Static" tag cannot hold an end: the shot reopens
        // and no ball is thrown.
        _Shot = true;
        return;
    }
    if (o.name() == "Head") headShot(o);
    if (o.compareTag("Key")) {
        keyPickup(_Hit, ray);
        return;
    }
    if (o.compareTag("BoomWall")) {
        // The new tag keeps a later hit from treating the wall as unbroken, and strikeOf below
        // sees this tag, not the old one. The wall itself breaks when the second end is fired,
        // whichever end struck it.
        o.setTag("Ventil");
        _WallBoom = &o;
    }
    Strike s = strikeOf(_Hit, ray.direction);
    if (_IntSub == 0)
        fireFirstEnd(s);
    else
        fireSecondEnd(s);
}

void ShootWeb::fireFirstEnd(const Strike& s) {
    ShootActivReset = true;
    resetMultiKill();
    _JoinOrderGO = s.collider;
    _GraplPoint = s.point;
    _PrevOBJ = s.body;
    firstKind_ = s.kind;
    _IntSub = 1;
    // The index may stand one past the last slot, so it is wrapped before use.
    _IntShootPool = wrapSlot(_IntShootPool);
    int slot = _IntShootPool;
    // Must come before attachAnchor, as it would drop the joint just made.
    clearSlot(slot);
    ShootPool& p = _ShootPool[slot];
    GameObject& anchor = *p._Spher[0];
    attachAnchor(anchor, s);
    GameObject& ball = *p._SpherMesh[0];
    // Without a muzzle the ball starts at the strike point, so the distance and the flight time
    // are zero.
    Vec3 muzzle = muzzleOr(_GunStvol, s.point);
    killTweens(ball.transform());
    // loadNextBall may have parented this ball to the muzzle, where it would follow the gun.
    ball.transform().setParent(nullptr, false);
    ball.transform().setPosition(muzzle);
    leanGun(s.point);
    float d = (s.point - muzzle).length();
    tweenScale(ball.transform(), 1.0f, settings.ballGrow).ease(Ease::OutBounce);
    // Flight time grows with distance: at 0.02 per metre, 10 metres take 0.2 seconds.
    flyBall(ball, anchor, d * settings.flightPerMetre, Ease::Linear,
            [this, s, slot] { firstEndLanded(s, slot); });
}

// Reopens the shot with _IntSub still at 1, which sends the next accepted tap to fireSecondEnd.
// The boss is noted here, on landing, rather than when the tap is made.
void ShootWeb::firstEndLanded(Strike s, int slot) {
    if (s.collider)
        if (GameObject* boss = bossAbove(s.collider->gameObject())) {
            _BossActual = boss;
            _BossHand = true;
        }
    playSound(true, true);
    if (ParticleSystem* fx = _WebFX.get()) fx->play(_ShootPool[slot]._Spher[0]->transform().position());
    // Only enemy parts are pushed here; oneTapFirstLanded pushes any struck body.
    if (s.kind == StrikeKind::EnemyPart && s.body)
        s.body->addForce(s.direction * settings.firstEndImpulse, ForceMode::Impulse);
    loadNextBall(settings.loadedScale);
    _Shot = true;
    ShootActivReset = false;
}

void ShootWeb::fireSecondEnd(const Strike& s) {
    ShootActivReset = true;
    StrikeKind A = firstKindAtBinding(), B = s.kind;
    if (GameObject* wall = _WallBoom.get()) breakWall(*wall);
    _WallBoom.reset();
    int slot = _IntShootPool;
    ShootPool& p = _ShootPool[slot];
    GameObject& anchor0 = *p._Spher[0];
    GameObject& anchor1 = *p._Spher[1];
    attachAnchor(anchor1, s);
    leanGun(s.point);
    GameObject& ball = *p._SpherMesh[1];
    killTweens(ball.transform());
    ball.transform().setParent(nullptr, false);
    // The second ball leaves from the first anchor rather than the gun, so it travels along the
    // line between the two ends.
    ball.transform().setPosition(anchor0.transform().position());
    ball.transform().setLocalScale(Vec3::one());
    float d = (s.point - anchor0.transform().position()).length();
    // The rope is bound as the ball sets off; completeTwoTap follows completionDelay seconds after
    // it lands.
    bindTwoTap(slot, A, B, s);
    flyBall(ball, anchor1, d * settings.flightPerMetre, Ease::OutQuad, [this, slot, A, B, d, s] {
        Ref<ShootWeb> self = this;
        engine().tweens().delayedCall(&gameObject(), settings.completionDelay, [self, slot, A, B, d, s] {
            // The component may be gone by the time the delay ends, so the reference is checked
            // before the call.
            if (ShootWeb* w = self.get()) w->completeTwoTap(slot, A, B, d, s);
        });
    });
}

// ---- one-tap pipeline --------------------------------------------------------------------

void ShootWeb::RayShoot(Vec2 screenPoint) {
    // A tap made while a rope is under way must not clear the multi-kill count of that rope.
    if (_Shot) resetMultiKill();
    Ray ray;
    bool struck = tapCast(screenPoint, ray);
    if (!_Shot || !struck || _ShootPool.empty()) {
        if (_Camera) throwLooseBall(ray);
        return;
    }
    _Shot = false;
    _IntSub = 0;
    ShootActivReset = true;
    GameObject& o = _Hit.collider->gameObject();
    if (o.compareTag("Key")) {
        keyPickup(_Hit, ray);
        return;
    }
    if (o.compareTag("Barrel")) {
        // A barrel blows up at once and takes no rope, so the shot reopens straight away.
        explodeBarrel(o);
        throwLooseBall(ray);
        _Shot = true;
        return;
    }
    if (o.compareTag("BoomWall")) {
        o.setTag("Ventil");
        // Here the wall breaks on the tap itself, and the rope is then anchored to the struck
        // piece.
        breakWall(o);
    }
    startOneTapRope(strikeOf(_Hit, ray.direction));
}

void ShootWeb::startOneTapRope(const Strike& s) {
    playSound(true, false);
    _IntShootPool = wrapSlot(_IntShootPool);
    int slot = _IntShootPool;
    clearSlot(slot);
    _JoinOrderGO = s.collider;
    ShootPool& p = _ShootPool[slot];
    GameObject& anchor0 = *p._Spher[0];
    killTweens(anchor0.transform());
    attachAnchor(anchor0, s);
    // The second anchor waits at the first strike until the search finds its place, instead of
    // staying where the last rope left it.
    p._Spher[1]->getComponent<Rigidbody>()->setPosition(s.point);
    if (GameObject* ball1 = p._SpherMesh[1].get()) {
        killTweens(ball1->transform());
        ball1->transform().setParent(nullptr, false);
        // Takes the previous rope's second ball out of sight, since this shot may find no second
        // anchor.
        ball1->transform().setPosition(settings.farAway);
    }
    leanGun(s.point);
    GameObject& ball = *p._SpherMesh[0];
    Transform& bt = ball.transform();
    Vec3 muzzle = muzzleOr(_GunStvol, s.point);
    killTweens(bt);
    bt.setParent(nullptr, false);
    bt.setPositionAndRotation(muzzle, Quat::identity());
    float d = (s.point - muzzle).length();
    bt.setLocalScale(Vec3::one() * 0.01f);
    tweenScale(bt, 1.0f, settings.ballGrow).ease(Ease::OutBounce);
    flyBall(ball, anchor0, d * settings.flightPerMetre, Ease::Linear,
            [this, s, slot] { oneTapFirstLanded(s, slot); });
}

// Runs when the first ball lands: applies boss damage, push and head shot, then looks for a second
// anchor without another tap.
void ShootWeb::oneTapFirstLanded(Strike s, int slot) {
    GameObject* struck = s.collider ? &s.collider->gameObject() : nullptr;
    if (struck)
        if (GameObject* boss = bossAbove(*struck)) damageBoss(*boss);
    playSound(false, true);
    if (ParticleSystem* fx = _WebFX.get()) fx->play(_ShootPool[slot]._Spher[0]->transform().position());
    _GraplPoint = s.point;
    _IntSub = 1;
    if (s.body) s.body->addForce(s.direction * settings.firstEndImpulse, ForceMode::Impulse);
    if (struck && struck->name() == "Head") headShot(*struck);
    loadNextBall(settings.loadedScaleOneTap);
    Ray ray;
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    std::optional<RaycastHit> hit;
    if (physics && searchRay(s, ray)) hit = searchCast(*physics, ray, s.body.get());
    // Nothing to tie to: the first end stays attached and the shot reopens. _IntShootPool does not
    // move on here, so the next rope clears and reuses this slot.
    if (!hit) {
        ShootActivReset = false;
        _Shot = true;
        return;
    }
    _Hit = *hit;
    oneTapSecondEnd(strikeOf(*hit, ray.direction), slot);
}

// Where the one-tap pipeline looks for its second anchor, from the first end's hit point.
bool ShootWeb::searchRay(const Strike& first, Ray& ray) {
    Vec3 p = first.point;
    auto sign = [](float v) { return v < 0 ? -1.0f : 1.0f; };
    Random& random = engine().random();
    Vec3 dir;
    if (first.kind == StrikeKind::LooseProp) {
        // Goes sideways across x = 0: a prop at x = 3 gives an x between -1 and -0.2, with a
        // slight rise.
        dir = {sign(-p.x) * random.range(0.2f, 1.0f), 0.01f, 0};
    } else if (first.kind == StrikeKind::Finish) {
        dir = Vec3::up();
    } else {
        // Aims back across x = 0 and towards the far side of height 3.2. From (4, 5) with a random
        // factor of 0.5 it is (-2, -1, 0), so downwards; from a height of 1 it goes up.
        dir = {-p.x * random.range(0.2f, 1.0f), -sign(p.y - 3.2f), 0};
        if (first.kind == StrikeKind::Wall)
            if (PhysicsWorld* physics = engine().service<PhysicsWorld>())
                for (Collider* c : physics->overlapSphere(p, settings.energyScanRadius))
                    if (c->gameObject().compareTag("Energy")) {
                        // The first "Energy" object in range replaces the computed direction and
                        // also becomes the recorded join target and grapple point.
                        _JoinOrderGO = c;
                        _GraplPoint = c->transform().position();
                        dir = _GraplPoint - p;
                        break;
                    }
    }
    // Guards the normalisation below; an energy object centred on the strike point would give a
    // zero direction.
    if (dir.length() < 1e-6f) return false;
    // From just off the struck surface, so the cast cannot strike the first end's own collider.
    ray = {p + first.normal * (settings.searchRadius * kSurfaceClearance), dir.normalized()};
    return true;
}

// The search's cast passes through the first end's own rig: rising from an enemy's chest it
// would find the enemy's own head, and the rope would tie the enemy to itself.
std::optional<RaycastHit> ShootWeb::searchCast(PhysicsWorld& physics, const Ray& ray,
                                               const Rigidbody* first) {
    // Bounds the loop: at most 12 parts of the struck rig are passed, so at most 13 casts are
    // made.
    constexpr int kMostPartsPassed = 12;
    const Rigidbody* own = first ? &rigTop(*first) : nullptr;
    Vec3 origin = ray.origin;
    float reach = settings.searchReach;
    for (int i = 0; i <= kMostPartsPassed; ++i) {
        std::optional<RaycastHit> hit =
            physics.sphereCast(origin, settings.searchRadius, ray.direction, reach, LayerForce);
        // A miss, a bodiless surface or a body of another rig ends the search. If the first end
        // had no body, there is no rig to skip and the first result stands.
        if (!hit || !own || !hit->rigidbody || &rigTop(*hit->rigidbody) != own) return hit;
        // On again from inside the part it met: a cast does not report what it starts in.
        float step = hit->distance + settings.searchRadius;
        origin += ray.direction * step;
        // Keeps the whole search within searchReach: of 10 units, a part met at 2 with a radius of
        // 0.2 leaves 7.8.
        reach -= step;
        if (reach <= 0) break;
    }
    return std::nullopt;
}

void ShootWeb::oneTapSecondEnd(const Strike& second, int slot) {
    ShootPool& p = _ShootPool[slot];
    GameObject& anchor0 = *p._Spher[0];
    GameObject& anchor1 = *p._Spher[1];
    killTweens(anchor1.transform());
    attachAnchor(anchor1, second);
    leanGun(second.point);
    GameObject& ball = *p._SpherMesh[1];
    killTweens(ball.transform());
    ball.transform().setParent(nullptr, false);
    ball.transform().setPosition(anchor0.transform().position());
    ball.transform().setLocalScale(Vec3::one());
    float d = (second.point - anchor0.transform().position()).length();
    // Flight time depends on the frame time as well as the distance: 6 units at 0.02 seconds a
    // frame plus an extra of 0.1 gives 0.22, then held between minFlight and maxFlight.
    float flight =
        std::clamp(d * engine().clock().deltaTime() + rope.flightExtra, rope.minFlight, rope.maxFlight);
    bindOneTap(slot, second);
    // Completion follows the landing directly, with no delay as in the two-tap pipeline.
    flyBall(ball, anchor1, flight, Ease::Linear,
            [this, slot, second, d] { completeOneTap(slot, second.kind, d, second.point); });
}

// ---- calls into props, pickups and the boss ---------------------------------------------

// Key pickup: the counter flies a key icon into its slot; the burst plays where the key was hit.
// (keyPickup shrinks the key and switches its collider off.)
void ShootWeb::collectKey(GameObject&, Vec3 point) {
    KeyCollector* counter = KeyCollector::instance.get();
    // Without a counter no icon flies and no burst plays, but keyPickup still removes the key.
    if (!counter) return;
    counter->_KeyMove();
    if (ParticleSystem* fx = counter->_KeyPart.get()) fx->play(point);
}

void ShootWeb::breakWall(GameObject& wall) {
    // The struck collider may be a piece below the wall's component, so parents are searched too;
    // a wall without one is left alone.
    if (WallBoom* w = wall.getComponentInParent<WallBoom>()) w->Boom();
}

void ShootWeb::explodeBarrel(GameObject& object) {
    // Looks on the struck object alone, so the barrel's collider and its component must share one
    // object.
    if (BarrelSC* b = object.getComponent<BarrelSC>()) b->Boom();
}

// The boss a struck part belongs to, or null.
GameObject* ShootWeb::bossAbove(GameObject& object) {
    Boss_SC* boss = object.getComponentInParent<Boss_SC>();
    return boss ? &boss->gameObject() : nullptr;
}

void ShootWeb::damageBoss(GameObject& boss) {
    if (Boss_SC* b = boss.getComponent<Boss_SC>()) b->DamageBoss();
}

void ShootWeb::failHostage(GameObject& object) {
    // Any part of a hostage counts, since the component is looked for up the hierarchy.
    if (Hostage_SC* h = object.getComponentInParent<Hostage_SC>()) h->Fail();
}

// A new rope starts a new multi-kill count.
void ShootWeb::resetMultiKill() {
    GameManager* gm = GameManager::instance.get();
    // Does nothing when there is no manager or it has no counter.
    if (MultyKill_SC* mk = gm ? gm->_MultKill.get() : nullptr) mk->_KillInt = 0;
}

}  // namespace snap
