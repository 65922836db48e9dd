// The composite formatter: "{index[,alignment][:format]}" items over typed arguments.
//
//   Format("fps {0:F2}", fps)        -> "fps 59.94"   (current number culture)
//   Format("{0}%", 54.000004f)       -> "54%"         (float: 7 significant digits)
//   Format("[{0,5}|{1,-3}]", 42, "a") -> "[   42|a  ]"
//
// "{{" and "}}" stand for literal braces. Positive alignment pads on the left, negative on the
// right, counting code points. Numbers follow the current NumberCulture (never the C locale):
// with no format a float is written with 7 significant digits and a double with 15 (general
// format); bools are "True" / "False". Format strings for numbers:
//   G[n]  general, n significant digits (integers: their decimal text when n is 0 or absent)
//   F[n]  fixed point, n decimals (default 2); halves round away from zero
//   N[n]  like F with group separators
//   D[n]  integers only, at least n digits
//   X[n]  integers only, upper-case hexadecimal with at least n digits ("x" for lower case)
// Texts and characters ignore the format string. A type with a `ToString()` member is written
// through it.
//
// Format() never throws on a bad format text: it logs the error and returns the format text
// unformatted, so a broken translation shows its placeholders instead of ending the frame.
// FormatStrict() throws FormatException for callers that must see the fault.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "json/number_culture.h"

namespace Engine {

/// A malformed format text, an argument index without an argument, or a format string that
/// does not fit its argument.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One argument of a composite format, captured by type.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Char, Text };

    static FormatArg Signed(int64_t v, int bits) {
        FormatArg a(Kind::Signed);
        a.signed_ = v;
        a.bits_ = bits;
        return a;
    }
    static FormatArg Unsigned(uint64_t v, int bits) {
        FormatArg a(Kind::Unsigned);
        a.unsigned_ = v;
        a.bits_ = bits;
        return a;
    }
    static FormatArg Float(float v) {
        FormatArg a(Kind::Float);
        a.double_ = v;
        return a;
    }
    static FormatArg Double(double v) {
        FormatArg a(Kind::Double);
        a.double_ = v;
        return a;
    }
    static FormatArg Bool(bool v) {
        FormatArg a(Kind::Bool);
        a.bool_ = v;
        return a;
    }
    static FormatArg Char(char32_t v) {
        FormatArg a(Kind::Char);
        a.char_ = v;
        return a;
    }
    /// The text must outlive the formatting call.
    static FormatArg Text(std::string_view v) {
        FormatArg a(Kind::Text);
        a.text_ = v;
        return a;
    }
    /// A text owned by the argument (the result of a `ToString()`).
    static FormatArg OwnedText(std::string v) {
        FormatArg a(Kind::Text);
        a.owned_ = std::move(v);
        a.ownsText_ = true;
        return a;
    }

    Kind kind() const { return kind_; }
    int64_t signedValue() const { return signed_; }
    uint64_t unsignedValue() const { return unsigned_; }
    double floatingValue() const { return double_; }
    bool boolValue() const { return bool_; }
    char32_t charValue() const { return char_; }
    std::string_view textValue() const { return ownsText_ ? std::string_view(owned_) : text_; }
    /// Width in bits of an integer argument (for the two's complement of X).
    int bits() const { return bits_; }

private:
    explicit FormatArg(Kind k) : kind_(k) {}

    Kind kind_;
    int64_t signed_ = 0;
    uint64_t unsigned_ = 0;
    double double_ = 0;
    bool bool_ = false;
    char32_t char_ = 0;
    int bits_ = 0;
    bool ownsText_ = false;
    std::string_view text_;
    std::string owned_;
};

namespace Detail {

template <typename T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

template <typename T>
FormatArg MakeFormatArg(const T& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return FormatArg::Bool(v);
    } else if constexpr (std::is_same_v<U, char>) {
        return FormatArg::Char(static_cast<unsigned char>(v));
    } else if constexpr (std::is_same_v<U, char16_t> || std::is_same_v<U, char32_t>) {
        return FormatArg::Char(v);
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        return FormatArg::Signed(v, static_cast<int>(sizeof(U) * 8));
    } else if constexpr (std::is_integral_v<U>) {
        return FormatArg::Unsigned(v, static_cast<int>(sizeof(U) * 8));
    } else if constexpr (std::is_same_v<U, float>) {
        return FormatArg::Float(v);
    } else if constexpr (std::is_floating_point_v<U>) {
        return FormatArg::Double(static_cast<double>(v));
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return FormatArg::Text(v ? std::string_view(v) : std::string_view());
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        return FormatArg::Text(std::string_view(v));
    } else if constexpr (HasToString<U>) {
        return FormatArg::OwnedText(v.ToString());
    } else {
        static_assert(!std::is_enum_v<U>, "format an enumeration by its name or number explicitly");
        static_assert(std::is_arithmetic_v<U>, "no text form for this argument type");
        return FormatArg::Bool(false);
    }
}

}  // namespace Detail

/// Formats with the given culture; throws FormatException.
std::string FormatArgsStrict(const NumberCulture& culture, std::string_view format,
                             std::span<const FormatArg> args);
/// Formats with the given culture; on a FormatException logs it and returns `format` as is.
std::string FormatArgs(const NumberCulture& culture, std::string_view format,
                       std::span<const FormatArg> args);
/// Appends one value formatted by a format string ("F2", "X8", "" ...); throws FormatException.
void AppendFormatted(std::string& out, const FormatArg& arg, std::string_view formatString,
                     const NumberCulture& culture);

/// Composite format in the current culture; a bad format text is logged and returned as is.
template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    const FormatArg list[] = {Detail::MakeFormatArg(args)..., FormatArg::Bool(false)};
    return FormatArgs(NumberCulture::Current(), format, std::span(list, sizeof...(Args)));
}

/// Composite format in the current culture; throws FormatException.
template <typename... Args>
std::string FormatStrict(std::string_view format, const Args&... args) {
    const FormatArg list[] = {Detail::MakeFormatArg(args)..., FormatArg::Bool(false)};
    return FormatArgsStrict(NumberCulture::Current(), format, std::span(list, sizeof...(Args)));
}

/// Composite format in a given culture (logs like Format).
template <typename... Args>
std::string FormatIn(const NumberCulture& culture, std::string_view format, const Args&... args) {
    const FormatArg list[] = {Detail::MakeFormatArg(args)..., FormatArg::Bool(false)};
    return FormatArgs(culture, format, std::span(list, sizeof...(Args)));
}

/// Composite format in the invariant culture, for texts that machines read back (bridge
/// arguments, wire texts); logs like Format.
template <typename... Args>
std::string FormatInvariant(std::string_view format, const Args&... args) {
    return FormatIn(NumberCulture::Invariant(), format, args...);
}

/// One value as text by a format string, in the current culture ("F2" -> "3.14"); throws
/// FormatException for a format string that does not fit the value.
template <typename T>
std::string ToText(const T& value, std::string_view formatString = {}) {
    std::string out;
    AppendFormatted(out, Detail::MakeFormatArg(value), formatString, NumberCulture::Current());
    return out;
}

}  // namespace Engine
