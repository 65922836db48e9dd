// The screen stack's demos, driven from an immediate-mode GUI redrawn on every GUI pass:
// `UIStackTest` opens, overlays and closes its five templates; `ActivePanelDialog` is the dialog
// with typed opening arguments; `MsgTest` logs every stack and pool callback of its object;
// `UIPoolTest` hands out and takes back one template's instances from a pool.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "ui/stack/ui_stack.h"

/// The text of an opening argument in the demos' logs: "True"/"False", numbers in the general
/// format (45.0 gives "45"), text as it is, objects by their ToString().
std::string DemoArgText(const std::any& value);

class UIStackTest : public ZUI::UIStack {
public:
    ZUI::UITemplate TopPanel;
    ZUI::UITemplate MainBoard;
    ZUI::UITemplate Black;
    ZUI::UITemplate Dialog;
    ZUI::UITemplate OtherBoard;
    /// The group opened by the first button (null before, or when it could not open).
    std::shared_ptr<ZUI::UIGroup> MainBoardGroup;

    /// The buttons' actions, in their order.
    void ShowMain();
    void ShowDialog();
    void ShowOther();
    void GoBack();
    void GoMain();

protected:
    void OnGUI() override;
};

class ActivePanelDialog : public ZUI::UIBehaviour {
public:
    /// Overlays the scene's UIStackTest with its backdrop and dialog, passing the three values.
    static void Show(int score, std::string playerName, Engine::SceneObject* go);

    void OnUIShow(const ZUI::UIArgs& args) override;
    void OnUIPause(bool cover) override;
    void OnUIShowArgs(int score, std::string playerName, Engine::Ref<Engine::SceneObject> go);

protected:
    void Awake() override;
};

class MsgTest : public Engine::Behaviour,
                public ZUI::IUIStackBehaviour,
                public ZUI::IUIPoolBehaviour {
public:
    void OnUIShow(const ZUI::UIArgs& args) override;
    void OnUIClose() override;
    void OnUIPause(bool cover) override;
    void OnUIResume(bool fromCover) override;
    void OnUISpawned() override;
    void OnUIDespawn() override;

private:
    void Say(const std::string& what) const;
};

class UIPoolTest : public Engine::Behaviour {
public:
    Engine::Ref<ZUI::UIPool> pool;
    ZUI::UITemplate template1;
    /// The instance handed out last.
    Engine::Ref<Engine::SceneObject> ins;

    /// One button; runs `action` when it was clicked in this pass.
    void LayoutButton(std::string_view text, const std::function<void()>& action);

protected:
    void OnGUI() override;

private:
    const struct DemoButtonArea* area_ = nullptr;  // during the GUI pass
};
