/*
 * Opens an SDL window with an OpenGL context and turns its event queue into input, pause, quit and
 * size changes. The constructor brings up video, window and context in that order, and the
 * destructor takes them down in reverse. Each pump object keeps a reference to its window and
 * reads the handle through it, so the window has to outlive it. Window and drawable sizes are
 * tracked separately because they differ on high-density displays; the drawable size is the one
 * reported to `Screen`.
 */
#include "engine/render/gl/sdl_window.h"

#include <SDL.h>

#include "engine/core/application.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_library.h"

namespace Engine {

class SdlWindow::EventPump final : public InputSource {
public:
    explicit EventPump(SdlWindow& window) : window_(window) {
        UpdateSizes();
        // Text (and the input method) only while a field is being edited.
        Sdl::Core().StopTextInput();
    }
    ~EventPump() override {
        if (textInput_) Sdl::Core().StopTextInput();
        mapper_.CloseControllers();
    }

    // Can be called repeatedly while a field is edited: the rect is stored and placed each time,
    // but text input is started only if SDL does not already have it active.
    void SetTextInput(bool active, const Rect& rect) override {
        textInput_ = active;
        textRect_ = rect;
        if (!active) {
            Sdl::Core().StopTextInput();
            return;
        }
        PlaceTextInputRect();
        if (!Sdl::Core().IsTextInputActive()) Sdl::Core().StartTextInput();
    }

    // Drains the whole queue in one call. Quit, resize and pause events are consumed here and
    // never reach the mapper; quit and pause requests are dropped when there is no current
    // application.
    void Pump(InputState& state) override {
        SDL_Event e;
        while (Sdl::Core().PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                if (Application* app = Application::Current()) app->RequestQuit();
                continue;
            }
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              e.window.event == SDL_WINDOWEVENT_RESIZED)) {
                UpdateSizes();
                continue;
            }
            if (std::optional<bool> paused = SdlInputMapper::PausedBy(e)) {
                if (Application* app = Application::Current()) app->SetPaused(*paused);
                continue;
            }
            mapper_.Feed(state, e);
        }
    }

private:
    void UpdateSizes() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        Sdl::Core().GetWindowSize(window_.window_, &ww, &wh);
        Sdl::Core().GL_GetDrawableSize(window_.window_, &dw, &dh);
        mapper_.SetSizes(ww, wh, dw, dh);
        Screen::SetSize(dw, dh);
        // The mapper and `Screen` get the sizes as SDL reported them; the kept copies are at least
        // 1 so that the divisions in PlaceTextInputRect never meet a zero.
        windowW_ = ww > 0 ? ww : 1, windowH_ = wh > 0 ? wh : 1;
        drawableW_ = dw > 0 ? dw : 1, drawableH_ = dh > 0 ? dh : 1;
        // A resize changes both the scale and the height used for the flip, so a rect placed
        // earlier would be stale.
        if (textInput_) PlaceTextInputRect();
    }
    // The candidate window goes by the field's rect, which SDL takes in window units from the
    // top left; ours is in drawable pixels from the bottom left.
    void PlaceTextInputRect() {
        const float sx = float(windowW_) / float(drawableW_),
                    sy = float(windowH_) / float(drawableH_);
        SDL_Rect r;
        r.x = int(textRect_.x * sx);
        // With a 540x960 window and a 1080x1920 drawable, a field at y 200 and 80 high gives (1920
        // - 200 - 80) * 0.5 = 820, its top edge in window units.
        r.y = int((float(drawableH_) - textRect_.y - textRect_.height) * sy);
        r.w = int(textRect_.width * sx);
        r.h = int(textRect_.height * sy);
        Sdl::Core().SetTextInputRect(&r);
    }
    SdlWindow& window_;
    SdlInputMapper mapper_;
    bool textInput_ = false;
    Rect textRect_;
    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
};

SdlWindow::SdlWindow(const Options& options) {
    if (Sdl::Core().InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + Sdl::Core().GetError());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before CreateWindow.
    Sdl::Core().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl::Core().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Sdl::Core().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Sdl::Core().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Sdl::Core().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window_ =
        Sdl::Core().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        // The message is copied before the cleanup calls, which could replace it. Cleanup is by
        // hand because the destructor does not run when a constructor throws.
        std::string why = Sdl::Core().GetError();
        Sdl::Core().QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + why);
    }
    context_ = Sdl::Core().GL_CreateContext(window_);
    if (!context_) {
        std::string why = Sdl::Core().GetError();
        Sdl::Core().DestroyWindow(window_);
        Sdl::Core().QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make an OpenGL 3.3 core context: " + why);
    }
    Sdl::Core().GL_MakeCurrent(window_, context_);
    // True only if vsync was asked for and the driver accepted it; otherwise the interval is set
    // to 0 explicitly.
    vsync_ = options.vsync && Sdl::Core().GL_SetSwapInterval(1) == 0;
    if (!vsync_) Sdl::Core().GL_SetSwapInterval(0);
    // Game pads are optional: without the subsystem the window still runs on keys.
    pads_ = Sdl::Core().InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    RefreshSize();
}

SdlWindow::~SdlWindow() {
    if (context_) Sdl::Core().GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) Sdl::Core().DestroyWindow(window_);
    // Quit only if its start succeeded, since SDL counts starts and quits per subsystem.
    if (pads_) Sdl::Core().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Sdl::Core().QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SwapBuffers() {
    Sdl::Core().GL_SwapWindow(window_);
}

void SdlWindow::RefreshSize() {
    int dw = 0, dh = 0;
    Sdl::Core().GL_GetDrawableSize(window_, &dw, &dh);
    Screen::SetSize(dw, dh);
}

std::unique_ptr<InputSource> SdlWindow::MakeInputSource() {
    return std::make_unique<EventPump>(*this);
}

}  // namespace Engine
