// Decimal texts of small integers without an allocation per call: the HUD
// and boards print counters in -100..100 every frame.
#pragma once

#include <string>

namespace BraeUtility {

struct FastIntToString {
    /// The cached text for -100..100, else the decimal text of `i`.
    static const std::string& ToStringFast(int i);
    /// True when `i` is served from the cache.
    static bool IsCached(int i) { return i >= -100 && i <= 100; }
};

}  // namespace BraeUtility
