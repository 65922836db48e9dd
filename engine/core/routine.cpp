/*
 * Runs coroutines and timed calls for behaviours from a few fixed points of the frame. Start takes
 * over the coroutine frame and runs it to its first wait; SetWait records when that wait began,
 * and later passes ask Due whether it is over and then call Resume. Stopping or cancelling only
 * marks an entry, and Compact erases marked entries once no pass is running, so user code may
 * start, stop or cancel from inside a pass.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/dispatch.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Engine {

// The language calls this inside the active handler, so rethrowing lets the catch clauses sort the
// exception by type. Returning normally takes the coroutine to its final suspend point, where
// Resume sees done() and frees it.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Exception(e, owner);
    } catch (...) {
        Log::Exception("Unknown exception in a routine.", owner);
    }
}

// Runs as the coroutine suspends. Due compares these stamps with the current frame, fixed step and
// clock; resumeAt is set only for the two timed kinds.
void Routine::promise_type::SetWait(WaitRequest request) {
    wait = std::move(request);
    suspendFrame = Time::frameCount();
    suspendFixedStep = Time::fixedStepCount();
    if (wait.kind == WaitKind::Seconds) resumeAt = Time::timeTicks() + SecondsToTicks(wait.seconds);
    if (wait.kind == WaitKind::RealSeconds)
        resumeAt = Time::realTicks() + SecondsToTicks(wait.seconds);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Emptying the source leaves one owner, so the frame is not destroyed twice.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // Frees a routine that was never started; after Release the handle is empty.
    if (handle_) handle_.destroy();
}

bool RoutineHandle::running() const {
    return id_ != 0 && RoutineScheduler::Get().Running(id_);
}

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler s;
    return s;
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto e = std::make_unique<Entry>();
    // Counting up before use keeps 0 free as the id of an empty handle. Timed calls take their ids
    // from the same counter.
    e->id = ++nextId_;
    e->handle = h;
    e->owner = &owner;
    h.promise().owner = &owner;
    // Entries are held by pointer, so this reference survives growth of the vector when the
    // routine starts others during its first run.
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    // Eager: run up to the first wait now.
    Resume(ref);
    // Finish leaves the entry in place, so the id can still be read. A routine that ended in its
    // first run also gets a non-empty handle, whose running() is false.
    return RoutineHandle(ref.id);
}

void RoutineScheduler::Resume(Entry& e) {
    // While this flag is set, Stop and StopOwner only mark the entry, because destroying a
    // coroutine that is executing is undefined. The frame is freed below, once control is back.
    e.running = true;
    e.handle.resume();  // exceptions stop at the promise
    e.running = false;
    if (e.stopped || e.handle.done()) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.handle) {
        Routine::Handle h = e.handle;
        // Cleared before destroy(), which runs the destructors of the routine's locals; if one of
        // them stops this same routine, the nested Finish finds no handle to destroy again.
        e.handle = {};
        h.destroy();
    }
    e.stopped = true;
    e.owner = nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    for (auto& e : entries_) {
        if (e->id != handle.id() || e->stopped) continue;
        if (e->running) {
            // A routine that stops itself therefore runs on to its next wait or its end, while
            // Running already reports false.
            e->stopped = true;  // finished once it suspends
        } else {
            Finish(*e);
        }
    }
}

void RoutineScheduler::StopOwner(const Behaviour& owner) {
    for (auto& e : entries_) {
        if (e->owner != &owner || e->stopped) continue;
        if (e->running) {
            e->stopped = true;
        } else {
            Finish(*e);
        }
    }
}

bool RoutineScheduler::Running(std::uint64_t id) const {
    for (const auto& e : entries_) {
        if (e->id == id) return !e->stopped;
    }
    return false;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

bool RoutineScheduler::Due(Entry& e, bool& failed) {
    auto& p = e.handle.promise();
    const std::int64_t frame = Time::frameCount();
    // Keeps a wait from ending in the frame it began, even one of zero seconds whose time has
    // already been reached.
    const bool laterFrame = frame > p.suspendFrame;
    switch (p.wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return laterFrame;
        case WaitKind::Frames:
            // A wait of 3 frames made in frame 10 is due in frame 13.
            return frame >= p.suspendFrame + p.wait.frames;
        case WaitKind::Seconds:
            return laterFrame && Time::timeTicks() >= p.resumeAt;
        case WaitKind::RealSeconds:
            return laterFrame && Time::realTicks() >= p.resumeAt;
        case WaitKind::Until:
        case WaitKind::While: {
            if (!laterFrame) return false;
            bool value = false;
            failed = !Guarded([&] { value = p.wait.predicate && p.wait.predicate(); }, e.owner);
            return p.wait.kind == WaitKind::Until ? value : !value;
        }
        case WaitKind::Async:
            // A null operation counts as done.
            return laterFrame && (p.wait.operation == nullptr || p.wait.operation->isDone());
        case WaitKind::EndOfFrame:
            // Allows the same frame. A routine that waits for the end of the frame again while
            // resumed here is not visited twice, as the pass goes over each entry once.
            return p.suspendFrame <= frame;
        case WaitKind::FixedUpdate:
            return Time::fixedStepCount() > p.suspendFixedStep;
    }
    return false;
}

void RoutineScheduler::RunPass(bool (*accepts)(WaitKind)) {
    DispatchScope scope;
    ++passDepth_;
    // Routines started during the pass have run already and wait for a later one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexing and a reference to the entry itself stay valid if a resumed routine adds
        // entries and the vector reallocates.
        Entry& e = *entries_[i];
        if (e.stopped || e.running || !e.handle) continue;
        if (!accepts(e.handle.promise().wait.kind)) continue;
        bool failed = false;
        if (!Due(e, failed)) {
            if (failed) Finish(e);
            continue;
        }
        Resume(e);
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::Compact() {
    // An outer pass may still be walking the vectors by index, so erasing waits until the
    // outermost one ends.
    if (passDepth_ > 0) return;
    // A stopped routine that is still executing is kept, because Resume uses its entry afterwards.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& e) { return e->stopped && !e->running; }),
                   entries_.end());
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const auto& i) { return i->cancelled; }),
                   invokes_.end());
}

void RoutineScheduler::RunFrameWaits() {
    {
        DispatchScope scope;
        ++passDepth_;
        const std::int64_t now = Time::timeTicks();
        const std::size_t count = invokes_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Invocation& inv = *invokes_[i];
            if (inv.cancelled || now < inv.due) continue;
            if (inv.repeat) {
                // Steps from the due time, not from now, so late frames cause no drift. With due
                // 100, interval 10 and now 135, the call runs once, due becomes 110, and the
                // backlog is worked off one call per pass.
                inv.due += inv.interval;
            } else {
                // Marked before the call, so HasInvokes no longer counts a one-time call while it
                // runs.
                inv.cancelled = true;
            }
            auto fn = inv.fn;  // the call may cancel (and so reset) its own entry
            Guarded(fn, inv.owner);
        }
        --passDepth_;
    }
    // Routines run after the timed calls and see their effects. This pass also erases the
    // cancelled calls when it compacts.
    RunPass([](WaitKind k) { return k != WaitKind::EndOfFrame && k != WaitKind::FixedUpdate; });
}

void RoutineScheduler::RunEndOfFrame() {
    RunPass([](WaitKind k) { return k == WaitKind::EndOfFrame; });
}

void RoutineScheduler::RunFixedWaits() {
    RunPass([](WaitKind k) { return k == WaitKind::FixedUpdate; });
}

std::uint64_t RoutineScheduler::AddInvoke(Behaviour& owner, std::function<void()> fn, double delay,
                                          double interval, bool repeat) {
    auto inv = std::make_unique<Invocation>();
    inv->id = ++nextId_;
    inv->owner = &owner;
    inv->fn = std::move(fn);
    // A negative delay counts as zero. Even then the call waits for RunFrameWaits, and one added
    // during its loop waits for the next, as the count was taken beforehand.
    inv->due = Time::timeTicks() + SecondsToTicks(delay > 0.0 ? delay : 0.0);
    inv->interval = SecondsToTicks(interval);
    // An interval that comes to zero ticks or less makes a one-time call, since the due time would
    // never move forward.
    inv->repeat = repeat && inv->interval > 0;
    std::uint64_t id = inv->id;
    invokes_.push_back(std::move(inv));
    return id;
}

void RoutineScheduler::CancelInvoke(std::uint64_t id) {
    for (auto& i : invokes_) {
        if (i->id == id) i->cancelled = true;
    }
}

void RoutineScheduler::CancelInvokes(const Behaviour& owner) {
    for (auto& i : invokes_) {
        if (i->owner == &owner) i->cancelled = true;
    }
}

bool RoutineScheduler::HasInvokes(const Behaviour& owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const auto& i) { return i->owner == &owner && !i->cancelled; });
}

void RoutineScheduler::Reset() {
    for (auto& e : entries_) {
        if (!e->running) Finish(*e);
    }
    for (auto& i : invokes_)
        i->cancelled = true;
    // Erases nothing when called from inside a pass; the end of the outermost pass does it then.
    // The id counter runs on, so old handles never match routines started later.
    Compact();
}

}  // namespace Engine
