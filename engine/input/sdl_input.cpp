/*
 * Translates SDL events into calls on InputState. Feed is the entry point: it switches on the
 * event type, maps keys and buttons to key codes and positions to bottom-left pixels, and applies
 * the result at once. finger_ and mouseDown_ record which device drives the pointer, and at most
 * one of them is set at a time, so mouse and touch do not mix. Open controllers are tracked by
 * instance id, which decides whether a press is read from the controller mapping or from the raw
 * joystick button. SetSizes must supply real sizes before positions mean anything.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include "engine/platform/sdl_library.h"

namespace Engine {

KeyCode KeyFromSdl(std::int32_t sdlKey) {
    // SDL's letter codes are consecutive, as are ours, so the offset carries over: SDLK_c is 2
    // past SDLK_a and gives A + 2, which is C. Digits and F1 to F12 work the same way.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    }
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKey - SDLK_0));
    }
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    }
    switch (sdlKey) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_RETURN2:
            return KeyCode::Return;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the Android back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_AC_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_APPLICATION:
            return KeyCode::Menu;  // the PC keyboard's menu key
        default:
            return KeyCode::None;
    }
}

namespace {

/// Our key for a controller button, or None for buttons we drop.
KeyCode KeyFromController(int button) {
    // The D-pad shares the arrow key codes, so code that reads arrows, GetAxis included, responds
    // to it without knowing about controllers.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::JoystickButton0;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::JoystickButton1;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::JoystickButton11;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

// The device index serves only to open the controller. The instance id is returned because SDL's
// later button and removal events carry that instead.
std::int32_t OpenSdlController(int deviceIndex) {
    SDL_GameController* c = Sdl::Core().GameControllerOpen(deviceIndex);
    if (!c) return -1;
    return Sdl::Core().JoystickInstanceID(Sdl::Core().GameControllerGetJoystick(c));
}

void CloseSdlController(std::int32_t instanceId) {
    // Only ids are stored, so SDL is asked for the handle; an id it no longer knows is skipped.
    if (SDL_GameController* c = Sdl::Core().GameControllerFromInstanceID(instanceId)) {
        Sdl::Core().GameControllerClose(c);
    }
}

}  // namespace

bool SdlInputMapper::IsController(std::int32_t instanceId) const {
    for (std::int32_t id : controllers_)
        if (id == instanceId) return true;
    return false;
}

void SdlInputMapper::CloseControllers() {
    // Each id goes to the installed close hook, or to the SDL default when none is set. The list
    // is cleared afterwards, so a second call closes nothing.
    for (std::int32_t id : controllers_)
        (hooks_.close ? hooks_.close : CloseSdlController)(id);
    controllers_.clear();
}

void SdlInputMapper::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                              int drawableHeight) {
    // Sizes below 1 are raised to 1, which keeps FromWindow from dividing by zero.
    windowWidth_ = windowWidth > 0 ? windowWidth : 1;
    windowHeight_ = windowHeight > 0 ? windowHeight : 1;
    drawableWidth_ = drawableWidth > 0 ? drawableWidth : 1;
    drawableHeight_ = drawableHeight > 0 ? drawableHeight : 1;
}

Vector2 SdlInputMapper::FromWindow(float x, float y) const {
    // Scales mouse units to drawable pixels, then flips y, because SDL counts down from the top.
    // With a window of 800 by 600 and a drawable of 1600 by 1200, (100, 50) becomes (200, 1200 -
    // 100) = (200, 1100).
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

// The result tells whether the event is of an input kind, not whether it changed anything: an
// unmapped key or an ignored finger still returns true.
bool SdlInputMapper::Feed(InputState& state, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode k = KeyFromSdl(e.key.keysym.sym);
            // SDL's repeated key-downs are passed on as they come; SetKey gives them no new edge.
            if (k != KeyCode::None) state.SetKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events, marked with this id. They are dropped
            // because the finger cases handle the touch itself. Real mouse motion is ignored too
            // while a finger drives the pointer.
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) return true;
            state.SetPointerPosition(
                FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                return true;
            }
            if (finger_ >= 0) return true;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            // The position is set along with the button, so code that sees the edge this frame
            // reads the place of the click, even if no motion event came first.
            state.SetPointerPosition(
                FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            state.SetPointer(mouseDown_);
            return true;
        case SDL_FINGERDOWN:
            // The first finger keeps the pointer until it lifts. Further fingers are ignored, as
            // is a finger that lands while the mouse button is down.
            if (finger_ >= 0 || mouseDown_) return true;
            finger_ = static_cast<std::int64_t>(e.tfinger.fingerId);
            // Touch positions arrive as fractions of the window from the top left, so they scale
            // by the drawable size directly. On a 1000 by 800 drawable, (0.25, 0.25) becomes (250,
            // 0.75 * 800) = (250, 600).
            state.SetPointerPosition({e.tfinger.x * static_cast<float>(drawableWidth_),
                                      (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_)});
            state.SetPointer(true);
            return true;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Motion and lifts of fingers that do not drive the pointer stop here.
            if (static_cast<std::int64_t>(e.tfinger.fingerId) != finger_) return true;
            state.SetPointerPosition({e.tfinger.x * static_cast<float>(drawableWidth_),
                                      (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_)});
            // The lift position was applied above, so the release edge is seen where the finger
            // left. Resetting finger_ lets the mouse or a new finger take over.
            if (e.type == SDL_FINGERUP) {
                state.SetPointer(false);
                finger_ = -1;
            }
            return true;
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event "which" is a device index; in the removal and button events below it
            // is an instance id.
            const std::int32_t id =
                (hooks_.open ? hooks_.open : OpenSdlController)(e.cdevice.which);
            // A failed open (-1) is not recorded, and an id already listed is not added twice.
            if (id >= 0 && !IsController(id)) controllers_.push_back(id);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            if (IsController(e.cdevice.which)) {
                (hooks_.close ? hooks_.close : CloseSdlController)(e.cdevice.which);
                std::erase(controllers_, e.cdevice.which);
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode k = KeyFromController(e.cbutton.button);
            // Buttons count only for controllers in the list, the same test that silences raw
            // joystick buttons below, so a press comes through one path.
            if (k != KeyCode::None && IsController(e.cbutton.which)) {
                state.SetKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (IsController(e.jbutton.which)) return true;  // it speaks through its mapping
            // Key codes exist for 20 buttons, 0 to 19; a higher number would run past
            // JoystickButton19, so it is dropped.
            if (e.jbutton.button < 20) {
                state.SetKey(static_cast<int>(KeyCode::JoystickButton0) + e.jbutton.button,
                             e.type == SDL_JOYBUTTONDOWN);
            }
            return true;
        case SDL_TEXTINPUT:
            state.AddText(e.text.text);
            // Committed text ends the composition; left in place, the same characters could show
            // as both typed and still being composed.
            state.SetComposition({});
            return true;
        case SDL_TEXTEDITING:
            state.SetComposition(e.edit.text);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                state.ReleaseAll();
                // The mapper's own flags must be cleared together with the state. A finger_ left
                // set would keep blocking the mouse, and a mouseDown_ left set would block
                // touches, until the missing release arrived.
                mouseDown_ = false;
                finger_ = -1;
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Keeps "resume" (false) apart from "no change" (nullopt), so callers have to test for a value
// before reading it. It touches no input state and needs no mapper object.
std::optional<bool> SdlInputMapper::PausedBy(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return std::nullopt;
    if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) return true;
    if (event.window.event == SDL_WINDOWEVENT_RESTORED) return false;
    return std::nullopt;
}

}  // namespace Engine
