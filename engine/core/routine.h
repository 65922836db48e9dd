// Routines: C++20 coroutines owned by a behaviour, resumed by the frame.
//
// A routine function is a member or free function returning `Routine` and taking its parameters by
// value (a lambda coroutine with captures dangles under GCC 12):
//
//     Routine Blinker::Blink(int times) {
//         for (int i = 0; i < times; ++i) {
//             co_await WaitForSeconds(0.5f);
//             Toggle();
//         }
//     }
//     ...  StartRoutine(Blink(3));
//
// A routine runs at once up to its first wait. Where waits resume in the frame (application.h):
// one-frame, N-frame, timed, predicate and async waits at step 5 (after Update, before tweens) of a
// later frame; end-of-frame waits at step 10 of the same frame, after the GUI pass; fixed waits
// after the physics callbacks of the next fixed step. A routine stops when its object is
// deactivated or destroyed (not when only its component is disabled), when stopped by handle, and
// when it returns. An exception escaping a routine is logged at exception level and ends it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/async_operation.h"

namespace Engine {

class Behaviour;

enum class WaitKind {
    None,
    NextFrame,
    Frames,
    Seconds,
    RealSeconds,
    Until,
    While,
    EndOfFrame,
    FixedUpdate,
    Async
};

/// What a suspended routine waits for.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    std::int64_t frames = 0;
    double seconds = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<const AsyncOperation> operation;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::int64_t suspendFrame = 0;
        std::int64_t suspendFixedStep = 0;
        std::int64_t resumeAt = 0;  // ticks
        const Behaviour* owner = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        /// Records a wait and the moment it was made.
        void SetWait(WaitRequest request);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over (to the scheduler).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

/// A started routine; empty when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    /// Whether the routine is still alive (waiting or running).
    bool running() const;
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint64_t id_ = 0;
};

// --- waits (use with co_await inside a routine)
// ---------------------------------------------------

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().SetWait(std::move(request)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

namespace detail {
inline WaitAwaiter Wait(WaitKind kind) {
    WaitAwaiter a;
    a.request.kind = kind;
    return a;
}
}  // namespace detail

/// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() {
    return detail::Wait(WaitKind::NextFrame);
}
/// Resumes `n` frames later (at least one).
inline detail::WaitAwaiter WaitFrames(int n) {
    auto a = detail::Wait(WaitKind::Frames);
    a.request.frames = n < 1 ? 1 : n;
    return a;
}
/// Resumes once `seconds` of game (scaled) time have passed.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    auto a = detail::Wait(WaitKind::Seconds);
    a.request.seconds = seconds;
    return a;
}
/// Resumes once `seconds` of real (unscaled) time have passed.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    auto a = detail::Wait(WaitKind::RealSeconds);
    a.request.seconds = seconds;
    return a;
}
/// Resumes in a later frame once the predicate holds (checked once a frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    auto a = detail::Wait(WaitKind::Until);
    a.request.predicate = std::move(predicate);
    return a;
}
/// Resumes in a later frame once the predicate no longer holds.
inline detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    auto a = detail::Wait(WaitKind::While);
    a.request.predicate = std::move(predicate);
    return a;
}
/// Resumes at the end of this frame, after rendering and the GUI pass.
inline detail::WaitAwaiter WaitForEndOfFrame() {
    return detail::Wait(WaitKind::EndOfFrame);
}
/// Resumes after the physics callbacks of the next fixed step.
inline detail::WaitAwaiter WaitForFixedUpdate() {
    return detail::Wait(WaitKind::FixedUpdate);
}
/// Resumes in a later frame once the operation is done.
inline detail::WaitAwaiter WaitFor(std::shared_ptr<const AsyncOperation> operation) {
    auto a = detail::Wait(WaitKind::Async);
    a.request.operation = std::move(operation);
    return a;
}
/// Resumes in a later frame once another routine has ended.
inline detail::WaitAwaiter WaitFor(RoutineHandle other) {
    return WaitUntil([other] { return !other.running(); });
}

/// Keeps the started routines and timed calls in start order and resumes them at their points of
/// the frame.
class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopOwner(const Behaviour& owner);
    bool Running(std::uint64_t id) const;
    std::size_t runningCount() const;

    std::uint64_t AddInvoke(Behaviour& owner, std::function<void()> fn, double delay,
                            double interval, bool repeat);
    void CancelInvoke(std::uint64_t id);
    void CancelInvokes(const Behaviour& owner);
    bool HasInvokes(const Behaviour& owner) const;

    /// Step 5: timed calls that are due, then routines with frame, time, predicate and async
    /// waits that are due.
    void RunFrameWaits();
    /// Step 10: routines waiting for the end of the frame.
    void RunEndOfFrame();
    /// Inside step 3, after each fixed step's physics callbacks.
    void RunFixedWaits();

    /// Stops everything (the world is being reset).
    void Reset();

private:
    struct Entry {
        std::uint64_t id = 0;
        Routine::Handle handle;
        const Behaviour* owner = nullptr;
        bool running = false;
        bool stopped = false;
    };
    struct Invocation {
        std::uint64_t id = 0;
        const Behaviour* owner = nullptr;
        std::function<void()> fn;
        std::int64_t due = 0;  // ticks of game time
        std::int64_t interval = 0;
        bool repeat = false;
        bool cancelled = false;
    };

    void Resume(Entry& e);
    void Finish(Entry& e);
    bool Due(Entry& e, bool& failed);
    void RunPass(bool (*accepts)(WaitKind));
    void Compact();

    std::uint64_t nextId_ = 0;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Invocation>> invokes_;
    int passDepth_ = 0;
};

}  // namespace Engine
