// The window's events in our terms: SDL keys onto our key codes, the left mouse button and the
// first finger onto the one pointer, text input and input-method composition, joystick buttons,
// game pads, and focus loss (everything released).
//
// Game pads: a device SDL knows as a game controller is opened when it is plugged in (SDL also
// reports the ones present at start-up) and closed when removed. Its A button is
// JoystickButton0 (OK), B JoystickButton1 and Back JoystickButton11 (both Back), the D-pad the
// four arrow keys; its other buttons and its raw joystick buttons are dropped, so one press never
// arrives twice. A joystick that is not a known controller keeps its raw button numbers. The window
// back end owns SDL and calls this for each event it polls, inside the frame's input step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/input/input.h"

union SDL_Event;

namespace Engine {

/// Our key code for an SDL key code (SDL_Keycode), or None for keys the game never reads.
KeyCode KeyFromSdl(std::int32_t sdlKey);

/// Turns SDL events into input state.
class SdlInputMapper {
public:
    /// The window's size in SDL's mouse units and its drawable size in pixels (they differ on
    /// high-density screens); positions become drawable pixels with the origin at the bottom left.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// Applies one event; returns whether it was an input event.
    bool Feed(InputState& state, const SDL_Event& event);
    /// The pause a window event means: minimised pauses the application and restored resumes
    /// it, as a phone does when the game leaves the screen and comes back; other events none.
    static std::optional<bool> PausedBy(const SDL_Event& event);

    /// How controllers are opened (by device index, answering the joystick instance id, or -1
    /// when it fails) and closed (by instance id). The defaults use SDL's game-controller
    /// subsystem; tests plug in their own.
    struct ControllerHooks {
        std::function<std::int32_t(int deviceIndex)> open;
        std::function<void(std::int32_t instanceId)> close;
    };
    void SetControllerHooks(ControllerHooks hooks) { hooks_ = std::move(hooks); }
    /// The instance ids of the open controllers.
    const std::vector<std::int32_t>& controllers() const { return controllers_; }
    /// Closes every open controller.
    void CloseControllers();

private:
    bool IsController(std::int32_t instanceId) const;
    ControllerHooks hooks_;
    std::vector<std::int32_t> controllers_;
    Vector2 FromWindow(float x, float y) const;
    int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
    std::int64_t finger_ = -1;  // the finger that drives the pointer, -1 when none
    bool mouseDown_ = false;
};

}  // namespace Engine
