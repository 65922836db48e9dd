#include "framework/util/fast_int_to_string.h"

#include <array>

namespace BraeUtility {

namespace {

const std::array<std::string, 201>& Cache() {
    static const std::array<std::string, 201> cache = [] {
        std::array<std::string, 201> texts;
        for (int i = -100; i <= 100; ++i)
            texts[static_cast<std::size_t>(i + 100)] = std::to_string(i);
        return texts;
    }();
    return cache;
}

}  // namespace

const std::string& FastIntToString::ToStringFast(int i) {
    if (IsCached(i)) return Cache()[static_cast<std::size_t>(i + 100)];
    // Outside the cache: a per-thread slot, valid until the next uncached call.
    thread_local std::string scratch;
    scratch = std::to_string(i);
    return scratch;
}

}  // namespace BraeUtility
