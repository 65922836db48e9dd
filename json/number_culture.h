// The number culture: how numbers turn into text and back for one language.
//
// One process-wide current culture (en-US until the language layer sets another) serves the
// plain texts of values and the parsing of number texts typed by people or stored in their
// form. Anything stored or sent as JSON uses the invariant form instead. Nothing here reads or
// changes the C or C++ global locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

struct NumberCulture {
    std::string_view name;  ///< "en-US"; empty for the invariant culture
    std::string_view decimalSeparator, groupSeparator, negativeSign, positiveSign;
    std::string_view nanSymbol, positiveInfinitySymbol, negativeInfinitySymbol;

    /// The culture-neutral form (en-US separators and symbols).
    static const NumberCulture& Invariant();
    /// One of the known cultures by name ("fr-FR"), or null.
    static const NumberCulture* Find(std::string_view name);
    /// The process-wide current culture; en-US until SetCurrent.
    static const NumberCulture& Current();
    /// Makes `c` current for every thread; `c` must live for the rest of the process.
    static void SetCurrent(const NumberCulture& c);

    /// Decimal text of an integer ("-42").
    std::string FormatInteger(int64_t v) const;
    /// General format with at most `significantDigits` digits: fixed notation while the decimal
    /// exponent lies in [-4, digits), else "1.5E+20" (sign and at least two exponent digits).
    std::string FormatGeneral(double v, int significantDigits) const;

    /// Integer style: surrounding white space and one leading sign; the value must fit.
    bool TryParseInt32(std::string_view text, int32_t& value) const;
    bool TryParseInt64(std::string_view text, int64_t& value) const;
    /// Float style: white space, leading sign, group separators in the integer part, decimal
    /// separator, exponent, and the NaN and infinity symbols. Overflow fails, underflow gives 0.
    bool TryParseFloat(std::string_view text, float& value) const;
    bool TryParseDouble(std::string_view text, double& value) const;
};

}  // namespace Engine
