/*
 * Shared effects for props, built from tweens and one physics query. A fuse runs two tweens side
 * by side and calls back when the swelling ends; the callback can then run blast(), which handles
 * each collider in range in turn: push, retag, then kill if the rules allow. The functions keep no
 * state of their own between calls.
 */
#include "enemies/PropFx.h"

#include "enemies/EnemySC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialTween.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"

namespace snap {

void lightFuse(MeshRenderer* renderer, Transform& charge, std::function<void()> explode) {
    // Without a renderer only the blackening is skipped. The callback hangs on the swelling, so
    // the explosion still comes after 0.6 s.
    if (renderer) tweenColor(*renderer, Color::black(), BlastSettings::kBlackenTime);
    tweenScale(charge, BlastSettings::kSwellScale, BlastSettings::kSwellTime).onComplete(std::move(explode));
}

namespace {

void pushBody(Collider& c, Vec3 centre, float radius, float power, BlastRules rules) {
    // Only a body on the collider's own object is pushed; colliders without one are passed over.
    Rigidbody* body = c.getComponent<Rigidbody>();
    if (!body || c.gameObject().compareTag("Player")) return;
    if (!rules.pushesDollars && c.gameObject().compareTag("Dollar")) return;
    body->addExplosionForce(power, centre, radius, BlastSettings::kUpwardsModifier, ForceMode::Force);
}

void retag(Collider& c) {
    GameObject& o = c.gameObject();
    if (o.compareTag("Obstacle")) {
        o.setTag("Ventil");
    } else if (o.compareTag("Trash")) {
        shrinkAway(o.transform(), BlastSettings::kTrashDelayMin, BlastSettings::kTrashDelayMax,
                   BlastSettings::kTrashScale, BlastSettings::kTrashShrinkTime);
    }
}

}  // namespace

void blast(const GameObject& self, Vec3 centre, float radius, float power, BlastRules rules) {
    PhysicsWorld* physics = PhysicsWorld::find();
    if (!physics) return;
    // Handles, not pointers: a death below may retag or rebuild what later entries name.
    std::vector<Ref<Collider>> near;
    for (Collider* c : physics->overlapSphere(centre, radius)) near.emplace_back(c);
    for (const Ref<Collider>& ref : near) {
        // An entry whose collider died earlier in this loop resolves to null and is skipped.
        Collider* c = ref.get();
        if (!c || &c->gameObject() == &self) continue;
        pushBody(*c, centre, radius, power, rules);
        retag(*c);
        if (!rules.killsEnemies) continue;
        // The collider may sit on a limb, so the enemy is looked up through its parents and told
        // the limb's position, not the blast centre.
        if (EnemySC* enemy = c->getComponentInParent<EnemySC>()) enemy->_Dead(c->transform().position());
    }
}

void shrinkAway(Transform& t, float delayMin, float delayMax, float scale, float duration) {
    // Each call draws its own wait, so pieces shrunk together do not all vanish at the same
    // moment.
    float wait = Engine::current().random().range(delayMin, delayMax);
    tweenScale(t, scale, duration).ease(Ease::InQuad).delay(wait);
}

void pulseHint(GameObject* hint) {
    if (!hint) return;
    tweenScale(hint->transform(), HintSettings::kPulseScale, HintSettings::kPulseTime)
        .ease(Ease::Punch)
        .loops(-1);
}

void dropHint(GameObject* hint) {
    if (!hint) return;
    // The pulse loops without end on this same scale, so it must be stopped before the hint can
    // shrink to zero.
    killTweens(hint->transform());
    tweenScale(hint->transform(), 0.0f, HintSettings::kDropTime).ease(Ease::InCubic);
}

}  // namespace snap
