// The screen stack: how every screen is opened, layered and closed.
//
// One opening call instantiates a list of templates together as a group (typically a dimming
// backdrop and the dialog); a page is a sequence of groups shown together, the last on top; the
// stack is a stack of pages, of which only the top one is active. `Cover` opens a group as a new
// page and hides the page below, `Overlay` adds a group to the top page, `Back` closes the top
// group (and its page with its last group) and brings back what it covered. Instances come from
// the stack's own pool. With per-item canvases on, every visible item of the top page draws at its
// own order (`ThisCanvas`'s order + `CanvasSortOffset` × k), so later groups draw and hit-test
// above earlier ones.
//
// Callbacks go to every root component implementing `IUIStackBehaviour` (collected once per item,
// in component order), groups first to last and items in template order, each under the dispatch
// guard. Callbacks may open and close screens themselves: an operation always finishes with the
// page it started from (see Back), and entering a group stops once a callback has taken that group
// off the stack. The one error that leaves `Cover`/`Overlay` is the `ArgumentError` of a typed
// handler ("OnUIShowArgs") whose parameters do not fit the list: the group is then already on the
// stack with its orders. Items, canvases and behaviours are held by handle; anything destroyed by
// other code is skipped. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/canvas.h"
#include "ui/stack/ui_behaviour.h"
#include "ui/stack/ui_pool.h"

namespace ZUI {

class UIStack;

/// One opened template instance.
class UIItem {
public:
    UIItem(UITemplate templ, Engine::SceneObject& instance, Engine::UI::Canvas* canvas);

    UITemplate Template;
    Engine::Ref<Engine::SceneObject> Instance;
    /// The instance's own canvas; null when per-item canvases are off.
    Engine::Ref<Engine::UI::Canvas> InstanceCanvas;
    /// The root components implementing IUIStackBehaviour, in component order.
    std::vector<Engine::Ref<Engine::Component>> UiStackBehaviours;

    void SendEnterStack(const UIArgs& args);
    void SendBeenCover();
    void SendDeCover();
    void SendBeenOverlay();
    void SendDeOverlay();
    void SendLeaveStack();

private:
    friend class UIGroup;
    template <class F>
    void ForEach(F&& f);
    // Enters behaviour by behaviour while `*onStack` holds (always without one).
    void Enter(const UIArgs& args, const bool* onStack);
};

/// The items opened by one call, in template order.
class UIGroup {
public:
    /// Builds the group: its "Group" object (when on) and one item per template.
    UIGroup(UIStack& stack, const std::vector<UITemplate>& templates);

    std::vector<UIItem> Items;
    /// The group's "Group" object; null when group objects are off.
    Engine::Ref<Engine::SceneObject> sceneObject;
    Engine::Ref<UIStack> Stack;

    /// Whether the group is on a page of its stack now.
    bool onStack() const { return onStack_; }

    /// OnUIShow and the typed handler, behaviour by behaviour; stops when the group leaves the
    /// stack meanwhile. The typed handler's ArgumentError is passed on.
    void SendEnterStack(const UIArgs& args);
    void SendBeenOverlay();
    void SendDeOverlay();
    void SendLeaveStack();
    /// Every item's instance back to the pool, then the group object destroyed.
    void Despawn(bool destroy);
    /// A fresh instance for every item from its template, placed under the group object.
    void Spawn();
    /// Activates every live instance.
    void Activate();

private:
    friend class UIStack;
    bool onStack_ = false;
};

/// Groups shown together, first = bottom.
class UIPage {
public:
    std::vector<std::shared_ptr<UIGroup>> Groups;

    void SendBeenCover();
    void SendDeCover();
    /// Deactivates / activates every live instance of every group.
    void Deactivate();
    void Activate();
};

class UIStack : public UIPool {
public:
    bool CreateGroupSceneObject = true;
    bool CreateCanvasPerObject = true;
    int CanvasSortOffset = 20;
    /// Base sorting layer and order of the item canvases (default: the own object's canvas).
    Engine::Ref<Engine::UI::Canvas> ThisCanvas;
    /// Bottom to top.
    std::vector<std::shared_ptr<UIPage>> Pages;

    /// Opens the templates as a new page over the current one. `destroyBefore` does nothing.
    /// Null (nothing changed) when a template is missing.
    std::shared_ptr<UIGroup> Cover(const std::vector<UITemplate>& templates, bool destroyBefore,
                                   const UIArgs& args = {});
    /// Adds the templates as a group on top of the current page.
    std::shared_ptr<UIGroup> Overlay(const std::vector<UITemplate>& templates,
                                     const UIArgs& args = {});
    /// Closes the top group: destroys its instances when `destroy`, else parks them.
    void Back(bool destroy = true);
    /// Closes groups from the top until `group` is the top group (all of them when it is not on
    /// the stack).
    void BackTo(const std::shared_ptr<UIGroup>& group, bool destroy = true);
    /// Assigns the drawing orders of the top page.
    void UpdateCanvasOrder();
    /// Called once per group when all its items exist, before orders and OnUIShow.
    virtual void OnUIGroupCreated(UIGroup& group);

    /// Spawns one instance and wraps it (the group's build step).
    UIItem TemplateToUIItem(const UITemplate& templ, Engine::SceneObject* parent);

    /// The top page, or null.
    UIPage* TopPage() const { return Pages.empty() ? nullptr : Pages.back().get(); }

protected:
    void Awake() override;

private:
    bool CheckTemplates(const std::vector<UITemplate>& templates) const;
    std::shared_ptr<UIGroup> Enter(std::shared_ptr<UIGroup> group, const UIArgs& args);
    bool IsOnStack(const UIPage* page) const;
    void RemovePage(const UIPage* page);
    // Takes the top group of `page` off and closes it; returns false when the page had none.
    bool CloseTopGroup(UIPage& page, bool destroy);
};

}  // namespace ZUI
