// The rope half of ShootWeb: binding the spring when the second end is fired, the pull when the
// rope completes, the routine that keeps each rope's spring target and line current and hands
// the waving draw to the newest rope, and cancelling and releasing ropes.
#include <algorithm>

#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "shooting/ShootWeb.h"

namespace snap {

const Rigidbody& rigTop(const Rigidbody& body) {
    const Rigidbody* top = &body;
    for (const Transform* t = body.transform().parent(); t; t = t->parent()) {
        const Rigidbody* above = t->gameObject().getComponent<Rigidbody>();
        if (!above) break;
        top = above;
    }
    return *top;
}

namespace {

constexpr const char* kStandingTag = "Energy";
constexpr const char* kKnockedOutTag = "Enemy";

// The object an enemy's parts hang under: above the topmost ancestor that has a body.
const Transform* bodyOwner(const Rigidbody* body) {
    if (!body) return nullptr;
    const Transform& top = rigTop(*body).transform();
    return top.parent() ? top.parent() : &top;
}

float massOf(const Rigidbody* body) {
    return body ? body->mass() : 1.0f;
}

void push(Rigidbody* body, Vec3 impulse) {
    if (body && !body->isKinematic()) body->addForce(impulse, ForceMode::Impulse);
}

}  // namespace

// ---- binding and the pull ----------------------------------------------------------------

// A first end's body may be retagged while the second end is aimed (a knocked-out enemy's
// parts are): the rope binds what it is by then.
StrikeKind ShootWeb::firstKindAtBinding() const {
    return _PrevOBJ ? strikeKindOf(_PrevOBJ->gameObject().tag()) : firstKind_;
}

void ShootWeb::bindTwoTap(int slot, StrikeKind A, StrikeKind B, const Strike& second) {
    bool onFirst = pull.twoTapRule(A, B).springOn == RopeEnd::First;
    ShootPool& p = _ShootPool[slot];
    SpringJoint* spring = p._Spher[onFirst ? 0 : 1]->addComponent<SpringJoint>();
    _Joint = spring;
    ShootPool before = p;
    _LineCor[slot].stop();
    _LineCor[slot] = startRoutine(DrawRopeCor(spring, onFirst, before));
    p._Spring = spring;
    p._RigidB1 = second.body;
    p._RigidB2 = _JoinOrderGO ? _JoinOrderGO->attachedRigidbody() : nullptr;
}

void ShootWeb::completeTwoTap(int slot, StrikeKind A, StrikeKind B, float d, const Strike& second) {
    ShootPool& p = _ShootPool[slot];
    playSound(true, true);
    if (ParticleSystem* fx = _WebFX.get()) fx->play(p._Spher[1]->transform().position());
    SpringJoint* spring = p._Spring.get();
    if (spring) {
        spring->setSpring(pull.settleSpring);
        spring->setDamper(pull.settleDamper);
        spring->setMaxDistance(pull.settleMaxDistance);
    }
    GameObject* secondObject = second.collider ? &second.collider->gameObject() : nullptr;
    GameObject* firstObject = _PrevOBJ ? &_PrevOBJ->gameObject() : nullptr;
    if (secondObject)
        if (GameObject* boss = bossAbove(*secondObject)) {
            damageBoss(*boss);
            _BossActual = boss;
        }
    if (_BossHand) {
        _BossHand = false;
        if (GameObject* boss = _BossActual.get()) damageBoss(*boss);
    }
    if (RopePull::setsOffBarrels(A, B)) {
        if (secondObject) explodeBarrel(*secondObject);
        if (firstObject) explodeBarrel(*firstObject);
    }
    if (std::optional<RopeEnd> end = RopePull::hostageEnd(A, B)) {
        if (spring) spring->setSpring(pull.hostageSpring);
        GameObject* hostage = *end == RopeEnd::Second ? secondObject : firstObject;
        if (hostage) failHostage(*hostage);
    }
    Vec3 dir = (p._Spher[1]->transform().position() - p._Spher[0]->transform().position()).normalized();
    bool sameRig = bodyOwner(_PrevOBJ.get()) == bodyOwner(second.body.get());
    const PullRule& rule = pull.twoTapRule(A, B, sameRig);
    applyPull(spring, rule, d, dir, _PrevOBJ.get(), second.body.get());
    if (spring) {
        spring->setAutoConfigureConnectedAnchor(false);
        spring->setConnectedAnchor(rule.targetAtFirstHit ? _GraplPoint : second.point);
    }
    finishRope();
}

// The first body is thrown toward the second end and the second toward the first.
void ShootWeb::applyPull(SpringJoint* spring, const PullRule& rule, float d, Vec3 dir, Rigidbody* first,
                         Rigidbody* second) {
    if (spring) {
        if (rule.spring) spring->setSpring(*rule.spring);
        if (rule.damper) spring->setDamper(*rule.damper);
        if (rule.maxDistance) spring->setMaxDistance(*rule.maxDistance);
        if (rule.massScale) {
            spring->setMassScale(*rule.massScale);
            spring->setConnectedMassScale(*rule.massScale);
        }
    }
    float m1 = massOf(first), m2 = massOf(second);
    if (rule.second) push(second, -dir * rule.second->size(d, m1, m2));
    if (rule.first) push(first, dir * rule.first->size(d, m1, m2));
}

// One routine per rope here too: its spring always follows the other end.
void ShootWeb::bindOneTap(int slot, const Strike& second) {
    bool onFirst = pull.oneTapRule(second.kind).springOn == RopeEnd::First;
    ShootPool& p = _ShootPool[slot];
    SpringJoint* spring = p._Spher[onFirst ? 0 : 1]->addComponent<SpringJoint>();
    _Joint = spring;
    p._Spring = spring;
    p._RigidB1 = second.body;
    p._RigidB2 = _JoinOrderGO ? _JoinOrderGO->attachedRigidbody() : nullptr;
    _LineCor[slot].stop();
    _LineCor[slot] = startRoutine(DrawRopeCor(spring, onFirst, p));
}

void ShootWeb::completeOneTap(int slot, StrikeKind B, float d, Vec3 secondPoint) {
    ShootPool& p = _ShootPool[slot];
    if (SpringJoint* spring = p._Spring.get()) {
        spring->setSpring(pull.oneTapSpring);
        if (ParticleSystem* fx = _WebFX.get()) fx->play(p._Spher[1]->transform().position());
        spring->setAutoConfigureConnectedAnchor(false);
        bool held = pull.oneTapRule(B).held;
        spring->setConnectedAnchor(held ? secondPoint : _GraplPoint);
        spring->setMaxDistance(held ? pull.settleMaxDistance : d / pull.oneTapSlackDivisor);
    }
    finishRope();
}

void ShootWeb::finishRope() {
    _IntSub = 0;
    ++_IntShootPool;
    _Shot = true;
    ShootActivReset = false;
}

// ---- the rope routine --------------------------------------------------------------------

// Runs from binding until its line is found hidden (the rope was released) or it is stopped
// (slot reuse, Reset). While its rope is the newest it draws the waving line; after that it
// keeps a straight two-point line between the anchors and the spring's target on One.
Routine ShootWeb::DrawRopeCor(Ref<SpringJoint> _Joint_act, bool _StaticBool, ShootPool _SP) {
    Ref<GameObject> one = _SP._Spher[_StaticBool ? 1 : 0];
    Ref<GameObject> two = _SP._Spher[_StaticBool ? 0 : 1];
    _Start = _SP._Spher[0];
    _End = _SP._Spher[1];
    Ref<LineRenderer> line = _SP._LR;
    if (!line || !one || !two) co_return;
    line->setVisible(true);
    m_lineRenderer = line;
    if (!RopeAnimArr.empty())
        ropeAnimationCurve = RopeAnimArr[engine().random().range(0, static_cast<int>(RopeAnimArr.size()))];
    StartRope();
    auto release = [this, &_SP, &_Joint_act] {
        dropAnchorJoints(_SP);
        if (_SP._Spring) scene().destroy(_SP._Spring.get());
        if (_Joint_act) scene().destroy(_Joint_act.get());
    };
    while (line && one && two && (m_lineRenderer.get() == line.get() || waveSize <= rope.settledWave)) {
        if (!line->visible()) {  // released while it still waved
            release();
            co_return;
        }
        if (SpringJoint* s = _Joint_act.get()) s->setConnectedAnchor(one->transform().position());
        float dt = engine().clock().deltaTime();
        DrawRope(dt);
        moveTime += dt;
        co_await nextFrame();
    }
    if (!line || !one || !two) co_return;
    if (m_lineRenderer && m_lineRenderer->visible())
        if (SpringJoint* s = _Joint_act.get()) {
            s->setMinDistance(0);
            s->setSpring(rope.heldSpring);
            s->setDamper(rope.heldDamper);
            s->setMassScale(rope.heldMassScale);
        }
    line->setPositionCount(2);
    line->followEnds(one.get(), two.get());
    while (true) {
        if (!line || !line->visible() || !one || !two) {
            release();
            co_return;
        }
        Vec3 target = one->transform().position();
        if (SpringJoint* s = _Joint_act.get()) s->setConnectedAnchor(target);
        line->setPosition(0, target);
        line->setPosition(1, two->transform().position());
        co_await nextFrame();
    }
}

// ---- cancel and release ------------------------------------------------------------------

void ShootWeb::Reset() {
    if (ShootActivReset || _ShootPool.empty()) return;
    if (_IntShootPool == 0) {
        removeSlot(0);
        _IntSub = 0;
    } else if (_IntSub == 0) {
        --_IntShootPool;
        removeSlot(_IntShootPool);
    } else {
        ShootPool& p = _ShootPool[wrapSlot(_IntShootPool)];
        GameObject& anchor = *p._Spher[0];
        anchor.transform().setParent(_TransPoolForCancel ? &_TransPoolForCancel->transform() : nullptr, true);
        for (FixedJoint* j : anchor.getComponents<FixedJoint>()) scene().destroy(j);
        if (Rigidbody* rb = anchor.getComponent<Rigidbody>()) {
            rb->setIsKinematic(true);
            rb->setPosition(parkPoint());
        }
        _IntSub = 0;
    }
}

void ShootWeb::removeSlot(int slot) {
    ShootPool& p = _ShootPool[slot];
    _LineCor[slot].stop();
    if (p._LR) p._LR->setVisible(false);
    dropAnchorJoints(p);
    if (p._Spring) scene().destroy(p._Spring.get());
    p._Spring.reset();
    for (Ref<GameObject>& a : p._Spher)
        if (Rigidbody* rb = a ? a->getComponent<Rigidbody>() : nullptr) {
            rb->setIsKinematic(true);
            rb->setPosition(parkPoint());
        }
}

void ShootWeb::Release(ShootPool& slot) {
    if (LineRenderer* line = slot._LR.get()) line->setVisible(false);
    dropAnchorJoints(slot);
    for (Ref<GameObject>& a : slot._Spher) {
        if (!a) continue;
        if (Rigidbody* rb = a->getComponent<Rigidbody>())
            rb->setPosition(parkPoint());
        else
            a->transform().setPosition(parkPoint());
    }
}

// A cleared stop's ropes on knocked-out enemies have done their work: held on, they would drag
// what they bind (a crate yanked into the lane) after the player, or hold it in the player's way.
void ShootWeb::releaseKnockedOut() {
    int making = _Shot ? -1 : wrapSlot(_IntShootPool);
    for (int i = 0; i < static_cast<int>(_ShootPool.size()); ++i) {
        ShootPool& p = _ShootPool[static_cast<size_t>(i)];
        if (i == making || !p._LR || !p._LR->visible()) continue;
        bool knockedOut = false, standing = false;
        for (Rigidbody* body : {p._RigidB1.get(), p._RigidB2.get()}) {
            if (!body) continue;
            knockedOut = knockedOut || body->gameObject().compareTag(kKnockedOutTag);
            standing = standing || body->gameObject().compareTag(kStandingTag);
        }
        if (knockedOut && !standing) Release(p);
    }
}

}  // namespace snap
