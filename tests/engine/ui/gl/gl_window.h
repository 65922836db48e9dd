// The window the UI's GL tests draw into: a world stepped at 1/60 s with the UI in its frame,
// a 540 x 960 window without vsync, and the GL back end, which goes again before the window.
#pragma once

#include <memory>

#include "engine/core/application.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_module.h"

namespace Engine::UI::Testing {

struct GlWindow {
    HeadlessRunner runner{1.0 / 60.0, ApplicationOptions{""}};
    std::unique_ptr<SdlWindow> window;

    GlWindow() {
        Install(runner.app());
        SdlWindow::Options options;
        options.width = 540;
        options.height = 960;
        options.vsync = false;
        window = std::make_unique<SdlWindow>(options);
        window->RefreshSize();
        Graphics::SetBackend(std::make_unique<GlRenderBackend>());
    }
    ~GlWindow() { Graphics::SetBackend(nullptr); }
};

}  // namespace Engine::UI::Testing
