// Random GUIDs (session ids, the fallback device id): 32 lower-case hex digits, no separators,
// from the operating system's random source (never the game's seeded streams).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine::Guid {

/// Fills `out` with `size` bytes from the operating system's random source; false when the
/// source fails (the bytes are then not to be used).
bool FillRandom(std::uint8_t* out, std::size_t size);

/// A new random (version 4) GUID as 32 lower-case hex digits.
std::string NewGuid();

}  // namespace Engine::Guid
