#include "framework/util/range_float.h"

#include "engine/core/random/random_stream.h"

namespace BraeUtility {

float RangeFloat::Random() const {
    return Engine::Random::Cosmetic().Range(min, max);
}

}  // namespace BraeUtility
