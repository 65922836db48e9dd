/*
 * Turns integers and floating-point values into text and back with the separators, signs and
 * symbols of one culture. The known cultures sit in a constant table, and one atomic pointer names
 * the current one. Parsing trims the text and takes the sign; floats are then rewritten to plain
 * ASCII for NumberText::ParseDouble. Formatting goes the other way: NumberText::WriteGeneral
 * writes plain text, and its point and leading minus are swapped for the culture's. A failed parse
 * leaves the output value untouched.
 */
#include "json/number_culture.h"

#include <array>
#include <atomic>
#include <cmath>
#include <limits>

#include "json/number_text.h"

namespace Engine {

namespace {

// Symbols for NaN and the infinities are the en-US ones in every culture.
constexpr std::string_view kNaN = "NaN", kPosInf = "Infinity", kNegInf = "-Infinity";
constexpr std::string_view kNbsp = "\u00A0";

constexpr NumberCulture Make(std::string_view name, std::string_view dec, std::string_view group) {
    return NumberCulture{name, dec, group, "-", "+", kNaN, kPosInf, kNegInf};
}

constexpr NumberCulture kInvariant = Make("", ".", ",");

constexpr std::array<NumberCulture, 12> kCultures = {
    Make("zh-CN", ".", ","),   Make("zh-TW", ".", ","),   Make("en-US", ".", ","),
    Make("fr-FR", ",", kNbsp), Make("ja-JP", ".", ","),   Make("ko-KR", ".", ","),
    Make("de-DE", ",", "."),   Make("ru-RU", ",", kNbsp), Make("pt-PT", ",", kNbsp),
    Make("es-ES", ",", "."),   Make("it-IT", ",", "."),   Make("nl-NL", ",", "."),
};

// Index 2 is en-US, so reordering kCultures changes the default culture.
std::atomic<const NumberCulture*> g_current{&kCultures[2]};

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && IsWhite(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && IsWhite(t.back()))
        t.remove_suffix(1);
    return t;
}

// A culture text matches at the front of `t`; a no-break space in the culture's text also
// matches a plain space, since that is what people type.
bool Match(std::string_view& t, std::string_view sym) {
    // An empty symbol would match without consuming anything, and the digit loop of ParseFloating
    // would then never end.
    if (sym.empty()) return false;
    std::size_t i = 0, j = 0;
    while (j < sym.size()) {
        if (i >= t.size()) return false;
        // One typed space stands for the whole two-byte symbol, so i and j advance by different
        // amounts.
        if (sym.compare(j, 2, kNbsp) == 0 && t[i] == ' ') {
            ++i;
            j += 2;
            continue;
        }
        if (sym.compare(j, 3, "\u202F") == 0 && t[i] == ' ') {
            ++i;
            j += 3;
            continue;
        }
        if (t[i] != sym[j]) return false;
        ++i;
        ++j;
    }
    // The text shrinks only after a full match, so a caller can try another symbol at the same
    // position.
    t.remove_prefix(i);
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Leading sign of an integer or float text; true when negative.
bool TakeSign(std::string_view& t, const NumberCulture& c) {
    if (Match(t, c.negativeSign)) return true;
    Match(t, c.positiveSign);
    return false;
}

template <class Int>
bool ParseInteger(std::string_view text, const NumberCulture& c, Int& value) {
    std::string_view t = Trim(text);
    bool neg = TakeSign(t, c);
    if (t.empty()) return false;
    using U = std::make_unsigned_t<Int>;
    // The negative side reaches one further: for int32_t the limit is 2147483648 with a minus,
    // 2147483647 without.
    const U limit =
        neg ? U(std::numeric_limits<Int>::max()) + 1 : U(std::numeric_limits<Int>::max());
    U acc = 0;
    for (char ch : t) {
        if (!IsDigit(ch)) return false;
        U d = static_cast<U>(ch - '0');
        // Tests acc * 10 + d against the limit without computing it, since it could wrap. With
        // limit 2147483647 and acc 214748364, digit 7 gives 214748364 and passes, digit 8 gives
        // 214748363 and fails.
        if (acc > (limit - d) / 10) return false;
        acc = acc * 10 + d;
    }
    // Negating in the unsigned type lets the lowest value through, whose magnitude has no positive
    // Int.
    value = neg ? static_cast<Int>(U(0) - acc) : static_cast<Int>(acc);
    return true;
}

// Rewrites a culture's float text into the plain form of NumberText::ParseDouble.
bool ParseFloating(std::string_view text, const NumberCulture& c, double& value) {
    std::string_view t = Trim(text);
    if (t == c.nanSymbol) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (t == c.positiveInfinitySymbol) {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == c.negativeInfinitySymbol) {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    std::string plain;
    plain.reserve(t.size());
    if (TakeSign(t, c)) plain.push_back('-');
    bool digits = false;
    // For de-DE "1.234,5" the loop collects "1234", then the decimal step adds ".5".
    while (!t.empty()) {
        if (IsDigit(t.front())) {
            plain.push_back(t.front());
            t.remove_prefix(1);
            digits = true;
        } else if (digits && Match(t, c.groupSeparator)) {
            // group separators may stand anywhere among the integer digits
        } else {
            break;
        }
    }
    if (Match(t, c.decimalSeparator)) {
        plain.push_back('.');
        while (!t.empty() && IsDigit(t.front())) {
            plain.push_back(t.front());
            t.remove_prefix(1);
            digits = true;
        }
    }
    if (!digits) return false;
    if (!t.empty() && (t.front() == 'e' || t.front() == 'E')) {
        // The exponent is read from a copy, and t moves on only if a digit follows. "1e" thus
        // keeps its "e" and fails the leftover check below.
        std::string_view e = t.substr(1);
        std::string exp = "e";
        if (Match(e, c.negativeSign)) {
            exp.push_back('-');
        } else {
            Match(e, c.positiveSign);
        }
        if (!e.empty() && IsDigit(e.front())) {
            while (!e.empty() && IsDigit(e.front())) {
                exp.push_back(e.front());
                e.remove_prefix(1);
            }
            plain += exp;
            t = e;
        }
    }
    if (!t.empty()) return false;
    if (plain == "-" || plain == "." || plain == "-.") return false;
    return ZPlugin::Data::Json::NumberText::ParseDouble(plain, value);
}

}  // namespace

const NumberCulture& NumberCulture::Invariant() {
    return kInvariant;
}

// Names compare exactly, case included. The invariant culture is not in the table, so an empty
// name gives null.
const NumberCulture* NumberCulture::Find(std::string_view name) {
    for (const auto& c : kCultures) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

const NumberCulture& NumberCulture::Current() {
    return *g_current.load(std::memory_order_acquire);
}

// Only the address is stored. The release here pairs with the acquire in Current, so a thread that
// sees the pointer also sees the culture's finished contents.
void NumberCulture::SetCurrent(const NumberCulture& c) {
    g_current.store(&c, std::memory_order_release);
}

std::string NumberCulture::FormatInteger(int64_t v) const {
    std::string out;
    // Unsigned negation also gives the magnitude of the lowest int64_t, where -v would overflow.
    uint64_t mag = v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    char buf[24];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    if (v < 0) out += negativeSign;
    while (n > 0)
        out.push_back(buf[--n]);
    return out;
}

std::string NumberCulture::FormatGeneral(double v, int significantDigits) const {
    if (std::isnan(v)) return std::string(nanSymbol);
    if (std::isinf(v)) return std::string(v > 0 ? positiveInfinitySymbol : negativeInfinitySymbol);
    char buf[ZPlugin::Data::Json::NumberText::kGeneralMax];
    std::size_t n = ZPlugin::Data::Json::NumberText::WriteGeneral(v, significantDigits, buf);
    std::string out;
    out.reserve(n + 4);
    for (std::size_t i = 0; i < n; ++i) {
        char ch = buf[i];
        if (ch == '.') {
            out += decimalSeparator;
        } else if (ch == '-' && (i == 0 || buf[i - 1] != 'E')) {
            // A minus after 'E' does not come here and is copied as it is: in de-DE, -1.5E-07
            // becomes "-1,5E-07".
            out += negativeSign;
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

bool NumberCulture::TryParseInt32(std::string_view text, int32_t& value) const {
    return ParseInteger(text, *this, value);
}

bool NumberCulture::TryParseInt64(std::string_view text, int64_t& value) const {
    return ParseInteger(text, *this, value);
}

bool NumberCulture::TryParseDouble(std::string_view text, double& value) const {
    return ParseFloating(text, *this, value);
}

bool NumberCulture::TryParseFloat(std::string_view text, float& value) const {
    double d = 0;
    if (!ParseFloating(text, *this, d)) return false;
    float f = static_cast<float>(d);
    // 1e39 is finite as a double but infinite as a float, so it fails, while the text "Infinity"
    // passes because d itself is infinite.
    if (std::isinf(f) && !std::isinf(d)) return false;  // beyond the float range
    value = f;
    return true;
}

}  // namespace Engine
