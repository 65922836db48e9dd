/*
 * Draws bytes from the kernel and shapes them into a GUID: NewGuid has FillRandom fill 16 bytes,
 * fixes the version and variant bits, then writes two hex digits per byte.
 */
#include "engine/platform/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace Engine::Guid {

bool FillRandom(std::uint8_t* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::getrandom(out + got, size - got, 0);
        if (n < 0) {
            // A signal can interrupt the call before it yields bytes; the loop asks again, and
            // also after a short read.
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string NewGuid() {
    std::uint8_t bytes[16];
    if (!FillRandom(bytes, sizeof bytes)) throw std::runtime_error("no random source for a GUID");
    // For example 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (std::uint8_t b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0F]);
    }
    return out;
}

}  // namespace Engine::Guid
