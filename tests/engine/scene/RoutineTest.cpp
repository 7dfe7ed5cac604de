/*
 * Runs coroutine sequences on a component and checks on which frame each step happens and what
 * ends a sequence early. startRoutine() runs the body up to its first wait, and later frames
 * resume it once the wait is over. Steps leave entries in the component's marks, so the size of
 * that list shows how far a sequence came. Tests advance time with frames(), at 60 frames a
 * second, and read the scheduler's count() to see that nothing is left behind.
 */
#include <gtest/gtest.h>

#include "engine/scene/Routine.h"
#include "support/EngineFixture.h"

using namespace snap;
using snap::test::EngineTest;

namespace {

// Records the frame on which each step of its sequence ran.
class Stepper : public Component {
  public:
    // Holds frame numbers from the waiting sequences and the fixed tags 1, 2 and 3 from the
    // others.
    std::vector<int64_t> marks;
    float seconds = 1;
    bool flag = false;

    Routine waitThenMark() {
        marks.push_back(engine().clock().frameCount());
        co_await waitSeconds(seconds);
        marks.push_back(engine().clock().frameCount());
    }
    Routine frameThenFlag() {
        co_await nextFrame();
        marks.push_back(engine().clock().frameCount());
        // The condition reads the member through this when it is checked, so a test can change
        // flag while the sequence waits.
        co_await waitUntil([this] { return flag; });
        marks.push_back(engine().clock().frameCount());
    }
    Routine inner() {
        co_await waitSeconds(0.5f);
        marks.push_back(1);
    }
    Routine outer() {
        co_await inner();
        marks.push_back(2);
    }
    Routine markAtOnce() {
        marks.push_back(3);
        co_return;
    }
};

class Routines : public EngineTest {
  protected:
    Stepper* stepper = scene().createObject("S")->addComponent<Stepper>();
};

TEST_F(Routines, WaitResumesOnTheFrameItsGameTimeIsReached) {
    struct Case {
        float timeScale;
        int64_t framesToResume;  // at 60 frames a second, a 1 s wait
    };
    // Waits count scaled time: at scale 0.1 a frame adds 1/600 s, so one second takes 600 frames.
    for (Case c : {Case{1.0f, 60}, Case{0.1f, 600}}) {
        engine.clock().setTimeScale(c.timeScale);
        stepper->marks.clear();
        frames(1);
        stepper->startRoutine(stepper->waitThenMark());
        ASSERT_EQ(stepper->marks.size(), 1u) << "the body runs at once up to its first wait";
        int64_t started = stepper->marks[0];
        // Stops one frame short to show that the wait does not end early; the next frame must
        // complete it.
        frames(static_cast<int>(c.framesToResume) - 1);
        EXPECT_EQ(stepper->marks.size(), 1u) << "time scale " << c.timeScale;
        frames(1);
        ASSERT_EQ(stepper->marks.size(), 2u) << "time scale " << c.timeScale;
        EXPECT_EQ(stepper->marks[1] - started, c.framesToResume);
    }
}

TEST_F(Routines, TimeScaleZeroHoldsAWaitForever) {
    engine.clock().setTimeScale(0);
    stepper->startRoutine(stepper->waitThenMark());
    // Ten seconds of real frames add no game time. The wait is held, not dropped, and needs its
    // full second once the scale is back at 1.
    frames(600);
    EXPECT_EQ(stepper->marks.size(), 1u);
    engine.clock().setTimeScale(1);
    frames(60);
    EXPECT_EQ(stepper->marks.size(), 2u);
}

TEST_F(Routines, NextFrameAndWaitUntil) {
    frames(1);
    int64_t now = engine.clock().frameCount();
    stepper->startRoutine(stepper->frameThenFlag());
    frames(1);
    ASSERT_EQ(stepper->marks.size(), 1u);
    EXPECT_EQ(stepper->marks[0], now + 1);
    frames(5);
    EXPECT_EQ(stepper->marks.size(), 1u);
    stepper->flag = true;
    frames(1);
    EXPECT_EQ(stepper->marks.size(), 2u);
}

// A sequence with no wait runs to its end inside the start call and leaves a dead handle.
TEST_F(Routines, ASequenceWithoutAWaitEndsInsideItsStart) {
    RoutineHandle h = stepper->startRoutine(stepper->markAtOnce());
    EXPECT_EQ(stepper->marks, (std::vector<int64_t>{3}));
    EXPECT_FALSE(h.running());
    frames(2);
}

TEST_F(Routines, NestedRoutineRunsToItsEndFirst) {
    stepper->startRoutine(stepper->outer());
    // The inner wait of 0.5 s takes 30 frames, and one more is allowed for. Mark 1 before mark 2
    // shows that outer() resumed after inner() had ended.
    frames(31);
    EXPECT_EQ(stepper->marks, (std::vector<int64_t>{1, 2}));
}

TEST_F(Routines, StoppingEndsSequences) {
    RoutineHandle h = stepper->startRoutine(stepper->waitThenMark());
    EXPECT_TRUE(h.running());
    // One sequence is ended through its handle and the other through its owner. Both had already
    // left their first mark.
    h.stop();
    EXPECT_FALSE(h.running());
    stepper->startRoutine(stepper->waitThenMark());
    stepper->stopAllRoutines();
    frames(120);
    EXPECT_EQ(stepper->marks.size(), 2u) << "only the two synchronous first steps ran";
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, DeactivatingOrDestroyingTheOwnerEndsItsSequences) {
    stepper->startRoutine(stepper->waitThenMark());
    // Switching the object back on does not revive the sequence, so the second mark never comes.
    stepper->gameObject().setActive(false);
    stepper->gameObject().setActive(true);
    frames(120);
    EXPECT_EQ(stepper->marks.size(), 1u);
    // An empty routine is accepted and gives a handle that is not running.
    EXPECT_FALSE(stepper->startRoutine(Routine{}).running());

    stepper->startRoutine(stepper->waitThenMark());
    scene().destroy(&stepper->gameObject());
    frames(120);
    EXPECT_EQ(engine.routines().count(), 0u);
}

// The scheduler keeps count of each owner's live sequences to skip owners with none: sequences
// that ended by themselves (at once, or later in a frame's pass) must not hide the one still
// waiting when the owner goes.
TEST_F(Routines, AnOwnerWhoseOtherSequencesEndedStillStopsTheOneLeft) {
    stepper->startRoutine(stepper->markAtOnce());
    stepper->startRoutine(stepper->inner());  // ends after 0.5 s, in a frame's pass
    // Set before the start, because the body reads it on reaching its wait. Two seconds are 120
    // frames, so this sequence is still waiting after 60.
    stepper->seconds = 2;
    stepper->startRoutine(stepper->waitThenMark());
    frames(60);
    ASSERT_EQ(stepper->marks, (std::vector<int64_t>{3, stepper->marks[1], 1}));
    EXPECT_EQ(engine.routines().count(), 1u);
    // Disabling the component is enough to end its sequences, and it takes effect without a frame.
    stepper->setEnabled(false);
    EXPECT_EQ(engine.routines().count(), 0u);
    frames(120);
    EXPECT_EQ(stepper->marks.size(), 3u) << "the two-second wait never resumed";
}

TEST_F(Routines, InactiveComponentsStartNoSequence) {
    stepper->gameObject().setActive(false);
    // The body is not entered at all, so even the mark before its first wait is missing.
    EXPECT_FALSE(stepper->startRoutine(stepper->waitThenMark()).running());
    EXPECT_TRUE(stepper->marks.empty());
}

TEST_F(Routines, ASequenceMayStopItselfAndItsOwner) {
    struct SelfStopper : Component {
        int after = 0;
        Routine run() {
            co_await nextFrame();
            stopAllRoutines();
            ++after;  // runs on to the next wait, then is discarded
            co_await nextFrame();
            ++after;
        }
    };
    auto* s = scene().createObject("X")->addComponent<SelfStopper>();
    s->startRoutine(s->run());
    frames(5);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(engine.routines().count(), 0u);
}

}  // namespace
