/*
 * Runs coroutines step by step until each body ends, throws or is stopped. A started sequence goes
 * through resume() to its first wait, where the awaiter writes the wait and the suspended routine
 * onto the sequence; due() later reads that wait, and resume() carries on from that routine.
 * Ending has two stages: the coroutine frames are destroyed first, while the vector entry, its
 * root now empty, stays until the pass is over if update() is walking the vector by index.
 */
#include "engine/scene/Routine.h"

#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace snap {

void RoutineHandle::stop() {
    if (scheduler_) scheduler_->stop(id_);
}

bool RoutineHandle::running() const {
    return scheduler_ && scheduler_->running(id_);
}

// A coroutine handle does not free its frame, so the root is destroyed by hand. A nested Routine
// held as a temporary in the awaiting frame goes with it.
RoutineScheduler::~RoutineScheduler() {
    for (auto& s : sequences_)
        if (s->root) s->root.destroy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    auto seq = std::make_unique<Sequence>();
    seq->id = nextId_++;
    seq->scheduler = this;
    seq->owner = &owner;
    seq->ownerRef = &owner;
    seq->root = routine.release();
    // initial_suspend holds the body back, so the first resume enters at the root.
    seq->leaf = seq->root;
    seq->root.promise().sequence = seq.get();
    Sequence& s = *seq;
    byId_[s.id] = &s;
    // Counted before the first resume, because end() takes the count down again if the body
    // finishes there.
    ++liveByOwner_[&owner];
    sequences_.push_back(std::move(seq));
    uint64_t id = s.id;
    resume(s);                    // may finish the sequence and free it
    if (!running(id)) return {};  // finished or failed before its first wait
    return {this, id};
}

void RoutineScheduler::resume(Sequence& s) {
    s.wait = {};
    // While this is set, stop() only leaves a request: destroying a coroutine that is executing is
    // undefined behaviour.
    s.running = true;
    s.leaf.resume();
    s.running = false;
    Routine::Handle root = s.root;
    bool finished = root.done() || s.stopRequested;
    // A nested routine's exception is rethrown in the routine awaiting it, so one that nobody
    // catches ends up in the root's promise.
    if (root.done() && root.promise().exception) {
        try {
            std::rethrow_exception(root.promise().exception);
        } catch (const std::exception& e) {
            log::error(std::string("a timed sequence of '") + s.owner->gameObject().name() +
                       "' failed: " + e.what());
        } catch (...) {
            log::error("a timed sequence of '" + s.owner->gameObject().name() + "' failed");
        }
    }
    if (finished) {
        end(s);
        if (!updating_) {
            // Looked up by address, since the body may have started or stopped other sequences and
            // so moved this entry.
            for (size_t i = 0; i < sequences_.size(); ++i)
                if (sequences_[i].get() == &s) {
                    discard(i);
                    break;
                }
        }
    }
}

// The empty root marks the entry as ended for update() and stopAll(). The owner pointer is only a
// map key here and is not dereferenced.
void RoutineScheduler::end(Sequence& s) {
    s.root.destroy();
    s.root = {};
    byId_.erase(s.id);
    if (auto it = liveByOwner_.find(s.owner); it != liveByOwner_.end() && --it->second == 0)
        liveByOwner_.erase(it);
}

void RoutineScheduler::discard(size_t index) {
    sequences_[index] = std::move(sequences_.back());
    sequences_.pop_back();
}

// An id that is unknown or already ended is ignored, which is what lets a RoutineHandle outlive
// its sequence.
void RoutineScheduler::stop(uint64_t id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    Sequence& s = *it->second;
    s.stopRequested = true;
    if (s.running) return;  // discarded when it next suspends
    end(s);
    if (!updating_) {
        for (size_t i = 0; i < sequences_.size(); ++i)
            if (sequences_[i].get() == &s) {
                discard(i);
                break;
            }
    }
}

bool RoutineScheduler::running(uint64_t id) const {
    return byId_.count(id) != 0;
}

void RoutineScheduler::stopAll(const Component& owner) {
    // Most components run no sequence; every one that is disabled or destroyed asks.
    if (!liveByOwner_.count(&owner)) return;
    // Ids are gathered first because stop() can rearrange the vector being walked.
    std::vector<uint64_t> ids;
    for (auto& s : sequences_)
        if (s->owner == &owner && s->root) ids.push_back(s->id);
    for (uint64_t id : ids) stop(id);
}

bool RoutineScheduler::due(const Sequence& s) const {
    const WaitState& w = s.wait;
    // A wait recorded in frame 10 is first considered in frame 11, even one of zero seconds.
    if (clock_.frameCount() <= w.afterFrame) return false;
    switch (w.kind) {
        case WaitState::Kind::None:
        case WaitState::Kind::Frame:
            return true;
        case WaitState::Kind::Seconds:
            // The limit is an absolute time: 0.5 seconds awaited at 2.0 gives 2.5, which a frame
            // at 2.49 misses and one at 2.51 meets. The small margin absorbs floating-point
            // rounding.
            return clock_.time() + 1e-9 >= w.until;
        case WaitState::Kind::RealSeconds:
            return clock_.unscaledTime() + 1e-9 >= w.until;
        case WaitState::Kind::Until:
            return w.condition();
    }
    return true;
}

void RoutineScheduler::update() {
    updating_ = true;
    // Sequences started during this pass are appended and already ran to their first wait.
    for (size_t i = 0; i < sequences_.size(); ++i) {
        // This reference survives growth of the vector during resume(), as each Sequence is its
        // own heap object.
        Sequence& s = *sequences_[i];
        if (!s.root) continue;
        if (!s.ownerRef) {  // owner destroyed without telling us
            end(s);
            continue;
        }
        if (due(s)) resume(s);
    }
    updating_ = false;
    std::erase_if(sequences_, [](const std::unique_ptr<Sequence>& s) { return !s->root; });
}

namespace detail {
// The handle is the innermost routine, so storing it as the leaf lets resume() enter it directly.
// When that routine ends, FinalAwaiter hands control to its parent within the same resume.
void WaitAwaiter::await_suspend(Routine::Handle h) {
    Sequence* s = h.promise().sequence;
    s->leaf = h;
    s->wait = std::move(state);
    const Clock& clock = s->scheduler->clock();
    s->wait.afterFrame = clock.frameCount();
    // The awaiter carries a duration; adding the clock here makes it count from the co_await, not
    // from the call that built the awaiter.
    if (s->wait.kind == WaitState::Kind::Seconds) s->wait.until += clock.time();
    if (s->wait.kind == WaitState::Kind::RealSeconds) s->wait.until += clock.unscaledTime();
}
}  // namespace detail

detail::WaitAwaiter waitSeconds(float seconds) {
    return {WaitState{WaitState::Kind::Seconds, seconds, 0, {}}};
}
detail::WaitAwaiter waitRealtime(float seconds) {
    return {WaitState{WaitState::Kind::RealSeconds, seconds, 0, {}}};
}
detail::WaitAwaiter nextFrame() {
    return {WaitState{WaitState::Kind::Frame, 0, 0, {}}};
}
detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {WaitState{WaitState::Kind::Until, 0, 0, std::move(condition)}};
}

}  // namespace snap
