// UTF-8 helpers of the JSON documents. Invalid bytes decode as U+FFFD, one per maximal
// ill-formed subpart. Unpaired UTF-16 surrogates (from \u escapes) are kept as their 3-byte
// sequences, which only the writer decodes back into their unit.
#pragma once

#include <cstdint>
#include <string>

namespace ZPlugin::Data::Json::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the code point at [p, end) (p < end); sets `len` to the bytes taken. With
/// `surrogates`, 3-byte sequences of U+D800..U+DFFF are accepted as their unit.
inline char32_t Decode(const unsigned char* p, const unsigned char* end, int& len,
                       bool surrogates = false) {
    unsigned char b = p[0];
    if (b < 0x80) {
        len = 1;
        return b;
    }
    auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    len = 1;
    if (b >= 0xC2 && b <= 0xDF) {
        if (!cont(1)) return kReplacement;
        len = 2;
        return (char32_t(b & 0x1F) << 6) | (p[1] & 0x3F);
    }
    if (b >= 0xE0 && b <= 0xEF) {
        if (p + 1 >= end) return kReplacement;
        unsigned char c = p[1];
        unsigned char lo = b == 0xE0 ? 0xA0 : 0x80;
        unsigned char hi = (b == 0xED && !surrogates) ? 0x9F : 0xBF;
        if (c < lo || c > hi) return kReplacement;
        if (!cont(2)) {
            len = 2;
            return kReplacement;
        }
        len = 3;
        return (char32_t(b & 0x0F) << 12) | (char32_t(c & 0x3F) << 6) | (p[2] & 0x3F);
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (p + 1 >= end) return kReplacement;
        unsigned char c = p[1];
        unsigned char lo = b == 0xF0 ? 0x90 : 0x80;
        unsigned char hi = b == 0xF4 ? 0x8F : 0xBF;
        if (c < lo || c > hi) return kReplacement;
        if (!cont(2)) {
            len = 2;
            return kReplacement;
        }
        if (!cont(3)) {
            len = 3;
            return kReplacement;
        }
        len = 4;
        return (char32_t(b & 0x07) << 18) | (char32_t(c & 0x3F) << 12) |
               (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    }
    return kReplacement;
}

/// Appends the UTF-8 form of `cp` (surrogate units as their 3-byte sequences).
inline void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace ZPlugin::Data::Json::Utf8
