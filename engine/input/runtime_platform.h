// Which platform the game runs on. The desktop build is Linux; the Android back-key handlers
// act only on Android, and tests force the answer to try them.
#pragma once

#include <optional>

namespace Engine {

enum class RuntimePlatform { Linux, Android };

/// The platform: the override when set, else the one the build runs on.
RuntimePlatform CurrentPlatform();
inline bool IsAndroid() {
    return CurrentPlatform() == RuntimePlatform::Android;
}
/// Forces the answer (tests); nullopt restores the real one.
void SetPlatformOverride(std::optional<RuntimePlatform> platform);

}  // namespace Engine
