/*
 * Turns a format text with numbered items into a string in one pass from left to right.
 * FormatArgsStrict copies literal text, parses an item, checks its index and hands the argument to
 * AppendFormatted, which picks a formatter by the argument's kind; Pad then widens what was just
 * appended. Fixed-point numbers and plain integers are built in ASCII first and put into the
 * culture's symbols last, while general format is left to the culture. Faults travel up as
 * FormatException, which FormatArgs turns into a log entry.
 */
#include "engine/core/format/composite_format.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/text/text_util.h"

namespace Engine {

namespace {

constexpr int kMaxPrecision = 99;
constexpr int kMaxAlignment = 100000;

[[noreturn]] void Fail(std::string_view why) {
    throw FormatException(std::string(why));
}

struct NumberFormat {
    char letter = 0;     // 0: none
    int precision = -1;  // -1: not given
};

// Splits a format such as "F2" into letter 'F' and precision 2. The letter is not judged here: the
// integer and floating formatters reject the ones they don't support. "F" keeps precision -1,
// which differs from "F0".
NumberFormat ParseNumberFormat(std::string_view format) {
    NumberFormat s;
    if (format.empty()) return s;
    s.letter = format[0];
    if (format.size() > 1) {
        int p = 0;
        for (char c : format.substr(1)) {
            if (c < '0' || c > '9') Fail("Format string \"" + std::string(format) + "\" is invalid.");
            p = p * 10 + (c - '0');
            // Checked after each digit, so p never exceeds 999 and a long run of digits cannot
            // overflow it.
            if (p > kMaxPrecision) Fail("Precision of \"" + std::string(format) + "\" is too large.");
        }
        s.precision = p;
    }
    return s;
}

// Writes an ASCII number text ('-', '.', ',' as placeholders) in the culture's symbols.
void AppendLocalized(std::string& out, std::string_view ascii, const NumberCulture& culture) {
    for (char c : ascii) {
        if (c == '-') {
            out.append(culture.negativeSign);
        } else if (c == '.') {
            out.append(culture.decimalSeparator);
        } else if (c == ',') {
            out.append(culture.groupSeparator);
        } else {
            out.push_back(c);
        }
    }
}

void InsertGroups(std::string& digits) {
    // `digits` is the unsigned integer part; a ',' every three digits from the right.
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counts the digits still to come: for "1234567" that is 6 at i = 1 and 3 at i = 4, giving
        // "1,234,567". The test i > 0 keeps "123456" from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    digits.swap(grouped);
}

// Characters other than 1 to 9 are passed over, so an integer part that already has group commas
// works, and an empty fraction counts as zero.
bool AllZeroDigits(std::string_view s) {
    for (char c : s) {
        if (c >= '1' && c <= '9') return false;
    }
    return true;
}

// Fixed point of |v| with `decimals` digits, halves away from zero, as "integer.fraction".
// The exact binary value is printed with spare digits first, so the rounding sees its true
// digits rather than an already rounded text.
void FixedDigits(double magnitude, int decimals, std::string& intPart, std::string& fraction) {
    char buffer[400];
    const int spare = decimals + 40;
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, spare);
    std::string text(buffer, r.ptr);
    const std::size_t dot = text.find('.');
    // With the point removed, a carry can run from the fraction into the integer part without a
    // special case. `keep` is then the index of the first dropped digit.
    std::string digits = text.substr(0, dot) + text.substr(dot + 1);
    const std::size_t keep = dot + static_cast<std::size_t>(decimals);
    // The first dropped digit alone decides. 0.125 with 2 decimals has a '5' there and gives 0.13;
    // 2.675 is stored slightly below its decimal text, has a '4' there and gives 2.67.
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        std::size_t i = keep;
        // Trailing nines turn to zero until a digit can take the carry. 99.96875 with 1 decimal
        // keeps "999", which becomes "000" and then "1000" through the inserted '1'.
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {
            digits.insert(digits.begin(), '1');
        }
    }
    // Counted from the right because a carry may have added a digit: "1000" with 1 decimal splits
    // into "100" and "0".
    const std::size_t intDigits = digits.size() - static_cast<std::size_t>(decimals);
    intPart = intDigits > 0 ? digits.substr(0, intDigits) : "0";
    fraction = digits.substr(intDigits);
}

void AppendFixed(std::string& out, bool negative, std::string intPart, const std::string& fraction,
                 bool grouped, const NumberCulture& culture) {
    // Grouping must come before the sign is added, since InsertGroups counts characters: "-123456"
    // would become "-,123,456".
    if (grouped) InsertGroups(intPart);
    std::string ascii;
    // No sign on a value that shows as zero.
    if (negative && !(AllZeroDigits(intPart) && AllZeroDigits(fraction))) ascii.push_back('-');
    ascii += intPart;
    if (!fraction.empty()) {
        ascii.push_back('.');
        ascii += fraction;
    }
    AppendLocalized(out, ascii, culture);
}

void AppendNonFinite(std::string& out, double v, const NumberCulture& culture) {
    // NaN has to be tested first: v < 0 is false for it, so it would otherwise be written as
    // positive infinity.
    if (std::isnan(v)) {
        out.append(culture.nanSymbol);
    } else {
        out.append(v < 0 ? culture.negativeInfinitySymbol : culture.positiveInfinitySymbol);
    }
}

void FormatFloating(std::string& out, double v, bool isFloat, const NumberFormat& s,
                    std::string_view format, const NumberCulture& culture) {
    switch (s.letter) {
        case 0:
        case 'G':
        case 'g': {
            // "G0" and "G" both fall back to the default digits of the type.
            const int digits = s.precision > 0 ? s.precision : (isFloat ? 7 : 15);
            out += culture.FormatGeneral(v, digits);
            return;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            // FixedDigits looks for a decimal point, and the text of an infinity or NaN has none,
            // so these values must leave here.
            if (!std::isfinite(v)) return AppendNonFinite(out, v, culture);
            std::string intPart, fraction;
            // The digits come from the absolute value and the sign from signbit. That is also set
            // for -0.0, but AppendFixed drops the sign when all digits shown are zero.
            FixedDigits(std::fabs(v), s.precision < 0 ? 2 : s.precision, intPart, fraction);
            AppendFixed(out, std::signbit(v), intPart, fraction, s.letter == 'N' || s.letter == 'n',
                        culture);
            return;
        }
        default:
            Fail("Format string \"" + std::string(format) + "\" does not apply to a number.");
    }
}

void FormatInteger(std::string& out, const FormatArg& arg, const NumberFormat& s,
                   std::string_view format, const NumberCulture& culture) {
    const bool isSigned = arg.kind() == FormatArg::Kind::Signed;
    // Sign and magnitude travel separately from here. For the lowest 64-bit value the cast gives
    // 2^63, and 0 - 2^63 in unsigned arithmetic is 2^63 again, the right magnitude.
    const bool negative = isSigned && arg.signedValue() < 0;
    // Magnitude without overflow for the most negative value.
    const uint64_t magnitude = isSigned ? (negative ? 0 - static_cast<uint64_t>(arg.signedValue())
                                                    : static_cast<uint64_t>(arg.signedValue()))
                                        : arg.unsignedValue();
    // Enough for the longest texts written here: 20 decimal digits or 16 hexadecimal ones for a
    // 64-bit value.
    char buffer[32];
    auto decimal = [&] {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
        return std::string(buffer, r.ptr);
    };
    switch (s.letter) {
        case 0:
        case 'D':
        case 'd': {
            std::string digits = decimal();
            // The precision counts digits without the sign, so -42 with D5 gives "-00042". Without
            // a format the precision is -1 and nothing is padded.
            if (s.precision > 0 && digits.size() < static_cast<std::size_t>(s.precision)) {
                digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), '0');
            }
            AppendFixed(out, negative, digits, "", false, culture);
            return;
        }
        case 'G':
        case 'g': {
            std::string digits = decimal();
            // 123 with G3 still fits and stays a plain integer; 1234 with G3 goes to the culture's
            // general format.
            if (s.precision > 0 && digits.size() > static_cast<std::size_t>(s.precision)) {
                // More digits than asked for: general format, as for a floating value.
                const double v =
                    negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
                out += culture.FormatGeneral(v, s.precision);
                return;
            }
            AppendFixed(out, negative, digits, "", false, culture);
            return;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const int decimals = s.precision < 0 ? 2 : s.precision;
            // An integer has no fraction to round, so the decimals are just zeros. With N0 the
            // fraction is empty and AppendFixed writes no decimal separator.
            AppendFixed(out, negative, decimal(),
                        std::string(static_cast<std::size_t>(decimals), '0'),
                        s.letter == 'N' || s.letter == 'n', culture);
            return;
        }
        case 'X':
        case 'x': {
            // Negative values show their two's complement at the argument's own width.
            uint64_t bitsValue = isSigned ? static_cast<uint64_t>(arg.signedValue()) : magnitude;
            // A negative value was sign-extended to 64 bits; the mask cuts it back, so a 32-bit -1
            // gives FFFFFFFF. The test for 64 is needed because shifting a 64-bit value by 64 is
            // undefined.
            if (arg.bits() < 64) bitsValue &= (uint64_t{1} << arg.bits()) - 1;
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, bitsValue, 16);
            std::string digits(buffer, r.ptr);
            // to_chars writes hexadecimal letters in lower case, so only 'X' needs a conversion.
            if (s.letter == 'X') digits = Text::ToUpperAscii(digits);
            if (s.precision > 0 && digits.size() < static_cast<std::size_t>(s.precision)) {
                digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), '0');
            }
            out += digits;
            return;
        }
        default:
            Fail("Format string \"" + std::string(format) + "\" does not apply to an integer.");
    }
}

// Widens the text from itemStart to the end of `out`, leaving earlier output alone. Text already
// as wide as asked is never cut. "42" with alignment 5 gets three spaces inserted at itemStart;
// with -5 they go at the end.
void Pad(std::string& out, std::size_t itemStart, int alignment) {
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t length = Text::CodePointCount(std::string_view(out).substr(itemStart));
    if (length >= width) return;
    if (alignment > 0) {
        out.insert(itemStart, width - length, ' ');
    } else {
        out.append(width - length, ' ');
    }
}

}  // namespace

void AppendFormatted(std::string& out, const FormatArg& arg, std::string_view formatString,
                     const NumberCulture& culture) {
    // Only numbers have their format string parsed. One that does not fit throws before anything
    // is appended. The switch has no default, so a new Kind without a case here would append
    // nothing.
    switch (arg.kind()) {
        case FormatArg::Kind::Text:
            out.append(arg.textValue());
            return;
        case FormatArg::Kind::Char:
            Text::AppendUtf8(out, arg.charValue());
            return;
        case FormatArg::Kind::Bool:
            out.append(arg.boolValue() ? "True" : "False");
            return;
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Unsigned:
            return FormatInteger(out, arg, ParseNumberFormat(formatString), formatString, culture);
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            return FormatFloating(out, arg.floatingValue(), arg.kind() == FormatArg::Kind::Float,
                                  ParseNumberFormat(formatString), formatString, culture);
    }
}

std::string FormatArgsStrict(const NumberCulture& culture, std::string_view format,
                             std::span<const FormatArg> args) {
    std::string out;
    // A guess to save reallocations; the result may grow past it.
    out.reserve(format.size() + args.size() * 8);
    const std::size_t n = format.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            Fail("Input string was not in a correct format: unmatched '}' at " + std::to_string(i));
        }
        // Copying byte by byte keeps UTF-8 intact, because the byte of an ASCII brace never occurs
        // inside a multi-byte character.
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        // Pairs are taken from the left: "{{{0}}}" is an escaped brace, the item {0} and another
        // escaped brace, so the argument 7 gives "{7}".
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // A format item: {index[,alignment][:formatString]}
        const std::size_t itemAt = i;
        // Reports the position of the item's opening brace, not where parsing stopped. Fail
        // throws, so the code after a call to bad() can rely on the condition it checked.
        auto bad = [&] {
            Fail("Input string was not in a correct format: bad format item at " +
                 std::to_string(itemAt));
        };
        ++i;
        // The index must follow the brace directly: "{ 0}" is an error, while spaces after the
        // index are skipped.
        if (i >= n || format[i] < '0' || format[i] > '9') bad();
        std::size_t index = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // Testing inside the loop stops a long index before it can overflow. Whether an
            // argument exists is checked once the whole item has been read.
            if (index > 1000000) bad();
            ++i;
        }
        while (i < n && format[i] == ' ')
            ++i;
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ')
                ++i;
            bool negative = false;
            if (i < n && format[i] == '-') {
                negative = true;
                ++i;
            }
            if (i >= n || format[i] < '0' || format[i] > '9') bad();
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                // The limit keeps the int from overflowing and bounds how many spaces one item can
                // add.
                if (alignment > kMaxAlignment) bad();
                ++i;
            }
            if (negative) alignment = -alignment;
            while (i < n && format[i] == ' ')
                ++i;
        }
        std::string_view formatString;
        if (i < n && format[i] == ':') {
            const std::size_t start = ++i;
            // The format string runs to the first '}', so a brace cannot be escaped inside it.
            // Spaces are kept: "{0: F2}" passes " F2" on, which a number rejects.
            while (i < n && format[i] != '}') {
                if (format[i] == '{') bad();
                ++i;
            }
            formatString = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') bad();
        ++i;
        if (index >= args.size()) {
            Fail("Format item {" + std::to_string(index) + "} has no argument (" +
                 std::to_string(args.size()) + " given)");
        }
        // Marks where this item's text begins, so that Pad measures and moves only that.
        const std::size_t itemStart = out.size();
        AppendFormatted(out, args[index], formatString, culture);
        if (alignment != 0) Pad(out, itemStart, alignment);
    }
    return out;
}

std::string FormatArgs(const NumberCulture& culture, std::string_view format,
                       std::span<const FormatArg> args) {
    // Only FormatException is caught; other exceptions, such as a failed allocation, reach the
    // caller. Text built before the fault is discarded with the strict call, so the result is
    // never half formatted.
    try {
        return FormatArgsStrict(culture, format, args);
    } catch (const FormatException& e) {
        Log::Error(std::string("Format error: ") + e.what() + " in \"" + std::string(format) +
                   "\"");
        return std::string(format);
    }
}

}  // namespace Engine
