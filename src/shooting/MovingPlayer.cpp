#include "shooting/MovingPlayer.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/UiActions.h"
#include "enemies/EnemyCore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "settings/SoundFX.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/PlayerDamage.h"

namespace snap {

SNAP_COMPONENT(MovingPlayer)

namespace {

constexpr const char* kWalkParameter = "Walk";

// Euler angles come back in [0, 360); the bob eases toward small angles either side of 0.
Vec3 signedAngles(Vec3 a) {
    // 350 becomes -10, so easing to a pitch of 8 turns through 18 degrees instead of 342 the other
    // way.
    auto wrap = [](float d) { return d > 180 ? d - 360 : d; };
    return {wrap(a.x), wrap(a.y), wrap(a.z)};
}

// The start screen starts play; content may also wire a button of its own to start it by name.
const bool kActions = [] {
    // The player is looked up when the button is pressed, since no game manager need exist when
    // this registration runs at program start.
    UiActions::add("MovingPlayer.StartKor", [](Button&) {
        GameManager* gm = GameManager::instance.get();
        if (MovingPlayer* p = gm ? gm->_MovingPlayer.get() : nullptr) p->StartKor();
    });
    return true;
}();

}  // namespace

void MovingPlayer::reflect(Fields<MovingPlayer>& f) {
    f.add("_Rb", &MovingPlayer::_Rb)
        .add("_CameraTrans", &MovingPlayer::_CameraTrans)
        .add("_CMC", &MovingPlayer::_CMC)
        .add("_Speed", &MovingPlayer::_Speed, 0.0f, 1000.0f)
        .add("_KOpool", &MovingPlayer::_KOpool);
}

void MovingPlayer::Start() {
    if (!_Rb) _Rb = getComponent<Rigidbody>();
    // The speed must be saved before RotateCor runs, because that sets `_Speed` to 0 and the
    // checker would then restore 0.
    walkSpeed_ = _Speed;
    started_ = true;
    startRoutine(RotateCor());
}

void MovingPlayer::Update() {
    Animator* animator = getComponent<Animator>();
    Rigidbody* rb = _Rb.get();
    // Goes by the body's real speed in any direction, not by `_Speed`, so a halted player being
    // shoved also plays the walk.
    if (animator && rb)
        animator->setBool(kWalkParameter, rb->velocity().length() > settings.walkAnimationSpeed);
}

void MovingPlayer::StartKor() {
    // A second call would add another push routine and double the force.
    if (_StartBool) return;
    CheckMoveContinue* checker = _CMC.get();
    if (checker) checker->startRoutine(MoveNew(this));
    _Speed = 0;
    // The speed was just set to 0; this check brings it back once the starting place is clear.
    if (checker) checker->StartCheker();
    _StartBool = true;
}

// Hosted by the checker; reads the player through its handle, so a player destroyed first
// only ends the push.
Routine MovingPlayer::MoveNew(Ref<MovingPlayer> player) {
    for (;;) {
        MovingPlayer* p = player.get();
        if (!p) co_return;
        if (Rigidbody* rb = p->_Rb.get()) {
            // At a speed of 10 the forward force is 10 × 1.2 = 12; at 0 only the lane spring and
            // the halt line act.
            rb->addForce(Vec3::forward() * (p->_Speed * p->settings.pushPerSpeed), ForceMode::Force);
            rb->addForce(laneForce(*rb, p->settings), ForceMode::Force);
            p->holdHalt(*rb);
            if (p->_Speed > 0) p->shoulderProps(*rb);
        }
        co_await nextFrame();
    }
}

Vec3 MovingPlayer::laneForce(const Rigidbody& rb, const MovingPlayerSettings& s) {
    float off = rb.position().x - s.laneX;
    float drift = rb.velocity().x;
    // Scaling by mass makes the acceleration the same for any body: half a metre off at rest gives
    // 10 m/s² back. Critical damping for a stiffness of 20 is 2 × √20, about 8.94, so a damping of
    // 9 sits just above it; raise one without the other and the player may swing across the line.
    return Vec3::right() * (-(s.laneStiffness * off + s.laneDamping * drift) * rb.mass());
}

void MovingPlayer::holdHalt(Rigidbody& rb) {
    float z = rb.position().z;
    if (_Speed > 0) {
        // Forgets the old line, so the next halt measures from where it happens.
        halted_ = false;
        return;
    }
    // The first halted frame takes the current z and later ones only move it forward. Halted at 40
    // and nudged to 41, the line is 39.5; driven back to 39, the player gets at least (39.5 - 39)
    // × 2 = 1 m/s forward.
    haltZ_ = halted_ ? std::max(haltZ_, z) : z;
    halted_ = true;
    float line = haltZ_ - settings.haltGive;
    if (z >= line) return;
    Vec3 v = rb.velocity();
    v.z = std::max(v.z, (line - z) * settings.haltReturn);
    rb.setVelocity(v);
}

void MovingPlayer::shoulderProps(const Rigidbody& rb) const {
    const Collider* figure = getComponent<Collider>();
    PhysicsWorld* physics = PhysicsWorld::find();
    if (!figure || !physics) return;
    Bounds b = figure->bounds();
    // From just above the feet: a knocked-out body lies lower than any prop stands.
    float bottom = b.min.y + settings.shoulderFloorGap;
    float propBottom = b.min.y + settings.shoulderLift;
    float front = b.max.z + settings.shoulderReach;
    float middle = b.center().x;
    Vec3 centre{middle, (bottom + b.max.y) * 0.5f, (b.center().z + front) * 0.5f};
    Vec3 half{b.extents().x, (b.max.y - bottom) * 0.5f, (front - b.center().z) * 0.5f};
    // Only what the figure can run into: the web's balls and the pickups pass through it.
    LayerMask blocking{physics->layers().row(gameObject().layer())};
    for (Collider* c : physics->overlapBox(centre, half, Quat::identity(), blocking, QueryTriggers::Ignore)) {
        Rigidbody* prop = c->attachedRigidbody();
        if (!prop || prop == &rb || prop->isKinematic() || prop->mass() > settings.shoulderMaxMass) continue;
        // A standing enemy is met by the contact rules; a knocked-out one lying across the lane
        // is shouldered aside like a prop, or the player would push against it for good. A
        // prop lying flat on the floor is left where it lies.
        if (EnemyCore::ofPart(c->gameObject()).enemy) {
            if (c->gameObject().tag() == PlayerDamage::kStandingTag) continue;
        } else if (c->bounds().max.y < propBottom) {
            continue;
        }
        float side = c->bounds().center().x >= middle ? 1.0f : -1.0f;
        Vec3 v = prop->velocity();
        if (v.x * side >= settings.shoulderSpeed) continue;
        v.x = side * settings.shoulderSpeed;
        prop->setVelocity(v);
    }
}

void MovingPlayer::Move_Player_To_Point(Vec3 Pos) {
    startRoutine(PushToPoint(Pos));
}

Routine MovingPlayer::PushToPoint(Vec3 Pos) {
    // Only z is compared. While `_Speed` is 0 the routine keeps waiting without pushing.
    while (transform().position().z < Pos.z) {
        if (Rigidbody* rb = _Rb.get())
            rb->addForce(Vec3::forward() * (_Speed * settings.pushToPointPerSpeed), ForceMode::Force);
        co_await nextFrame();
    }
}

Routine MovingPlayer::RotateCor() {
    _Speed = 0;
    _Y = settings.standingHeight;
    // At a speed of 10 the height swings between 1.6 and 1.6 + 10 / 12 × 0.2, about 1.77; at 0 it
    // rests at 1.6.
    engine()
        .tweens()
        .value(&gameObject(), 0.0f, settings.bobSwing, settings.bobHalfPeriod,
               [this](float swing) { _Y = _Speed / settings.speedPerSwing * swing + settings.restHeight; })
        .loops(-1, LoopType::Yoyo);
    for (;;) {
        bobCamera(engine().clock().deltaTime());
        co_await nextFrame();
    }
}

void MovingPlayer::bobCamera(float dt) {
    float k = dt * settings.cameraFollow;
    if (GameObject* cam = _CameraTrans.get()) {
        Transform& t = cam->transform();
        t.setLocalPosition(lerp(t.localPosition(), Vec3{0, _Y, settings.cameraBack}, k));
        t.setLocalEulerAngles(lerp(signedAngles(t.localEulerAngles()), Vec3{settings.cameraPitch, 0, 0}, k));
    }
    // Undoes any turn the physics gave the figure, every frame.
    transform().setEulerAngles(Vec3::zero());
}

void MovingPlayer::KOVOid() {
    if (_KOpool.empty()) return;
    // HeadpoolInt is public and the pool can change size, so the index is brought into range
    // before use.
    if (HeadpoolInt >= static_cast<int>(_KOpool.size())) HeadpoolInt = 0;
    HeadShoot(_KOpool[HeadpoolInt].get());
    HeadpoolInt = (HeadpoolInt + 1) % static_cast<int>(_KOpool.size());
}

void MovingPlayer::HeadShoot(GameObject* _textGO) {
    playSound();
    if (!_textGO) return;
    popUp(_textGO->transform(), settings.knockOutPop, engine().random());
}

void MovingPlayer::playSound() const {
    GameManager* gm = GameManager::instance.get();
    if (SoundFX* fx = gm ? gm->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->_AC_Bulk);
}

}  // namespace snap
