/*
 * Turns bytes into Base64 text and back, three bytes to four characters at a time. Encode looks
 * digits up in the alphabet, and Decode uses a reverse table derived from that same alphabet at
 * compile time, so the two cannot drift apart.
 */
#include "framework/crypto/base64.h"

#include <array>

#include "framework/crypto/crypto_error.h"

namespace ZPlugin::Security {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeReverse() {
    std::array<std::int8_t, 256> table{};
    // The fill has to be -1 because 0 is a real digit, the value of 'A'; Decode takes a negative
    // entry as a character outside the alphabet.
    for (auto& v : table)
        v = -1;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr auto kReverse = MakeReverse();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes form one 24-bit number that is cut into four 6-bit digits: "Man" (77, 97,
        // 110) gives 19, 22, 5, 46, which is "TWFu".
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = data.size() - i;
    if (rest == 1) {
        // One byte fills the first digit and two bits of the second, the rest being zero: "M" (77)
        // gives 19 and 16, so "TQ==".
        const std::uint32_t v = data[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

Bytes Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    // White space goes first, so that the length test and the groups of four count only digits and
    // padding.
    for (char c : text) {
        if (!IsSpace(c)) clean += c;
    }
    if (clean.size() % 4 != 0)
        throw CryptoError("Base64 text has a length that is not a multiple of 4");
    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        int pad = 0;
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = clean[i + j];
            if (c == '=') {
                // Padding only at the end of the last quantum, and at most two of it.
                if (!last || j < 2) throw CryptoError("Base64 text has padding in the wrong place");
                ++pad;
                // Padding still shifts by six bits, so the first byte of the group ends up at bit
                // 16 however many digits there were.
                v <<= 6;
                continue;
            }
            if (pad > 0) throw CryptoError("Base64 text has data after its padding");
            const std::int8_t d = kReverse[static_cast<unsigned char>(c)];
            if (d < 0) throw CryptoError("Base64 text holds a character outside the alphabet");
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // The casts keep the low 8 bits. "TQ==" has pad = 2 and yields the single byte 77; one "="
        // yields two bytes.
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string ToText(std::span<const std::uint8_t> data) {
    return std::string(data.begin(), data.end());
}

}  // namespace ZPlugin::Security
