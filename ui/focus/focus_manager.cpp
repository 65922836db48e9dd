/*
 * Polls the navigation keys and decides which UI item has the focus. FocusInputListener raises
 * events in its Update; the first SetEnable(true) subscribes the manager to them, and the handlers
 * check _Enable on each call. Items enter and leave per-root containers, a change asks for a
 * choice one frame later, and LateUpdate makes it in Choose. Arrow moves, delayed requests and
 * choices all end in Focus, which swaps CurrentFocusItem. While canUpdate is false, a request for
 * a choice is dropped, not kept.
 */
#include "ui/focus/focus_manager.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/reflect/reflect.h"
#include "ui/focus/focus_item.h"
#include "ui/focus/focus_keys_and_scroll_views.h"

namespace ZPlugin::Focus {

using Engine::KeyCode;
using Engine::Input::GetKeyDown;
using Engine::Input::GetKeyUp;

namespace {

constexpr int kLineFeed = 10;

bool AnyUp(std::initializer_list<int> keys) {
    for (int k : keys)
        if (GetKeyUp(k)) return true;
    return false;
}

// These keys aren't combined into one state: letting go of one counts as a release even while
// another is held.
constexpr int kOk[] = {static_cast<int>(KeyCode::Return),
                       static_cast<int>(KeyCode::JoystickButton0), kLineFeed};
constexpr int kBack[] = {static_cast<int>(KeyCode::Escape), static_cast<int>(KeyCode::Pause),
                         static_cast<int>(KeyCode::JoystickButton11),
                         static_cast<int>(KeyCode::JoystickButton1)};

template <std::size_t N>
bool Down(const int (&keys)[N]) {
    for (int k : keys)
        if (GetKeyDown(k)) return true;
    return false;
}
template <std::size_t N>
bool Up(const int (&keys)[N]) {
    for (int k : keys)
        if (GetKeyUp(k)) return true;
    return false;
}

}  // namespace

// --- listener ---------------------------------------------------------------------------------

FocusInputListener::FocusInputListener() {
    for (Engine::Delegate<>* e : {&OnLeft, &OnRight, &OnUp, &OnDown, &OnPointerDown, &OnPointerUp,
                                  &OnBackDown, &OnBackUp, &OnMenu, &OnHome}) {
        e->Add([] {});
    }
}

bool FocusInputListener::IsPointerDown() {
    return Down(kOk);
}
bool FocusInputListener::IsPointerUp() {
    return Up(kOk);
}
bool FocusInputListener::IsBackDown() {
    return Down(kBack);
}
bool FocusInputListener::IsBackUp() {
    return Up(kBack);
}
bool FocusInputListener::IsMenuUp() {
    return AnyUp({static_cast<int>(KeyCode::Menu), static_cast<int>(KeyCode::RightControl)});
}
bool FocusInputListener::IsHomeUp() {
    return GetKeyUp(KeyCode::Home);
}
bool FocusInputListener::IsLeftArrow() {
    return GetKeyUp(KeyCode::LeftArrow);
}
bool FocusInputListener::IsRightArrow() {
    return GetKeyUp(KeyCode::RightArrow);
}
bool FocusInputListener::IsUpArrow() {
    return GetKeyUp(KeyCode::UpArrow);
}
bool FocusInputListener::IsDownArrow() {
    return GetKeyUp(KeyCode::DownArrow);
}

void FocusInputListener::Update() {
    // Unscaled time keeps the debounce running while game time is paused.
    delayTime = std::min(delayTime + Engine::Time::unscaledDeltaTime(), PointerDownDelay());
    // Arrows go before OK: a move can change the focus at once, and an OK in the same frame then
    // reaches the new item.
    if (IsRightArrow()) OnRight.Invoke();
    if (IsUpArrow()) OnUp.Invoke();
    if (IsLeftArrow()) OnLeft.Invoke();
    if (IsDownArrow()) OnDown.Invoke();
    if (IsPointerDown()) OnPointerDown.Invoke();
    // An early release is dropped without restarting the count: after one accepted at 1.0 s, 1.1 s
    // is ignored and 1.35 s passes. Presses have no such test, so an item can get OnPointerDown
    // with no OnPointerUp after it.
    if (IsPointerUp() && delayTime >= PointerDownDelay()) {
        delayTime = 0.0f;
        OnPointerUp.Invoke();
    }
    if (IsBackDown()) OnBackDown.Invoke();
    if (IsBackUp()) OnBackUp.Invoke();
    if (IsMenuUp()) OnMenu.Invoke();
    if (IsHomeUp()) OnHome.Invoke();
}

// --- manager ----------------------------------------------------------------------------------

FocusManager::FocusManager() {
    OnLoseFocus.Add([] {});
    OnGetFocus.Add([](FocusItem*) {});
}

FocusManager* FocusManager::Existing() {
    return _ins.Get();
}

FocusManager* FocusManager::Ins() {
    // Once the stored reference reads null, a new manager is made, with navigation off and nothing
    // registered.
    if (FocusManager* m = _ins.Get()) return m;
    Engine::SceneObject* o = Engine::SceneObject::Create("FocusManager(AUTO)");
    Engine::DontDestroyOnLoad(*o);
    _ins = o->AddComponent<FocusManager>();
    o->AddComponent<FocusInputListener>();
    return _ins.Get();
}

void FocusManager::SetEnable(bool on) {
    // initialised_ keeps the handlers from being added twice, which would run Move twice per
    // arrow. _Enable is still false inside this block, so a Register called from an OnLoseFocus
    // handler does nothing.
    if (on && !_Enable && !initialised_) {
        initialised_ = true;
        OnLoseFocus.Invoke();
        _ClickEnable = _BackEnable = canUpdate = true;
        if (FocusInputListener* l = sceneObject().GetComponent<FocusInputListener>()) {
            l->OnPointerDown.Add([this] {
                if (_Enable && CurrentFocusItem) CurrentFocusItem->OnPointerDown();
            });
            l->OnPointerUp.Add([this] {
                if (_Enable && CurrentFocusItem) CurrentFocusItem->OnPointerUp();
            });
            l->OnBackDown.Add([this] { Back(true); });
            l->OnBackUp.Add([this] { Back(false); });
            l->OnMenu.Add([this] {
                if (_Enable && !MenuItems.empty() && MenuItems.back()) MenuItems.back()->OnMenu();
            });
            l->OnHome.Add([this] {
                if (_Enable && !HomeItems.empty() && HomeItems.back()) HomeItems.back()->OnHome();
            });
            l->OnLeft.Add([this] { Move(FocusDirType::Left); });
            l->OnRight.Add([this] { Move(FocusDirType::Right); });
            l->OnUp.Add([this] { Move(FocusDirType::Up); });
            l->OnDown.Add([this] { Move(FocusDirType::Down); });
        }
        // Drops handlers added earlier, the constructor's empty one included, so other code must
        // subscribe after the first switch-on.
        OnGetFocus.Clear();
        OnGetFocus.Add([](FocusItem* item) {
            if (FocusFinger* f = FocusFinger::Ins()) f->SetData(item);
        });
    }
    _Enable = on;
}

void FocusManager::Move(FocusDirType dir) {
    if (!_Enable) return;
    if (FocusItem* cur = CurrentFocusItem.Get()) {
        std::optional<FocusItemList> list = CurrentFocusItems();
        // A null result goes on to Focus and clears the focus. The list is a local copy, valid
        // only during this call.
        Focus(cur->Get(dir, list ? &*list : nullptr));
    } else {
        OnUpdateList();
    }
}

void FocusManager::Back(bool down) {
    if (!_Enable || CancelItems.empty()) return;
    FocusCancelItem* cancel = CancelItems.back().Get();
    // While a shield is enabled, Back works only if the last cancel item belongs to the root that
    // owns navigation, so a dialog can keep Back from the page behind it.
    if (!ShieldCancelItems.empty()) {
        FocusContainer* owner = LastFocusContainer();
        if (!owner || !cancel || !(owner->Root == cancel->Root)) return;
    }
    if (!cancel) return;
    if (down) {
        cancel->OnBackDown();
    } else {
        cancel->OnBackUp();
    }
}

// The returned pointer belongs to Containers and dies when its entry is erased, which
// LastFocusContainer may do.
FocusContainer* FocusManager::FindContainer(FocusRoot* root) {
    const Engine::Ref<FocusRoot> r(root);
    for (const auto& c : Containers)
        if (c->Root == r) return c.get();
    return nullptr;
}

// Calls made while navigation is off are dropped, not queued. A null item still makes the
// container, and an item already listed isn't added again.
void FocusManager::Register(FocusRoot* root, FocusItem* item, const std::function<void()>& onDone) {
    if (!_Enable) return;
    FocusContainer* c = FindContainer(root);
    if (!c) {
        Containers.push_back(std::make_shared<FocusContainer>());
        c = Containers.back().get();
        c->Root = root;
    }
    if (item) {
        const Engine::Ref<FocusItem> ref(item);
        if (std::find(c->Items.begin(), c->Items.end(), ref) == c->Items.end()) {
            c->Items.push_back(ref);
        }
    }
    if (onDone) onDone();
    StartRefresh();
}

void FocusManager::UnRegister(FocusRoot* root, FocusItem* item) {
    if (!_Enable) return;
    if (FocusContainer* c = FindContainer(root)) {
        if (item) {
            const Engine::Ref<FocusItem> ref(item);
            std::erase_if(c->Items, [&](const Engine::Ref<FocusItem>& i) { return i == ref; });
        }
        if (c->Items.empty()) {
            std::erase_if(Containers, [&](const auto& p) { return p.get() == c; });
        }
    }
    StartRefresh();
}

// Requests from one frame each start a routine, but they set the same flag, so they lead to one
// choice.
void FocusManager::StartRefresh() {
    if (sceneObject().activeInHierarchy()) StartRoutine(Refresh());
}

Engine::Routine FocusManager::Refresh() {
    co_await Engine::NextFrame();
    OnUpdateList();
}

// Waits can overlap, hence a count: two begins and one end leave 1, and choices stay off until the
// second end.
void FocusManager::BeginRegistration() {
    ++registering_;
    canUpdate = false;
}

// An end without a begin leaves the count at 0 but still turns canUpdate on. No choice is
// requested here; that takes a Refresh or an arrow.
void FocusManager::EndRegistration() {
    if (registering_ > 0) --registering_;
    if (registering_ == 0) canUpdate = true;
}

void FocusManager::AddFirstFocus(const std::string& path) {
    if (!ContainsFirstFocus(path)) FirstFocusItems.push_back(path);
}
void FocusManager::RemoveFirstFocus(const std::string& path) {
    std::erase(FirstFocusItems, path);
}
bool FocusManager::ContainsFirstFocus(const std::string& path) const {
    return std::find(FirstFocusItems.begin(), FirstFocusItems.end(), path) != FirstFocusItems.end();
}

void FocusManager::Focus(FocusItem* item) {
    const Engine::Ref<FocusItem> next(item);
    if (next == CurrentFocusItem) return;
    // The old item is told while it is still CurrentFocusItem, the new one after it has become so,
    // and the OnGetFocus handlers come last.
    if (FocusItem* old = CurrentFocusItem.Get()) old->OnLostFocuse();
    CurrentFocusItem = next;
    if (FocusItem* now = next.Get()) {
        now->OnFocused();
        OnGetFocus.Invoke(now);
    } else {
        OnLoseFocus.Invoke();
    }
}

void FocusManager::FocusDelayed(FocusItem* item) {
    if (sceneObject().activeInHierarchy()) StartRoutine(DelayedFocus(Engine::Ref<FocusItem>(item)));
}

// The Ref is taken by value so that it lives through the wait; if the item is gone by then, the
// focus is cleared.
Engine::Routine FocusManager::DelayedFocus(Engine::Ref<FocusItem> item) {
    co_await Engine::WaitFrames(4);
    FocusItem* cur = CurrentFocusItem.Get();
    FocusItem* it = item.Get();
    // An item of another root focused during the four frames keeps the focus, and this request is
    // given up.
    if (!cur || !it || it->Root == cur->Root) Focus(it);
}

FocusContainer* FocusManager::LastFocusContainer() {
    // Dead roots must go first, since the loop below reads PriorityLevel through Root unchecked.
    std::erase_if(Containers, [](const std::shared_ptr<FocusContainer>& c) {
        std::erase_if(c->Items, [](const Engine::Ref<FocusItem>& i) { return !i; });
        return c->Items.empty() || !c->Root;
    });
    FocusContainer* best = nullptr;
    for (const auto& c : Containers) {
        // The >= gives ties to the container added later: levels 2, 0, 2 pick the third.
        if (!best || c->Root->PriorityLevel >= best->Root->PriorityLevel) best = c.get();
    }
    return best;
}

namespace {
FocusItemList Layer(const std::vector<std::shared_ptr<FocusContainer>>& containers, int layer) {
    FocusItemList out;
    for (const auto& c : containers) {
        if (c->Root && c->Root->RootLayer == layer) {
            out.insert(out.end(), c->Items.begin(), c->Items.end());
        }
    }
    return out;
}
}  // namespace

std::optional<FocusItemList> FocusManager::LastFocusItems() {
    FocusContainer* c = LastFocusContainer();
    if (!c) return std::nullopt;
    // A root in layer 3 at level 0 offers the items of all layer 3 roots; at level 1 it offers
    // only its own.
    if (c->Root->RootLayer == 0 || c->Root->PriorityLevel > 0) return c->Items;
    return Layer(Containers, c->Root->RootLayer);
}

std::optional<FocusItemList> FocusManager::CurrentFocusItems() {
    FocusItem* cur = CurrentFocusItem.Get();
    if (!cur) return std::nullopt;
    FocusRoot* root = cur->Root.Get();
    // Unlike the choice, a move ignores the priority level: from an item in layer 3 the arrows
    // search all of layer 3.
    if (root && root->RootLayer != 0) {
        bool any = false;
        for (const auto& c : Containers)
            any = any || (c->Root && c->Root->RootLayer == root->RootLayer);
        if (!any) return std::nullopt;
        return Layer(Containers, root->RootLayer);
    }
    if (FocusContainer* c = FindContainer(root)) return c->Items;
    return std::nullopt;
}

void FocusManager::LateUpdate() {
    if (_needUpdate) Choose();
}

void FocusManager::Choose() {
    // Cleared first, so a request raised while Focus runs stays pending for the next LateUpdate.
    _needUpdate = false;
    FocusItem* choice = nullptr;
    std::optional<FocusItemList> list;
    if (!Containers.empty()) list = LastFocusItems();
    if (list && !list->empty()) {
        // A forced active item beats even the present focus, which beats a first-focus or
        // remembered item; the first in the list comes last. With A focused and B marked
        // FirstFocus, A stays.
        for (const auto& i : *list) {
            if (i && i->ForceFirstFocus && i->IsActive()) {
                choice = i.Get();
                break;
            }
        }
        if (!choice && CurrentFocusItem &&
            std::find(list->begin(), list->end(), CurrentFocusItem) != list->end()) {
            choice = CurrentFocusItem.Get();
        }
        if (!choice) {
            for (const auto& i : *list) {
                if (i && i->IsActive() &&
                    (i->FirstFocus || ContainsFirstFocus(i->EncodeString()))) {
                    choice = i.Get();
                    break;
                }
            }
        }
        if (!choice) choice = list->front().Get();
    }
    // Set before Focus, which hands a newly focused item to the OnGetFocus handlers at once.
    if (choice) choice->UseLerpEffect = false;
    Focus(choice);
}

// FirstFocusItems is the only manager field registered; the containers, key lists and switches are
// not.
ENGINE_REFLECT(FocusManager) {
    Engine::Enum<FocusDirType>("ZPlugin.Focus.FocusDirType")
        .Value("Left", FocusDirType::Left)
        .Value("Right", FocusDirType::Right)
        .Value("Up", FocusDirType::Up)
        .Value("Down", FocusDirType::Down);
    Engine::Class<FocusRoot, Engine::Behaviour>("ZPlugin.Focus.FocusRoot")
        .Field("PriorityLevel", &FocusRoot::PriorityLevel)
        .Field("RootLayer", &FocusRoot::RootLayer);
    Engine::Class<FocusInputListener, Engine::Behaviour>("ZPlugin.Focus.FocusInputListener")
        .Field("delayTime", &FocusInputListener::delayTime);
    Engine::Class<FocusManager, Engine::Behaviour>("ZPlugin.Focus.FocusManager")
        .Field("FirstFocusItems", &FocusManager::FirstFocusItems);
}

}  // namespace ZPlugin::Focus
