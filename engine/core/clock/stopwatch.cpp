/*
 * Sums the time between Start and Stop over several runs, keeping finished runs in accumulated_
 * and only the starting tick of the current one.
 */
#include "engine/core/clock/stopwatch.h"

#include <chrono>
#include <utility>

namespace Engine {

namespace {

int64_t SteadyNanoseconds() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Stopwatch::Stopwatch() : source_(SteadyNanoseconds) {}

Stopwatch::Stopwatch(TickSource source) : source_(std::move(source)) {
    // Calling an empty std::function would throw, so the steady clock stands in.
    if (!source_) source_ = SteadyNanoseconds;
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch w;
    w.Start();
    return w;
}

void Stopwatch::Start() {
    // Moving startedAt_ during a run would lose the time since the first Start.
    if (running_) return;
    startedAt_ = source_();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    accumulated_ += source_() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() {
    running_ = false;
    accumulated_ = 0;
}

void Stopwatch::Restart() {
    accumulated_ = 0;
    startedAt_ = source_();
    running_ = true;
}

int64_t Stopwatch::ElapsedNanoseconds() const {
    // With 5 stored, a start at 100 and a reading of 130, this gives 35.
    return running_ ? accumulated_ + (source_() - startedAt_) : accumulated_;
}

}  // namespace Engine
