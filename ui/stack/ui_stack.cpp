/*
 * Keeps a stack of pages, each holding groups of spawned items, and tells the items' behaviours
 * when they are shown, paused, resumed or closed. Cover pauses and deactivates the top page and
 * pushes a new one; Overlay adds a group to the top page; Back and BackTo close groups from the
 * top and reveal what lies below. Items come from the inherited pool and return to it. A callback
 * may itself open or close screens, so the code holds shared pointers and checks the stack again
 * after notifying.
 */
#include "ui/stack/ui_stack.h"

#include <algorithm>
#include <string>

#include "engine/core/dispatch.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/call_by_name.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/event_system.h"

namespace ZUI {

// --- UIItem ------------------------------------------------------------------------------------

UIItem::UIItem(UITemplate templ, Engine::SceneObject& instance, Engine::UI::Canvas* canvas)
    : Template(std::move(templ)), Instance(&instance), InstanceCanvas(canvas) {
    // Behaviours are collected once, when the item is built, so a component added to the instance
    // later gets no stack callbacks. The pool, in contrast, looks its receivers up for each event.
    for (IUIStackBehaviour* b : instance.GetComponents<IUIStackBehaviour>())
        UiStackBehaviours.emplace_back(dynamic_cast<Engine::Component*>(b));
}

template <class F>
void UIItem::ForEach(F&& f) {
    if (!Instance) return;
    // By handle: a callback may destroy a later behaviour, which is then skipped.
    for (std::size_t i = 0; i < UiStackBehaviours.size(); ++i) {
        Engine::Component* c = UiStackBehaviours[i].Get();
        auto* b = dynamic_cast<IUIStackBehaviour*>(c);
        if (!b) continue;
        Engine::Guarded([&] { f(*b); }, c);
    }
}

void UIItem::Enter(const UIArgs& args, const bool* onStack) {
    if (!Instance) return;
    // `onStack` points at the owning group's flag and is read again after each callback, which may
    // have closed the group. Null means there is no group to watch, and all behaviours are
    // entered.
    const auto still = [&] { return onStack == nullptr || *onStack; };
    for (std::size_t i = 0; i < UiStackBehaviours.size() && still(); ++i) {
        Engine::Component* c = UiStackBehaviours[i].Get();
        auto* b = dynamic_cast<IUIStackBehaviour*>(c);
        if (!b) continue;
        Engine::Guarded([&] { b->OnUIShow(args); }, c);
        // A show that closed its own group leaves the rest of it unentered.
        if (!still() || !UiStackBehaviours[i]) continue;
        // The typed handler's argument mismatch is the caller's error; anything else it throws
        // is the screen's and is logged like any other callback.
        try {
            Engine::CallShowArgs(*c, args);
        } catch (const Engine::ArgumentError&) {
            // Leaves through Cover or Overlay to whoever passed the arguments; the behaviours
            // still waiting are not entered.
            throw;
        } catch (const std::exception& e) {
            Engine::Log::Exception(e, c);
        }
    }
}

void UIItem::SendEnterStack(const UIArgs& args) {
    Enter(args, nullptr);
}

void UIItem::SendBeenCover() {
    ForEach([](IUIStackBehaviour& b) { b.OnUIPause(true); });
}
void UIItem::SendDeCover() {
    ForEach([](IUIStackBehaviour& b) { b.OnUIResume(true); });
}
void UIItem::SendBeenOverlay() {
    ForEach([](IUIStackBehaviour& b) { b.OnUIPause(false); });
}
void UIItem::SendDeOverlay() {
    ForEach([](IUIStackBehaviour& b) { b.OnUIResume(false); });
}
void UIItem::SendLeaveStack() {
    ForEach([](IUIStackBehaviour& b) { b.OnUIClose(); });
}

// --- UIGroup -----------------------------------------------------------------------------------

UIGroup::UIGroup(UIStack& stack, const std::vector<UITemplate>& templates) : Stack(&stack) {
    // Stays null when groups get no object of their own; the items then remain directly under the
    // stack, where the pool put them.
    Engine::SceneObject* group = nullptr;
    if (stack.CreateGroupSceneObject) {
        // Anchors 0-1, offsets 0: the group fills the stack's rect.
        group = Engine::SceneObject::Create("Group", stack.transform(), true);
        group->SetLayer(stack.sceneObject().layer());
        sceneObject = group;
    }
    Items.reserve(templates.size());
    for (const UITemplate& t : templates)
        Items.push_back(stack.TemplateToUIItem(t, group));
    // Runs when all items exist but before any of them hears OnUIShow.
    stack.OnUIGroupCreated(*this);
}

void UIGroup::SendEnterStack(const UIArgs& args) {
    // CloseTopGroup clears the flag, so a group closed from one of its own OnUIShow calls does not
    // enter its remaining items.
    for (std::size_t i = 0; i < Items.size() && onStack_; ++i)
        Items[i].Enter(args, &onStack_);
}

void UIGroup::SendBeenOverlay() {
    for (UIItem& item : Items)
        item.SendBeenOverlay();
}
void UIGroup::SendDeOverlay() {
    for (UIItem& item : Items)
        item.SendDeOverlay();
}
void UIGroup::SendLeaveStack() {
    for (UIItem& item : Items)
        item.SendLeaveStack();
}

void UIGroup::Despawn(bool destroy) {
    UIStack* stack = Stack.Get();
    for (UIItem& item : Items) {
        // Once the stack is gone there is no pool to return instances to, and only the group's
        // object is destroyed.
        if (stack && item.Instance) stack->Despawn(item.Instance.Get(), destroy);
    }
    // Has to follow the loop: parked items have by then been moved under the pool's object and are
    // not destroyed along with this one.
    if (sceneObject) Engine::Destroy(sceneObject);
}

void UIGroup::Spawn() {
    UIStack* stack = Stack.Get();
    if (!stack) return;
    for (UIItem& item : Items) {
        Engine::SceneObject* ins = stack->Spawn(item.Template);
        if (!ins) continue;
        if (sceneObject) ins->transform().SetParent(&sceneObject->transform(), true);
        // The item is rebuilt so that its behaviour handles come from the new instance. When no
        // instance could be spawned, the old item is left as it is.
        item = UIItem(item.Template, *ins, item.InstanceCanvas.Get());
    }
}

void UIGroup::Activate() {
    for (UIItem& item : Items) {
        if (item.Instance) item.Instance->SetActive(true);
    }
}

// --- UIPage ------------------------------------------------------------------------------------

void UIPage::SendBeenCover() {
    // Iterates over a copy, because a callback may add or remove groups. The copied shared
    // pointers also keep a group alive if it is closed during the loop.
    const auto groups = Groups;
    for (const auto& g : groups) {
        for (UIItem& item : g->Items)
            item.SendBeenCover();
    }
}

void UIPage::SendDeCover() {
    const auto groups = Groups;
    for (const auto& g : groups) {
        for (UIItem& item : g->Items)
            item.SendDeCover();
    }
}

void UIPage::Deactivate() {
    const auto groups = Groups;
    for (const auto& g : groups) {
        for (UIItem& item : g->Items) {
            // Only switches the instance off. It stays handed out by the pool, so a covered page
            // returns with the same objects.
            if (item.Instance) item.Instance->SetActive(false);
        }
    }
}

void UIPage::Activate() {
    const auto groups = Groups;
    for (const auto& g : groups)
        g->Activate();
}

// --- UIStack -----------------------------------------------------------------------------------

void UIStack::Awake() {
    UIPool::Awake();
    // A canvas assigned beforehand wins; otherwise the one on the stack's own object is used.
    if (!ThisCanvas) ThisCanvas = GetComponent<Engine::UI::Canvas>();
    if (CreateCanvasPerObject && !ThisCanvas) {
        Engine::Log::Error(
            "UIStack: per-item canvases need a canvas on the stack's object; running without them",
            this);
        // From here on items are created without canvases of their own, and UpdateCanvasOrder
        // returns at once.
        CreateCanvasPerObject = false;
    }
}

void UIStack::OnUIGroupCreated(UIGroup& /*group*/) {}

bool UIStack::CheckTemplates(const std::vector<UITemplate>& templates) const {
    // Reports the zero-based position: for a list whose second entry is null the log says 1. An
    // empty list passes and opens a group without items.
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (!templates[i]) {
            Engine::Log::Error("找不到界面模板: 列表第 " + std::to_string(i) + " 项为空", this);
            return false;
        }
    }
    return true;
}

UIItem UIStack::TemplateToUIItem(const UITemplate& templ, Engine::SceneObject* parent) {
    Engine::SceneObject* ins = Spawn(templ);
    Engine::UI::Canvas* canvas = nullptr;
    // OnUISpawned has already run inside Spawn and may have destroyed the instance, which is then
    // neither moved nor given a canvas.
    if (ins->alive()) {
        if (parent) ins->transform().SetParent(&parent->transform(), true);
        if (CreateCanvasPerObject) {
            canvas = ins->GetOrAddComponent<Engine::UI::Canvas>();
            ins->GetOrAddComponent<Engine::UI::GraphicRaycaster>();
        }
    }
    return UIItem(templ, *ins, canvas);
}

std::shared_ptr<UIGroup> UIStack::Enter(std::shared_ptr<UIGroup> group, const UIArgs& args) {
    // Sorting comes before OnUIShow, so a screen opened from within that callback sorts last and
    // its order stands.
    UpdateCanvasOrder();
    group->SendEnterStack(args);
    return group;
}

std::shared_ptr<UIGroup> UIStack::Cover(const std::vector<UITemplate>& templates,
                                        bool /*destroyBefore*/, const UIArgs& args) {
    // Checked before anything changes, so a bad list leaves the current page uncovered and active.
    if (!CheckTemplates(templates)) return nullptr;
    if (!Pages.empty()) {
        std::shared_ptr<UIPage> below = Pages.back();
        // Notified before deactivation, so behaviours hear of the cover while their objects are
        // still active.
        below->SendBeenCover();
        below->Deactivate();
    }
    auto page = std::make_shared<UIPage>();
    // Pushed before the group is built, so a callback during spawning already finds the new page
    // on top.
    Pages.push_back(page);
    auto group = std::make_shared<UIGroup>(*this, templates);
    page->Groups.push_back(group);
    // Must be set before Enter, which would otherwise notify no item of the group.
    group->onStack_ = true;
    return Enter(std::move(group), args);
}

std::shared_ptr<UIGroup> UIStack::Overlay(const std::vector<UITemplate>& templates,
                                          const UIArgs& args) {
    if (!CheckTemplates(templates)) return nullptr;
    // With nothing open, an overlay starts a page of its own.
    if (Pages.empty()) Pages.push_back(std::make_shared<UIPage>());
    std::shared_ptr<UIPage> page = Pages.back();
    // Only the group directly beneath is told: over groups A and B, a new C pauses B alone.
    // Nothing is deactivated, unlike in Cover.
    if (!page->Groups.empty()) page->Groups.back()->SendBeenOverlay();
    auto group = std::make_shared<UIGroup>(*this, templates);
    page->Groups.push_back(group);
    group->onStack_ = true;
    return Enter(std::move(group), args);
}

bool UIStack::IsOnStack(const UIPage* page) const {
    return std::any_of(Pages.begin(), Pages.end(), [&](const auto& p) { return p.get() == page; });
}

void UIStack::RemovePage(const UIPage* page) {
    auto it =
        std::find_if(Pages.begin(), Pages.end(), [&](const auto& p) { return p.get() == page; });
    if (it != Pages.end()) Pages.erase(it);
}

bool UIStack::CloseTopGroup(UIPage& page, bool destroy) {
    if (page.Groups.empty()) return false;
    std::shared_ptr<UIGroup> group = page.Groups.back();
    // The group is off the page and its flag cleared before any callback runs, so a nested Back
    // closes the next group instead of this one again. The local shared pointer keeps it alive
    // until the end.
    page.Groups.pop_back();
    group->onStack_ = false;
    group->SendLeaveStack();
    // Follows the leave callbacks, so OnUIClose reaches a behaviour before OnUIDespawn does.
    group->Despawn(destroy);
    return true;
}

void UIStack::Back(bool destroy) {
    if (Pages.empty()) {
        Engine::Log::Error("没有任何界面可以回退", this);
        return;
    }
    // Callbacks of the close may open and close screens; what follows acts on this page.
    std::shared_ptr<UIPage> page = Pages.back();
    CloseTopGroup(*page, destroy);
    // A callback of the close may already have removed this page and revealed the one below;
    // notifying again would resume that one twice.
    if (IsOnStack(page.get())) {
        if (!page->Groups.empty()) {
            page->Groups.back()->SendDeOverlay();
        } else {
            // Read before the removal, after which the back of the list is a different page.
            const bool wasTop = Pages.back() == page;
            RemovePage(page.get());
            // Emptied under a page pushed meanwhile: taken out, nothing revealed.
            if (wasTop && !Pages.empty()) {
                std::shared_ptr<UIPage> revealed = Pages.back();
                // Reverses Cover: the objects are active again before they hear OnUIResume(true).
                revealed->Activate();
                revealed->SendDeCover();
            }
        }
    }
    UpdateCanvasOrder();
}

void UIStack::BackTo(const std::shared_ptr<UIGroup>& group, bool destroy) {
    if (Pages.empty()) {
        Engine::Log::Error("fail", this);
        return;
    }
    std::shared_ptr<UIPage> page = Pages.back();
    bool closedWithinPage = false, revealed = false;
    // Closes groups until the wanted one is on top; if it already is, nothing closes. With Main
    // and X on the lower page and Y above, Y closes and its page goes, then X closes; the lower
    // page is activated and hears OnUIResume(true), and Main then also hears OnUIResume(false). A
    // null group, or one no longer on the stack, matches nothing, so everything is closed.
    while (page->Groups.empty() || page->Groups.back() != group) {
        if (CloseTopGroup(*page, destroy)) closedWithinPage = true;
        if (!IsOnStack(page.get())) {
            // A callback's own Back took the page away (and revealed what was below).
            if (Pages.empty()) return;
            page = Pages.back();
            // The nested call has already notified the page now on top, so both flags start over
            // for it.
            closedWithinPage = revealed = false;
            continue;
        }
        if (!page->Groups.empty()) continue;
        const bool wasTop = Pages.back() == page;
        RemovePage(page.get());
        if (Pages.empty()) return;
        page = Pages.back();
        // The closing so far belonged to the removed page; on this one no overlay has been closed
        // yet.
        closedWithinPage = false;
        // Set only if the removed page was on top, since otherwise the page above it was never
        // covered.
        if (wasTop) revealed = true;
    }
    // Done once after the loop, so pages merely passed through on the way down are never activated
    // or resumed.
    if (revealed) {
        // Every group of the revealed page, as Back does: the top page is always active.
        page->Activate();
        page->SendDeCover();
    }
    // Sent once to the target, however many overlays above it were closed.
    if (closedWithinPage) group->SendDeOverlay();
    UpdateCanvasOrder();
}

void UIStack::UpdateCanvasOrder() {
    if (!CreateCanvasPerObject || Pages.empty()) return;
    Engine::UI::Canvas* base = ThisCanvas.Get();
    if (!base) return;
    int k = 0;
    // Only the top page is sorted, as the pages beneath it are inactive.
    const auto groups = Pages.back()->Groups;
    for (const auto& g : groups) {
        for (UIItem& item : g->Items) {
            Engine::SceneObject* ins = item.Instance.Get();
            Engine::UI::Canvas* canvas = item.InstanceCanvas.Get();
            // A skipped item uses up no step, so the visible ones stay evenly spaced.
            if (!ins || !canvas || !ins->activeSelf()) continue;
            canvas->overrideSorting = true;
            canvas->sortingLayerName = base->sortingLayerName;
            // The first item shares the stack's own order and later ones rise from there: a base
            // of 10 and an offset of 5 give 10, 15, 20.
            canvas->sortingOrder = base->sortingOrder + CanvasSortOffset * k;
            ++k;
        }
    }
}

ENGINE_REFLECT(UIStack) {
    Engine::Class<UIStack, UIPool>("ZUI.UIStack")
        .Field("CreateGroupSceneObject", &UIStack::CreateGroupSceneObject)
        .Field("CreateCanvasPerObject", &UIStack::CreateCanvasPerObject)
        .Field("CanvasSortOffset", &UIStack::CanvasSortOffset)
        .Field("ThisCanvas", &UIStack::ThisCanvas);
    // Registered here as the base that screen classes such as ActivePanelDialog name in their own
    // registration.
    Engine::Class<UIBehaviour, Engine::Behaviour>("ZUI.UIBehaviour");
}

}  // namespace ZUI
