// TutorialSC's three guided levels: their set-ups, the tap test every step shares, the steps,
// and the marker helpers (blink, pulse, hide).
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "finish/FinishSC.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"
#include "tutorial/TutorialSC.h"

namespace snap {

namespace {

SpriteRenderer* spriteOf(GameObject* marker) {
    return marker ? marker->getComponentInChildren<SpriteRenderer>(true) : nullptr;
}

ShootWeb* shooter() {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->_ShootSC ? gm->_ShootSC.get() : ShootWeb::instance.get();
}

MovingPlayer* player() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->_MovingPlayer.get() : nullptr;
}

// The collider of a step's target that the step's tap test looks for: the target's own or a
// part's, carrying the step's tag on a layer the test reaches.
Collider* tappablePart(GameObject* target, const std::string& tag, LayerMask mask) {
    if (!target || !target->activeInHierarchy()) return nullptr;
    for (Collider* c : target->getComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled() && c->gameObject().tag() == tag && mask.contains(c->gameObject().layer()))
            return c;
    return nullptr;
}

bool onScreen(Vec3 p, Vec2 screen) {
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
}

}  // namespace

// ---- marker helpers ----------------------------------------------------------------------

void TutorialSC::Blink(GameObject* marker) {
    SpriteRenderer* sprite = spriteOf(marker);
    if (!sprite) return;
    _Color = sprite->color;
    Ref<SpriteRenderer> paint = sprite;
    engine()
        .tweens()
        .value(marker, 0, steps.blinkAlpha, steps.blinkTime,
               [this, paint](float alpha) {
                   _Color.a = alpha;
                   if (paint) paint->color = _Color;
               })
        .loops(-1, LoopType::Yoyo);
}

void TutorialSC::Pulse(GameObject* marker, float size) {
    if (marker) tweenScale(marker->transform(), size, steps.pulseTime).loops(-1, LoopType::Yoyo);
}

void TutorialSC::HideMarker(GameObject* marker, float duration, Ease ease) {
    if (!marker) return;
    engine().tweens().killTweens(marker);
    tweenScale(marker->transform(), Vec3::zero(), duration).ease(ease);
}

// A hand that sweeps sideways and bobs, for ever (level 0's bottom hand, level 1's finish hand).
static void sweep(GameObject* hand, const TutorialStepSettings& s) {
    if (!hand) return;
    Transform& t = hand->transform();
    tweenLocalMoveX(t, s.handSweepX, s.handSweepTime).loops(-1, LoopType::Yoyo);
    tweenLocalMoveY(t, t.localPosition().y + s.handBob, s.handBobTime).loops(-1, LoopType::Yoyo);
}

GameObject* TutorialSC::findMarker(const char* name) {
    GameObject* o = scene().find(name);
    if (!o)
        log::error(std::string("TutorialSC: the tutorial level has no object named \"") + name +
                   "\"; its step shows no marker there");
    return o;
}

// A body part by name: the first object of that name with a collider (the player's figure
// has a drawn "Head" of its own).
GameObject* TutorialSC::findPart(const char* name) {
    for (Collider* c : scene().findObjectsOfType<Collider>())
        if (c->gameObject().name() == name) return &c->gameObject();
    log::error(std::string("TutorialSC: the tutorial level has no body part named \"") + name + "\"");
    return nullptr;
}

// Static volumes only: the player's sensor carries the "Finish" tag too, and its body keeps the
// layer that keeps it off the player's own figure.
void TutorialSC::moveTaggedToLayer(const char* tag, int layer) {
    for (GameObject* o : scene().findAllWithTag(tag)) {
        Collider* c = o->getComponent<Collider>();
        if (c && c->attachedRigidbody()) continue;
        o->setLayer(layer);
    }
}

// The overlay is the hole's image and the panels around it that carry the dimming to the
// screen's edges: all are painted with _Color.
void TutorialSC::fadeOverlay(float alpha, float duration, Ease ease) {
    UiImage* overlay = _BG_Hole.get();
    if (!overlay) return;
    std::vector<Ref<UiImage>> parts;
    for (UiImage* image : overlay->gameObject().getComponentsInChildren<UiImage>(true))
        parts.emplace_back(image);
    engine().tweens().killTweens(overlay);
    engine()
        .tweens()
        .value(overlay, _Color.a, alpha, duration,
               [this, parts](float a) {
                   _Color.a = a;
                   for (const Ref<UiImage>& part : parts)
                       if (part) part->color = _Color;
               })
        .ease(ease);
}

// ---- set-ups -----------------------------------------------------------------------------

void TutorialSC::Tutorial1_void() {
    _Hand_Botton = findMarker("Hand_Botton");
    _HandTop = findMarker("Hand_Top");
    if (_HandTop) _HandTop->transform().setLocalScale(Vec3::zero());
    sweep(_Hand_Botton.get(), steps);
    _Crate = findMarker("_Crate");
    _Post = findMarker("_Post");
    rideAlong("Hand_BottonRig", _Crate.get());
    rideAlong("Hand_TopRig", _Post.get());
    beginStep(_Crate.get());
}

void TutorialSC::Tutorial2_void() {
    _AimEnemy = findMarker("_AimEnemy");
    _AimWall = findMarker("_AimWall");
    TargetHead = findPart("Head");
    _Wall1 = findMarker("_Wall1");
    _FinishHand = findMarker("_FinishHand");
    _FinishAimTop = findMarker("_FinishAimTop");
    _TopBlock = findMarker("_TopBlock");
    for (GameObject* hidden : {_FinishHand.get(), _FinishAimTop.get()})
        if (hidden) hidden->transform().setLocalScale(Vec3::zero());
    if (GameObject* content = _MainTut1.get()) scene().destroy(content);
    _NameTutorial1 = "Tutorial";
    Blink(_AimEnemy.get());
    Pulse(_AimEnemy.get(), steps.aimEnemyScale * steps.aimEnemyGrow);
    HideMarker(_AimWall.get(), 0);
    startRoutine(Tutor());
    // The crate before the finish is tapped through a trigger volume that rides on it.
    GameObject* crate = findMarker("_FinishCrate");
    rideAlong("_FinishTarget", crate);
    rideAlong("_FinishHandRig", crate);
    tutorialEnemy_ = scene().findWithTag("Tutorial");
    beginStep(tutorialEnemy_.get());
}

void TutorialSC::Tutorial3_void() {
    _NameTutorial1 = "TutorialRay";
    if (GameObject* content = _MainTut1.get()) scene().destroy(content);
    _AimBomb = findMarker("_AimBomb");
    _AimBotton = findMarker("_AimBotton");
    _EnemyTarget = findMarker("_EnemyTarget");
    _BombTarget = findMarker("BombTarget");
    HideMarker(_AimBotton.get(), 0);
    startRoutine(Tutor3());
    Blink(_AimBomb.get());
    Pulse(_AimBomb.get(), steps.aimBombScale * steps.aimBombGrow);
    Blink(_AimBotton.get());
    beginStep(_BombTarget.get());
}

// Markers ride on their targets every frame for the rest of the scene.
Routine TutorialSC::Tutor() {
    for (;;) {
        if (_AimEnemy && TargetHead)
            _AimEnemy->transform().setPosition(TargetHead->transform().position() + steps.aimEnemyOffset);
        co_await nextFrame();
    }
}

Routine TutorialSC::Tutor3() {
    for (;;) {
        if (_AimBomb && _BombTarget)
            _AimBomb->transform().setPosition(_BombTarget->transform().position() - steps.aimBombOffset);
        if (_AimBotton && _EnemyTarget)
            _AimBotton->transform().setPosition(_EnemyTarget->transform().position() +
                                                steps.aimEnemyTargetOffset);
        co_await nextFrame();
    }
}

// ---- taps --------------------------------------------------------------------------------

bool TutorialSC::tapMatches(Vec2 screenPoint, LayerMask mask) {
    Camera* camera = Camera::main();
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    if (!camera || !physics) return false;
    Ray ray = camera->screenPointToRay(screenPoint);
    auto hit = physics->sphereCast(ray.origin, steps.tapRadius, ray.direction, DistantRay, mask,
                                   QueryTriggers::Collide);
    if (!hit || !hit->collider) return false;
    _Hit = *hit;
    return hit->collider->gameObject().tag() == _NameTutorial1;
}

LayerMask TutorialSC::tutorialMask() const {
    PlayerSo* p = record();
    int level = p ? p->_TutorialLevel : 0;
    return level == 0 ? _Layer : level == 1 ? _Layer2 : _Layer3;
}

// While a step waits for its target, the shooter fires only on a tap that strikes the target
// and only when it can fire at once: a stray tap, or one while a ball flies, neither fires nor
// moves the step on. Once the lesson is over the shooter takes its taps by itself.
void TutorialSC::tutorialTap(int level, Vec2 screenPoint) {
    bool matches = tapMatches(screenPoint, tutorialMask());
    ShootWeb* web = shooter();
    if (guided_ && web) {
        if (!matches || !web->readyToFire()) return;
        web->Tap(screenPoint);
    } else if (!matches) {
        return;
    }
    if (level == 0)
        tutorial0Step();
    else if (level == 1)
        tutorial1Step();
    else
        tutorial2Step();
}

void TutorialSC::tutorial0Step() {
    const TutorialStepSettings& s = steps;
    if (_Count == 0) {
        _Color.a = 0;
        fadeOverlay(s.holeAlpha, s.holeShowTime, Ease::OutBack);
        if (GameObject* top = _HandTop.get()) {
            Ref<GameObject> hand = top;
            tweenScale(top->transform(), s.topHandScale, s.topHandTime)
                .ease(Ease::OutBack)
                .onComplete([hand, s] {
                    if (!hand) return;
                    Transform& t = hand->transform();
                    tweenScale(t, s.topHandScale * s.topHandGrow, s.topHandTime).loops(-1, LoopType::Yoyo);
                    tweenLocalMoveY(t, t.localPosition().y + s.topHandBob, s.topHandTime)
                        .loops(-1, LoopType::Yoyo);
                });
        }
        HideMarker(_Hand_Botton.get(), s.bottomHandHide, Ease::InBack);
        _Count = 1;
        _NameTutorial1 = "Static";
        beginStep(_Post.get());
        startRoutine(FollowPost());
    } else {
        fadeOverlay(0, s.holeHideTime, Ease::OutBack);
        HideMarker(_HandTop.get(), s.holeHideTime, Ease::InBack);
        // The lesson is over: every tap fires again, so a rope that missed can be shot anew.
        endLesson();
    }
}

void TutorialSC::tutorial1Step() {
    const TutorialStepSettings& s = steps;
    switch (_Count) {
        case 0:
            if (TargetHead) TargetHead->setLayer(s.layerOut);
            if (_Wall1) {
                _Wall1->setLayer(s.layerReachable);
                _Wall1->setTag("Static");
            }
            _NameTutorial1 = "Static";
            HideMarker(_AimEnemy.get(), s.aimEnemyHide, Ease::InBack);
            if (GameObject* wall = _AimWall.get()) {
                Ref<GameObject> marker = wall;
                tweenScale(wall->transform(), 1, s.aimWallShow)
                    .ease(Ease::OutBack)
                    .onComplete([this, marker, s] {
                        if (!marker) return;
                        Blink(marker.get());
                        Pulse(marker.get(), s.aimWallScale * s.aimWallGrow);
                    });
            }
            _Count = 1;
            beginStep(_Wall1.get());
            break;
        case 1:
            if (_Wall1) {
                _Wall1->setLayer(s.layerOut);
                _Wall1->setTag("Finish");
            }
            HideMarker(_AimWall.get(), s.markerHide);
            ReArmTriggers();
            startMovement();
            if (GameObject* hand = _FinishHand.get()) {
                tweenScale(hand->transform(), s.finishHandScale, s.finishHandShow);
                sweep(hand, s);
            }
            _Count = 2;
            _NameTutorial1 = "Finish";
            startRoutine(KnockOutLater(TargetHead));
            beginStep(findMarker("_FinishTarget"));
            break;
        case 2:
            HideMarker(_FinishHand.get(), s.markerHide);
            _NameTutorial1 = "Static";
            if (GameObject* aim = _FinishAimTop.get()) {
                tweenScale(aim->transform(), s.finishAimScale, s.finishAimShow);
                Blink(aim);
            }
            if (_TopBlock) _TopBlock->setLayer(s.layerReachable);
            moveTaggedToLayer("Finish", s.layerOut);
            _Count = 3;
            beginStep(_TopBlock.get());
            break;
        default:
            HideMarker(_FinishAimTop.get(), s.markerHide, Ease::InBack);
            moveTaggedToLayer("Finish", s.layerReachable);
            endLesson();
            break;
    }
}

// The enemy goes down on time whatever the rope did meanwhile.
Routine TutorialSC::KnockOutLater(Ref<GameObject> part) {
    co_await waitSeconds(steps.knockOutDelay);
    if (part) knockOut(*part);
}

void TutorialSC::tutorial2Step() {
    const TutorialStepSettings& s = steps;
    if (_Count == 0) {
        if (GameObject* aim = _AimBotton.get())
            tweenScale(aim->transform(), s.aimBottomScale, s.markerHide).ease(Ease::OutBack);
        HideMarker(_AimBomb.get(), s.markerHide, Ease::InBack);
        if (_EnemyTarget) _EnemyTarget->setLayer(s.layerReachable);
        if (_BombTarget) _BombTarget->setLayer(s.layerGround);
        _Count = 1;
        _NameTutorial1 = "Energy";
        beginStep(_EnemyTarget.get());
    } else {
        HideMarker(_AimBotton.get(), s.markerHide, Ease::InBack);
        ReArmTriggers();
        startMovement();
        endLesson();
    }
}

}  // namespace snap

namespace snap {

// ---- the lesson: steps, captions and the watch ---------------------------------------------

void TutorialSC::beginStep(GameObject* target) {
    guided_ = true;
    stepTarget_ = target;
    stepStartedAt_ = engine().clock().time();
    if (ShootWeb* web = shooter()) web->tapsVetted = true;
    showCaption();
}

void TutorialSC::endLesson() {
    if (!guided_) return;
    guided_ = false;
    stepTarget_.reset();
    if (ShootWeb* web = shooter()) web->tapsVetted = false;
    if (UiText* caption = _StepCaption.get())
        HideMarker(&caption->gameObject(), steps.captionHide, Ease::InBack);
}

// The caption names the step's target in the lower band of the screen, or in the upper band
// when the target itself is low. It is placed from the bottom of its canvas, so a banner along
// the bottom (which the play screen lays out above) lifts it clear.
void TutorialSC::showCaption() {
    UiText* caption = _StepCaption.get();
    PlayerSo* p = record();
    if (!caption || !p) return;
    const std::vector<std::string>& texts = p->_TutorialLevel == 0   ? StepCaptions0
                                            : p->_TutorialLevel == 1 ? StepCaptions1
                                                                     : StepCaptions2;
    GameObject& o = caption->gameObject();
    if (_Count < 0 || _Count >= static_cast<int>(texts.size())) {
        HideMarker(&o, 0);
        return;
    }
    caption->text = texts[_Count];
    float band = steps.captionLow;
    Camera* camera = Camera::main();
    Collider* part = tappablePart(stepTarget_.get(), _NameTutorial1, tutorialMask());
    if (camera && part) {
        Vec2 screen = Camera::screenSize();
        Vec3 at = camera->worldToScreenPoint(part->bounds().center());
        if (screen.y > 0 && std::abs(at.y / screen.y - steps.captionLow) < steps.captionClearance)
            band = steps.captionHigh;
    }
    if (RectTransform* rect = o.getComponent<RectTransform>()) {
        Canvas* canvas = o.getComponentInParent<Canvas>();
        float k = canvas ? canvas->scaling().scaleFactor(Camera::screenSize()) : 1;
        rect->anchorMin = rect->anchorMax = {0.5f, 0};
        rect->anchoredPosition = {0, (1 - band) * Camera::screenSize().y / k};
    }
    engine().tweens().killTweens(&o);
    o.transform().setLocalScale(Vec3::zero());
    tweenScale(o.transform(), Vec3::one(), steps.captionShow).ease(Ease::OutBack);
}

bool TutorialSC::levelWon() const {
    FinishSC* finish = FinishSC::instance.get();
    return finish && finish->_WinWas;
}

bool TutorialSC::playerStands() const {
    MovingPlayer* mover = player();
    return !mover || mover->_Speed == 0;
}

bool TutorialSC::targetGone() const {
    GameObject* target = stepTarget_.get();
    if (!tappablePart(target, _NameTutorial1, tutorialMask())) return true;
    return target->transform().position().y < steps.fallenBelow;
}

// The step's own tap test, through the middle of its target on screen, does not strike it.
bool TutorialSC::targetUnreachable() {
    Collider* part = tappablePart(stepTarget_.get(), _NameTutorial1, tutorialMask());
    Camera* camera = Camera::main();
    PhysicsWorld* physics = engine().service<PhysicsWorld>();
    if (!part || !camera || !physics) return true;
    Vec3 at = camera->worldToScreenPoint(part->bounds().center());
    if (!onScreen(at, Camera::screenSize())) return true;
    Ray ray = camera->screenPointToRay({at.x, at.y});
    auto hit = physics->sphereCast(ray.origin, steps.tapRadius, ray.direction, DistantRay, tutorialMask(),
                                   QueryTriggers::Collide);
    return !hit || !hit->collider || hit->collider->gameObject().tag() != _NameTutorial1;
}

// A guided level has no restart button: when a step cannot go on, or the player makes no
// headway once the lesson is over, the level starts again as the restart button would start it.
Routine TutorialSC::Watch() {
    const TutorialStepSettings& s = steps;
    float gone = 0, unreachable = 0;
    MovingPlayer* mover = player();
    float furthest = mover ? mover->transform().position().z : 0;
    float headwayAt = engine().clock().time();
    for (;;) {
        co_await waitSeconds(s.watchEvery);
        if (levelWon() || restarting_) co_return;
        float now = engine().clock().time();
        bool stuck = false;
        if (guided_) {
            gone = targetGone() ? gone + s.watchEvery : 0;
            unreachable = gone == 0 && playerStands() && targetUnreachable() ? unreachable + s.watchEvery : 0;
            stuck =
                gone > s.goneGrace || unreachable > s.unreachableGrace || now - stepStartedAt_ > s.stepLimit;
            headwayAt = now;
        } else {
            mover = player();
            float z = mover ? mover->transform().position().z : furthest;
            if (z > furthest + s.headwayStep) {
                furthest = z;
                headwayAt = now;
            }
            stuck = now - headwayAt > s.headwayLimit;
        }
        if (stuck) {
            restartTutorial();
            co_return;
        }
    }
}

void TutorialSC::restartTutorial() {
    if (restarting_) return;
    restarting_ = true;
    log::info("TutorialSC: the guided level cannot go on from here; it starts again");
    if (ShootWeb* web = shooter()) web->tapsVetted = true;  // nothing fires while it reloads
    if (GameManager* gm = GameManager::instance.get()) gm->JustRestart();
}

// Level 0's second step: the dimming hole (a screen-space sheet) keeps the place it was given
// over the post, wherever the post goes (the top hand rides on the post from the set-up on).
Routine TutorialSC::FollowPost() {
    Camera* camera = Camera::main();
    GameObject* post = _Post.get();
    UiImage* hole = _BG_Hole.get();
    RectTransform* rect = hole ? hole->getComponent<RectTransform>() : nullptr;
    if (!camera || !post || !rect) co_return;
    Canvas* canvas = hole->gameObject().getComponentInParent<Canvas>();
    // The hole is centred on the top hand's resting place on the post, on every screen shape:
    // its anchor is the canvas's top centre, so it goes where that point shows, in canvas units.
    Vec3 onPost = _HandTop ? _HandTop->transform().position() - post->transform().position() : Vec3::zero();
    for (;;) {
        if (!_Post || !_BG_Hole) co_return;
        Vec2 screen = Camera::screenSize();
        Vec3 seen = camera->worldToScreenPoint(_Post->transform().position() + onPost);
        float k = canvas ? canvas->scaling().scaleFactor(screen) : 1;
        rect->anchoredPosition = Vec2{seen.x - screen.x / 2, -seen.y} / k;
        co_await nextFrame();
    }
}

void TutorialSC::rideAlong(const char* rider, GameObject* target) {
    GameObject* o = scene().find(rider);
    if (o && target) startRoutine(Ride(o, target));
}

Routine TutorialSC::Ride(Ref<GameObject> rider, Ref<GameObject> target) {
    Vec3 riderAt = rider ? rider->transform().position() : Vec3{};
    Vec3 targetAt = target ? target->transform().position() : Vec3{};
    for (;;) {
        co_await nextFrame();
        if (!rider || !target) co_return;
        rider->transform().setPosition(riderAt + target->transform().position() - targetAt);
    }
}

}  // namespace snap
