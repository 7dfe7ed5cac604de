// TutorialSC's three guided levels: their set-ups, the tap test every step shares, the steps,
// and the marker helpers (blink, pulse, hide).
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tween.h"
#include "engine/ui/UiImage.h"
#include "tutorial/TutorialSC.h"

namespace snap {

namespace {

SpriteRenderer* spriteOf(GameObject* marker) {
    return marker ? marker->getComponentInChildren<SpriteRenderer>(true) : nullptr;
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
    // Until the first target is struck only the lower screen takes taps.
    if (_BGRacastTop) _BGRacastTop->raycastTarget = true;
    if (_BGRaycast) _BGRaycast->raycastTarget = false;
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

void TutorialSC::tutorialTap(int level, Vec2 screenPoint) {
    const LayerMask& mask = level == 0 ? _Layer : level == 1 ? _Layer2 : _Layer3;
    if (!tapMatches(screenPoint, mask)) return;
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
        if (_BGRaycast) _BGRaycast->raycastTarget = true;
        if (_BGRacastTop) _BGRacastTop->raycastTarget = false;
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
    } else {
        fadeOverlay(0, s.holeHideTime, Ease::OutBack);
        HideMarker(_HandTop.get(), s.holeHideTime, Ease::InBack);
        // The lesson is over: the whole screen takes taps again, so a rope that missed can be
        // shot anew.
        if (_BGRaycast) _BGRaycast->raycastTarget = false;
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
            break;
        default:
            HideMarker(_FinishAimTop.get(), s.markerHide, Ease::InBack);
            moveTaggedToLayer("Finish", s.layerReachable);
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
    } else {
        HideMarker(_AimBotton.get(), s.markerHide, Ease::InBack);
        ReArmTriggers();
        startMovement();
    }
}

}  // namespace snap
