/*
 * Validates the content type and the name of a bundle record. Both functions return the reason for
 * a refusal, or an empty string on success, and both check the length first, so their loops run
 * over a bounded, non-empty text.
 */
#include "engine/platform/bundle_format.h"

namespace Engine::BundleFormat {

std::string CheckType(std::string_view type) {
    if (type.empty() || type.size() > kMaxTypeBytes) return "content type of bad length";
    for (char c : type)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return "content type with a character other than a-z and 0-9";
    return {};
}

std::string CheckName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return "name of bad length";
    // UTF-8 shape (no overlongs, no surrogates, nothing past U+10FFFF) and no control characters.
    std::size_t i = 0;
    while (i < name.size()) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F) return "name with a control character";
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        } else {
            return "name that is not UTF-8";
        }
        // A lead byte that promises more bytes than are left stops here, before the loop below
        // could read past the end.
        if (i + len > name.size()) return "name that is not UTF-8";
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(name[i + k]);
            if ((c & 0xC0) != 0x80) return "name that is not UTF-8";
            cp = (cp << 6) | (c & 0x3F);
        }
        // Indexed by len: the smallest code point that needs that many bytes. C0 AF decodes to
        // 0x2F with len 2, below 0x80, so it is refused as overlong.
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return "name that is not UTF-8";
        // These take two bytes in UTF-8 (C2 80 to C2 9F), so the single-byte test above cannot see
        // them.
        if (cp >= 0x80 && cp <= 0x9F) return "name with a control character";
        i += len;
    }
    return {};
}

}  // namespace Engine::BundleFormat
