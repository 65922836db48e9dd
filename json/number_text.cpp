#include "json/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace ZPlugin::Data::Json::NumberText {

namespace {

// libstdc++ answers underflow and overflow alike (result_out_of_range, value untouched), so
// tell them apart by the magnitude of the text: the position of its first significant digit
// plus its exponent.
bool IsUnderflow(std::string_view t) {
    std::size_t i = 0;
    long lead = 0;  // decimal exponent of the first non-zero digit
    bool seen = false, inFraction = false;
    long intDigits = 0, fracZeros = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c == '.') {
            inFraction = true;
        } else if (c >= '0' && c <= '9') {
            if (!inFraction) {
                if (seen || c != '0') {
                    seen = true;
                    ++intDigits;
                }
            } else if (!seen) {
                if (c == '0') {
                    ++fracZeros;
                } else {
                    seen = true;
                }
            }
        } else {
            break;
        }
    }
    lead = intDigits > 0 ? intDigits - 1 : -(fracZeros + 1);
    long exp = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool neg = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
        for (; i < t.size(); ++i) {
            if (exp < 100000000) exp = exp * 10 + (t[i] - '0');
        }
        if (neg) exp = -exp;
    }
    return lead + exp < 0;
}

}  // namespace

bool ParseDouble(std::string_view text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    bool negative = false;
    if (first != last && *first == '-') {
        negative = true;
        ++first;
    }
    if (first == last || *first == '-' || *first == '+') return false;
    // from_chars would also take "inf" and "nan": only digits and a point may lead.
    if (!((*first >= '0' && *first <= '9') || *first == '.')) return false;
    double v = 0;
    auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ptr != last) return false;
    if (r.ec == std::errc::result_out_of_range) {
        if (!IsUnderflow(std::string_view(first, static_cast<std::size_t>(last - first))))
            return false;
        v = 0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

std::size_t WriteGeneral(double v, int digits, char* out) {
    if (digits < 1) digits = 1;
    if (digits > 17) digits = 17;
    char* p = out;
    if (std::signbit(v)) {
        *p++ = '-';
        v = -v;
    }
    if (v == 0) {
        *p++ = '0';
        return static_cast<std::size_t>(p - out);
    }
    char sci[40];
    auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, digits - 1);
    // sci: d[.ddd]e(+|-)XX
    char mant[20];
    int n = 0;
    const char* s = sci;
    for (; s < r.ptr && *s != 'e'; ++s) {
        if (*s != '.') mant[n++] = *s;
    }
    int exp = 0;
    ++s;  // 'e'
    bool expNeg = *s == '-';
    ++s;
    for (; s < r.ptr; ++s)
        exp = exp * 10 + (*s - '0');
    if (expNeg) exp = -exp;
    while (n > 1 && mant[n - 1] == '0')
        --n;
    if (exp > -5 && exp < digits) {
        if (exp >= 0) {
            for (int i = 0; i <= exp; ++i)
                *p++ = i < n ? mant[i] : '0';
            if (n > exp + 1) {
                *p++ = '.';
                for (int i = exp + 1; i < n; ++i)
                    *p++ = mant[i];
            }
        } else {
            *p++ = '0';
            *p++ = '.';
            for (int i = 0; i < -exp - 1; ++i)
                *p++ = '0';
            for (int i = 0; i < n; ++i)
                *p++ = mant[i];
        }
    } else {
        *p++ = mant[0];
        if (n > 1) {
            *p++ = '.';
            for (int i = 1; i < n; ++i)
                *p++ = mant[i];
        }
        *p++ = 'E';
        *p++ = exp < 0 ? '-' : '+';
        int a = exp < 0 ? -exp : exp;
        if (a >= 100) *p++ = static_cast<char>('0' + a / 100);
        *p++ = static_cast<char>('0' + (a / 10) % 10);
        *p++ = static_cast<char>('0' + a % 10);
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace ZPlugin::Data::Json::NumberText
