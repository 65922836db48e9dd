// A stopwatch on the steady clock, for timing work in logs and tools (never for game logic).
#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

/// Measures elapsed time on a steady clock (never stepped by clock changes). The tick source
/// can be replaced, so tests drive it without waiting.
class Stopwatch {
public:
    /// Nanoseconds from an arbitrary fixed origin, never decreasing.
    using TickSource = std::function<int64_t()>;

    Stopwatch();
    explicit Stopwatch(TickSource source);

    /// A running stopwatch.
    static Stopwatch StartNew();

    void Start();
    void Stop();
    /// Stops and clears the elapsed time.
    void Reset();
    /// Clears the elapsed time and starts again.
    void Restart();

    bool IsRunning() const { return running_; }
    int64_t ElapsedNanoseconds() const;
    /// Whole milliseconds elapsed (rounded down).
    int64_t ElapsedMilliseconds() const { return ElapsedNanoseconds() / 1000000; }
    double ElapsedSeconds() const { return static_cast<double>(ElapsedNanoseconds()) / 1e9; }

private:
    TickSource source_;
    int64_t startedAt_ = 0;
    int64_t accumulated_ = 0;
    bool running_ = false;
};

}  // namespace Engine
