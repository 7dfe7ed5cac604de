#include "enemies/EnemyRig.h"

#include "core/GameManager.h"
#include "enemies/MultyKill_SC.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "shooting/MovingPlayer.h"

namespace snap {

void setBothDrives(ConfigurableJoint& joint, float spring) {
    JointDrive d{spring, 0, spring};
    joint.setAngularXDrive(d);
    joint.setAngularYZDrive(d);
}

std::vector<Ref<Rigidbody>> parkDollars(const TemplateRef& dollar, int maxMoney, Vec3 park) {
    std::vector<Ref<Rigidbody>> out;
    Random& rng = Engine::current().random();
    int count = rng.range(EnemyTuning::kDollarMin, maxMoney);
    for (int i = 0; i < count; ++i) {
        GameObject* o = instantiate(dollar, park, rng.rotationUniform());
        Rigidbody* body = o ? o->getComponent<Rigidbody>() : nullptr;
        if (!body) continue;
        body->setIsKinematic(true);
        out.push_back(body);
    }
    return out;
}

void burstDollars(const std::vector<Ref<Rigidbody>>& dollars, Vec3 centre) {
    Random& rng = Engine::current().random();
    for (const Ref<Rigidbody>& ref : dollars) {
        Rigidbody* body = ref.get();
        if (!body) continue;
        Transform& t = body->transform();
        t.setPosition(centre + rng.insideUnitSphere());
        body->setIsKinematic(false);
        body->addForce(t.forward() * EnemyTuning::kDollarImpulse, ForceMode::Impulse);
        tweenScale(t, EnemyTuning::kDollarScale, EnemyTuning::kDollarScaleTime).ease(Ease::OutBounce);
    }
}

void pushToward(Rigidbody& body, Vec3 target, float forceMove) {
    Vec3 dir = (target - body.position()).normalized();
    body.addForce(dir * (forceMove * EnemyTuning::kRunFactor), ForceMode::Force);
}

bool groundBelow(Vec3 origin, float distance, LayerMask ground, Ray& ray) {
    ray = Ray{origin, Vec3{0, -1, 0}};
    PhysicsWorld* world = PhysicsWorld::find();
    return world && world->raycast(ray, distance, ground).has_value();
}

GameManager* gameManager() {
    return GameManager::instance.get();
}

PlayerSo* playerRecord() {
    GameManager* gm = gameManager();
    return gm ? gm->_PlayerSO.get() : nullptr;
}

void playEffect(Ref<ParticleSystem> GameManager::*effect, Vec3 at) {
    GameManager* gm = gameManager();
    if (ParticleSystem* fx = gm ? (gm->*effect).get() : nullptr) {
        fx->transform().setPosition(at);
        fx->play(at);
    }
}

void playSound(SoundFX::Clip SoundFX::*clip) {
    GameManager* gm = gameManager();
    if (SoundFX* fx = gm ? gm->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->*clip);
}

Transform* runTarget() {
    GameManager* gm = gameManager();
    if (!gm) return nullptr;
    if (GameObject* t = gm->_TargetEnemyMove.get()) return &t->transform();
    if (GameObject* p = gm->_TransPlayer.get()) return &p->transform();
    return nullptr;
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
