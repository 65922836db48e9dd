/*
 * Produces repeatable random numbers from a 64-bit state and keeps the two process-wide streams
 * that callers draw from. Each draw, whether integer, float, index or point, comes down to
 * NextUInt32, so an override of that one method steers them all. The built-in streams are created
 * on first use with a seed from the system, and an installed override is returned in their place
 * until it is cleared.
 */
#include "engine/core/random/random_stream.h"

#include <random>

namespace Engine {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;

// SplitMix64 step: spreads nearby seeds (0, 1, 2...) over unrelated states and sequences.
uint64_t Mix(uint64_t& x) {
    // Advances the caller's x as well, so repeated calls on one variable give a series of
    // different values.
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t initState = Mix(x);
    // The increment must be odd for the generator to run through all 2^64 states before it
    // repeats.
    increment_ = (Mix(x) << 1) | 1;
    state_ = 0;
    NextUInt32();
    state_ += initState;
    NextUInt32();
}

uint32_t RandomStream::NextUInt32() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rot = static_cast<uint32_t>(old >> 59);
    // Rotates right by the top five bits of the old state. The & 31 turns the left shift into 0
    // when rot is 0, since shifting a 32-bit value by 32 is undefined.
    return (xorShifted >> rot) | (xorShifted << ((32 - rot) & 31));
}

uint32_t RandomStream::Below(uint32_t bound) {
    // Rejection of the short top slice keeps every value equally likely.
    const uint32_t threshold = (0u - bound) % bound;
    while (true) {
        const uint32_t r = NextUInt32();
        if (r >= threshold) return r % bound;
    }
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracts in 64 bits because the distance can overflow int: the full int range gives
    // 4294967295, which still fits the unsigned span.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

float RandomStream::Value() {
    // 24 bits over 2^24 - 1 steps: 0 and 1 are both reachable, every step the same size.
    constexpr double kSteps = 16777215.0;
    return static_cast<float>((NextUInt32() >> 8) / kSteps);
}

float RandomStream::Range(float min, float max) {
    const double t = Value();
    const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    // The end points are exact; rounding to float never leaves the closed range.
    if (t >= 1.0) return max;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    const auto f = static_cast<float>(v);
    return f < lo ? lo : (f > hi ? hi : f);
}

std::size_t RandomStream::Index(std::size_t count) {
    if (count == 0) throw std::invalid_argument("RandomStream::Index: empty range");
    if (count > 0xFFFFFFFFULL) throw std::invalid_argument("RandomStream::Index: range too large");
    return Below(static_cast<uint32_t>(count));
}

Vector3 RandomStream::InsideUnitSphere() {
    // Rejection from the cube: uniform in volume, and the draw count depends only on the seed.
    while (true) {
        // Separate statements fix the order of the draws; as constructor arguments they could be
        // evaluated in any order and differ between compilers.
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f) return Vector3(x, y, z);
    }
}

namespace Random {

namespace {

uint64_t StartSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) | device();
}

struct Streams {
    Streams() { Seed(StartSeed()); }
    void Seed(uint64_t seed) {
        gameplay.Seed(seed);
        // Changes the seed before mixing, so that the two streams do not start from the same
        // state.
        uint64_t x = seed ^ 0xC05E71CULL;
        cosmetic.Seed(Mix(x));
    }
    RandomStream gameplay;
    RandomStream cosmetic;
    RandomStream* gameplayOverride = nullptr;
    RandomStream* cosmeticOverride = nullptr;
};

Streams& State() {
    static Streams streams;
    return streams;
}

}  // namespace

RandomStream& Gameplay() {
    Streams& s = State();
    return s.gameplayOverride ? *s.gameplayOverride : s.gameplay;
}

RandomStream& Cosmetic() {
    Streams& s = State();
    return s.cosmeticOverride ? *s.cosmeticOverride : s.cosmetic;
}

void SeedAll(uint64_t seed) {
    // Reaches only the built-in streams; an installed override keeps its own state.
    State().Seed(seed);
}

void SetGameplay(RandomStream* stream) {
    State().gameplayOverride = stream;
}
void SetCosmetic(RandomStream* stream) {
    State().cosmeticOverride = stream;
}

}  // namespace Random

}  // namespace Engine
