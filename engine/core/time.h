// Frame time. Time advances in integer ticks (60,000,000 a second, so a 1/60 s step is exactly
// 1,000,000 ticks and fixed steps never drift); the float and double views below are derived from
// the tick counts. The application updates these once a frame from its injectable clock.
//
// - scaled: `deltaTime` (clamped at 0.1 s, 0 while `timeScale` is 0) and `time`;
// - unscaled: `unscaledDeltaTime` and `realtimeSinceStartup`, never clamped;
// - fixed: `fixedDeltaTime` (1/60 s by default); inside a fixed step `deltaTime` reads it and
//   `time` reads the fixed step's time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace Engine {

using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 60'000'000;

/// Seconds to ticks, rounded to the nearest tick.
Ticks SecondsToTicks(double seconds);
inline double TicksToSeconds(Ticks t) {
    return static_cast<double>(t) / kTicksPerSecond;
}

/// Where real time comes from: the steady clock in the game, a manual one in tests.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    /// Ticks since an arbitrary origin; never goes backwards.
    virtual Ticks Now() const = 0;
};

class SteadyFrameClock final : public FrameClock {
public:
    Ticks Now() const override;
};

/// A clock that moves only when told to.
class ManualFrameClock final : public FrameClock {
public:
    Ticks Now() const override { return now_; }
    void Advance(Ticks t) { now_ += t < 0 ? 0 : t; }
    void AdvanceSeconds(double s) { Advance(SecondsToTicks(s)); }

private:
    Ticks now_ = 0;
};

class Time {
public:
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    /// Scales game time; 0 stops it (and the fixed steps). Negative values count as 0.
    static void SetTimeScale(float scale);
    /// Frames begun since start-up (the first frame is 1).
    static std::int64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool inFixedTimeStep();
    /// Fixed steps run since start-up.
    static std::int64_t fixedStepCount();

    /// Tick views, for code that must not round.
    static Ticks timeTicks();
    static Ticks deltaTicks();
    static Ticks realTicks();
    static Ticks fixedDeltaTicks();

    // --- driven by the application --------------------------------------------------------------
    static void Reset();
    static void SetFixedDeltaTicks(Ticks t);
    /// Starts a frame: `unscaledDelta` ticks of real time passed since the last one.
    static void BeginFrame(Ticks unscaledDelta);
    /// How many fixed steps this frame owes (at most six; the remainder carries over).
    static int TakeFixedSteps();
    static void BeginFixedStep();
    static void EndFixedStep();
};

}  // namespace Engine
