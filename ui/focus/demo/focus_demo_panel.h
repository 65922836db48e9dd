// The focus navigation's demo scene script: switches navigation on when it is created, greys one
// level button, fills the list, and wires the buttons of the scene to its actions in code (open
// the settings dialog, count the "+" presses). The dialog is a template opened over the page
// through the screen stack on the same object; `FocusDemoDialog`, on the dialog, wires its own
// buttons (close it through the stack, reset the count). The highlight frame takes the size of
// the element in focus. `FocusDemoCell` is a focusable list cell that shows its level.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/focus/focus_scroller_item.h"
#include "ui/stack/ui_stack.h"
#include "ui/widgets/simple_scroller.h"

class FocusDemoPanel : public Engine::Behaviour {
public:
    /// The settings dialog, overlaid through the screen stack on this object.
    ZUI::UITemplate dialog;
    Engine::Ref<Engine::UI::Button> settingsButton;
    Engine::Ref<Engine::UI::Button> plusButton;
    Engine::Ref<Engine::UI::Text> counterText;
    Engine::Ref<Engine::UI::Button> lockedLevel;
    Engine::Ref<SimpleScroller> list;
    Engine::Ref<Engine::RectTransform> frame;
    std::int32_t cells = 30;
    /// The frame's margin around the focused element, in canvas units.
    float frameMargin = 36.0f;

    /// The buttons' actions.
    void OpenDialog();
    void CloseDialog();
    void Count();
    void ResetCount();

    std::int32_t count() const { return count_; }
    std::string TypeName() const override { return "FocusDemoPanel"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowCount();
    std::int32_t count_ = 0;
    bool hooked_ = false;
    std::uint64_t focusToken_ = 0;
};

class FocusDemoDialog : public ZUI::UIBehaviour {
public:
    Engine::Ref<Engine::UI::Button> okButton;
    Engine::Ref<Engine::UI::Button> resetButton;
    Engine::Ref<Engine::UI::Button> closeButton;

    std::string TypeName() const override { return "FocusDemoDialog"; }

protected:
    void Awake() override;
};

class FocusDemoCell : public FocusScrollerItem {
public:
    Engine::Ref<Engine::UI::Text> titleText;

    void UpdateCell(SimpleViewHolder& holder, const std::any& data) override;
    std::string TypeName() const override { return "FocusDemoCell"; }
};
