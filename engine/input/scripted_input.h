// A scripted input source for tests and replays: events are queued frame by frame and each
// `Pump` (one frame) applies the next frame's batch. Frames with nothing queued change nothing,
// so whatever is held stays held.
//
//   auto* in = Input::SetScripted();
//   in->PointerDown({100, 200});        // frame 1
//   in->NextFrame().PointerMove({120, 200});  // frame 2
//   in->NextFrame().PointerUp();        // frame 3
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace Engine {

class ScriptedInput : public InputSource {
public:
    ScriptedInput& PointerDown(Vector2 position);
    ScriptedInput& PointerMove(Vector2 position);
    ScriptedInput& PointerUp();
    /// Down and up in the same frame.
    ScriptedInput& Tap(Vector2 position);
    ScriptedInput& KeyDown(KeyCode key);
    ScriptedInput& KeyUp(KeyCode key);
    ScriptedInput& KeyDown(int code);
    ScriptedInput& KeyUp(int code);
    /// Down and up in the same frame.
    ScriptedInput& KeyPress(KeyCode key);
    ScriptedInput& Text(std::string utf8);
    ScriptedInput& Composition(std::string utf8);
    /// Events queued after this belong to the following frame.
    ScriptedInput& NextFrame();
    /// Moves `frames` frames on: events queued after it land that many frames after the current
    /// one, and the frames between carry nothing.
    ScriptedInput& Idle(int frames);

    /// Frames still queued.
    std::size_t pendingFrames() const { return frames_.size(); }
    void Pump(InputState& state) override;

    /// Every text-input switch the source was told of, in order (tests read them).
    struct TextInputCall {
        bool active = false;
        Rect rect;
    };
    const std::vector<TextInputCall>& textInputCalls() const { return textInputCalls_; }
    void SetTextInput(bool active, const Rect& rect) override {
        textInputCalls_.push_back({active, rect});
    }

private:
    struct Event {
        enum class Kind { PointerDown, PointerMove, PointerUp, Key, Text, Composition } kind;
        Vector2 position;
        int code = 0;
        bool down = false;
        std::string text;
    };
    std::vector<Event>& Back();
    std::deque<std::vector<Event>> frames_;
    std::vector<TextInputCall> textInputCalls_;
};

namespace Input {
/// Installs a fresh scripted source and returns it (owned by the input module).
ScriptedInput* SetScripted();
}  // namespace Input

}  // namespace Engine
