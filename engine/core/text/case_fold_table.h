// The generated simple case-folding table used by FoldCase (see gen_case_fold.py).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine::Text::Detail {

struct CaseFoldPair {
    std::uint32_t from;
    std::uint32_t to;
};

/// Pairs sorted by `from`; only code points whose folding differs from themselves.
extern const CaseFoldPair kCaseFoldPairs[];
extern const std::size_t kCaseFoldPairCount;

}  // namespace Engine::Text::Detail
