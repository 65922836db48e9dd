// Random GUIDs (session ids, the fallback device id): 32 lower-case hex digits, no separators,
// from the operating system's random source (never the game's seeded streams).
#pragma once

#include <string>

namespace Engine::Guid {

/// A new random (version 4) GUID as 32 lower-case hex digits.
std::string NewGuid();

}  // namespace Engine::Guid
