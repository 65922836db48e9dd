/*
 * Wires a demo page for arrow-key focus to its buttons, list and counter. Each Awake walks a table
 * of button and member-function pairs, and the dialog's listeners reach the same panel actions as
 * the panel's own. Count and ResetCount both change count_ and then call ShowCount, which keeps
 * the text in step with the number. The focus handler added in Awake stays subscribed until
 * OnDestroy removes it by token.
 */
#include "ui/focus/demo/focus_demo_panel.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "ui/focus/focus_item.h"
#include "ui/focus/focus_manager.h"
#include "ui/sprite/gui_grey.h"

using ZPlugin::Focus::FocusItem;
using ZPlugin::Focus::FocusManager;

void FocusDemoPanel::Awake() {
    FocusManager* manager = FocusManager::Ins();
    manager->SetEnable(true);
    // The handler holds copies of frame and frameMargin taken here, so later changes to those
    // fields do not reach it. The margin is a total per axis: with 36, a 160 by 60 element gives a
    // 196 by 96 frame.
    focusToken_ = manager->OnGetFocus.Add([frame = frame, margin = frameMargin](FocusItem* item) {
        Engine::RectTransform* f = frame.Get();
        if (!f || !item) return;
        if (auto* rt = item->sceneObject().rectTransform())
            f->sizeDelta = Engine::Vector2(rt->rect().width + margin, rt->rect().height + margin);
    });
    hooked_ = true;
    const std::pair<Engine::Ref<Engine::UI::Button>*, void (FocusDemoPanel::*)()> actions[] = {
        {&settingsButton, &FocusDemoPanel::OpenDialog},
        {&plusButton, &FocusDemoPanel::Count},
    };
    // Unassigned buttons are skipped. The capture writes action = action because C++17 does not
    // let a lambda capture a structured binding by name alone.
    for (const auto& [button, action] : actions)
        if (Engine::UI::Button* b = button->Get())
            b->onClick.AddListener([self = Engine::Ref<FocusDemoPanel>(this), action = action] {
                // The reference is resolved on each click, so a click that outlives the panel does
                // nothing.
                if (FocusDemoPanel* p = self.Get()) (p->*action)();
            });
    ShowCount();
}

void FocusDemoDialog::Awake() {
    UIBehaviour::Awake();
    // The panel is looked up at click time, so the dialog may wake before a panel exists.
    auto panel = [] { return Engine::SceneObject::FindObjectOfType<FocusDemoPanel>(); };
    const std::pair<Engine::Ref<Engine::UI::Button>*, void (FocusDemoPanel::*)()> actions[] = {
        {&okButton, &FocusDemoPanel::CloseDialog},
        {&closeButton, &FocusDemoPanel::CloseDialog},
        {&resetButton, &FocusDemoPanel::ResetCount},
    };
    for (const auto& [button, action] : actions)
        if (Engine::UI::Button* b = button->Get())
            b->onClick.AddListener([panel, action = action] {
                if (FocusDemoPanel* p = panel()) (p->*action)();
            });
}

void FocusDemoPanel::Start() {
    if (Engine::UI::Button* b = lockedLevel.Get()) GuiGrey::SetBtnDisableGrey(*b, false);
    if (SimpleScroller* s = list.Get()) {
        // Only the number of entries matters to FocusDemoCell, which numbers itself by ItemIndex.
        // Zero or negative cells gives an empty list.
        auto data = std::make_shared<SimpleScroller::DataList>();
        for (int i = 0; i < cells; ++i)
            data->emplace_back(i);
        s->SetDatas(data);
    }
}

void FocusDemoPanel::OnDestroy() {
    if (!hooked_) return;
    if (FocusManager* m = FocusManager::Existing()) m->OnGetFocus.Remove(focusToken_);
}

void FocusDemoPanel::OpenDialog() {
    if (auto* stack = GetComponent<ZUI::UIStack>()) stack->Overlay({dialog});
}

void FocusDemoPanel::CloseDialog() {
    auto* stack = GetComponent<ZUI::UIStack>();
    // Back is reached only while the top page has a group, so closing on a page without one
    // changes nothing.
    const ZUI::UIPage* page = stack ? stack->TopPage() : nullptr;
    if (page && !page->Groups.empty()) stack->Back(true);
}

void FocusDemoPanel::Count() {
    ++count_;
    ShowCount();
}

void FocusDemoPanel::ResetCount() {
    count_ = 0;
    ShowCount();
}

void FocusDemoPanel::ShowCount() {
    if (Engine::UI::Text* t = counterText.Get()) t->SetText("× " + std::to_string(count_));
}

void FocusDemoCell::UpdateCell(SimpleViewHolder& holder, const std::any& data) {
    FocusScrollerItem::UpdateCell(holder, data);
    // ItemIndex counts from 0 and levels from 1: index 0 shows level 1.
    const std::string n = std::to_string(holder.ItemIndex + 1);
    if (Engine::UI::Text* t = titleText.Get()) t->SetText("第 " + n + " 关  Level " + n);
}

ENGINE_REFLECT(FocusDemoPanel) {
    Engine::Class<FocusDemoPanel, Engine::Behaviour>("FocusDemoPanel")
        .Field("dialog", &FocusDemoPanel::dialog)
        .Field("settingsButton", &FocusDemoPanel::settingsButton)
        .Field("plusButton", &FocusDemoPanel::plusButton)
        .Field("counterText", &FocusDemoPanel::counterText)
        .Field("lockedLevel", &FocusDemoPanel::lockedLevel)
        .Field("list", &FocusDemoPanel::list)
        .Field("frame", &FocusDemoPanel::frame)
        .Field("cells", &FocusDemoPanel::cells)
        .Field("frameMargin", &FocusDemoPanel::frameMargin);
    Engine::Class<FocusDemoDialog, ZUI::UIBehaviour>("FocusDemoDialog")
        .Field("okButton", &FocusDemoDialog::okButton)
        .Field("resetButton", &FocusDemoDialog::resetButton)
        .Field("closeButton", &FocusDemoDialog::closeButton);
    Engine::Class<FocusDemoCell, FocusScrollerItem>("FocusDemoCell")
        .Field("titleText", &FocusDemoCell::titleText);
}
