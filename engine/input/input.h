// Input as game code reads it during a frame: the primary pointer (the mouse's left button and
// the first touch are one pointer), keys by our key codes, two named movement axes, the text
// typed this frame, and the "pointer over blocking UI" query.
//
// The frame's input step (slot Input, step 1) calls `Input::Pump()`: the edges of the previous
// frame are cleared, then the installed source (the window's event pump, or a `ScriptedInput` in
// tests) feeds this frame's events. A press and a release inside one frame give both edges, and
// the pointer or key is not held afterwards. Screen positions are pixels with the origin at the
// bottom left. Main thread only.
#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/input/key_code.h"

namespace Engine {

class Application;

/// What a frame's events do to the input state; sources call these.
class InputState {
public:
    /// Clears this frame's edges and text (the held states and the pointer position stay).
    void BeginFrame();
    void SetKey(KeyCode key, bool down);
    void SetKey(int code, bool down);
    void SetPointerPosition(Vector2 position);
    void SetPointer(bool down);
    void AddText(std::string_view utf8);
    /// The text being composed by an input method (empty when none).
    void SetComposition(std::string utf8) { composition_ = std::move(utf8); }
    /// Releases everything held (focus lost).
    void ReleaseAll();

    bool Key(int code) const;
    bool KeyDown(int code) const;
    bool KeyUp(int code) const;
    bool Pointer() const { return pointerHeld_; }
    bool PointerDown() const { return pointerDown_; }
    bool PointerUp() const { return pointerUp_; }
    Vector2 PointerPosition() const { return pointerPosition_; }
    const std::string& Text() const { return text_; }
    const std::string& Composition() const { return composition_; }

private:
    std::bitset<kKeyCodeCount> held_, down_, up_;
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    Vector2 pointerPosition_;
    std::string text_, composition_;
};

/// Where a frame's events come from.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Feeds the events that arrived since the last frame.
    virtual void Pump(InputState& state) = 0;
    /// Text input switched on (with the input method) or off. `rect` is the edited text's rect
    /// in screen pixels, origin at the bottom left, for placing the input method's candidate
    /// window. Sources that take no text ignore it.
    virtual void SetTextInput(bool active, const Rect& rect) {
        (void)active;
        (void)rect;
    }
};

namespace Input {

// --- pointer ----------------------------------------------------------------------------------
/// Went down this frame.
bool GetPointerDown();
/// Is down now.
bool GetPointer();
/// Went up this frame.
bool GetPointerUp();
/// Screen position in pixels, origin bottom left.
Vector2 pointerPosition();

// --- keys -------------------------------------------------------------------------------------
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
/// The same by number (codes the enumeration does not name, such as 10, included).
bool GetKey(int code);
bool GetKeyDown(int code);
bool GetKeyUp(int code);
/// Whether any key or the pointer is held.
bool anyKey();

// --- axes -------------------------------------------------------------------------------------
/// "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W): -1, 0 or 1.
/// An axis that is not set up raises std::invalid_argument.
float GetAxis(std::string_view name);

// --- text -------------------------------------------------------------------------------------
/// The text typed this frame (UTF-8), committed by the keyboard or an input method.
const std::string& inputString();
/// The text an input method is composing now.
const std::string& compositionString();
/// Switches text input on while a text field is edited, and off after: the source hears of it
/// only when the state or the rect changes, and a newly installed source is told the current
/// state. `rect` is the field in screen pixels (origin bottom left), where the input method
/// places its candidate window.
void SetTextInputActive(bool active, Rect rect = {});
bool textInputActive();
Rect textInputRect();

// --- UI ---------------------------------------------------------------------------------------
/// Whether the pointer is over a UI element that blocks ray casts. The UI event system installs
/// the answer; without one, false.
bool IsPointerOverBlockingUI();
void SetBlockingUIQuery(std::function<bool()> query);

// --- the frame --------------------------------------------------------------------------------
/// The input step: clears last frame's edges and pumps the source.
void Pump();
/// Installs the source (null: none, so nothing changes between frames). Returns the previous.
std::unique_ptr<InputSource> SetSource(std::unique_ptr<InputSource> source);
InputSource* source();
/// The state itself (sources and tests).
InputState& state();
/// Forgets everything: no source, nothing held, no UI query.
void Reset();
/// Runs `Pump` in the application's Input slot. Returns the slot token.
std::uint64_t Install(Application& app);

}  // namespace Input
}  // namespace Engine
