// Tweens: a value animated from its current state to an end over a duration, with an ease,
// delay, repeats (-1 for ever), ping-pong, and a completion action. Tweens run once a frame
// after timed sequences, on scaled game time unless unscaled(); a tween completes on the frame
// its elapsed time reaches the duration, writing the exact end value, then calls onComplete.
// A tween whose target object is gone ends silently. Not here: the graphic-specific helpers
// (image, text, sprite, material colours) which live beside those components and use to().
//
// Ticks and order, in detail:
//   - A tween made now begins on the next update() (one made inside update(), for instance in
//     an onComplete, on the update after that). It waits out its delay first; the time left
//     over in the frame the delay ends counts toward the first play. When it begins it reads
//     its start value through the getter.
//   - Each update writes the eased value, then calls onUpdate. On the frame elapsed >= duration
//     the last play writes its exact end value, onUpdate runs, then onComplete. Duration 0
//     completes on the first update (after the delay). Zero-length plays advance one a frame.
//   - loops(n, Restart) jumps back to the start for each play; loops(n, Yoyo) plays forward,
//     then backward (the backward play mirrors the forward one in time), so an even n ends
//     back at the start. n = -1 plays for ever (until killed).
//   - kill() ends a tween where it is; kill(true) writes the end of its last play (for an
//     endless tween, of the current play) and calls onComplete. A tween killed before it began
//     reads its start first. Callbacks may start tweens and kill any tween, themselves too.
//   - The target is checked before every write: once the object is destroyed the tween ends
//     without calling its getter, setter or callbacks.
//   - Punch: value(t) = start + amount * punchOffset(ease(t), vibrato, elasticity) (Ease.h), so
//     it first moves toward start + amount, reaching it at the first swing's peak, and ends
//     exactly at start. Vibrato counts the swings (half-oscillations); default 10, elasticity 1.
//   - delayedCall runs its action at the end of each interval; onComplete after the last one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ease.h"
#include "engine/base/Handle.h"
#include "engine/base/Math.h"

namespace snap {

class Transform;
class GameObject;

enum class LoopType { Restart, Yoyo };

struct TweenState;

// A handle to a running tween; setters chain and do nothing once the tween has ended.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}

    Tween& ease(Ease e);
    Tween& delay(float seconds);
    // count: total plays (1 = once, -1 = for ever); Yoyo plays back and forth.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    Tween& onComplete(std::function<void()> action);
    Tween& onUpdate(std::function<void()> action);
    // Runs on unscaled time (menus shown while the game is paused).
    Tween& unscaled(bool on = true);
    // Punch only: vibrato (oscillations over the duration) and elasticity (0 = no overshoot
    // back past the start, 1 = full swing).
    Tween& punch(int vibrato, float elasticity);

    // Ends the tween where it is; complete=true jumps to the end and calls onComplete.
    void kill(bool complete = false);
    bool active() const;
    explicit operator bool() const { return active(); }

  private:
    std::shared_ptr<TweenState> state_;
};

class TweenManager {
  public:
    TweenManager();
    ~TweenManager();

    // Generic tweens: getter reads the start when the tween begins (after its delay),
    // setter writes each frame. target links the tween to an object for killTweens() and
    // for ending when that object is destroyed (may be null).
    Tween to(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
             float duration);
    Tween to(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
             float duration);
    Tween to(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
             float duration);
    // Springs from the current value toward current + amount and settles back where it began.
    Tween punch(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 amount,
                float duration);
    // A value tween from a to b that only reports through its update action.
    Tween value(const Object* target, float from, float to, float duration,
                std::function<void(float)> update);
    Tween value(const Object* target, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> update);
    Tween value(const Object* target, Color from, Color to, float duration,
                std::function<void(Color)> update);
    // Euler angles in degrees: each axis turns the shortest way from where it is at the start.
    Tween toAngles(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                   Vec3 endDegrees, float duration);
    // Calls action after delay seconds; repeats times more (-1 for ever) at the same interval.
    Tween delayedCall(const Object* target, float delay, std::function<void()> action, int repeats = 0);

    // Kills every tween of the object; complete=true jumps each to its end first.
    int killTweens(const Object* target, bool complete = false);
    void killAll();
    size_t count() const;

    // The frame's tween pass.
    void update(float deltaTime, float unscaledDeltaTime);

  private:
    Tween add(std::shared_ptr<TweenState> s);
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> added_;
    bool updating_ = false;
};

// Transform helpers, the shapes game code uses (end values are absolute, like the rest).
Tween tweenMove(Transform& t, Vec3 worldEnd, float duration);
Tween tweenLocalMove(Transform& t, Vec3 localEnd, float duration);
Tween tweenMoveX(Transform& t, float worldX, float duration);
Tween tweenMoveY(Transform& t, float worldY, float duration);
Tween tweenMoveZ(Transform& t, float worldZ, float duration);
Tween tweenLocalMoveX(Transform& t, float x, float duration);
Tween tweenLocalMoveY(Transform& t, float y, float duration);
Tween tweenLocalMoveZ(Transform& t, float z, float duration);
Tween tweenScale(Transform& t, Vec3 end, float duration);
Tween tweenScale(Transform& t, float uniformEnd, float duration);
// To Euler angles in degrees (shortest way per axis, like the editor's rotation fields).
Tween tweenRotate(Transform& t, Vec3 worldEulerEnd, float duration);
Tween tweenLocalRotate(Transform& t, Vec3 localEulerEnd, float duration);
// To a rotation, along the shortest arc (slerp).
Tween tweenRotate(Transform& t, Quat worldEnd, float duration);
Tween tweenLocalRotate(Transform& t, Quat localEnd, float duration);
// By degrees about a local axis, relative to where it is when the tween begins.
Tween tweenRotateBy(Transform& t, Vec3 localAxis, float degrees, float duration);
Tween tweenPunchScale(Transform& t, Vec3 amount, float duration, int vibrato = 10, float elasticity = 1);
Tween tweenPunchPosition(Transform& t, Vec3 amount, float duration, int vibrato = 10, float elasticity = 1);
Tween tweenPunchRotation(Transform& t, Vec3 degrees, float duration, int vibrato = 10, float elasticity = 1);
// Kills every tween of the transform's object.
int killTweens(Transform& t, bool complete = false);

}  // namespace snap
