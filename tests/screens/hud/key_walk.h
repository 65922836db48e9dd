// The remote alone, for the screens' key walks: keys pressed and released through the scripted
// input (never the pointer), the focused element read from the manager, and every element the
// arrows reach, walking from each element reached so far.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/input/scripted_input.h"
#include "ui/focus/focus_item.h"
#include "ui/focus/focus_manager.h"

namespace ScreensTest {

class KeyWalk {
public:
    KeyWalk(Engine::ScriptedInput& input, std::function<void(int)> step)
        : input_(input), step_(std::move(step)) {}

    /// A press and a release, a frame each.
    void Press(Engine::KeyCode key) {
        input_.KeyDown(key);
        step_(1);
        input_.KeyUp(key);
        step_(1);
    }

    static ZPlugin::Focus::FocusManager& Manager() { return *ZPlugin::Focus::FocusManager::Ins(); }
    /// The name of the focused element's object, "-" when nothing is focused.
    static std::string Focused() {
        ZPlugin::Focus::FocusManager* m = ZPlugin::Focus::FocusManager::Existing();
        ZPlugin::Focus::FocusItem* f = m != nullptr ? m->CurrentFocusItem.Get() : nullptr;
        return f != nullptr ? f->name() : "-";
    }

    /// Every element the four arrows reach from the focused one and from each element reached
    /// so far (each placed with the manager's `Focus` first), by name. The elements are kept
    /// in `items` for `FocusOn`.
    std::set<std::string> Reached() {
        ZPlugin::Focus::FocusManager& m = Manager();
        std::set<std::string> seen;
        std::vector<ZPlugin::Focus::FocusItem*> todo;
        if (ZPlugin::Focus::FocusItem* f = m.CurrentFocusItem.Get()) {
            seen.insert(f->name());
            items[f->name()] = Engine::Ref<ZPlugin::Focus::FocusItem>(f);
            todo.push_back(f);
        }
        while (!todo.empty()) {
            ZPlugin::Focus::FocusItem* from = todo.back();
            todo.pop_back();
            for (Engine::KeyCode key : {Engine::KeyCode::UpArrow, Engine::KeyCode::DownArrow,
                                        Engine::KeyCode::LeftArrow, Engine::KeyCode::RightArrow}) {
                m.Focus(from);
                step_(2);
                Press(key);
                ZPlugin::Focus::FocusItem* to = m.CurrentFocusItem.Get();
                if (to == nullptr || !seen.insert(to->name()).second) continue;
                items[to->name()] = Engine::Ref<ZPlugin::Focus::FocusItem>(to);
                todo.push_back(to);
            }
        }
        return seen;
    }

    /// Puts the focus on a reached element, then lets the OK debounce pass.
    void FocusOn(const std::string& name) {
        Manager().Focus(items.at(name).Get());
        step_(30);
    }

    std::map<std::string, Engine::Ref<ZPlugin::Focus::FocusItem>> items;

private:
    Engine::ScriptedInput& input_;
    std::function<void(int)> step_;
};

}  // namespace ScreensTest
