/*
 * Converts numbers to and from text without regard to the user's language. Integers go through the
 * standard library, while floating-point values share the invariant NumberCulture for their
 * symbols and format. The TryParse overloads hand over to two helpers that trim the text and
 * settle the sign. The caller's value is assigned only after the whole parse has succeeded.
 */
#include "engine/core/format/invariant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/text/text_util.h"
#include "json/number_culture.h"
#include "json/number_text.h"

namespace Engine::Invariant {

namespace {

template <typename T>
bool ParseInteger(std::string_view text, T& value) {
    std::string_view t = Text::Trim(text);
    // from_chars takes '-' but not '+'; a '+' may not be followed by another sign.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return false;
    }
    T parsed{};
    const auto r = std::from_chars(t.data(), t.data() + t.size(), parsed);
    // The end pointer must reach the end of the text, so "12abc" fails although 12 was read; a
    // number too large for T fails through ec.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || t.empty()) return false;
    value = parsed;
    return true;
}

bool ParseFloating(std::string_view text, double& value) {
    std::string_view t = Text::Trim(text);
    const NumberCulture& c = NumberCulture::Invariant();
    if (t == c.nanSymbol) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (t == c.positiveInfinitySymbol || t == "+Infinity") {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == c.negativeInfinitySymbol) {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return false;
    }
    if (t.empty()) return false;
    return ZPlugin::Data::Json::NumberText::ParseDouble(t, value);
}

}  // namespace

std::string ToString(int32_t value) {
    return std::to_string(value);
}
std::string ToString(int64_t value) {
    return std::to_string(value);
}

std::string ToString(float value) {
    return NumberCulture::Invariant().FormatGeneral(value, 7);
}
std::string ToString(double value) {
    return NumberCulture::Invariant().FormatGeneral(value, 15);
}

bool TryParse(std::string_view text, int32_t& value) {
    return ParseInteger(text, value);
}
bool TryParse(std::string_view text, int64_t& value) {
    return ParseInteger(text, value);
}

bool TryParse(std::string_view text, double& value) {
    // Parsing into a local keeps the caller's value untouched on failure, whatever the helper has
    // written by then.
    double parsed = 0;
    if (!ParseFloating(text, parsed)) return false;
    value = parsed;
    return true;
}

bool TryParse(std::string_view text, float& value) {
    double parsed = 0;
    if (!ParseFloating(text, parsed)) return false;
    const auto f = static_cast<float>(parsed);
    // A finite text beyond the float range is an overflow, not infinity.
    if (std::isinf(f) && !std::isinf(parsed)) return false;
    value = f;
    return true;
}

}  // namespace Engine::Invariant
