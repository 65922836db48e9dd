// Seedable random streams.
//
// Gameplay and cosmetic effects draw from two separate process-wide streams, so a particle
// burst or a camera shake never changes what the next gameplay draw gives: seed both and a
// run replays exactly. The generator is our own (PCG32) and every operation is defined here
// bit for bit, so a seed gives the same draws on every compiler and platform (the standard
// distributions are not specified that tightly). Tests seed the streams or install a stream
// of their own. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>

#include "engine/core/math/vector3.h"

namespace Engine {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0) { Seed(seed); }
    virtual ~RandomStream() = default;

    /// Restarts the stream: the same seed always gives the same draws.
    void Seed(uint64_t seed);

    /// The next 32 raw bits; every operation below is built on it. Override to script draws.
    virtual uint32_t NextUInt32();

    /// An integer in [min, max); an empty range (max <= min) gives `min` and draws nothing.
    int Range(int min, int max);
    /// A float in [min, max], both ends included (either order).
    float Range(float min, float max);
    /// A float in [0, 1], both ends included.
    float Value();
    /// A uniform index in [0, count); count must be positive (std::invalid_argument).
    std::size_t Index(std::size_t count);
    /// A uniform point inside the unit sphere (length <= 1).
    Vector3 InsideUnitSphere();

    /// Fisher-Yates shuffle: every order equally likely.
    template <typename T>
    void Shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const std::size_t j = Index(i);
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }
    template <typename Container>
    void Shuffle(Container& items) {
        Shuffle(std::span(items));
    }

private:
    /// Uniform in [0, bound) without modulo bias; bound > 0.
    uint32_t Below(uint32_t bound);

    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

namespace Random {

/// The stream of everything that decides the game (prizes, picks, shuffles).
RandomStream& Gameplay();
/// The stream of looks only (shakes, particles, idle animations).
RandomStream& Cosmetic();

/// Seeds both built-in streams (the cosmetic one from a value derived from `seed`).
void SeedAll(uint64_t seed);

/// Replaces a stream with the caller's (who keeps it alive); null restores the built-in one.
void SetGameplay(RandomStream* stream);
void SetCosmetic(RandomStream* stream);

}  // namespace Random

}  // namespace Engine
