#include "json/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "json/power5_table.h"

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

namespace {
__extension__ typedef unsigned __int128 U128;
}

bool DecimalToDouble(uint64_t w, int q, bool negative, double& value) {
    if (w == 0) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    // Both factors exact in a double: one rounding, which is the nearest.
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (w <= (uint64_t(1) << 53) && q >= -22 && q <= 22) {
        double d = static_cast<double>(w);
        d = q < 0 ? d / kExact[-q] : d * kExact[q];
        value = negative ? -d : d;
        return true;
    }
    if (q < kPower5Min || q > kPower5Max) return false;
    // w * 10^q = (w << l) * T * 2^(q - shift - l), with T the 128-bit significand of 5^q. The
    // top 128 bits H of the 192-bit product are within two units of the exact value's; the
    // 53 bits under H's leading one are the double's, the bits below decide the rounding.
    const Power5& t = kPower5[q - kPower5Min];
    const int l = std::countl_zero(w);
    const uint64_t W = w << l;
    const U128 high = static_cast<U128>(W) * t.high;
    const U128 low = static_cast<U128>(W) * t.low;
    const U128 H = high + (low >> 64);
    const int top = static_cast<int>(H >> 127);  // the leading one at bit 126 or 127
    const int shift = 74 + top;
    uint64_t m = static_cast<uint64_t>(H >> shift);
    const U128 rest = H & ((static_cast<U128>(1) << shift) - 1);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    if (rest + 2 >= half && rest <= half + 2) return false;  // too close to call
    if (rest > half) ++m;
    int e = 64 + q - t.shift - l + shift;  // value = m * 2^e
    if (m == (uint64_t(1) << 53)) {
        m >>= 1;
        ++e;
    }
    const int biased = e + 52 + 1023;
    if (biased < 1 || biased > 2046) return false;  // subnormal or beyond the range
    const uint64_t bits =
        (uint64_t(negative) << 63) | (uint64_t(biased) << 52) | (m & ((uint64_t(1) << 52) - 1));
    std::memcpy(&value, &bits, sizeof bits);
    return true;
}

namespace {

// The general format of a positive value's significant digits mant[0..n) (no trailing zeros)
// and decimal exponent, for a precision of `digits`.
char* FormatGeneral(const char* mant, int n, int exp, int digits, char* p) {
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
    return p;
}

// Splits to_chars' scientific text "d[.ddd]e(+|-)XX" into digits and exponent.
void SplitScientific(const char* s, const char* end, char* mant, int& n, int& exp) {
    n = 0;
    for (; s < end && *s != 'e'; ++s) {
        if (*s != '.') mant[n++] = *s;
    }
    ++s;  // 'e'
    const bool negative = *s == '-';
    ++s;
    exp = 0;
    for (; s < end; ++s)
        exp = exp * 10 + (*s - '0');
    if (negative) exp = -exp;
}

// The seven significant digits of a positive normal float v = m * 2^k, correctly rounded from
// its exact value: N = round(v * 10^(6 - e)) with e its decimal exponent, from an exact product
// with the 128-bit significand of 5^(6 - e). Declined (false) when the bits under N are too
// close to one half for the product's error to tell.
bool Float7Digits(float v, char* mant, int& n, int& exp) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const uint64_t m = (bits & 0x7FFFFF) | 0x800000;
    const int k = static_cast<int>((bits >> 23) & 0xFF) - 150;
    // floor(log10(2^(k + 23))), the decimal exponent or one less
    int e = ((k + 23) * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int q = 6 - e;
        if (q < kPower5Min || q > kPower5Max) return false;
        const Power5& t = kPower5[q - kPower5Min];
        // v * 10^q = m * T * 2^(k + q - shift) = P * 2^-sh
        const U128 hi = static_cast<U128>(m) * t.high;
        const U128 lo = static_cast<U128>(m) * t.low;
        const U128 top = hi + (lo >> 64);  // P >> 64, within one unit
        const int sh = t.shift - k - q - 64;
        if (sh < 2 || sh > 100) return false;
        uint64_t N = static_cast<uint64_t>(top >> sh);
        if (N >= 10000000) {
            ++e;
            continue;
        }
        if (N < 1000000 && attempt == 0) {
            --e;
            continue;
        }
        const U128 rest = top & ((static_cast<U128>(1) << sh) - 1);
        const U128 half = static_cast<U128>(1) << (sh - 1);
        if (rest + 1 >= half && rest <= half + 1) return false;
        if (rest > half) ++N;
        if (N == 10000000) {
            N = 1000000;
            ++e;
        }
        for (int i = 6; i >= 0; --i) {
            mant[i] = static_cast<char>('0' + N % 10);
            N /= 10;
        }
        n = 7;
        while (n > 1 && mant[n - 1] == '0')
            --n;
        exp = e;
        return true;
    }
    return false;
}

}  // namespace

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
    char mant[20];
    int n = 0, exp = 0;
    SplitScientific(sci, r.ptr, mant, n, exp);
    while (n > 1 && mant[n - 1] == '0')
        --n;
    return static_cast<std::size_t>(FormatGeneral(mant, n, exp, digits, p) - out);
}

std::size_t WriteFloat(float v, char* out) {
    const float a = std::fabs(v);
    if (!(a >= std::numeric_limits<float>::min()) || std::isinf(a)) return WriteGeneral(v, 7, out);
    char mant[12];
    int n = 0, exp = 0;
    if (!Float7Digits(a, mant, n, exp)) return WriteGeneral(v, 7, out);
    char* p = out;
    if (std::signbit(v)) *p++ = '-';
    return static_cast<std::size_t>(FormatGeneral(mant, n, exp, 7, p) - out);
}

}  // namespace ZPlugin::Data::Json::NumberText
