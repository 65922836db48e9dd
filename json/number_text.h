// Plain ASCII number texts shared by the number culture, the JSON reader and the JSON writer:
// correctly rounded parsing with underflow to zero, and the general format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ZPlugin::Data::Json::NumberText {

/// Parses [-]digits[.digits][(e|E)[+|-]digits] (one of the two digit runs may be empty) as the
/// nearest double. The whole text must be consumed. Underflow gives a signed zero; overflow fails.
bool ParseDouble(std::string_view text, double& value);

/// The nearest double to ±w * 10^q, when it can be had exactly without big-number arithmetic:
/// false for results beyond the normal range and for the rare texts too close to halfway
/// between two doubles (the caller then reads the text with ParseDouble).
bool DecimalToDouble(uint64_t w, int q, bool negative, double& value);

/// Longest text WriteGeneral can produce, terminator excluded.
inline constexpr std::size_t kGeneralMax = 32;

/// Writes `v` (finite) in general format with at most `digits` significant digits, using '.'
/// and '-' and "E+05"-style exponents; returns the length. `out` holds kGeneralMax bytes.
std::size_t WriteGeneral(double v, int digits, char* out);

/// WriteGeneral(v, 7, out), mostly without the general fixed-precision conversion.
std::size_t WriteFloat(float v, char* out);

}  // namespace ZPlugin::Data::Json::NumberText
