// The shipped game in an OpenGL window of the desktop's size (540 x 960), in the language given,
// with no rewarded video ready. `Picture` draws a frame and writes it as <name>.png into
// PARKING_SCREENSHOT_DIR when that names a folder.
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_module.h"
#include "framework/prefs/user_prefs_aes.h"
#include "tests/screens/play_fixture.h"

namespace ScreensTest {

/// An OpenGL window of the desktop's size (540 x 960), the GL back end drawing into it and the
/// default fonts installed; the back end goes with the window.
struct GlWindow {
    std::unique_ptr<Engine::SdlWindow> window;

    GlWindow() {
        Engine::SdlWindow::Options options;
        options.width = 540;
        options.height = 960;
        options.vsync = false;
        window = std::make_unique<Engine::SdlWindow>(options);
        window->RefreshSize();
        Engine::Graphics::SetBackend(std::make_unique<Engine::GlRenderBackend>());
        Engine::UI::InstallDefaultFonts();
    }
    ~GlWindow() {
        Engine::Graphics::SetBackend(nullptr);
        window.reset();
    }
};

struct GameWindow : PlayedGame {
    GlWindow gl;

    explicit GameWindow(const char* lang) : PlayedGame(540, 960) {
        NoVideoReady();
        ZPlugin::Security::UserPrefsAES::SetString("lang", lang);
    }
    /// Draws the frame; writes it as <name>.png into the screenshot folder when one is set.
    std::shared_ptr<Engine::Texture2D> Picture(const std::string& name) {
        Engine::Graphics::RenderFrame();
        auto shot = Engine::Graphics::CaptureScreen();
        const char* dir = std::getenv("PARKING_SCREENSHOT_DIR");
        if (shot && dir && *dir)
            std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
                << shot->EncodeToPNG();
        return shot;
    }
};

}  // namespace ScreensTest
