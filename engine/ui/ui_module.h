// Plugging the UI into the frame: the event system's step in slot UIEvents, the rebuild in slot
// UIRebuild, and the "pointer over blocking UI" answer for the input module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Application;
}

namespace Engine::UI {

class Font;

/// Registers the UI's frame steps and the blocking query. Call once per application.
void Install(Application& app);

/// The CJK font the build copies into its assets (falling back on the system's copy), or null
/// when neither is there. The file is read when a text first needs the font.
std::shared_ptr<Font> LoadCjkFont();
/// Loads the CJK font and makes it the font of "zh-CN", "zh-TW" and "en" and the default.
/// False when it could not be found (texts keep the fixed-metrics font).
bool InstallDefaultFonts();

}  // namespace Engine::UI
