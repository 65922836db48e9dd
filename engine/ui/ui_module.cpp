/*
 * Hooks UI event processing and rebuilding into the application's frame slots and registers the
 * default fonts. Install and InstallDefaultFonts don't call each other.
 */
#include "engine/ui/ui_module.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"

namespace Engine::UI {

void Install(Application& app) {
    app.AddToSlot(FrameSlot::UIEvents, "UIEvents", [] {
        if (EventSystem* es = EventSystem::current()) es->Process();
    });
    app.AddToSlot(FrameSlot::UIRebuild, "UIRebuild", [] { UISystem::Rebuild(); });
    // Without a current event system the answer is false, so nothing counts as blocking.
    Input::SetBlockingUIQuery([] {
        EventSystem* es = EventSystem::current();
        return es && es->IsPointerOverGameObject();
    });
}

// Returns the first candidate that is a regular file and opens for reading; the build's copy is
// tried before the system's.
std::shared_ptr<Font> LoadCjkFont() {
    const std::string candidates[] = {std::string(PARKING_UI_FONT_DIR) + "/wqy-microhei.ttc",
                                      PARKING_UI_SYSTEM_CJK_FONT};
    for (const auto& path : candidates) {
        // The file is 5 MB: it is read when a text first needs it, not here.
        std::error_code ec;
        // Passing an error code makes a failed lookup move on to the next path instead of
        // throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (!std::ifstream(path, std::ios::binary)) continue;  // unreadable: as a missing file
        return Font::FromFile(path, "wqy-microhei");
    }
    return nullptr;
}

// One font object is shared by all three languages and the default. On failure no font setting is
// touched.
bool InstallDefaultFonts() {
    auto font = LoadCjkFont();
    if (!font) return false;
    for (const char* lang : {"zh-CN", "zh-TW", "en"})
        Font::SetLanguageFont(lang, font);
    Font::SetDefaultFont(font);
    return true;
}

}  // namespace Engine::UI
