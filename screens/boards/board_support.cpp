#include "screens/boards/board_support.h"

#include "client/client.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "screens/boot/mod_menu.h"
#include "ui/focus/focus_item.h"
#include "ui/focus/focus_manager.h"

namespace Boards {

bool CoverOnMenu(const std::string& path) {
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr) {
        Engine::Log::Error("no menu stack for " + path);
        return false;
    }
    return menu->Cover({path}, false) != nullptr;
}

void CloseBoard(const Engine::Component& board) {
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr) return;
    const Engine::SceneObject* self = &board.sceneObject();
    for (const auto& page : menu->Pages) {
        for (const auto& group : page->Groups) {
            for (const ZUI::UIItem& item : group->Items) {
                if (item.Instance.Get() != self) continue;
                // Hold the group: closing what lies above may drop the page's last reference.
                const std::shared_ptr<ZUI::UIGroup> own = group;
                menu->BackTo(own);
                if (own->onStack()) menu->Back(true);
                return;
            }
        }
    }
}

void AnimateButtons(const Engine::Object& owner, Engine::Transform* get, Engine::Transform* notNow,
                    const ButtonAnimation& a) {
    Engine::Sequence s = Engine::Sequence::Create();
    s.SetTarget(owner);
    if (a.delay > 0) s.AppendInterval(a.delay);
    if (get) {
        s.Append(Engine::Tween::Scale(*get, a.firstScale, a.firstSeconds).SetEase(a.firstEase));
        Engine::Ref<Engine::Transform> pulse(get);
        const float seconds = a.pulseSeconds;
        s.AppendCallback([pulse, seconds] {
            if (Engine::Transform* t = pulse.Get())
                Engine::Tween::Scale(*t, Engine::Vector3{1.1f, 1.1f, 0.5f}, seconds)
                    .SetLoops(-1, Engine::LoopType::Yoyo);
        });
    } else {
        s.AppendInterval(a.firstSeconds);
    }
    s.AppendInterval(2);
    if (notNow)
        s.Append(
            Engine::Tween::Scale(*notNow, 1.0f, a.notNowSeconds).SetEase(Engine::Ease::OutQuint));
}

GameClient::GameModule* Game() {
    GameClient::Client* c = GameClient::Client::Ins();
    return c ? c->Game : nullptr;
}

GameClient::RewardsModule* Rewards() {
    GameClient::Client* c = GameClient::Client::Ins();
    return c ? c->Rewards : nullptr;
}

void FocusOn(const Engine::Component* widget) {
    using ZPlugin::Focus::FocusManager;
    FocusManager* m = FocusManager::Existing();
    auto* item = widget ? widget->GetComponent<ZPlugin::Focus::FocusItem>() : nullptr;
    if (m == nullptr || !m->Enable() || item == nullptr || !item->Root) return;
    const ZPlugin::Focus::FocusContainer* owner = m->LastFocusContainer();
    if (owner != nullptr && owner->Root == item->Root) m->Focus(item);
}

void SetFocusable(const Engine::Component* widget, bool on) {
    if (auto* item = widget ? widget->GetComponent<ZPlugin::Focus::FocusItem>() : nullptr)
        item->SetIsActive(on);
}

void SetText(Engine::UI::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

void OnClick(Engine::UI::Button* button, std::function<void()> f) {
    if (button) button->onClick.AddListener(std::move(f));
}

void SetInteractable(Engine::UI::Button* button, bool on) {
    if (button) button->SetInteractable(on);
}

}  // namespace Boards
