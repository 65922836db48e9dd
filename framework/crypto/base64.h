// Standard Base64 (RFC 4648 alphabet, "=" padding), the text form of every
// cipher output in the game. Decoding skips ASCII white space, so a file that
// ends in a newline still reads; anything else malformed is a CryptoError.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZPlugin::Security {

using Bytes = std::vector<std::uint8_t>;

struct Base64 {
    /// Encodes bytes as padded Base64 text.
    static std::string Encode(std::span<const std::uint8_t> data);
    /// Decodes padded Base64 text; throws CryptoError on a bad character, length or padding.
    static Bytes Decode(std::string_view text);
};

/// The bytes of a text, unchanged (texts are UTF-8 already).
Bytes ToBytes(std::string_view text);
/// The text of some bytes, unchanged.
std::string ToText(std::span<const std::uint8_t> data);

}  // namespace ZPlugin::Security
