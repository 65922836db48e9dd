// Remote-control navigation: the key listener and the manager.
//
// `FocusInputListener` turns the remote's keys into ten events each frame (arrows on release,
// OK on press and on a debounced release, Back on press and release, Menu and Home on release).
// `FocusManager` keeps the registered focus items grouped by their `FocusRoot`, chooses the
// focused item at the end of a frame after the registrations changed, moves the focus on the
// arrows and dispatches OK, Back, Menu and Home. Everything hangs on `Enable`, off by default:
// while it is off nothing registers and the keys do nothing, but the cancel, shield, menu and
// home lists still follow their elements.
//
// Focus positions live in focus space: the root canvas's own space, one unit per 100 reference
// pixels, so the search's weights mean the same at every window size and in every canvas mode.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/pool/singleton.h"

namespace ZPlugin::Focus {

class FocusItem;
class FocusCancelItem;
class FocusShieldCancelItem;
class FocusMenuItem;
class FocusHomeItem;

enum class FocusDirType : std::int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

/// Marks the top object of a screen or panel whose focus items navigate together.
class FocusRoot : public Engine::Behaviour {
public:
    /// The root with the highest level owns navigation (a dialog above its page).
    std::int32_t PriorityLevel = 0;
    /// 0: navigates alone; roots sharing another value form one group.
    std::int32_t RootLayer = 0;
    std::string TypeName() const override { return "ZPlugin.Focus.FocusRoot"; }
};

/// The items registered under one root, in registration order.
struct FocusContainer {
    Engine::Ref<FocusRoot> Root;
    std::vector<Engine::Ref<FocusItem>> Items;
};

using FocusItemList = std::vector<Engine::Ref<FocusItem>>;

class FocusInputListener : public BraeUtility::Singleton<FocusInputListener> {
public:
    FocusInputListener();

    Engine::Delegate<> OnLeft, OnRight, OnUp, OnDown, OnPointerDown, OnPointerUp, OnBackDown,
        OnBackUp, OnMenu, OnHome;
    /// Unscaled seconds since the last accepted OK release, capped at the debounce.
    float delayTime = 0.0f;

    static constexpr float PointerDownDelay() { return 0.3f; }

    static bool IsPointerDown();
    static bool IsPointerUp();
    static bool IsBackDown();
    static bool IsBackUp();
    static bool IsMenuUp();
    static bool IsHomeUp();
    static bool IsLeftArrow();
    static bool IsRightArrow();
    static bool IsUpArrow();
    static bool IsDownArrow();

    std::string TypeName() const override { return "ZPlugin.Focus.FocusInputListener"; }

protected:
    void Update() override;
};

class FocusManager : public Engine::Behaviour {
public:
    FocusManager();

    /// Raised when the focus goes to nothing.
    Engine::Delegate<> OnLoseFocus;
    /// Raised with the newly focused item; switching on makes it show the highlight.
    Engine::Delegate<FocusItem*> OnGetFocus;

    std::vector<Engine::Ref<FocusCancelItem>> CancelItems;
    std::vector<Engine::Ref<FocusShieldCancelItem>> ShieldCancelItems;
    std::vector<Engine::Ref<FocusMenuItem>> MenuItems;
    std::vector<Engine::Ref<FocusHomeItem>> HomeItems;
    /// Remembered item paths, each once.
    std::vector<std::string> FirstFocusItems;
    std::vector<std::shared_ptr<FocusContainer>> Containers;
    Engine::Ref<FocusItem> CurrentFocusItem;

    /// The manager, made on first use ("FocusManager(AUTO)", surviving scene loads, with the
    /// listener).
    static FocusManager* Ins();
    /// The manager when one exists (never makes one).
    static FocusManager* Existing();

    bool Enable() const { return _Enable; }
    /// The first write of true switches navigation on (once per manager); other writes only
    /// store the value.
    void SetEnable(bool on);
    bool ClickEnable() const { return _ClickEnable; }
    void SetClickEnable(bool on) { _ClickEnable = on; }
    bool BackEnable() const { return _BackEnable; }
    void SetBackEnable(bool on) { _BackEnable = on; }
    /// False while any item waits out its registration frames.
    bool CanUpdate() const { return canUpdate; }
    void SetCanUpdate(bool on) { canUpdate = on; }

    void Register(FocusRoot* root, FocusItem* item, const std::function<void()>& onDone);
    void UnRegister(FocusRoot* root, FocusItem* item);
    void AddFirstFocus(const std::string& path);
    void RemoveFirstFocus(const std::string& path);
    bool ContainsFirstFocus(const std::string& path) const;
    void Focus(FocusItem* item);
    void FocusDelayed(FocusItem* item);

    /// The container that owns navigation now (purging dead items and roots first), or null.
    FocusContainer* LastFocusContainer();
    /// The items the choice picks from; nothing when no container owns navigation.
    std::optional<FocusItemList> LastFocusItems();
    /// The items the arrows search among from the focused item.
    std::optional<FocusItemList> CurrentFocusItems();

    /// An item starts or ends its registration wait (`CanUpdate` follows the count).
    void BeginRegistration();
    void EndRegistration();

    std::string TypeName() const override { return "ZPlugin.Focus.FocusManager"; }

protected:
    void LateUpdate() override;

private:
    void OnUpdateList() { _needUpdate = canUpdate; }
    void Choose();
    void Move(FocusDirType dir);
    void Back(bool down);
    void StartRefresh();
    Engine::Routine Refresh();
    Engine::Routine DelayedFocus(Engine::Ref<FocusItem> item);
    FocusContainer* FindContainer(FocusRoot* root);

    bool _needUpdate = false;
    bool _Enable = false;
    bool _ClickEnable = false;
    bool _BackEnable = false;
    bool canUpdate = false;
    bool initialised_ = false;
    int registering_ = 0;
    static inline Engine::Ref<FocusManager> _ins;
};

}  // namespace ZPlugin::Focus
