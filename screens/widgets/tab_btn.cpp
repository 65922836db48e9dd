/*
 * Makes one tab active and its siblings inactive. A toggle's change enters at OnToggleOn, which
 * lets through only a new activation; HandleData then switches the tab's nodes, calls itself with
 * false on the sibling tabs, switches the contents and raises the event. SetActive goes through
 * the toggle instead of HandleData, so that the switch and the tab agree.
 */
#include "screens/widgets/tab_btn.h"

#include <any>
#include <utility>

#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

void TabBtnEvent::Raise(const Engine::Object& owner, bool active,
                        const std::string& customArg) const {
    Engine::InvokeBoundCalls(bound, owner, "onActiveChange",
                             {std::any(active), std::any(customArg)});
    Invoke(active, customArg);
}

void TabBtn::Awake() {
    Behaviour::Awake();
    _toggle = GetComponent<Engine::UI::Toggle>();
}

void TabBtn::OnToggleOn(bool active) {
    // Turning off is ignored here: a tab becomes inactive when a sibling's activation calls its
    // HandleData(false).
    if (active && !isActived) HandleData(true);
}

void TabBtn::HandleData(bool active) {
    if (activeNode) activeNode->SetActive(active);
    if (disactiveNode) disactiveNode->SetActive(!active);
    // Set before the siblings and listeners run, so a toggle change that comes back meanwhile
    // finds the tab active and stops in OnToggleOn.
    isActived = active;
    if (active) {
        Engine::Transform& self = _toggle ? _toggle->transform() : transform();
        if (Engine::Transform* parent = self.parent()) {
            // A snapshot: a tab's change may move objects.
            std::vector<Engine::Ref<Engine::SceneObject>> siblings;
            for (int i = 0; i < parent->childCount(); ++i)
                siblings.emplace_back(&parent->GetChild(i).sceneObject());
            for (const auto& sibling : siblings) {
                if (!sibling || &sibling->transform() == &self || !sibling->activeInHierarchy())
                    continue;
                // The call with false does not visit siblings, so the recursion ends after one
                // level. It also reaches tabs that were already inactive: with three visible tabs,
                // one activation raises three events, this tab's own last.
                if (TabBtn* other = sibling->GetComponent<TabBtn>()) other->HandleData(false);
            }
        }
    }
    // Comes after the siblings have hidden their contents, so an object listed by both the old and
    // the new tab ends up shown.
    for (const auto& content : contents)
        if (content) content->SetActive(active);
    onActiveChange.Raise(*this, active, customArg);
}

void TabBtn::SetActive(bool active) {
    if (active && _toggle) _toggle->SetIsOn(true);
}

ENGINE_REFLECT(TabBtn) {
    Engine::Class<TabBtn, Engine::Behaviour>("TabBtn")
        .Field("_toggle", &TabBtn::_toggle)
        .Field("activeNode", &TabBtn::activeNode)
        .Field("disactiveNode", &TabBtn::disactiveNode)
        .Field("contents", &TabBtn::contents)
        .Property(
            "onActiveChange", [](const TabBtn& t) { return t.onActiveChange.bound; },
            [](TabBtn& t, std::vector<Engine::MethodBinding> calls) {
                // Data replaces just the bound calls; listeners added in code stay.
                t.onActiveChange.bound = std::move(calls);
            })
        .Field("customArg", &TabBtn::customArg)
        .Field("isActived", &TabBtn::isActived)
        .Method("OnToggleOn", &TabBtn::OnToggleOn, {"active"})
        .Method("HandleData", &TabBtn::HandleData, {"active"})
        .Method("SetActive", &TabBtn::SetActive, {"active"});
}
