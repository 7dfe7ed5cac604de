// The rope half of ShootWeb: binding the spring when the second end is fired, the pull when the
// rope completes, the routine that keeps each rope's spring target and line current, the
// waving draw of the newest rope, and cancelling and releasing ropes.
#include <algorithm>

#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tween.h"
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

bool isStaticOrEnergy(const std::string& tag) {
    return tag == "Static" || tag == "Energy";
}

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

void ShootWeb::bindTwoTap(int slot, const std::string& A, const std::string& B, float, const Strike& second) {
    // The spring sits on the second end's anchor unless that end is on a wall or an enemy part
    // while the first is not on a wall; its target follows the other end.
    bool onFirst = isStaticOrEnergy(B) && A != "Static";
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

void ShootWeb::completeTwoTap(int slot, std::string A, std::string B, float d, Strike second) {
    ShootPool& p = _ShootPool[slot];
    playSound(true, true);
    if (ParticleSystem* fx = _WebFX.get()) fx->play(p._Spher[1]->transform().position());
    SpringJoint* spring = p._Spring.get();
    if (spring) {
        spring->setSpring(pull.spring);
        spring->setDamper(pull.damper);
        spring->setMaxDistance(pull.maxDistance);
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
    if (A == "Barrel" || B == "Barrel") {
        if (secondObject) explodeBarrel(*secondObject);
        if (firstObject) explodeBarrel(*firstObject);
    }
    if (B == "Hostage" || A == "Hostage") {
        if (spring) spring->setSpring(pull.hostageSpring);
        GameObject* hostage = B == "Hostage" ? secondObject : firstObject;
        if (hostage) failHostage(*hostage);
    }
    Vec3 dir = (p._Spher[1]->transform().position() - p._Spher[0]->transform().position()).normalized();
    applyPull(spring, A, B, d, dir, _PrevOBJ.get(), second.body.get());
    if (spring) {
        spring->setAutoConfigureConnectedAnchor(false);
        bool plain = !isStaticOrEnergy(A) && !isStaticOrEnergy(B);
        spring->setConnectedAnchor(plain ? _GraplPoint : second.point);
    }
    finishRope();
}

// The yank, by the first matching row: what each end is on decides the spring and which body
// is thrown (the first toward the second end, the second toward the first).
void ShootWeb::applyPull(SpringJoint* spring, const std::string& A, const std::string& B, float d, Vec3 dir,
                         Rigidbody* first, Rigidbody* second) {
    const RopePullSettings& c = pull;
    auto setSpring = [spring](float k) {
        if (spring) spring->setSpring(k);
    };
    float m1 = massOf(first), m2 = massOf(second);
    if (A == "Energy" && B == "Energy") {
        if (bodyOwner(first) == bodyOwner(second)) {
            setSpring(0);
            if (spring) spring->setDamper(0);
            return;
        }
        if (spring) {
            spring->setMaxDistance(c.pairMaxDistance);
            spring->setMassScale(c.pairMassScale);
            spring->setConnectedMassScale(c.pairMassScale);
        }
        setSpring(c.pairSpring);
        float k = std::clamp(c.pairK / (d * m2), c.pairMin, c.pairMax);
        push(second, -dir * k);
        push(first, dir * k);
    } else if (B == "Energy" && A == "Static") {
        setSpring(c.staticSpring);
        push(second, -dir * std::clamp(c.toStaticK / (d * m2), c.toStaticMin, c.staticMax));
    } else if (A == "Energy" && B == "Static") {
        setSpring(c.staticSpring);
        push(first, dir * std::clamp(c.toStaticK / (d * m1), c.fromStaticMin, c.staticMax));
    } else if (B == "Energy") {
        setSpring(c.looseSpring);
        push(first, dir * std::clamp(c.looseK / (d * m1), c.looseMin, c.looseMax));
    } else if (A == "Energy") {
        setSpring(c.looseSpring);
        push(second, -dir * std::clamp(c.looseK / (d * m2), c.looseMin, c.looseMax));
    } else if (A == "Static" || B == "Static") {
        setSpring(c.looseSpring);
        push(first, dir * std::clamp(c.looseK / (d * m1), c.looseMin, c.looseMax));
    } else {
        push(second, -dir * c.plainImpulse);
        push(first, dir * c.plainImpulse);
    }
}

// One routine per rope here too: its spring always follows the other end (the spring sits on
// anchor 0 exactly when the found end is on a wall).
void ShootWeb::bindOneTap(int slot, const Strike& second) {
    bool onFirst = second.tag == "Static";
    ShootPool& p = _ShootPool[slot];
    SpringJoint* spring = p._Spher[onFirst ? 0 : 1]->addComponent<SpringJoint>();
    _Joint = spring;
    p._Spring = spring;
    p._RigidB1 = second.body;
    p._RigidB2 = _JoinOrderGO ? _JoinOrderGO->attachedRigidbody() : nullptr;
    _LineCor[slot].stop();
    _LineCor[slot] = startRoutine(DrawRopeCor(spring, onFirst, p));
}

void ShootWeb::completeOneTap(int slot, std::string B, float d, Vec3 secondPoint) {
    ShootPool& p = _ShootPool[slot];
    if (SpringJoint* spring = p._Spring.get()) {
        spring->setSpring(pull.oneTapSpring);
        if (ParticleSystem* fx = _WebFX.get()) fx->play(p._Spher[1]->transform().position());
        spring->setAutoConfigureConnectedAnchor(false);
        bool held = isStaticOrEnergy(B);
        spring->setConnectedAnchor(held ? secondPoint : _GraplPoint);
        spring->setMaxDistance(held ? pull.maxDistance : d / pull.oneTapLooseDivisor);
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
    while (line && one && two && (m_lineRenderer.get() == line.get() || waveSize <= pull.settledWave)) {
        if (!line->visible()) {  // released while it still waved
            release();
            co_return;
        }
        if (SpringJoint* s = _Joint_act.get()) s->setConnectedAnchor(one->transform().position());
        DrawRope();
        moveTime += engine().clock().deltaTime();
        co_await nextFrame();
    }
    if (!line || !one || !two) co_return;
    if (m_lineRenderer && m_lineRenderer->visible())
        if (SpringJoint* s = _Joint_act.get()) {
            s->setMinDistance(0);
            s->setSpring(pull.heldSpring);
            s->setDamper(pull.heldDamper);
            s->setMassScale(pull.heldMassScale);
        }
    line->setPositionCount(2);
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

void ShootWeb::StartRope() {
    moveTime = 0;
    LineRenderer* line = m_lineRenderer.get();
    if (line && _Start) RopeWave::collapse(*line, percision, _Start->transform().position());
    waveSize = StartWaveSize;
    strightLine = true;
    if (line) line->setVisible(true);
}

void ShootWeb::DrawRope() {
    LineRenderer* line = m_lineRenderer.get();
    if (!line || !_Start || !_End) return;
    Vec3 start = _Start->transform().position(), end = _End->transform().position();
    if (waveSize <= 0) {
        waveSize = 0;
        RopeWave::drawStraight(*line, start, end);
        return;
    }
    constexpr float kFlattenRate = 0.05f;  // wave lost per second per unit of straightenLineSpeed
    waveSize -= engine().clock().deltaTime() * straightenLineSpeed * kFlattenRate;
    RopeWave::drawWaves(
        *line, start, end,
        {percision, &ropeAnimationCurve, waveSize, &ropeProgressionCurve, ropeProgressionSpeed, moveTime});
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

}  // namespace snap
