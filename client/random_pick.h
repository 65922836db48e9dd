// Uniform picks over the gameplay random stream (seedable, replaceable in
// tests): every candidate is possible, and a single candidate is always taken.
// The key chest, the gift box and the new-park board draw their prizes here.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/random/random_stream.h"

namespace GameClient {

struct RandomPick {
    /// A uniform index in [0, count); count must be positive.
    static std::size_t Index(std::size_t count) { return Engine::Random::Gameplay().Index(count); }
    /// A uniform integer in [min, max], both ends included.
    static int Between(int min, int max) { return Engine::Random::Gameplay().Range(min, max + 1); }
    /// One of the candidates, or null when there are none.
    template <class T>
    static const T* From(const std::vector<T>& candidates) {
        if (candidates.empty()) return nullptr;
        return &candidates[Index(candidates.size())];
    }
};

}  // namespace GameClient
