// The TV remote in tests: arrows, OK and Back pressed and released through the scripted input,
// with the frames the key listener needs between them, and the walk that finds every element the
// arrows reach on a screen. A counter in the frame proves that no pointer reached the event
// system while the remote was in use.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"
#include "ui/focus/focus_item.h"
#include "ui/focus/focus_manager.h"

namespace RemoteTest {

using Engine::KeyCode;
using ZPlugin::Focus::FocusItem;
using ZPlugin::Focus::FocusManager;

class Remote {
public:
    /// `step(n)` runs n frames of the game.
    Remote(Engine::Application& app, Engine::ScriptedInput& input, std::function<void(int)> step)
        : input_(input), step_(std::move(step)) {
        app.AddToSlot(Engine::FrameSlot::Poll, "PointerWatch", [this] {
            if (Engine::Input::GetPointerDown() || Engine::Input::GetPointer() ||
                Engine::Input::GetPointerUp())
                ++pointerFrames;
        });
    }

    /// Frames in which the pointer was pressed, held or released.
    int pointerFrames = 0;

    /// A key pressed for one frame and released the next (arrows act on the release).
    void Press(KeyCode key) {
        input_.KeyDown(key);
        step_(1);
        input_.KeyUp(key);
        step_(1);
    }
    /// OK, after the listener's debounce of the previous release has passed.
    void Ok() {
        step_(20);
        Press(KeyCode::Return);
    }
    void Back() { Press(KeyCode::Escape); }

    static FocusManager& Manager() { return *FocusManager::Ins(); }
    static FocusItem* Current() { return Manager().CurrentFocusItem.Get(); }
    /// Places the focus on an element, as the manager's own moves do.
    void Focus(FocusItem* item) {
        Manager().Focus(item);
        step_(2);
    }
    /// A readable name: a grid's cell is "<grid>[<sibling index>]", anything else its own name.
    static std::string Label(const Engine::Component* c) {
        if (c == nullptr) return "-";
        const Engine::Transform* parent = c->transform().parent();
        if (parent && parent->sceneObject().GetComponent<Engine::UI::GridLayoutGroup>())
            return parent->sceneObject().name() + "[" +
                   std::to_string(c->transform().GetSiblingIndex()) + "]";
        return c->name();
    }
    static std::string Focused() { return Label(Current()); }

    /// Every element the arrows reach from the focused one: from each element reached so far
    /// (placed with the manager's `Focus`), each of the four arrows. The focus is left where the
    /// walk started.
    std::set<std::string> Reached() {
        std::vector<Engine::Ref<FocusItem>> todo{Engine::Ref<FocusItem>(Current())};
        const Engine::Ref<FocusItem> start = todo.front();
        std::set<std::string> seen{Focused()};
        while (!todo.empty()) {
            const Engine::Ref<FocusItem> from = todo.back();
            todo.pop_back();
            for (KeyCode key :
                 {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow}) {
                if (!from) break;
                Focus(from.Get());
                Press(key);
                FocusItem* to = Current();
                if (to != nullptr && seen.insert(Label(to)).second) todo.emplace_back(to);
            }
        }
        if (start) Focus(start.Get());
        return seen;
    }

private:
    Engine::ScriptedInput& input_;
    std::function<void(int)> step_;
};

/// Counts the clicks of every button under a screen, by the buttons' labels.
class ClickCounter {
public:
    explicit ClickCounter(Engine::SceneObject& screen) {
        for (Engine::UI::Button* b : screen.GetComponentsInChildren<Engine::UI::Button>(true)) {
            const std::string label = Remote::Label(b);
            b->onClick.AddListener([this, label] { clicks_.push_back(label); });
        }
    }
    /// The buttons clicked since the last call, in order.
    std::vector<std::string> Take() { return std::exchange(clicks_, {}); }

private:
    std::vector<std::string> clicks_;
};

}  // namespace RemoteTest
