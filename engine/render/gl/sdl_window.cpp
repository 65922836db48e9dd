#include "engine/render/gl/sdl_window.h"

#include <SDL.h>

#include "engine/core/application.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/screen.h"

namespace Engine {

class SdlWindow::EventPump final : public InputSource {
public:
    explicit EventPump(SdlWindow& window) : window_(window) { UpdateSizes(); }

    void Pump(InputState& state) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                if (Application* app = Application::Current()) app->RequestQuit();
                continue;
            }
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              e.window.event == SDL_WINDOWEVENT_RESIZED)) {
                UpdateSizes();
                continue;
            }
            mapper_.Feed(state, e);
        }
    }

private:
    void UpdateSizes() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_.window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_.window_, &dw, &dh);
        mapper_.SetSizes(ww, wh, dw, dh);
        Screen::SetSize(dw, dh);
    }
    SdlWindow& window_;
    SdlInputMapper mapper_;
};

SdlWindow::SdlWindow(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make an OpenGL 3.3 core context: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    RefreshSize();
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::RefreshSize() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    Screen::SetSize(dw, dh);
}

std::unique_ptr<InputSource> SdlWindow::MakeInputSource() {
    return std::make_unique<EventPump>(*this);
}

}  // namespace Engine
