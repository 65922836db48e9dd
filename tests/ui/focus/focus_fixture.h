// Focus navigation under test: a headless UI frame at the 1080 x 1920 reference, roots and
// buttons made in code, and key presses through the scripted input (down in one frame, up in
// the next, as a remote sends them). `Focused()` names the focused element ("-" for none) and
// `clicks` counts each button's onClick.
#pragma once

#include <map>
#include <string>

#include "engine/input/key_code.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/focus/focus_item.h"
#include "ui/focus/focus_keys_and_scroll_views.h"
#include "ui/focus/focus_manager.h"

namespace FocusTests {

using Engine::KeyCode;
using Engine::Vector2;
using ZPlugin::Focus::FocusItem;
using ZPlugin::Focus::FocusManager;
using ZPlugin::Focus::FocusRoot;

struct FocusFrame : Engine::UI::UIFrame {
    std::map<std::string, int> clicks;

    explicit FocusFrame(int width = 1080, int height = 1920) : UIFrame(width, height) {}

    static FocusManager& M() { return *FocusManager::Ins(); }
    void Enable() { M().SetEnable(true); }

    /// A full-screen panel with a root.
    FocusRoot* Root(const std::string& name, int level = 0, int layer = 0,
                    Engine::Component* parent = nullptr, Vector2 at = {},
                    Vector2 size = {1080, 1920}) {
        auto& rt =
            Rect(name, parent ? *parent : static_cast<Engine::Component&>(*canvas), at, size);
        auto* r = rt.sceneObject().AddComponent<FocusRoot>();
        r->PriorityLevel = level;
        r->RootLayer = layer;
        return r;
    }

    /// A button (image, Button, focus item of type T) that counts its clicks.
    template <class T = FocusItem>
    T* Button(const std::string& name, Engine::Component& parent, Vector2 at,
              Vector2 size = {200, 120}) {
        Engine::UI::Image* img = MakeImage(name, parent, at, size);
        auto* b = img->sceneObject().AddComponent<Engine::UI::Button>();
        b->onClick.AddListener([this, name] { ++clicks[name]; });
        return img->sceneObject().AddComponent<T>();
    }

    /// Press and release on the next two frames.
    void Press(KeyCode key) {
        input->KeyDown(key);
        Step();
        input->KeyUp(key);
        Step();
    }
    void Press(KeyCode key, int times) {
        for (int i = 0; i < times; ++i)
            Press(key);
    }
    /// Enough frames for registrations and the choice, and the OK debounce.
    void Settle() { Step(30); }

    static std::string Focused() {
        FocusManager* m = FocusManager::Existing();
        FocusItem* f = m ? m->CurrentFocusItem.Get() : nullptr;
        return f ? f->name() : "-";
    }
};

}  // namespace FocusTests
