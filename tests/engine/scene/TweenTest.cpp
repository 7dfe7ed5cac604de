/*
 * Checks tweening in two settings: a bare TweenManager stepped by hand, where the test picks the
 * time step, and a running engine, where frames drive the Transform helpers. In the first, tests
 * read the animated float x and the event log after updates, so both the values and the order of
 * the callbacks are pinned down. Many steps are binary fractions such as 0.25 or 0.125, which add
 * up without rounding and allow exact comparison. Where a test asks about a tween or kills it
 * later, it keeps the returned handle, which may outlive the tween.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Tween.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

// A bare object to link tweens to.
struct Target : Object {};

// A manager stepped by hand, a float to animate and a log of what happened, in order.
class Tweens : public ::testing::Test {
  protected:
    TweenManager tweens;
    // Read by floatTo's getter and written by its setter, so assigning it before a tween begins
    // changes the value that tween starts from.
    float x = 0;
    std::vector<std::string> log;

    // Both lambdas capture the fixture, so tweens made here drive the same x. The default null
    // target links the tween to no object.
    Tween floatTo(float end, float duration, const Object* target = nullptr) {
        return tweens.to(
            target, [this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    // Steps n updates of dt scaled seconds and returns the value after each.
    std::vector<float> run(int n, float dt) {
        std::vector<float> seen;
        for (int i = 0; i < n; ++i) {
            // The first argument is scaled time and the second unscaled. Giving both dt makes game
            // time and real time run alike; UnscaledTweensRunWhileGameTimeStands passes them
            // apart.
            tweens.update(dt, dt);
            seen.push_back(x);
        }
        return seen;
    }
    // The text is captured by value, so the callback keeps its own copy after the argument is
    // gone.
    std::function<void()> note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

using Values = std::vector<float>;

}  // namespace

TEST_F(Tweens, StartIsReadWhenTheDelayEndsAndLeftoverTimeCounts) {
    floatTo(10, 1).delay(0.5f).onComplete(note("done"));
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(x, 0) << "nothing is written while the delay runs";
    x = 2;  // changed before the tween begins: this is its start
    // The first step used 0.25 s of the 0.5 s delay. This one spends 0.25 s on the rest of it and
    // 0.25 s on the play, giving 2 + 8 * 0.25 = 4. Two more steps of 0.375 s bring the play to
    // 0.625 (x = 7) and to 1 (x = 10). The numbers rely on the default easing being linear.
    tweens.update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x, 2 + 8 * 0.25f) << "0.25 s left over after the delay counts toward the play";
    EXPECT_EQ(run(2, 0.375f), (Values{2 + 8 * 0.625f, 10}));
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(Tweens, CompletesOnTheFrameElapsedReachesDurationWithTheExactEnd) {
    x = 0.1f;
    const float end = 0.7f;  // 0.1 + (0.7 - 0.1) * 1 is not 0.7 in floats
    // The comparison prints as "1" or "0", so the log tells whether x already held the exact end
    // when the update callback ran.
    Tween t = floatTo(end, 1).ease(Ease::InOutCubic).onUpdate([&] {
        log.push_back("update " + std::to_string(x == end));
    });
    t.onComplete(note("complete"));
    run(3, 0.25f);
    EXPECT_TRUE(t.active());
    EXPECT_NE(x, end);
    // Drops the entries of the first three steps (0.75 s), leaving the log to the finishing frame:
    // the update comes first, then the completion.
    log.clear();
    run(1, 0.25f);
    EXPECT_EQ(x, end);
    EXPECT_EQ(log, (std::vector<std::string>{"update 1", "complete"}));
    EXPECT_FALSE(t.active());
}

TEST_F(Tweens, ZeroDurationCompletesOnTheFirstUpdateNotBefore) {
    Tween t = floatTo(5, 0).onComplete(note("done"));
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(log.empty());
    // A step of no time at all is enough to finish a tween of zero length.
    tweens.update(0, 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(t);
}

TEST_F(Tweens, LoopsRestartOrPingPongAndEndOnTheLastPlaysEnd) {
    struct Case {
        const char* name;
        int plays;
        LoopType type;
        Values expected;  // after each 0.25 s step of a 0 -> 1 tween over 1 s
    };
    // On a boundary between plays the value belongs to the play that begins: after the fourth step
    // (1 s) Restart is back at 0, while Yoyo shows 1, where its backward play starts. Two plays
    // are over after the eighth step, so the ninth repeats the final value; with three plays it
    // moves on to 0.25.
    const Case cases[] = {
        {"restart twice", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1, 1}},
        {"yoyo twice", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0}},
        {"yoyo three", 3, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x = 0;
        int completions = 0;
        floatTo(1, 1).loops(c.plays, c.type).onComplete([&] { ++completions; });
        EXPECT_EQ(run(static_cast<int>(c.expected.size()), 0.25f), c.expected);
        // Nine steps cover 2.25 s, enough for two plays of 1 s but not for three.
        EXPECT_EQ(completions, c.plays == 3 ? 0 : 1);
        // The three-play tween is still running and its callback refers to completions, which ends
        // with this iteration.
        tweens.killAll();
    }
}

TEST_F(Tweens, PingPongBackwardMirrorsTheEasedForwardPlay) {
    floatTo(1, 0.5f).ease(Ease::OutBack).loops(2, LoopType::Yoyo);
    Values v = run(8, 0.125f);
    // v[3] is the turning point at 0.5 s, so v[i] and v[6 - i] lie equally far from it: v[0] at
    // 0.125 s pairs with v[6] at 0.875 s. Equal values show that the way back retraces the eased
    // curve rather than easing afresh from the end.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(v[static_cast<size_t>(i)], v[static_cast<size_t>(6 - i)]) << i;
    EXPECT_GT(*std::max_element(v.begin(), v.end()), 1.0f) << "the overshoot shows in both directions";
    EXPECT_EQ(v.back(), 0.0f);
}

TEST_F(Tweens, EndlessLoopsRunUntilKilled) {
    int completions = 0;
    Tween t = floatTo(1, 0.5f).loops(-1, LoopType::Yoyo).onComplete([&] { ++completions; });
    // About 100 s, or some 200 plays of 0.5 s. The bounds leave 1e-5 for rounding, as 0.1 has no
    // exact binary form.
    for (int i = 0; i < 1000; ++i) {
        tweens.update(0.1f, 0.1f);
        ASSERT_GE(x, -1e-5f);
        ASSERT_LE(x, 1 + 1e-5f);
    }
    EXPECT_TRUE(t.active());
    EXPECT_EQ(completions, 0);
    t.kill();
    float held = x;
    run(3, 0.1f);
    EXPECT_EQ(x, held);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(Tweens, KillStopsWhereItIsOrJumpsToTheEnd) {
    struct Case {
        bool complete;
        int plays;
        LoopType type;
        float expected;
    };
    // Without completing, x stays at 4 * 0.125 = 0.5. Completing jumps to the end of the last
    // play: 4 after one play, 0 after two Yoyo plays (out and back), 4 after three.
    for (Case c : {Case{false, 1, LoopType::Restart, 0.5f}, Case{true, 1, LoopType::Restart, 4},
                   Case{true, 2, LoopType::Yoyo, 0}, Case{true, 3, LoopType::Yoyo, 4}}) {
        SCOPED_TRACE(std::to_string(c.complete) + " plays " + std::to_string(c.plays));
        x = 0;
        log.clear();
        Tween t = floatTo(4, 1).loops(c.plays, c.type).onComplete(note("done"));
        run(1, 0.125f);
        t.kill(c.complete);
        EXPECT_EQ(x, c.expected);
        EXPECT_EQ(log.size(), c.complete ? 1u : 0u);
        t.kill(true);  // a second kill does nothing
        // Settings made through the handle of a finished tween must neither revive it nor register
        // a new callback.
        t.ease(Ease::InBack).delay(3).onComplete(note("again"));
        run(2, 0.5f);
        EXPECT_EQ(x, c.expected);
        EXPECT_EQ(log.size(), c.complete ? 1u : 0u);
    }
}

TEST_F(Tweens, KillWithCompleteBeforeTheTweenBeganReadsTheStartFirst) {
    x = 3;
    Tween t = floatTo(9, 1).delay(1).loops(2, LoopType::Yoyo);
    x = 5;
    // The delay is still running, so no start has been read. Completing has to read it now and
    // gets 5, not the 3 that x held at creation.
    t.kill(true);
    EXPECT_EQ(x, 5) << "there and back again ends where it began";
}

TEST_F(Tweens, KillTweensTouchesOnlyThatObjectsTweens) {
    Target a, b;
    float other = 0;
    floatTo(1, 1, &a).onComplete(note("a1"));
    tweens.value(&a, 0.0f, 1.0f, 2, [](float) {}).onComplete(note("a2"));
    tweens.value(&b, 0.0f, 1.0f, 1, [&](float v) { other = v; }).onComplete(note("b"));
    run(1, 0.5f);
    // Returns how many tweens it ended. Both of a's complete in the order they were made, whether
    // they came from to() or value().
    EXPECT_EQ(tweens.killTweens(&a, true), 2);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(tweens.killTweens(&a), 0);
    EXPECT_EQ(tweens.count(), 1u);
    // b's tween had run 0.5 s of its 1 s; reaching 1 here shows that the kill left its timing
    // alone.
    run(1, 0.5f);
    EXPECT_EQ(other, 1);
}

TEST_F(Tweens, CompletionActionsMayStartAndKillTweensSafely) {
    float y = 0, z = 0;
    Tween later;
    Tween self = floatTo(1, 0.5f);
    self.onComplete([&] {
        log.push_back("first done");
        self.kill(true);  // itself: already over, nothing happens
        tweens.value(nullptr, 0.0f, 1.0f, 0.5f, [&](float v) { y = v; }).onComplete(note("chained done"));
        later.kill();  // made after this one: it must not write this pass
    });
    // The callback above holds later by reference, so it is enough to assign it before the first
    // update runs that callback.
    later = tweens.value(nullptr, 0.0f, 1.0f, 0.5f, [&](float v) { z = v; });
    run(1, 0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"first done"});
    EXPECT_EQ(y, 0) << "a tween added during the pass starts on the next update";
    EXPECT_EQ(z, 0);
    run(1, 0.25f);
    // 0.25 s of 0.5 s gives 0.5: the chained tween counts from this update and gets no time from
    // the frame that created it.
    EXPECT_EQ(y, 0.5f);
    run(1, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "chained done"}));
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(Tweens, SameFrameCompletionsRunInStartOrderAndKillAllInsideIsSafe) {
    for (const char* name : {"a", "b", "c"}) tweens.delayedCall(nullptr, 0.25f, note(name));
    // Due on the same frame as the calls around it and fourth in order. The killAll() must stop
    // "never", which the running pass has not reached yet; the second update checks that it
    // doesn't fire late either.
    tweens.delayedCall(nullptr, 0.25f, [&] {
        log.push_back("stop");
        tweens.killAll();
    });
    tweens.delayedCall(nullptr, 0.25f, note("never"));
    run(2, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "stop"}));
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(Tweens, DestroyedTargetEndsSilently) {
    auto target = std::make_unique<Target>();
    int writes = 0, reads = 0;
    // The getter counts its call and then answers 0 through the comma operator. One read and one
    // write after the first step show that the start is read as the tween begins.
    Tween t = tweens
                  .to(
                      target.get(), [&] { return ++reads, 0.0f; }, [&](float) { ++writes; }, 1, 1)
                  .onComplete(note("done"))
                  .onUpdate(note("update"));
    // Covers a tween that loses its target while still in its delay: at 0.25 s of 0.5 s it has not
    // read a start.
    Tween waiting = floatTo(1, 1, target.get()).delay(0.5f).onComplete(note("done"));
    run(1, 0.25f);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, 1);
    target.reset();
    auto reuse = std::make_unique<Target>();  // may take the freed slot: it must not revive the tween
    // Removes the "update" entry of the first step, so an entry found later must come from after
    // the destruction.
    log.clear();
    run(4, 0.25f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(waiting.active());
    t.kill(true);
    EXPECT_TRUE(log.empty()) << "completing a dead target's tween writes nothing";
}

TEST_F(Tweens, PunchSpringsTowardTheTargetAndSettlesExactlyAtTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    // Only y is punched, which lets the loop demand that x stay at exactly 1.
    const Vec3 start{1, 1, 1}, amount{0, 2, 0};
    for (Case c : {Case{10, 1}, Case{3, 0.5f}, Case{6, 0}}) {
        SCOPED_TRACE("vibrato " + std::to_string(c.vibrato));
        Vec3 v = start;
        tweens
            .punch(
                nullptr, [&] { return v; }, [&](Vec3 w) { v = w; }, amount, 1)
            .punch(c.vibrato, c.elasticity);
        std::vector<float> ys;
        for (int i = 0; i < 128; ++i) {  // steps of 1/128 s add up exactly to the 1 s duration
            tweens.update(1.0f / 128, 1.0f / 128);
            ys.push_back(v.y);
            EXPECT_EQ(v.x, 1.0f);
        }
        EXPECT_GT(ys[0], start.y) << "first moves toward start + amount";
        EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), start.y + amount.y, 0.02f);
        // Leaves out the final sample, which is the settled start and is checked on its own below.
        float lowest = *std::min_element(ys.begin(), ys.end() - 1);
        if (c.elasticity == 0) {
            EXPECT_GE(lowest, start.y) << "no swing back past the start";
        } else {
            EXPECT_LT(lowest, start.y);
        }
        EXPECT_EQ(v, start);
        EXPECT_EQ(tweens.count(), 0u);
    }
}

TEST_F(Tweens, DelayedCallRepeatsAtItsInterval) {
    int calls = 0;
    std::vector<int> callFrames;
    // The last argument counts repeats after the first call, so 2 means three calls. With 0.5 s
    // between them and 0.25 s a frame they land on frames 2, 4 and 6, and onComplete runs once for
    // the whole series.
    Tween t = tweens
                  .delayedCall(
                      nullptr, 0.5f, [&] { ++calls; }, 2)
                  .onComplete(note("done"));
    for (int frame = 1; frame <= 8; ++frame) {
        int before = calls;
        tweens.update(0.25f, 0.25f);
        if (calls != before) callFrames.push_back(frame);
    }
    EXPECT_EQ(callFrames, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_FALSE(t);

    calls = 0;
    Tween forever = tweens.delayedCall(
        nullptr, 0.5f, [&] { ++calls; }, -1);
    // -1 repeats without end: 40 steps make 10 s, which holds 20 intervals of 0.5 s.
    run(40, 0.25f);
    EXPECT_EQ(calls, 20);
    EXPECT_TRUE(forever);
}

TEST_F(Tweens, UnscaledTweensRunWhileGameTimeStands) {
    float scaledValue = 0;
    tweens.value(nullptr, 0.0f, 1.0f, 1, [&](float v) { scaledValue = v; });
    floatTo(1, 1).unscaled();
    for (int i = 0; i < 2; ++i) tweens.update(0, 0.25f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(scaledValue, 0) << "the scaled tween has begun but not moved";
}

TEST_F(Tweens, ValueAndColourTweensReportThroughTheirActions) {
    Vec3 v;
    Color c = Color::white();
    tweens.value(nullptr, Vec3{0, 0, 0}, Vec3{2, 4, 6}, 1, [&](Vec3 w) { v = w; });
    tweens.to(
        nullptr, [&] { return c; }, [&](Color w) { c = w; }, Color::clear(), 1);
    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(v, (Vec3{1, 2, 3}));
    EXPECT_EQ(c, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(c, Color::clear());
}

TEST_F(Tweens, AnglesTurnTheShortestWayPerAxis) {
    Vec3 e{350, 10, 90};
    tweens.toAngles(
        nullptr, [&] { return e; }, [&](Vec3 w) { e = w; }, {10, 350, -90}, 1);
    // Halfway, x is 350 + 10 = 360 and is not wrapped back to 0; y is 10 - 10 = 0; z has 180
    // degrees to go either way and takes 90 + 90 = 180.
    tweens.update(0.5f, 0.5f);
    EXPECT_NEAR(e.x, 360, 1e-4f);
    EXPECT_NEAR(e.y, 0, 1e-4f);
    EXPECT_NEAR(e.z, 180, 1e-4f) << "exactly half a turn goes the positive way";
}

// ---- Transform helpers in a running engine ----

namespace {

class TransformTweens : public snap::test::EngineTest {
  protected:
    // Initialised after the EngineTest base, which makes scene() usable here. It has to stay
    // declared before t, which is taken from it.
    GameObject* object = scene().createObject("Mover");
    Transform& t = object->transform();
};

// A quaternion and its negative describe the same rotation, so a dot product of -1 counts as equal
// as well as 1. This holds for unit quaternions.
bool sameRotation(Quat a, Quat b) {
    return std::fabs(std::fabs(dot(a, b)) - 1) < 1e-5f;
}

}  // namespace

TEST_F(TransformTweens, MovesInWorldOrLocalSpaceUnderAParent) {
    GameObject* parent = scene().createObject("Parent");
    parent->transform().setPosition({10, 0, 0});
    t.setParent(&parent->transform(), false);
    // The parent sits at x = 10, so this world target is x = -10 in local space. Both tweens write
    // y; the local one, made second, has the last word, which is why y ends at 3 and not 0.
    tweenMove(t, {0, 0, 4}, 0.5f);
    tweenLocalMoveY(t, 3, 0.5f);
    // Fifteen frames make a quarter of a second, so 30 cover the 0.5 s tweens and one is spare.
    frames(31);
    EXPECT_NEAR(t.position().x, 0, 1e-4f);
    EXPECT_NEAR(t.position().z, 4, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, 3, 1e-4f);
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(TransformTweens, GameTimeScaleHoldsTweensUnlessUnscaled) {
    engine.clock().setTimeScale(0);
    tweenScale(t, 2, 0.5f);
    tweenLocalMoveX(t, 1, 0.5f).unscaled();
    frames(31);
    EXPECT_EQ(t.localScale(), Vec3::one());
    EXPECT_EQ(t.localPosition().x, 1);
}

TEST_F(TransformTweens, RotateByTurnsPastAFullCircleAboutTheLocalAxis) {
    t.setLocalRotation(Quat::euler(0, 0, 30));
    Quat start = t.localRotation();
    float lastAngle = 0, travelled = 0;
    // Two full turns end where they began, so the end rotation alone can't tell them from no
    // motion. The angle to the start climbs to 180 and falls back once a turn, so its summed
    // changes approach 720; the limit of 700 leaves room for sampling.
    tweenRotateBy(t, Vec3::up(), 720, 1).onUpdate([&] {
        float a = angleBetween(start, t.localRotation());
        travelled += std::fabs(a - lastAngle);
        lastAngle = a;
    });
    frames(15);  // a quarter of the way: 180 degrees
    EXPECT_NEAR(angleBetween(start, t.localRotation()), 180, 0.5f);
    frames(46);
    EXPECT_TRUE(sameRotation(t.localRotation(), start));
    EXPECT_GT(travelled, 700) << "it turned twice around, not stood still";
}

TEST_F(TransformTweens, RotatesToEulerAnglesOrToARotation) {
    t.setEulerAngles({0, 350, 0});
    tweenRotate(t, Vec3{0, 20, 0}, 0.5f);
    // Half the tween: the short way from 350 to 20 is 30 degrees, so y stands at 350 + 15, which
    // is 5.
    frames(15);
    EXPECT_NEAR(t.eulerAngles().y, 5, 0.05f) << "through 0, the short way";
    frames(16);
    EXPECT_TRUE(sameRotation(t.rotation(), Quat::euler(0, 20, 0)));

    Quat end = Quat::lookRotation({1, 0, 1});
    tweenLocalRotate(t, end, 0.25f).ease(Ease::OutBounce);
    frames(16);
    // Compared exactly, since a tween finishes on the very end value it was given, even with a
    // bouncing ease.
    EXPECT_EQ(t.localRotation(), end);
}

TEST_F(TransformTweens, PunchesReturnExactlyToTheStart) {
    t.setLocalScale({1, 2, 1});
    t.setLocalPosition({0, 1, 0});
    t.setLocalRotation(Quat::euler(10, 20, 30));
    Quat rotation = t.localRotation();
    tweenPunchScale(t, Vec3{0.2f, 0.2f, 0.2f}, 0.3f);
    tweenPunchPosition(t, Vec3{0, 0, -0.3f}, 0.5f, 4, 0);
    tweenPunchRotation(t, Vec3{0, 0, 90}, 0.5f);
    frames(1);
    EXPECT_GT(t.localScale().x, 1);
    EXPECT_LT(t.localPosition().z, 0);
    // 33 frames in total, or 0.55 s, outlast the longest punch of 0.5 s.
    frames(32);
    EXPECT_EQ(t.localScale(), (Vec3{1, 2, 1}));
    EXPECT_EQ(t.localPosition(), (Vec3{0, 1, 0}));
    EXPECT_TRUE(sameRotation(t.localRotation(), rotation));
}

TEST_F(TransformTweens, DestroyedObjectsTweensEndAndKillTweensFindsTheRest) {
    GameObject* other = scene().createObject("Other");
    tweenMoveX(other->transform(), 5, 1);
    tweenScale(t, 3, 1).onComplete([] { ADD_FAILURE() << "a destroyed object's tween completed"; });
    frames(2);
    scene().destroy(object);
    // More than the 1 s both tweens would take, so a completion of the destroyed object's tween
    // would have shown by now.
    frames(70);
    EXPECT_EQ(engine.tweens().count(), 0u);

    Tween a = tweenMoveY(other->transform(), 5, 1);
    Tween b = tweenMoveZ(other->transform(), 5, 1);
    frames(1);
    EXPECT_EQ(killTweens(other->transform(), true), 2);
    // x reached 5 in the first part; completing the two tweens puts y and z at 5 as well.
    EXPECT_EQ(other->transform().position(), (Vec3{5, 5, 5}));
}
