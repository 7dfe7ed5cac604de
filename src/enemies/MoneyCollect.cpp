/*
 * Catches objects tagged "Dollar" in a trigger and flies them to a target, paying one coin on
 * arrival. OnTriggerEnter either calls fly at once or, while the player stands, goes through
 * WaitThenFly first. From then on tweens drive the dollar, and the last callback plays the
 * effects, adds the coin and switches the dollar off.
 */
#include "enemies/MoneyCollect.h"

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "shooting/MovingPlayer.h"

namespace snap {

SNAP_COMPONENT(MoneyCollect)

void MoneyCollect::reflect(Fields<MoneyCollect>& f) {
    f.add("_MoneyCollect_Trans", &MoneyCollect::_MoneyCollect_Trans)
        .add("_LeanType", &MoneyCollect::_LeanType)
        .add("LeanTime", &MoneyCollect::LeanTime, 0.0f, 10.0f);
}

void MoneyCollect::Awake() {
    // The name is resolved once here, so changing _LeanType later has no effect on flights.
    if (std::optional<Ease> e = easeFromName(_LeanType)) {
        ease_ = *e;
        return;
    }
    log::warning("MoneyCollect on '" + gameObject().name() + "': _LeanType '" + _LeanType +
                 "' is not an ease name (expected e.g. \"InQuad\"); flying linear");
    ease_ = Ease::Linear;
}

void MoneyCollect::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    // The collider may sit on a child, so the tag is tested on the body's object when there is
    // one.
    GameObject& dollar = body ? body->gameObject() : other.gameObject();
    if (!dollar.compareTag("Dollar")) return;
    // Only a sequence that waits is started: one that ends before its first wait must not.
    if (playerStands())
        startRoutine(WaitThenFly(&dollar));
    else
        fly(dollar);
}

bool MoneyCollect::playerStands() {
    // The exact test for 0 also rejects the -1 that stands for a missing mover.
    return moverSpeed() == 0;
}

// The player's push; -1 when there is no player mover (it never counts as standing).
float moverSpeed() {
    GameManager* gm = GameManager::instance.get();
    MovingPlayer* p = gm ? gm->_MovingPlayer.get() : nullptr;
    return p ? p->_Speed : -1;
}

Transform& MoneyCollect::target() const {
    GameObject* t = _MoneyCollect_Trans.get();
    return t ? t->transform() : transform();
}

Routine MoneyCollect::WaitThenFly(Ref<GameObject> dollar) {
    co_await waitSeconds(settings.standingWait);
    // The dollar may have been destroyed during the wait; the Ref is then empty and nothing flies.
    if (GameObject* d = dollar.get()) fly(*d);
}

void MoneyCollect::fly(GameObject& dollar) {
    // Physics must let go of the dollar, or gravity and contacts would pull against the tween.
    if (Rigidbody* body = dollar.getComponent<Rigidbody>()) body->setIsKinematic(true);
    for (Collider* c : dollar.getComponentsInChildren<Collider>()) c->setEnabled(false);
    Transform& t = dollar.transform();
    // The duration is fixed at launch: 4 m at 0.05 s per metre plus 0.15 s gives 0.35 s, however
    // far the collector moves meanwhile.
    float flight = (target().position() - t.position()).length() * LeanTime + settings.extraFlight;
    // Without the "Dollar" tag, OnTriggerEnter turns this object away, so a dollar in flight is
    // not launched again.
    dollar.setTag("Player");
    if (PlayerSo* p = playerRecord()) p->_MissMoney = saturatedAdd(p->_MissMoney, 1);
    tweenScale(t, settings.flightScale, flight).ease(ease_);
    // Aimed at the collector where it is each frame: the player keeps walking meanwhile.
    Ref<GameObject> goal = &target().gameObject();
    Vec3 from = t.position();
    Ref<GameObject> self = &dollar;
    engine()
        .tweens()
        .value(&dollar, 0.0f, 1.0f, flight,
               [self, goal, from](float k) {
                   // Blends from the launch point to the goal's present position: k = 0.5 is
                   // halfway to wherever it is now, and k = 1 lands on it exactly. If the goal is
                   // gone the dollar stays put but still pays on completion.
                   if (self && goal)
                       self->transform().setPosition(from + (goal->transform().position() - from) * k);
               })
        .ease(ease_)
        .onComplete([self] {
            if (!self) return;
            if (GameManager* gm = gameManager()) {
                if (ParticleSystem* fx = gm->_MoneyFX.get()) fx->play(self->transform().position());
                playSound(&SoundFX::_Dollar);
                gm->CoinRefresh(1);
            }
            // Runs even without a game manager, so the shrunken dollar does not linger.
            self->setActive(false);
        });
}

}  // namespace snap
