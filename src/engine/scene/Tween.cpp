/*
 * Animates values through getter and setter callbacks and runs delayed calls on the same
 * machinery. A TweenManager factory fills a shared TweenState, and the Tween handle it returns
 * edits that same state. On update, advance waits out the delay, has begin read the start value,
 * closes finished plays and writes the eased value. Ending a tween only sets a flag; the state
 * leaves the manager's lists later, at the end of an update or in killAll. The Transform helpers
 * at the end wrap a Transform's accessors in lambdas and pass them to the manager.
 */
#include "engine/scene/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace snap {

// Defaults for punch tweens (swings over the duration, share of the back-swing).
struct PunchDefaults {
    static constexpr int vibrato = 10;
    static constexpr float elasticity = 1;
};

// One tween. Values of every kind are held as four floats (x, y, z, w = r, g, b, a).
struct TweenState {
    enum class Kind { Float, Vec3, Color, Punch, Call };
    Kind kind = Kind::Float;

    // The target is remembered by slot and generation instead of by pointer, so a destroyed object
    // can be noticed without touching it.
    bool hasTarget = false;
    uint32_t targetSlot = 0;
    uint32_t targetGeneration = 0;

    float duration = 0;
    float delayLeft = 0;
    float elapsed = 0;  // within the current play
    Ease ease = Ease::Linear;
    int loops = 1;  // total plays, -1 for ever
    LoopType loopType = LoopType::Restart;
    // Doubles as the index of the running play, counted from 0, which decides its direction in a
    // ping-pong.
    int playsDone = 0;
    int vibrato = PunchDefaults::vibrato;
    float elasticity = PunchDefaults::elasticity;

    bool unscaled = false;
    // Set once by begin. Later plays reuse the same start value, and delay() has no effect from
    // then on.
    bool begun = false;
    // Once set, the handle's methods leave the state alone and the manager drops it from its
    // lists.
    bool ended = false;
    bool fixedStart = false;      // value tweens: from is given, no getter
    bool shortestAngles = false;  // Vec3 Euler tweens

    Vec4 from;
    Vec4 to;  // the end value; for punches the amount

    // Just the pair that fits the kind is filled in. Punches use the Vec3 pair, and tweens with
    // fixedStart leave the getter empty.
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vec3()> getVec3;
    std::function<void(Vec3)> setVec3;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    std::function<void()> action;  // delayed calls: runs at the end of every play
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

namespace {

Vec4 pack(Vec3 v) {
    return {v, 0};
}
Vec4 pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Color toColor(Vec4 v) {
    return {v.x, v.y, v.z, v.w};
}

// a at e = 0 and b at e = 1 exactly, so ends are never off by a rounding.
float mix(float a, float b, float e) {
    if (e == 0) return a;
    if (e == 1) return b;
    return a + (b - a) * e;
}
Vec4 mix(Vec4 a, Vec4 b, float e) {
    return {mix(a.x, b.x, e), mix(a.y, b.y, e), mix(a.z, b.z, e), mix(a.w, b.w, e)};
}

// The same angle in (-180, 180].
float wrap180(float degrees) {
    // fmod keeps the sign of its input, so d lies between -360 and 360 and one added or removed
    // turn is enough: 270 becomes -90, -190 becomes 170, and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// A tween made without a target counts as alive, so it is never ended on this ground.
bool targetAlive(const TweenState& s) {
    return !s.hasTarget || Object::resolve(s.targetSlot, s.targetGeneration) != nullptr;
}

// Plays with an odd index run backward in a ping-pong.
bool forwardPlay(const TweenState& s, int playIndex) {
    return s.loopType == LoopType::Restart || playIndex % 2 == 0;
}

// Runs when the first play starts, or when kill completes a tween that had not started. The start
// value is read this late so that it includes changes made during the delay.
void begin(TweenState& s) {
    s.begun = true;
    if (s.fixedStart) return;
    switch (s.kind) {
        case TweenState::Kind::Float:
            s.from = {s.getFloat(), 0, 0, 0};
            break;
        case TweenState::Kind::Vec3:
        case TweenState::Kind::Punch:
            s.from = pack(s.getVec3());
            break;
        case TweenState::Kind::Color:
            s.from = pack(s.getColor());
            break;
        case TweenState::Kind::Call:
            break;
    }
    if (s.shortestAngles) {
        // Moves the end to the equal angle nearest the start, axis by axis. From 350 to 10 the
        // difference of -340 wraps to 20, so the tween runs up to 370 instead of back through 180.
        s.to = {s.from.x + wrap180(s.to.x - s.from.x), s.from.y + wrap180(s.to.y - s.from.y),
                s.from.z + wrap180(s.to.z - s.from.z), 0};
    }
}

// Writes the value at eased progress e of the way from start to end.
void write(TweenState& s, float e) {
    switch (s.kind) {
        case TweenState::Kind::Float:
            s.setFloat(mix(s.from.x, s.to.x, e));
            break;
        case TweenState::Kind::Vec3:
            s.setVec3(mix(s.from, s.to, e).xyz());
            break;
        case TweenState::Kind::Color:
            s.setColor(toColor(mix(s.from, s.to, e)));
            break;
        case TweenState::Kind::Punch:
            // The offset is added to the stored start, not to the current value, so repeated
            // writes do not pile up.
            s.setVec3(s.from.xyz() + s.to.xyz() * punchOffset(e, s.vibrato, s.elasticity));
            break;
        case TweenState::Kind::Call:
            // Leaves before onUpdate, which delayed calls therefore do not trigger.
            return;
    }
    if (s.onUpdate) s.onUpdate();
}

// t: linear progress through play playIndex.
void writeAt(TweenState& s, int playIndex, float t) {
    // A backward play eases the mirrored time: at t = 0.25 the ease gets 0.75, so the value
    // retraces the forward curve.
    write(s, forwardPlay(s, playIndex) ? evaluate(s.ease, t) : evaluate(s.ease, 1 - t));
}

// Ends the tween at the end of its last play (the current one when endless).
void complete(TweenState& s) {
    // Set before the callbacks run, so a kill made from inside one of them finds the tween
    // inactive and cannot complete it twice.
    s.ended = true;
    // The last play's direction decides where the value rests. A ping-pong of two plays ends on
    // index 1, a backward play, and so writes progress 0.
    int lastPlay = s.loops >= 0 ? s.loops - 1 : s.playsDone;
    writeAt(s, lastPlay, 1);
    if (s.action) s.action();
    if (s.onComplete) s.onComplete();
}

// Closes the current play; true when that was the last.
bool finishPlay(TweenState& s) {
    // A play that is not the last gets no end value written here; advance carries the left-over
    // time into the next play and writes the value there.
    ++s.playsDone;
    if (s.loops >= 0 && s.playsDone >= s.loops) {
        complete(s);
        return true;
    }
    if (s.action) s.action();
    return false;
}

void advance(TweenState& s, float dt) {
    if (s.ended) return;
    // Checked before any callback, because setters may refer to parts of the target. A tween whose
    // target is gone ends with no final write and no onComplete.
    if (!targetAlive(s)) {
        s.ended = true;
        return;
    }
    if (s.delayLeft > 0) {
        s.delayLeft -= dt;
        if (s.delayLeft > 0) return;
        // Time beyond the delay counts toward the first play: with 0.25 left and a step of 1, 0.75
        // is carried over.
        dt = -s.delayLeft;
        s.delayLeft = 0;
    }
    if (!s.begun) begin(s);
    s.elapsed += dt;
    // One long step can close several plays. With a duration of 0.5 and 1.2 elapsed, two plays
    // close and 0.2 is left for the third.
    while (s.elapsed >= s.duration) {
        s.elapsed -= s.duration;
        // The action may have killed its own tween, hence the test of ended. A zero duration
        // closes one play per update, which keeps an endless tween from spinning here and the
        // division below from dividing by zero.
        if (finishPlay(s) || s.ended || s.duration <= 0) return;
    }
    writeAt(s, s.playsDone, s.elapsed / s.duration);
}

std::shared_ptr<TweenState> makeState(const Object* target, TweenState::Kind kind, float duration) {
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    // A negative duration becomes 0, a play that is over as soon as it starts.
    s->duration = std::max(duration, 0.0f);
    if (target) {
        s->hasTarget = true;
        s->targetSlot = target->handleSlot();
        s->targetGeneration = target->handleGeneration();
    }
    return s;
}

// The target must not be null. Comparing the generation as well keeps tweens of an earlier object
// in the same slot from matching.
bool sameTarget(const TweenState& s, const Object* target) {
    return s.hasTarget && s.targetSlot == target->handleSlot() &&
           s.targetGeneration == target->handleGeneration();
}

}  // namespace

// ---- Tween handle ----

Tween& Tween::ease(Ease e) {
    // Like the other setters, does nothing on an empty handle or an ended tween, so a chain of
    // calls needs no checks.
    if (active()) state_->ease = e;
    return *this;
}

Tween& Tween::delay(float seconds) {
    // Refused once the tween has begun, because advance looks at the delay first and would halt
    // the tween in mid-play.
    if (active() && !state_->begun) state_->delayLeft = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (!active()) return *this;
    // Any negative count means endless, and 0 is raised to one play.
    state_->loops = count < 0 ? -1 : std::max(count, 1);
    state_->loopType = type;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> action) {
    if (active()) state_->onComplete = std::move(action);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> action) {
    if (active()) state_->onUpdate = std::move(action);
    return *this;
}

Tween& Tween::unscaled(bool on) {
    if (active()) state_->unscaled = on;
    return *this;
}

Tween& Tween::punch(int vibrato, float elasticity) {
    if (!active()) return *this;
    assert(state_->kind == TweenState::Kind::Punch && "punch() set on a tween that is not a punch");
    state_->vibrato = vibrato;
    state_->elasticity = elasticity;
    return *this;
}

void Tween::kill(bool completeIt) {
    if (!active()) return;
    TweenState& s = *state_;
    // On this path the value stays where it is and neither the action nor onComplete runs.
    if (!completeIt || !targetAlive(s)) {
        s.ended = true;
        return;
    }
    // A tween still in its delay has no start value yet, and punches and shortest-angle ends are
    // worked out from it.
    if (!s.begun) begin(s);
    complete(s);
}

bool Tween::active() const {
    return state_ && !state_->ended;
}

// ---- TweenManager ----

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// During an update new tweens wait in added_, so the list being walked does not change size. They
// advance for the first time in the next update.
Tween TweenManager::add(std::shared_ptr<TweenState> s) {
    (updating_ ? added_ : tweens_).push_back(s);
    return Tween(std::move(s));
}

// The getter is not called here but when the first play begins, so whatever it refers to must last
// until then.
Tween TweenManager::to(const Object* target, std::function<float()> get, std::function<void(float)> set,
                       float end, float duration) {
    auto s = makeState(target, TweenState::Kind::Float, duration);
    s->getFloat = std::move(get);
    s->setFloat = std::move(set);
    s->to = {end, 0, 0, 0};
    return add(std::move(s));
}

Tween TweenManager::to(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                       Vec3 end, float duration) {
    auto s = makeState(target, TweenState::Kind::Vec3, duration);
    s->getVec3 = std::move(get);
    s->setVec3 = std::move(set);
    s->to = pack(end);
    return add(std::move(s));
}

Tween TweenManager::to(const Object* target, std::function<Color()> get, std::function<void(Color)> set,
                       Color end, float duration) {
    auto s = makeState(target, TweenState::Kind::Color, duration);
    s->getColor = std::move(get);
    s->setColor = std::move(set);
    s->to = pack(end);
    return add(std::move(s));
}

Tween TweenManager::toAngles(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                             Vec3 endDegrees, float duration) {
    auto s = makeState(target, TweenState::Kind::Vec3, duration);
    s->getVec3 = std::move(get);
    s->setVec3 = std::move(set);
    s->to = pack(endDegrees);
    // Makes begin replace the end given here with the nearest equal angles.
    s->shortestAngles = true;
    return add(std::move(s));
}

Tween TweenManager::punch(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                          Vec3 amount, float duration) {
    auto s = makeState(target, TweenState::Kind::Punch, duration);
    s->getVec3 = std::move(get);
    s->setVec3 = std::move(set);
    s->to = pack(amount);
    return add(std::move(s));
}

Tween TweenManager::value(const Object* target, float from, float to, float duration,
                          std::function<void(float)> update) {
    auto s = makeState(target, TweenState::Kind::Float, duration);
    s->setFloat = std::move(update);
    s->from = {from, 0, 0, 0};
    s->to = {to, 0, 0, 0};
    // Makes begin return before it calls the getter, which is empty here and would throw.
    s->fixedStart = true;
    return add(std::move(s));
}

Tween TweenManager::value(const Object* target, Vec3 from, Vec3 to, float duration,
                          std::function<void(Vec3)> update) {
    auto s = makeState(target, TweenState::Kind::Vec3, duration);
    s->setVec3 = std::move(update);
    s->from = pack(from);
    s->to = pack(to);
    s->fixedStart = true;
    return add(std::move(s));
}

Tween TweenManager::value(const Object* target, Color from, Color to, float duration,
                          std::function<void(Color)> update) {
    auto s = makeState(target, TweenState::Kind::Color, duration);
    s->setColor = std::move(update);
    s->from = pack(from);
    s->to = pack(to);
    s->fixedStart = true;
    return add(std::move(s));
}

Tween TweenManager::delayedCall(const Object* target, float delay, std::function<void()> action,
                                int repeats) {
    // The delay is stored as the duration of a play, so every repeat waits for it again. A delay
    // of 2 with 3 repeats makes 4 plays, with calls at 2, 4, 6 and 8 seconds.
    auto s = makeState(target, TweenState::Kind::Call, delay);
    s->action = std::move(action);
    s->loops = repeats < 0 ? -1 : repeats + 1;
    return add(std::move(s));
}

int TweenManager::killTweens(const Object* target, bool complete) {
    // Tweens without a target cannot be reached this way; null matches nothing.
    if (!target) return 0;
    // Collected first: completion actions may add or kill tweens meanwhile.
    std::vector<Tween> matches;
    for (auto* list : {&tweens_, &added_})
        for (auto& s : *list)
            if (!s->ended && sameTarget(*s, target)) matches.emplace_back(s);
    // The handles share ownership, so the states outlive a callback that clears the lists. A tween
    // ended by an earlier one's callback is skipped by kill but still counted in the result.
    for (Tween& t : matches) t.kill(complete);
    return static_cast<int>(matches.size());
}

void TweenManager::killAll() {
    // Flags every tween without writing end values or running callbacks.
    for (auto* list : {&tweens_, &added_})
        for (auto& s : *list) s->ended = true;
    if (updating_) return;  // the running pass drops them
    tweens_.clear();
    added_.clear();
}

size_t TweenManager::count() const {
    // Ended states can stay in the lists until the running pass is over, so they are left out of
    // the count.
    auto live = [](const std::shared_ptr<TweenState>& s) { return !s->ended; };
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                               std::count_if(added_.begin(), added_.end(), live));
}

void TweenManager::update(float deltaTime, float unscaledDeltaTime) {
    assert(!updating_ && "TweenManager::update called from inside a tween callback");
    updating_ = true;
    // tweens_ does not grow during the pass: adds wait in added_.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The reference holds through the callbacks, since kills only set the flag and nothing is
        // erased before the loop is done.
        TweenState& s = *tweens_[i];
        advance(s, s.unscaled ? unscaledDeltaTime : deltaTime);
    }
    updating_ = false;
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->ended; });
    // Tweens that were added and ended within the same pass are dropped here and never join
    // tweens_.
    for (auto& s : added_)
        if (!s->ended) tweens_.push_back(std::move(s));
    added_.clear();
}

// ---- Transform helpers ----

namespace {

TweenManager& manager() {
    return Engine::current().tweens();
}
// The helpers' lambdas hold the Transform by plain reference and do not keep it alive. With its
// GameObject as the target, advance ends the tween before calling them once that object no longer
// resolves.
const Object* targetOf(Transform& t) {
    return &t.gameObject();
}

// One axis of a position, world (local = false) or local.
Tween moveAxis(Transform& t, int axis, bool local, float end, float duration) {
    auto get = [&t, axis, local] { return (local ? t.localPosition() : t.position())[axis]; };
    auto set = [&t, axis, local](float v) {
        // Reads the position afresh on every write and changes one component, so tweens on
        // different axes of the same space can run side by side.
        Vec3 p = local ? t.localPosition() : t.position();
        p[axis] = v;
        local ? t.setLocalPosition(p) : t.setPosition(p);
    };
    return manager().to(targetOf(t), get, set, end, duration);
}

// Slerps a rotation from where it is at the start to end.
Tween rotateTo(Transform& t, Quat end, bool local, float duration) {
    // The tween itself runs a plain number from 0 to 1. The getter is there to store the start
    // rotation, in a shared object because both lambdas need it after this function has returned.
    auto start = std::make_shared<Quat>();
    auto get = [&t, start, local] {
        *start = local ? t.localRotation() : t.rotation();
        return 0.0f;
    };
    auto set = [&t, start, end, local](float e) {
        // At 1 the end rotation is used as given, so no slerp rounding stays in the final pose.
        Quat q = e == 1 ? end : slerp(*start, end, e);
        local ? t.setLocalRotation(q) : t.setRotation(q);
    };
    return manager().to(targetOf(t), get, set, 1.0f, duration);
}

}  // namespace

// The end is a fixed world point. Each write converts it through the parent's pose at that moment,
// so a moving parent does not shift the path.
Tween tweenMove(Transform& t, Vec3 worldEnd, float duration) {
    return manager().to(
        targetOf(t), [&t] { return t.position(); }, [&t](Vec3 v) { t.setPosition(v); }, worldEnd, duration);
}

Tween tweenLocalMove(Transform& t, Vec3 localEnd, float duration) {
    return manager().to(
        targetOf(t), [&t] { return t.localPosition(); }, [&t](Vec3 v) { t.setLocalPosition(v); }, localEnd,
        duration);
}

Tween tweenMoveX(Transform& t, float worldX, float duration) {
    return moveAxis(t, 0, false, worldX, duration);
}
Tween tweenMoveY(Transform& t, float worldY, float duration) {
    return moveAxis(t, 1, false, worldY, duration);
}
Tween tweenMoveZ(Transform& t, float worldZ, float duration) {
    return moveAxis(t, 2, false, worldZ, duration);
}
Tween tweenLocalMoveX(Transform& t, float x, float duration) {
    return moveAxis(t, 0, true, x, duration);
}
Tween tweenLocalMoveY(Transform& t, float y, float duration) {
    return moveAxis(t, 1, true, y, duration);
}
Tween tweenLocalMoveZ(Transform& t, float z, float duration) {
    return moveAxis(t, 2, true, z, duration);
}

Tween tweenScale(Transform& t, Vec3 end, float duration) {
    return manager().to(
        targetOf(t), [&t] { return t.localScale(); }, [&t](Vec3 v) { t.setLocalScale(v); }, end, duration);
}

Tween tweenScale(Transform& t, float uniformEnd, float duration) {
    return tweenScale(t, Vec3::one() * uniformEnd, duration);
}

// Interpolates the three Euler angles separately, each the short way round, while the Quat
// overload slerps one rotation.
Tween tweenRotate(Transform& t, Vec3 worldEulerEnd, float duration) {
    return manager().toAngles(
        targetOf(t), [&t] { return t.eulerAngles(); }, [&t](Vec3 v) { t.setEulerAngles(v); }, worldEulerEnd,
        duration);
}

Tween tweenLocalRotate(Transform& t, Vec3 localEulerEnd, float duration) {
    return manager().toAngles(
        targetOf(t), [&t] { return t.localEulerAngles(); }, [&t](Vec3 v) { t.setLocalEulerAngles(v); },
        localEulerEnd, duration);
}

Tween tweenRotate(Transform& t, Quat worldEnd, float duration) {
    return rotateTo(t, worldEnd, false, duration);
}

Tween tweenLocalRotate(Transform& t, Quat localEnd, float duration) {
    return rotateTo(t, localEnd, true, duration);
}

// Tweens the angle itself, so 720 degrees makes two full turns, which two end rotations could not
// express.
Tween tweenRotateBy(Transform& t, Vec3 localAxis, float degrees, float duration) {
    auto start = std::make_shared<Quat>();
    auto get = [&t, start] {
        *start = t.localRotation();
        return 0.0f;
    };
    auto set = [&t, start, localAxis](float d) {
        // Builds on the stored start, not the current rotation; otherwise every write would add
        // its angle to the last one.
        t.setLocalRotation(*start * Quat::angleAxis(d, localAxis));
    };
    return manager().to(targetOf(t), get, set, degrees, duration);
}

// The first punch call creates the tween, and the second sets the swing values on the handle it
// returned.
Tween tweenPunchScale(Transform& t, Vec3 amount, float duration, int vibrato, float elasticity) {
    return manager()
        .punch(
            targetOf(t), [&t] { return t.localScale(); }, [&t](Vec3 v) { t.setLocalScale(v); }, amount,
            duration)
        .punch(vibrato, elasticity);
}

Tween tweenPunchPosition(Transform& t, Vec3 amount, float duration, int vibrato, float elasticity) {
    return manager()
        .punch(
            targetOf(t), [&t] { return t.localPosition(); }, [&t](Vec3 v) { t.setLocalPosition(v); }, amount,
            duration)
        .punch(vibrato, elasticity);
}

// Punches Euler offsets in the local frame on top of the rotation at the start, which it ends on.
Tween tweenPunchRotation(Transform& t, Vec3 degrees, float duration, int vibrato, float elasticity) {
    auto start = std::make_shared<Quat>();
    auto get = [&t, start] {
        *start = t.localRotation();
        // A zero start makes the setter receive the bare offset, which it applies to the stored
        // rotation.
        return Vec3{};
    };
    auto set = [&t, start](Vec3 e) { t.setLocalRotation(*start * Quat::euler(e)); };
    return manager().punch(targetOf(t), get, set, degrees, duration).punch(vibrato, elasticity);
}

// Matches by GameObject, so it also ends tweens started elsewhere with that object as their
// target.
int killTweens(Transform& t, bool complete) {
    return manager().killTweens(targetOf(t), complete);
}

}  // namespace snap
