/*
 * Gives enemies and props shared access to the rig and to the game manager's services. The manager
 * helpers look it up on each call and do nothing when it, or the member they want, is missing, so
 * callers need no checks of their own. Helpers that walk a list of Refs skip the empty entries.
 */
#include "enemies/EnemyRig.h"

#include "core/GameManager.h"
#include "enemies/CopyAnimation.h"
#include "enemies/MultyKill_SC.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "shooting/MovingPlayer.h"

namespace snap {

void setBothDrives(ConfigurableJoint& joint, float spring) {
    // The spring value also caps the force, so a low number makes the joint limp however far it is
    // bent: at kLimpLimbSpring the drive never exceeds 2.
    JointDrive d{spring, 0, spring};
    joint.setAngularXDrive(d);
    joint.setAngularYZDrive(d);
}

std::vector<Ref<Rigidbody>> parkDollars(const TemplateRef& dollar, int maxMoney, Vec3 park) {
    std::vector<Ref<Rigidbody>> out;
    Random& rng = Engine::current().random();
    // The upper bound is excluded: a maxMoney of 6 gives 3, 4 or 5 dollars. The result can be
    // shorter than count, since an object without a Rigidbody is not listed.
    int count = rng.range(EnemyTuning::kDollarMin, maxMoney);
    for (int i = 0; i < count; ++i) {
        GameObject* o = instantiate(dollar, park, rng.rotationUniform());
        Rigidbody* body = o ? o->getComponent<Rigidbody>() : nullptr;
        if (!body) continue;
        // Kinematic bodies stay where they are parked instead of falling before the burst.
        body->setIsKinematic(true);
        out.push_back(body);
    }
    return out;
}

std::vector<Ref<MeshRenderer>> jointedRenderers(GameObject& root) {
    std::vector<Ref<MeshRenderer>> out;
    for (ConfigurableJoint* j : root.getComponentsInChildren<ConfigurableJoint>())
        if (MeshRenderer* r = j->getComponent<MeshRenderer>()) out.push_back(r);
    return out;
}

void swapMaterial(const std::vector<Ref<MeshRenderer>>& renderers,
                  const std::shared_ptr<Material>& material) {
    // An unset material keeps the present look.
    if (!material) return;
    for (const Ref<MeshRenderer>& r : renderers)
        if (r) r->setSharedMaterial(material);
}

void resetLimbs(const std::vector<Ref<CopyAnimation>>& limbs) {
    for (const Ref<CopyAnimation>& c : limbs)
        if (c) c->ResetCur();
}

void startLimbs(const std::vector<Ref<CopyAnimation>>& limbs) {
    for (const Ref<CopyAnimation>& c : limbs)
        if (c) c->StartCor();
}

GameManager* gameManager() {
    return GameManager::instance.get();
}

// Null without a manager or a record, so callers must test the result before counting anything.
PlayerSo* playerRecord() {
    GameManager* gm = gameManager();
    return gm ? gm->_PlayerSO.get() : nullptr;
}

void playEffect(Ref<ParticleSystem> GameManager::*effect, Vec3 at) {
    GameManager* gm = gameManager();
    // The caller names a GameManager field by member pointer, which is resolved only after the
    // manager is known to exist.
    if (ParticleSystem* fx = gm ? (gm->*effect).get() : nullptr) {
        fx->transform().setPosition(at);
        fx->play(at);
    }
}

void playSound(SoundFX::Clip SoundFX::*clip) {
    GameManager* gm = gameManager();
    if (SoundFX* fx = gm ? gm->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->*clip);
}

void callMultiKill() {
    GameManager* gm = gameManager();
    if (MultyKill_SC* mk = gm ? gm->_MultKill.get() : nullptr) mk->_Kill();
}

void callKnockOutPopup() {
    GameManager* gm = gameManager();
    if (MovingPlayer* player = gm ? gm->_MovingPlayer.get() : nullptr) player->KOVOid();
}

}  // namespace snap
