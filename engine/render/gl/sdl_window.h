// The desktop window: an SDL2 window with an OpenGL 3.3 core context (functions through
// libepoxy), resizable, its drawable size reported to the screen. `InputSourceFor` gives the
// input source that pumps the window's events each frame: input events go through the SDL
// mapping of the input module, closing the window asks the application to quit, and a resize
// updates the screen size. Only the app and the GL test make one; headless runs never do.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/input/input.h"

struct SDL_Window;

namespace Engine {

class SdlWindow {
public:
    struct Options {
        std::string title = "parking";
        int width = 540;
        int height = 960;
        bool resizable = true;
        bool visible = true;
        bool vsync = true;
    };

    /// Opens the window and makes its context current; failure raises std::runtime_error with
    /// SDL's reason (no display, no GL 3.3 core).
    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Shows what was drawn.
    void SwapBuffers();
    /// Reads the window's and drawable sizes again and reports the drawable one to the screen.
    void RefreshSize();
    /// A source that pumps this window's events (the window must outlive it).
    std::unique_ptr<InputSource> MakeInputSource();

    SDL_Window* handle() const { return window_; }
    /// Whether swaps wait for the display (false when asked not to or when the driver refused).
    bool vsync() const { return vsync_; }

private:
    class EventPump;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool pads_ = false;  // the game-controller subsystem started
};

}  // namespace Engine
