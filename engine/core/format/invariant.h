// Culture-free number texts for everything that is stored or sent: preference values, wire
// texts, bridge arguments. They read the same in every language, so a value written under a
// decimal-comma culture comes back unchanged under any other.
//
// Integers are plain decimal. Floats are written in general format with 7 significant digits
// and doubles with 15 (the "%.7g" family, with an "E+XX" exponent), '.' as the decimal point,
// and "NaN", "Infinity", "-Infinity". Parsing takes exactly that family: surrounding white space,
// an optional sign, digits with an optional fraction and exponent; no group separators, so a
// comma never turns 1,5 into 15.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Invariant {

std::string ToString(int32_t value);
std::string ToString(int64_t value);
std::string ToString(float value);
std::string ToString(double value);

/// The whole text must be one number that fits the type; otherwise false and `value` unchanged.
bool TryParse(std::string_view text, int32_t& value);
bool TryParse(std::string_view text, int64_t& value);
/// Overflow of the type fails; underflow gives zero.
bool TryParse(std::string_view text, float& value);
bool TryParse(std::string_view text, double& value);

/// The same as an optional, for expressions.
template <typename T>
std::optional<T> Parse(std::string_view text) {
    T value{};
    if (!TryParse(text, value)) return std::nullopt;
    return value;
}

}  // namespace Engine::Invariant
