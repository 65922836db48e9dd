/*
 * Keeps one shared clock state in integer ticks and advances it a frame at a time. BeginFrame adds
 * the real delta, derives the scaled one and feeds an accumulator, TakeFixedSteps turns that
 * accumulator into a step count, and the caller then brackets each step with BeginFixedStep and
 * EndFixedStep. That bracket sets the flag by which the plain time and delta readers switch from
 * frame values to fixed-step values.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr Ticks kMaxScaledDelta = kTicksPerSecond / 10;  // 0.1 s
constexpr int kMaxFixedSteps = 6;

struct TimeState {
    Ticks real = 0;
    Ticks unscaledDelta = 0;
    Ticks scaled = 0;
    Ticks scaledDelta = 0;
    Ticks fixedDelta = kTicksPerSecond / 60;
    Ticks fixedTime = 0;
    Ticks accumulator = 0;
    float scale = 1.0f;
    std::int64_t frames = 0;
    std::int64_t fixedSteps = 0;
    int targetFps = 60;
    bool inFixed = false;
};

TimeState& S() {
    static TimeState s;
    return s;
}

}  // namespace

Ticks SecondsToTicks(double seconds) {
    return static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

Ticks SteadyFrameClock::Now() const {
    using namespace std::chrono;
    // Dividing first keeps the product small at the price of 50 ns granularity: 125 ns gives 2 * 3
    // = 6 ticks.
    auto ns = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    // 60 ticks per microsecond: 3 ticks every 50 ns.
    return static_cast<Ticks>(ns / 50 * 3);
}

float Time::deltaTime() {
    return static_cast<float>(TicksToSeconds(S().inFixed ? S().fixedDelta : S().scaledDelta));
}
float Time::time() {
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    return TicksToSeconds(S().inFixed ? S().fixedTime : S().scaled);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(TicksToSeconds(S().unscaledDelta));
}
float Time::unscaledTime() {
    return static_cast<float>(TicksToSeconds(S().real));
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(TicksToSeconds(S().real));
}
double Time::realtimeSinceStartupAsDouble() {
    return TicksToSeconds(S().real);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(TicksToSeconds(S().fixedDelta));
}
float Time::fixedTime() {
    return static_cast<float>(TicksToSeconds(S().fixedTime));
}
float Time::timeScale() {
    return S().scale;
}
void Time::SetTimeScale(float scale) {
    // NaN also ends up as 0, since the comparison is false for it.
    S().scale = scale > 0.0f ? scale : 0.0f;
}
std::int64_t Time::frameCount() {
    return S().frames;
}
int Time::targetFrameRate() {
    return S().targetFps;
}
void Time::SetTargetFrameRate(int fps) {
    S().targetFps = fps;
}
bool Time::inFixedTimeStep() {
    return S().inFixed;
}
std::int64_t Time::fixedStepCount() {
    return S().fixedSteps;
}
Ticks Time::timeTicks() {
    return S().inFixed ? S().fixedTime : S().scaled;
}
Ticks Time::deltaTicks() {
    return S().inFixed ? S().fixedDelta : S().scaledDelta;
}
Ticks Time::realTicks() {
    return S().real;
}
Ticks Time::fixedDeltaTicks() {
    return S().fixedDelta;
}

void Time::Reset() {
    S() = TimeState{};
}

void Time::SetFixedDeltaTicks(Ticks t) {
    // TakeFixedSteps divides by this value, so a zero or negative one is ignored and the old step
    // stays.
    if (t > 0) S().fixedDelta = t;
}

void Time::BeginFrame(Ticks unscaledDelta) {
    TimeState& s = S();
    unscaledDelta = std::max<Ticks>(0, unscaledDelta);
    ++s.frames;
    s.unscaledDelta = unscaledDelta;
    s.real += unscaledDelta;
    // Scaling comes before the clamp: 0.08 s at scale 2 becomes 0.16 s and is cut to 0.1 s, while
    // `real` still gains 0.08 s.
    Ticks scaled = static_cast<Ticks>(std::llround(static_cast<double>(unscaledDelta) * s.scale));
    // The clamp keeps physics and tweens on the same clock: at most six fixed steps a frame.
    s.scaledDelta = std::min(scaled, kMaxScaledDelta);
    s.scaled += s.scaledDelta;
    s.accumulator += s.scaledDelta;
}

int Time::TakeFixedSteps() {
    TimeState& s = S();
    Ticks n = s.accumulator / s.fixedDelta;
    // Whole steps past the cap are dropped and only the fraction stays. With a 500,000-tick step,
    // 6,200,000 ticks hold 12 steps: 6 are returned and 200,000 ticks remain.
    if (n > kMaxFixedSteps) {
        n = kMaxFixedSteps;
        s.accumulator = s.accumulator % s.fixedDelta;
    } else {
        s.accumulator -= n * s.fixedDelta;
    }
    return static_cast<int>(n);
}

void Time::BeginFixedStep() {
    S().inFixed = true;
    // Time moves before the step's work runs, so the first step after Reset reads one
    // `fixedDelta`, not 0.
    S().fixedTime += S().fixedDelta;
    ++S().fixedSteps;
}

void Time::EndFixedStep() {
    S().inFixed = false;
}

}  // namespace Engine
