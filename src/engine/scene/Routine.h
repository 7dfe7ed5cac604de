// Timed sequences as C++20 coroutines, owned by a component.
//
//   Routine FinishSC::CountUp() {
//       co_await waitSeconds(0.5f);      // seconds of scaled game time
//       co_await nextFrame();
//       co_await waitUntil([this] { return _Done; });
//       co_await Other();                // runs another Routine to its end, then goes on
//   }
//   RoutineHandle h = startRoutine(CountUp());
//
// Ticks: startRoutine runs the body at once up to its first co_await. Waiting sequences are
// resumed once a frame, after every Update and before tweens, in the order they were started:
//   waitSeconds(s) on the first frame after the current one whose game time has reached
//                 (game time at the co_await) + s; waitSeconds(0) is the next frame. Time scale 0
//                 holds it forever; 0.1 makes it take ten times as many frames.
//   waitRealtime(s)  the same on unscaled time.
//   nextFrame()   the next frame.
//   waitUntil(f)  the first frame after the current one on which f() is true (tested each pass).
// Stopping: RoutineHandle::stop(), Component::stopAllRoutines(); every sequence of a component
// ends when the component or its object is destroyed, disabled or deactivated. A sequence that
// stops itself runs on to its next co_await and is discarded there.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Handle.h"

namespace snap {

class Clock;
class Component;
struct Sequence;

class Routine {
  public:
    struct promise_type {
        Sequence* sequence = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a Routine runs it inside the awaiting sequence.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().sequence = parent.promise().sequence;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    NestedAwaiter operator co_await() & { return {handle_}; }
    NestedAwaiter operator co_await() && { return {handle_}; }

  private:
    Handle handle_;
};

// What a suspended sequence waits for.
struct WaitState {
    enum class Kind { None, Frame, Seconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double until = 0;
    int64_t afterFrame = 0;
    std::function<bool()> condition;
};

class RoutineScheduler;

struct Sequence {
    uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine::Handle root;  // owned
    Routine::Handle leaf;  // innermost suspended routine
    WaitState wait;
    bool stopRequested = false;
    bool running = false;
};

class RoutineScheduler;

// Names one running sequence; harmless to use after the sequence has ended.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* s, uint64_t id) : scheduler_(s), id_(id) {}
    void stop();
    bool running() const;
    explicit operator bool() const { return running(); }

  private:
    RoutineScheduler* scheduler_ = nullptr;
    uint64_t id_ = 0;
};

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine routine);
    void stop(uint64_t id);
    bool running(uint64_t id) const;
    void stopAll(const Component& owner);
    // Resumes every sequence whose wait is over (the frame's sequence pass).
    void update();
    size_t count() const { return byId_.size(); }
    const Clock& clock() const { return clock_; }

    // The sequence being resumed; awaitables record their wait on it.
    static Sequence* current();

  private:
    void resume(Sequence& s);
    // Destroys a sequence's routines; its entry in sequences_ stays until discarded.
    void end(Sequence& s);
    bool due(const Sequence& s) const;
    void discard(size_t index);

    const Clock& clock_;
    std::vector<std::unique_ptr<Sequence>> sequences_;
    std::unordered_map<uint64_t, Sequence*> byId_;
    std::unordered_map<const Component*, size_t> liveByOwner_;  // sequences not yet ended, per owner
    uint64_t nextId_ = 1;
    bool updating_ = false;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter waitSeconds(float seconds);
detail::WaitAwaiter waitRealtime(float seconds);
detail::WaitAwaiter nextFrame();
detail::WaitAwaiter waitUntil(std::function<bool()> condition);

}  // namespace snap
