// ShootWeb's ties to the player record, the scene hub and the skins: designer fields, the
// record's say in reach, pool size and pipeline, headshot counters, sounds and skins.
#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "core/UiActions.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "settings/SoundFX.h"
#include "shooting/ShootWeb.h"

namespace snap {

SNAP_COMPONENT(ShootWeb)

namespace {
// The value itself is unused: initialising this constant is what registers the action. The handler
// looks the shooter up at each press, so a press with no live ShootWeb does nothing.
const bool kActions = [] {
    UiActions::add("ShootWeb.Reset", [](Button&) {
        if (ShootWeb* s = ShootWeb::instance.get()) s->Reset();
    });
    return true;
}();

// A level whose number leaves 2 when divided by 5 gets the big pool, and tutorial levels up to 2
// get their own reach.
constexpr int kBigPoolEvery = 5, kBigPoolLevel = 2, kLastTutorialLevel = 2;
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

// The record overrides two designer fields here. When its conditions don't hold, or there is no
// record, both keep the values they had, so code that depends on reach or pool size must run after
// this.
void ShootWeb::readRecord() {
    if (!_PlayerSO) return;
    if (_PlayerSO->_TutorialLevel <= kLastTutorialLevel) _DistantRay = settings.tutorialReach;
    // Levels 2, 7 and 12 all leave 2 and take the big pool; level 5 leaves 0 and keeps the
    // designer's count.
    if (_PlayerSO->_Level % kBigPoolEvery == kBigPoolLevel) _CountPool = settings.bigPoolCount;
}

void ShootWeb::Tap(Vec2 screenPoint) {
    // Before play starts (the start screen holds the web) a tap throws nothing at all.
    if (!_Shot && _IntSub == 0 && !ShootActivReset) return;
    // A missing record is treated like any _Shooting value other than 1 and takes the RayShootOld
    // path.
    if (_PlayerSO && _PlayerSO->_Shooting == 1)
        RayShoot(screenPoint);
    else
        RayShootOld(screenPoint);
}

// The record and the hub each keep a count, and either may be absent without stopping the other
// from going up.
void ShootWeb::countHeadShot() {
    if (_PlayerSO) ++_PlayerSO->_MissHead;
    if (GameManager* gm = GameManager::instance.get()) ++gm->_IntHeadShot;
}

// The shooter's own _SoundFX wins and the hub's is the fallback; with neither, the shot is silent.
void ShootWeb::playSound(bool withHaptic, bool bulk) {
    SoundFX* fx = _SoundFX.get();
    if (!fx && GameManager::instance) fx = GameManager::instance->_SoundFX.get();
    if (!fx) return;
    const SoundFX::Clip& clip = bulk ? fx->_AC_Bulk : fx->_AC_Shoot;
    if (withHaptic)
        fx->SoundFX_Void(clip);
    else
        fx->SoundEffct(clip);
}

// Fills the lists that RefreshBall() and RefreshRope() walk, so those change nothing until this
// has run. It appends without clearing: a second call would enter the same objects again.
void ShootWeb::collectSkins() {
    for (GameObject* o : scene().findAllWithTag("BallWeb")) {
        _Balls.push_back(o);
        // A tagged ball without a renderer still enters _Balls, so the same index in _Balls and
        // _MaterialsBall need not mean the same ball.
        if (MeshRenderer* r = o->getComponentInChildren<MeshRenderer>(true)) _MaterialsBall.push_back(r);
    }
    for (GameObject* o : scene().findAllWithTag("Rope"))
        if (LineRenderer* l = o->getComponentInChildren<LineRenderer>(true)) _MatRope.push_back(l);
}

void ShootWeb::RefreshBall() {
    if (!_PlayerSO) return;
    const auto& items = _PlayerSO->_BallWebSO;
    int i = _PlayerSO->_ActivBall;
    // With three skins, 0 to 2 are valid; -1, 3 or an empty slot leaves the present look alone.
    if (i < 0 || i >= static_cast<int>(items.size()) || !items[i]) return;
    for (Ref<MeshRenderer>& r : _MaterialsBall) {
        if (!r) continue;
        // Mesh and material are set independently, so a skin that has only one of them keeps the
        // other as it was.
        if (items[i]->_mesh) r->mesh = items[i]->_mesh;
        if (items[i]->_Material) r->setSharedMaterial(items[i]->_Material);
    }
}

void ShootWeb::RefreshRope() {
    if (!_PlayerSO) return;
    const auto& items = _PlayerSO->_RopeWebSO;
    int i = _PlayerSO->_ActiveRope;
    // A rope skin is nothing but its material, so a skin without one ends the refresh before any
    // line is touched.
    if (i < 0 || i >= static_cast<int>(items.size()) || !items[i] || !items[i]->_Material) return;
    for (Ref<LineRenderer>& l : _MatRope)
        if (l) l->material = items[i]->_Material;
}

}  // namespace snap
