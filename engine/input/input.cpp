/*
 * Keeps one process-wide input state and answers the game's queries from it. Each Pump clears the
 * previous frame's edges, then lets the installed source write new events into the state through
 * its setters; the getters read the resulting bits and flags. The scripted source queues batches
 * of events and replays one batch per Pump. Text-input requests travel the other way, from the
 * game to the source, and are remembered so that a source installed later hears of them. Nothing
 * here locks, so pumping and reading belong on one thread.
 */
#include "engine/input/input.h"

#include <stdexcept>

#include "engine/core/application.h"
#include "engine/input/runtime_platform.h"
#include "engine/input/scripted_input.h"

namespace Engine {

// --- key names ----------------------------------------------------------------------------------

std::string_view KeyCodeName(KeyCode key) {
    // Built once, on the first call, and kept for the life of the program, so the returned view
    // stays valid. Slots that nothing below fills stay empty and are reported as "None".
    static const std::array<std::string, kKeyCodeCount> names = [] {
        std::array<std::string, kKeyCodeCount> n;
        auto set = [&n](KeyCode k, std::string s) { n[static_cast<int>(k)] = std::move(s); };
        set(KeyCode::Backspace, "Backspace");
        set(KeyCode::Tab, "Tab");
        set(KeyCode::LineFeed, "LineFeed");
        set(KeyCode::Return, "Return");
        set(KeyCode::Pause, "Pause");
        set(KeyCode::Escape, "Escape");
        set(KeyCode::Space, "Space");
        for (int i = 0; i < 10; ++i)
            n[48 + i] = "Alpha" + std::to_string(i);
        // Letter codes sit at the lower-case ASCII positions but are named in upper case: slot 97
        // becomes "A" and slot 122 "Z".
        for (int i = 0; i < 26; ++i)
            n[97 + i] = std::string(1, static_cast<char>('A' + i));
        set(KeyCode::Delete, "Delete");
        set(KeyCode::KeypadEnter, "KeypadEnter");
        set(KeyCode::UpArrow, "UpArrow");
        set(KeyCode::DownArrow, "DownArrow");
        set(KeyCode::RightArrow, "RightArrow");
        set(KeyCode::LeftArrow, "LeftArrow");
        set(KeyCode::Insert, "Insert");
        set(KeyCode::Home, "Home");
        set(KeyCode::End, "End");
        set(KeyCode::PageUp, "PageUp");
        set(KeyCode::PageDown, "PageDown");
        for (int i = 0; i < 12; ++i)
            n[282 + i] = "F" + std::to_string(i + 1);
        set(KeyCode::RightShift, "RightShift");
        set(KeyCode::LeftShift, "LeftShift");
        set(KeyCode::RightControl, "RightControl");
        set(KeyCode::LeftControl, "LeftControl");
        set(KeyCode::RightAlt, "RightAlt");
        set(KeyCode::LeftAlt, "LeftAlt");
        set(KeyCode::Menu, "Menu");
        for (int i = 0; i < 20; ++i)
            n[330 + i] = "JoystickButton" + std::to_string(i);
        return n;
    }();
    const int code = static_cast<int>(key);
    // The range tests come first, so an out-of-range code never reaches the array index.
    if (code <= 0 || code >= kKeyCodeCount || names[code].empty()) return "None";
    return names[code];
}

// --- the state ----------------------------------------------------------------------------------

void InputState::BeginFrame() {
    // The composition is left alone, since an unfinished composition can span several frames.
    down_.reset();
    up_.reset();
    pointerDown_ = pointerUp_ = false;
    text_.clear();
}

void InputState::SetKey(KeyCode key, bool down) {
    SetKey(static_cast<int>(key), down);
}

// Edges come from comparing the event with held_, so each branch has to test held_ before changing
// it. Down then up in one frame sets both edge bits and leaves held_ false.
void InputState::SetKey(int code, bool down) {
    if (code <= 0 || code >= kKeyCodeCount) return;  // keys we do not name are ignored
    if (down) {
        if (!held_[code]) down_[code] = true;  // key repeat gives no new edge
        held_[code] = true;
    } else {
        // A release of a key that is not held gives no edge, so a key-up arriving after ReleaseAll
        // is silent.
        if (held_[code]) up_[code] = true;
        held_[code] = false;
    }
}

void InputState::SetPointerPosition(Vector2 position) {
    pointerPosition_ = position;
}

void InputState::SetPointer(bool down) {
    // Both edge tests need the old pointerHeld_, which is why it is overwritten last. Repeating
    // the current state adds no edge.
    if (down && !pointerHeld_) pointerDown_ = true;
    if (!down && pointerHeld_) pointerUp_ = true;
    pointerHeld_ = down;
}

void InputState::AddText(std::string_view utf8) {
    text_.append(utf8);
}

void InputState::ReleaseAll() {
    // The held bits are merged into up_ before they are cleared, so every held key reports a
    // release this frame, and releases already recorded are kept.
    up_ |= held_;
    held_.reset();
    if (pointerHeld_) pointerUp_ = true;
    pointerHeld_ = false;
    composition_.clear();
}

bool InputState::Key(int code) const {
    // Code 0 is KeyCode::None and is never held. The bounds matter because bitset's operator[]
    // does no checking of its own.
    return code > 0 && code < kKeyCodeCount && held_[code];
}
bool InputState::KeyDown(int code) const {
    return code > 0 && code < kKeyCodeCount && down_[code];
}
bool InputState::KeyUp(int code) const {
    return code > 0 && code < kKeyCodeCount && up_[code];
}

// --- scripted source ----------------------------------------------------------------------------

std::vector<ScriptedInput::Event>& ScriptedInput::Back() {
    // Gives the batch now being filled, creating it when the queue is empty, whether at the start
    // or after Pump has used up every batch.
    if (frames_.empty()) frames_.emplace_back();
    return frames_.back();
}

ScriptedInput& ScriptedInput::PointerDown(Vector2 p) {
    Back().push_back({Event::Kind::PointerDown, p, 0, true, {}});
    return *this;
}
ScriptedInput& ScriptedInput::PointerMove(Vector2 p) {
    Back().push_back({Event::Kind::PointerMove, p, 0, false, {}});
    return *this;
}
ScriptedInput& ScriptedInput::PointerUp() {
    Back().push_back({Event::Kind::PointerUp, {}, 0, false, {}});
    return *this;
}
ScriptedInput& ScriptedInput::Tap(Vector2 p) {
    return PointerDown(p).PointerUp();
}
ScriptedInput& ScriptedInput::KeyDown(KeyCode key) {
    return KeyDown(static_cast<int>(key));
}
ScriptedInput& ScriptedInput::KeyUp(KeyCode key) {
    return KeyUp(static_cast<int>(key));
}
ScriptedInput& ScriptedInput::KeyDown(int code) {
    Back().push_back({Event::Kind::Key, {}, code, true, {}});
    return *this;
}
ScriptedInput& ScriptedInput::KeyUp(int code) {
    Back().push_back({Event::Kind::Key, {}, code, false, {}});
    return *this;
}
ScriptedInput& ScriptedInput::KeyPress(KeyCode key) {
    return KeyDown(key).KeyUp(key);
}
ScriptedInput& ScriptedInput::Text(std::string utf8) {
    Back().push_back({Event::Kind::Text, {}, 0, false, std::move(utf8)});
    return *this;
}
ScriptedInput& ScriptedInput::Composition(std::string utf8) {
    Back().push_back({Event::Kind::Composition, {}, 0, false, std::move(utf8)});
    return *this;
}
ScriptedInput& ScriptedInput::NextFrame() {
    // Makes the current frame exist even if nothing was queued in it. On an empty queue this
    // leaves two batches, an empty one for the next Pump and the one that later events go into.
    Back();
    frames_.emplace_back();
    return *this;
}
ScriptedInput& ScriptedInput::Idle(int frames) {
    // On a fresh source, Idle(2) leaves three batches, so a key queued next arrives with the third
    // Pump. Zero or a negative count does nothing.
    for (int i = 0; i < frames; ++i)
        NextFrame();
    return *this;
}

void ScriptedInput::Pump(InputState& state) {
    if (frames_.empty()) return;
    // The batch is moved out before its slot is popped, because the loop below still needs the
    // events.
    std::vector<Event> batch = std::move(frames_.front());
    frames_.pop_front();
    for (const Event& e : batch) {
        switch (e.kind) {
            case Event::Kind::PointerDown:
                state.SetPointerPosition(e.position);
                state.SetPointer(true);
                break;
            case Event::Kind::PointerMove:
                state.SetPointerPosition(e.position);
                break;
            case Event::Kind::PointerUp:
                state.SetPointer(false);
                break;
            case Event::Kind::Key:
                state.SetKey(e.code, e.down);
                break;
            case Event::Kind::Text:
                // Several texts in one frame are joined in queue order, while for compositions the
                // last one replaces the others.
                state.AddText(e.text);
                break;
            case Event::Kind::Composition:
                state.SetComposition(e.text);
                break;
        }
    }
}

// --- the module ---------------------------------------------------------------------------------

namespace {

// Everything the Input functions share. The text-input flag and rect live here rather than in the
// source, so they survive a change of source.
struct Module {
    InputState state;
    std::unique_ptr<InputSource> source;
    std::function<bool()> blockingUI;
    bool textInput = false;
    Rect textInputRect;
};

Module& M() {
    // Constructed on first use, so it is ready whichever caller comes first.
    static Module m;
    return m;
}

}  // namespace

namespace Input {

bool GetPointerDown() {
    return M().state.PointerDown();
}
bool GetPointer() {
    return M().state.Pointer();
}
bool GetPointerUp() {
    return M().state.PointerUp();
}
Vector2 pointerPosition() {
    return M().state.PointerPosition();
}

bool GetKey(KeyCode key) {
    return M().state.Key(static_cast<int>(key));
}
bool GetKeyDown(KeyCode key) {
    return M().state.KeyDown(static_cast<int>(key));
}
bool GetKeyUp(KeyCode key) {
    return M().state.KeyUp(static_cast<int>(key));
}
bool GetKey(int code) {
    return M().state.Key(code);
}
bool GetKeyDown(int code) {
    return M().state.KeyDown(code);
}
bool GetKeyUp(int code) {
    return M().state.KeyUp(code);
}

bool anyKey() {
    // Joystick buttons have key codes too, so the scan below counts them as keys.
    if (M().state.Pointer()) return true;
    for (int c = 1; c < kKeyCodeCount; ++c) {
        if (M().state.Key(c)) return true;
    }
    return false;
}

float GetAxis(std::string_view name) {
    // Opposite directions cancel: LeftArrow with D gives 1 - 1 = 0. Two keys for the same
    // direction still give 1, not 2.
    auto pair = [](KeyCode neg, KeyCode pos, KeyCode negAlt, KeyCode posAlt) {
        const bool n = GetKey(neg) || GetKey(negAlt);
        const bool p = GetKey(pos) || GetKey(posAlt);
        return (p ? 1.0f : 0.0f) - (n ? 1.0f : 0.0f);
    };
    if (name == "Horizontal") {
        return pair(KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D);
    }
    if (name == "Vertical") {
        return pair(KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W);
    }
    throw std::invalid_argument("Input axis \"" + std::string(name) + "\" is not set up.");
}

const std::string& inputString() {
    return M().state.Text();
}
const std::string& compositionString() {
    return M().state.Composition();
}

bool IsPointerOverBlockingUI() {
    // The query runs anew on each call; its answer is not cached for the frame.
    return M().blockingUI ? M().blockingUI() : false;
}
void SetBlockingUIQuery(std::function<bool()> query) {
    M().blockingUI = std::move(query);
}

void Pump() {
    Module& m = M();
    // Clearing has to come before the source runs, or this frame's new edges would be wiped. It
    // also happens without a source, so an edge lasts one frame at most.
    m.state.BeginFrame();
    if (m.source) m.source->Pump(m.state);
}

std::unique_ptr<InputSource> SetSource(std::unique_ptr<InputSource> s) {
    Module& m = M();
    // After the swap, s holds the previous source, which is then returned to the caller. The input
    // state is not reset, so keys held under the old source stay held.
    std::swap(m.source, s);
    // The source going away stops taking text; the new one starts if a field is being edited.
    if (s && m.textInput) s->SetTextInput(false, Rect());
    if (m.source && m.textInput) m.source->SetTextInput(true, m.textInputRect);
    return s;
}

void SetTextInputActive(bool active, Rect rect) {
    Module& m = M();
    // With the rect blanked, repeated "off" calls compare equal whatever rect they pass, and the
    // source is not told again.
    if (!active) rect = Rect();
    if (m.textInput == active && m.textInputRect == rect) return;
    // Stored even when there is no source, so that SetSource can pass it on later.
    m.textInput = active;
    m.textInputRect = rect;
    if (m.source) m.source->SetTextInput(active, rect);
}

bool textInputActive() {
    return M().textInput;
}

Rect textInputRect() {
    return M().textInputRect;
}

InputSource* source() {
    return M().source.get();
}

InputState& state() {
    return M().state;
}

// The source is destroyed here rather than handed back, so pointers obtained from source() or
// SetScripted() must not be used afterwards. The platform override is separate and stays.
void Reset() {
    Module& m = M();
    m.source.reset();
    m.state = InputState{};
    m.blockingUI = nullptr;
    m.textInput = false;
    m.textInputRect = Rect();
}

ScriptedInput* SetScripted() {
    auto s = std::make_unique<ScriptedInput>();
    // Taken before ownership moves into the module; the pointer is good while that source lives.
    // The source it replaces is destroyed, as the result of SetSource is dropped.
    ScriptedInput* raw = s.get();
    SetSource(std::move(s));
    return raw;
}

std::uint64_t Install(Application& app) {
    return app.AddToSlot(FrameSlot::Input, "Input", [] { Pump(); });
}

}  // namespace Input

// --- platform -----------------------------------------------------------------------------------

namespace {
std::optional<RuntimePlatform>& PlatformOverride() {
    static std::optional<RuntimePlatform> p;
    return p;
}
}  // namespace

RuntimePlatform CurrentPlatform() {
    // The override wins over the platform chosen at compile time.
    if (PlatformOverride()) return *PlatformOverride();
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#else
    return RuntimePlatform::Linux;
#endif
}

void SetPlatformOverride(std::optional<RuntimePlatform> platform) {
    PlatformOverride() = platform;
}

}  // namespace Engine
