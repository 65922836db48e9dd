/*
 * Implements the elements that arrow keys move between, and the highlight drawn around the current
 * one. Enabling an element starts a delayed registration with the manager, and disabling it
 * cancels that and unregisters it. An arrow press goes to Get, which tries the block flag, then a
 * fixed neighbour, then a scored search over the candidates, and answers with the element itself
 * when nothing fits. All positions pass through the root canvas's space, scaled down by 100 in
 * GetFocusPos and back up in FocusFinger::ToContent, so the two factors must change together.
 */
#include "ui/focus/focus_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "ui/sprite/gui_grey.h"

namespace ZPlugin::Focus {

using Engine::Vector3;
using Engine::UI::RectLayout;

// --- focus space and visibility ---------------------------------------------------------------

Engine::Transform* FocusSpace(const Engine::Component& c) {
    // Nested canvases resolve to their root, so elements on different canvases under one root are
    // measured in the same space and their distances can be compared.
    auto* canvas = c.GetComponentInParent<Engine::UI::Canvas>();
    if (!canvas) return nullptr;
    Engine::UI::Canvas* root = canvas->rootCanvas();
    return &(root ? root : canvas)->transform();
}

namespace {

struct Bounds {
    float minX, minY, maxX, maxY;
};
// Gives the axis-aligned box around the four corners, so a rotated rect yields a box larger than
// itself. Starting from the first corner rather than from zero keeps the result right when all
// coordinates are negative.
Bounds WorldBounds(Engine::RectTransform& rt) {
    const auto c = RectLayout::WorldCorners(rt);
    Bounds b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vector3& p : c) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

/// Whether a mask on `o` is the viewport of a scroll view (or the scroll view itself).
bool ScrollViewport(const Engine::SceneObject& o) {
    if (o.GetComponent<Engine::UI::ScrollRect>()) return true;
    Engine::Transform* p = o.transform().parent();
    if (!p) return false;
    auto* view = p->sceneObject().GetComponent<Engine::UI::ScrollRect>();
    return view && view->viewport.Get() == o.rectTransform();
}

}  // namespace

// Walks the parent chain twice: first for a zero scale, starting at the element itself, then for
// clipping masks, starting at its parent, so a mask on the element does not count against it. An
// element without a rect can only be hidden by scale.
bool FocusHidden(const Engine::Component& c) {
    for (const Engine::Transform* t = &c.transform(); t; t = t->parent()) {
        const Vector3 s = t->localScale();
        if (s.x == 0.0f || s.y == 0.0f) return true;
    }
    Engine::RectTransform* own = c.sceneObject().rectTransform();
    if (!own) return false;
    bool measured = false;
    Bounds b{};
    for (const Engine::Transform* t = c.transform().parent(); t; t = t->parent()) {
        auto* mask = t->sceneObject().GetComponent<Engine::UI::RectMask2D>();
        if (!mask || !mask->isActiveAndEnabled() || ScrollViewport(t->sceneObject())) continue;
        Engine::RectTransform* mr = t->sceneObject().rectTransform();
        if (!mr) continue;
        // The element's box is worked out once, and only when a mask that counts turns up, since
        // most of the walk may not need it.
        if (!measured) {
            b = WorldBounds(*own);
            measured = true;
        }
        const Bounds m = WorldBounds(*mr);
        // Touching edges count as outside. With a mask spanning x 0 to 200, an element from 200 to
        // 260 is hidden, while one from 190 to 250 still shows 10 units and is not. Each mask is
        // tested on its own, not against the overlap of several.
        if (b.maxX <= m.minX || b.minX >= m.maxX || b.maxY <= m.minY || b.minY >= m.maxY) {
            return true;
        }
    }
    return false;
}

void LogCoincident(const FocusItem& candidate) {
    Engine::Log::Error("找到完全重合的点，跳过" + candidate.name());
}

// --- FocusItem --------------------------------------------------------------------------------

FocusItem::FocusItem() {
    OnLoseFocus.Add([] {});
    OnGetFocus.Add([] {});
}

void FocusItem::Awake() {
    Behaviour::Awake();
    if (!Target) Target = sceneObject().rectTransform();
    // Bound by handle: skipped once this element is gone, whatever way it went.
    sceneLoaded_ = Engine::SceneManager::Get().sceneLoaded.Add(this, &FocusItem::OnSceneLoaded);
}

// A disabled element is left out here, because OnEnable starts its registration later.
void FocusItem::OnSceneLoaded(Engine::Scene&) {
    if (isActiveAndEnabled()) StartRegistration();
}

void FocusItem::OnDestroy() {
    Engine::SceneManager::Get().sceneLoaded.Remove(sceneLoaded_);
    Behaviour::OnDestroy();
}

void FocusItem::OnEnable() {
    Behaviour::OnEnable();
    StartRegistration();
}

// The routine is stopped before the registration is ended, so it cannot wake afterwards and
// register an element that is already disabled.
void FocusItem::OnDisable() {
    Behaviour::OnDisable();
    if (registering_) StopRoutine(registration_);
    EndRegistration();
    if (FocusManager* m = FocusManager::Existing()) m->UnRegister(Root.Get(), this);
}

// Restarts cleanly when a registration is still pending, for instance when a scene load follows
// OnEnable within two frames. The old one is stopped and ended first, so each BeginRegistration on
// the manager is matched by one EndRegistration.
void FocusItem::StartRegistration() {
    if (registering_) StopRoutine(registration_);
    EndRegistration();
    if (!sceneObject().activeInHierarchy()) return;
    FocusManager::Ins()->BeginRegistration();
    registering_ = true;
    registration_ = StartRoutine(Registration());
}

// May be called repeatedly: registering_ lets only the first call after a start reach the manager.
// Registration relies on this, as it both hands this method to Register as a callback and calls it
// directly.
void FocusItem::EndRegistration() {
    if (!registering_) return;
    registering_ = false;
    if (FocusManager* m = FocusManager::Existing()) m->EndRegistration();
}

Engine::Routine FocusItem::Registration() {
    // Root is looked up only after the wait, so a parent set within those two frames is still
    // taken into account.
    co_await Engine::WaitFrames(2);
    FindRoot();
    if (!Root) {
        // With navigation off nothing registers anyway: a screen without a root only matters
        // to an edition that drives it by remote.
        const FocusManager* m = FocusManager::Existing();
        if (m != nullptr && m->Enable())
            Engine::Log::Warning("FocusItem : " + name() + " has no FocusRoot; not registered",
                                 this);
        EndRegistration();
        co_return;
    }
    FocusManager::Ins()->Register(Root.Get(), this, [this] { EndRegistration(); });
    EndRegistration();
}

void FocusItem::FindRoot() {
    // A root that is already set is kept, so one assigned by hand wins over the nearest parent,
    // and moving the element under another root later does not change it.
    if (!Root) Root = GetComponentInParent<FocusRoot>();
}

// The cheap tests on the element's own components come first, and FocusHidden, which walks the
// parents, comes last. An element with no Image or no CanvasGroup simply skips that test. Alpha
// counts as invisible only at exactly 0, so 0.01 still passes, and only the element's own group is
// looked at, not those of its parents.
bool FocusItem::IsActive() const {
    if (auto* image = GetComponent<Engine::UI::Image>()) {
        if (!image->raycastTarget || GuiGrey::IsGrey(*image)) return false;
        if (!IgnoreAlpha && image->color().a == 0.0f) return false;
    }
    if (!IgnoreAlpha) {
        if (auto* group = GetComponent<Engine::UI::CanvasGroup>(); group && group->alpha == 0.0f) {
            return false;
        }
    }
    return sceneObject().activeInHierarchy() && enabled() && isActive && !FocusHidden(*this);
}

Engine::RectTransform* FocusItem::FocusRect(bool ignorePos) const {
    if (!ignorePos && ForceFocusPos && ForceFocusPos->sceneObject().activeInHierarchy())
        return ForceFocusPos.Get();
    return sceneObject().rectTransform();
}

Vector3 FocusItem::GetFocusPos(bool ignorePos) const {
    Engine::RectTransform* rt = FocusRect(ignorePos);
    Vector3 centre = transform().position();
    if (rt) {
        const auto c = RectLayout::WorldCorners(*rt);
        // Corners 0 and 2 are diagonal, so their midpoint is the rect's centre wherever its pivot
        // lies. Without a rect the transform's position is used.
        centre = (c[0] + c[2]) * 0.5f;
    }
    if (Engine::Transform* space = FocusSpace(*this)) centre = space->InverseTransformPoint(centre);
    // A centre at (250, -100) in canvas space with an OffsetPos of (0.5, 0) becomes (3, -1, 0).
    // OffsetPos is therefore in focus units, where 1 stands for 100 canvas units. Depth is dropped
    // so that it cannot affect distances.
    return {centre.x / 100.0f + OffsetPos.x, centre.y / 100.0f + OffsetPos.y, 0.0f};
}

// Joins the names without separators, skipping missing ancestors: root Menu, grandparent Grid,
// parent Row and own name Play give MenuGridRowPlay. HoldFirst and ReleaseFirst use the result as
// a key, so renaming or moving the element between the two calls makes them use different keys.
std::string FocusItem::EncodeString() const {
    std::string s = Root ? Root->name() : std::string();
    const Engine::Transform* parent = transform().parent();
    const Engine::Transform* grand = parent ? parent->parent() : nullptr;
    if (grand) s += grand->sceneObject().name();
    if (parent) s += parent->sceneObject().name();
    return s + name();
}

Vector3 FocusItem::DirVector(FocusDirType dir) {
    switch (dir) {
        case FocusDirType::Left:
            return {-1, 0, 0};
        case FocusDirType::Right:
            return {1, 0, 0};
        case FocusDirType::Up:
            return {0, 1, 0};
        case FocusDirType::Down:
            return {0, -1, 0};
    }
    return {};
}

FocusItem* FocusItem::Neighbour(FocusDirType dir) const {
    const Engine::Ref<FocusItem>* n = dir == FocusDirType::Left    ? &Left
                                      : dir == FocusDirType::Right ? &Right
                                      : dir == FocusDirType::Up    ? &Up
                                      : dir == FocusDirType::Down  ? &Down
                                                                   : nullptr;
    FocusItem* item = n ? n->Get() : nullptr;
    // A neighbour that is set but cannot take the focus now counts as absent, which lets the
    // caller go on to the search.
    return item && item->IsActive() ? item : nullptr;
}

bool FocusItem::Blocked(FocusDirType dir) const {
    switch (dir) {
        case FocusDirType::Left:
            return DisableLeft;
        case FocusDirType::Right:
            return DisableRight;
        case FocusDirType::Up:
            return DisableUp;
        case FocusDirType::Down:
            return DisableDown;
    }
    return false;
}

// FirstFocus is released whether or not the search finds anything, so a press towards an empty
// side also clears it. A value outside the four directions skips the search, as DirVector would
// give a zero vector for it.
FocusItem* FocusItem::SearchStep(FocusDirType dir, const FocusItemList& candidates) {
    if (dir < FocusDirType::Left || dir > FocusDirType::Down) {
        ReleaseFirst();
        return this;
    }
    FocusItem* found = Search(DirVector(dir), candidates);
    ReleaseFirst();
    return found ? found : this;
}

FocusItem* FocusItem::Get(FocusDirType dir, const FocusItemList* candidates) {
    // A blocked direction or a missing candidate list returns before ReleaseFirst, so FirstFocus
    // keeps its value.
    if (!candidates || Blocked(dir)) return this;
    if (FocusItem* n = Neighbour(dir)) {
        ReleaseFirst();
        return n;
    }
    return SearchStep(dir, *candidates);
}

bool FocusItem::Sibling(const FocusItem& candidate) const {
    const Engine::Transform* p = candidate.transform().parent();
    return p == transform().parent() || p == &transform();
}

FocusItem* FocusItem::Search(Vector3 direction, const FocusItemList& candidates) {
    return ScoreSearch(direction, candidates, Dot, [this](FocusItem& c, float d, float w) {
        // The bonus favours a close sibling or child lying almost straight ahead. With DisWeight
        // 1, w above 1.1 means a distance under about 0.91, or 91 canvas units. A sibling 0.8
        // ahead scores 1.25 + 1 + 1500 = 1502.25, while an unrelated element at 0.4 scores only
        // 2.5 + 1 = 3.5 and loses although it is nearer.
        return d > 0.99f && w > 1.1f && Sibling(c) ? 1500.0f : 0.0f;
    });
}

void FocusItem::OnFocused() {
    if (FocusManager::Ins()->ClickEnable()) OnGetFocus.Invoke();
    // Clears the event system's own selection, so that it does not stay on another control while
    // the focus is here. This happens even when clicks are switched off.
    if (auto* es = Engine::UI::EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

void FocusItem::OnLostFocuse() {
    if (FocusManager::Ins()->ClickEnable()) OnLoseFocus.Invoke();
}

void FocusItem::SendClick() {
    Engine::UI::PointerEventData e;
    Engine::UI::ExecuteEvents::Execute<Engine::UI::IPointerClickHandler>(
        &sceneObject(), &Engine::UI::IPointerClickHandler::OnPointerClick, e);
}

// The click depends on IsShowEffect and the manager's click switch, but the update flag and the
// first-focus mark are set either way. SendClick runs first, so its handlers run before the mark
// is renewed.
void FocusItem::DoPointerClick() {
    FocusManager* m = FocusManager::Ins();
    if (IsShowEffect && m->ClickEnable()) SendClick();
    m->SetCanUpdate(true);
    HoldFirst();
}

void FocusItem::HoldFirst() {
    FirstFocus = true;
    if (TraceFirstFocus) FocusManager::Ins()->AddFirstFocus(EncodeString());
}

void FocusItem::ReleaseFirst() {
    FirstFocus = false;
    if (TraceFirstFocus) FocusManager::Ins()->RemoveFirstFocus(EncodeString());
}

// --- variants ---------------------------------------------------------------------------------

FocusItem* FocusItemMulti::FindTheItem(const FocusItemList& list) {
    // List order is the priority: the first entry that can take the focus wins, with no regard to
    // distance or angle.
    for (const auto& i : list)
        if (i && i->IsActive()) return i.Get();
    return nullptr;
}

FocusItem* FocusItemMulti::Get(FocusDirType dir, const FocusItemList* candidates) {
    if (!candidates || Blocked(dir)) return this;
    if (FocusItem* n = Neighbour(dir)) {
        ReleaseFirst();
        return n;
    }
    const FocusItemList* list = dir == FocusDirType::Left    ? &Lefts
                                : dir == FocusDirType::Right ? &Rights
                                : dir == FocusDirType::Up    ? &Ups
                                : dir == FocusDirType::Down  ? &Downs
                                                             : nullptr;
    // When no entry of the list can take the focus, the search over all candidates still runs, so
    // a list states a preference and not a limit.
    if (list && !list->empty()) {
        ReleaseFirst();
        if (FocusItem* f = FindTheItem(*list)) return f;
    }
    return SearchStep(dir, *candidates);
}

// Keeps the order of the remaining candidates, which matters because the search settles equal
// scores in favour of the earlier one. A null second list removes nothing.
FocusItemList FocusItemWithExcept::Except(const FocusItemList& l, const FocusItemList* r) {
    if (!r) return l;
    FocusItemList out;
    for (const auto& i : l)
        if (std::find(r->begin(), r->end(), i) == r->end()) out.push_back(i);
    return out;
}

FocusItem* FocusItemWithExcept::Get(FocusDirType dir, const FocusItemList* candidates) {
    if (!candidates || Blocked(dir)) return this;
    // Exclusions apply to the search only: a fixed neighbour is returned even if it is also on the
    // exclusion list.
    if (FocusItem* n = Neighbour(dir)) return n;
    const FocusItemList* except = dir == FocusDirType::Left    ? &LeftExcept
                                  : dir == FocusDirType::Right ? &RightExcept
                                  : dir == FocusDirType::Up    ? &UpExcept
                                  : dir == FocusDirType::Down  ? &DownExcept
                                                               : nullptr;
    return SearchStep(dir, Except(*candidates, except));
}

// Starts a hold. With the defaults the first click comes after 0.3 seconds and repeats follow
// about every 0.067 seconds, 15 per second. With perSec at 0 or below, holding gives a single
// click after the delay. Any earlier timer is cancelled first, so two presses in a row do not
// leave two timers running.
void FocusItemPress::OnPointerDown() {
    if (!IsShowEffect || !FocusManager::Ins()->ClickEnable()) return;
    isInvoking = false;
    isLoseFocus = false;
    CancelInvoke(invoke_);
    if (perSec > 0) {
        invoke_ = InvokeRepeating([this] { OnDown(); }, needWaitforSec,
                                  1.0f / static_cast<float>(perSec));
    } else {
        invoke_ = Invoke([this] { OnDown(); }, needWaitforSec);
    }
    isInvoking = true;
}

void FocusItemPress::OnDown() {
    // Once the focus has moved away, neither a late timer nor the key's release may click this
    // element. The flag is cleared by the next OnPointerDown.
    if (isLoseFocus) return;
    isInvoking = true;
    SendClick();
    isDown = true;
    FocusManager::Ins()->SetCanUpdate(true);
    HoldFirst();
}

void FocusItemPress::OnPointerUp() {
    if (!IsShowEffect || !FocusManager::Ins()->ClickEnable()) return;
    if (isInvoking) {
        CancelInvoke(invoke_);
        // A short tap ends before the timer has fired, so isDown is still false and the click is
        // sent here. After a hold that has already clicked, the release adds none.
        if (!isDown) OnDown();
    } else {
        OnDown();
    }
    isDown = false;
}

// Replaces the base method instead of calling it, as the same click switch also guards the reset
// of the press state.
void FocusItemPress::OnLostFocuse() {
    if (!FocusManager::Ins()->ClickEnable()) return;
    OnLoseFocus.Invoke();
    CancelInvoke(invoke_);
    isDown = false;
    isInvoking = false;
    isLoseFocus = true;
}

// Leaves out the base method's ClickEnable test, so the callback runs even while clicks are off.
void FocusGuideItem::OnFocused() {
    OnGetFocus.Invoke();
    if (auto* es = Engine::UI::EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

void FocusInputItem::Awake() {
    FocusItem::Awake();
    if (!inputItem) inputItem = GetComponent<Engine::UI::InputField>();
}

void FocusInputItem::OnFocused() {
    FocusItem::OnFocused();
    isFoucsed = true;
    // Remembers the text at the moment of focus, which is the value Update restores until the user
    // edits the field.
    if (inputItem) strInput = inputItem->text();
}

void FocusInputItem::OnLostFocuse() {
    FocusItem::OnLostFocuse();
    isFoucsed = false;
}

// While the element has the focus, only text entered during editing is kept. If the field holds
// "abc" and something sets it to "abcd" while it is not being edited, the next Update puts "abc"
// back. Once the focus is lost, the text is left alone.
void FocusInputItem::Update() {
    Engine::UI::InputField* field = inputItem.Get();
    if (!isFoucsed || !field) return;
    if (field->isFocused()) {
        strInput = field->text();
    } else if (field->text() != strInput) {
        field->SetText(strInput);
    }
}

}  // namespace ZPlugin::Focus

// --- FocusFinger ------------------------------------------------------------------------------

using Engine::Vector3;
using Engine::UI::RectLayout;

namespace {
/// Moves a rect so that its layout position becomes `local` (x, y) in its parent.
void PlaceRect(Engine::RectTransform& rt, Vector3 local) {
    // Shifts by the difference instead of assigning the position, because anchoredPosition is
    // relative to the anchors while local is in the parent's space. Going from x 10 to x 60 adds
    // 50.
    const Engine::Vector2 at = RectLayout::PivotPosition(rt);
    rt.anchoredPosition += Engine::Vector2(local.x - at.x, local.y - at.y);
    RectLayout::Apply(rt);
}
}  // namespace

// Undoes the scaling of GetFocusPos and goes through world space, so the highlight may sit under a
// different canvas than the element. With no element followed, the highlight's own canvas gives
// the space. Callers must make sure traContent is set, as it is used unchecked.
Vector3 FocusFinger::ToContent(Vector3 focus) const {
    Engine::RectTransform* rt = traContent.Get();
    ZPlugin::Focus::FocusItem* item = _item.Get();
    Engine::Transform* space =
        item ? ZPlugin::Focus::FocusSpace(*item) : ZPlugin::Focus::FocusSpace(*rt);
    Vector3 world(focus.x * 100.0f, focus.y * 100.0f, 0.0f);
    if (space) world = space->TransformPoint(world);
    Vector3 local = rt->parent() ? rt->parent()->InverseTransformPoint(world) : world;
    local.z = 0.0f;
    return local;
}

// A null item is accepted: the highlight is still activated but stays where it is, because Update
// returns early.
void FocusFinger::SetData(ZPlugin::Focus::FocusItem* item) {
    if (traContent && !traContent->sceneObject().activeSelf()) {
        traContent->sceneObject().SetActive(true);
    }
    _item = item;
}

void FocusFinger::SetPositionDir(Engine::Vector2 pos) {
    if (Engine::RectTransform* rt = traContent.Get()) {
        // The followed element is taken out for the conversion, so that ToContent reads pos in the
        // highlight's own canvas, and is then put back. While an element is followed, the next
        // Update moves the highlight towards it again.
        const auto item = std::move(_item);
        _item = nullptr;
        PlaceRect(*rt, ToContent({pos.x, pos.y, 0.0f}));
        _item = item;
    }
}

// Measures the element in the highlight's parent space, so a difference in scale between the two
// is accounted for. The absolute values keep the size positive under a mirrored scale. A 200 by 80
// element gives 238 by 118. Needs traContent to be set, and keeps the present size when there is
// nothing to measure.
Engine::Vector2 FocusFinger::FramedSize(const ZPlugin::Focus::FocusItem& item) const {
    Engine::RectTransform* framed = item.FocusRect(false);
    const Engine::Transform* space = traContent->parent();
    if (!framed || !space) return traContent->sizeDelta;
    const auto corners = RectLayout::WorldCorners(*framed);
    const Vector3 a = space->InverseTransformPoint(corners[0]);
    const Vector3 b = space->InverseTransformPoint(corners[2]);
    return {std::abs(b.x - a.x) + kFrameMargin, std::abs(b.y - a.y) + kFrameMargin};
}

void FocusFinger::Update() {
    ZPlugin::Focus::FocusItem* item = _item.Get();
    Engine::RectTransform* rt = traContent.Get();
    if (!item || !rt) return;
    // Target and size are computed again every frame, so the highlight keeps up with an element
    // that scrolls or changes size.
    const Vector3 target = ToContent(item->GetFocusPos(false));
    const Engine::Vector2 size = FramedSize(*item);
    if (item->UseLerpEffect) {
        const Engine::Vector2 at = RectLayout::PivotPosition(*rt);
        const Vector3 cur(at.x, at.y, 0.0f);
        // Unscaled time keeps the highlight moving while the game is paused. At 60 frames per
        // second k is 0.25, so a gap of 100 units shrinks to 75, then about 56. The cap at 1
        // prevents overshooting on frames longer than 1/15 second.
        const float k = std::min(1.0f, Engine::Time::unscaledDeltaTime() * 15.0f);
        rt->sizeDelta = rt->sizeDelta + (size - rt->sizeDelta) * k;
        PlaceRect(*rt, cur + (target - cur) * k);
    } else {
        rt->sizeDelta = size;
        PlaceRect(*rt, target);
        // Clearing UseLerpEffect on an element works for one jump: the highlight snaps to it once
        // and glides again from the next frame.
        item->UseLerpEffect = true;
    }
}

ENGINE_REFLECT(FocusItem) {
    using namespace ZPlugin::Focus;
    // The registered names are the same strings that TypeName returns, so a rename has to be made
    // in both places. The two delegates are not registered as fields.
    Engine::Class<FocusItem, Engine::Behaviour>("ZPlugin.Focus.FocusItem")
        .Field("ForceFirstFocus", &FocusItem::ForceFirstFocus)
        .Field("FirstFocus", &FocusItem::FirstFocus)
        .Field("TraceFirstFocus", &FocusItem::TraceFirstFocus)
        .Field("Root", &FocusItem::Root)
        .Field("Target", &FocusItem::Target)
        .Field("OffsetPos", &FocusItem::OffsetPos)
        .Field("ForceFocusPos", &FocusItem::ForceFocusPos)
        .Field("IsShowEffect", &FocusItem::IsShowEffect)
        .Field("UseLerpEffect", &FocusItem::UseLerpEffect)
        .Field("IgnoreAlpha", &FocusItem::IgnoreAlpha)
        .Field("DisWeight", &FocusItem::DisWeight)
        .Field("AngleWeight", &FocusItem::AngleWeight)
        .Field("RootWeight", &FocusItem::RootWeight)
        .Field("Dot", &FocusItem::Dot)
        .Field("DisableLeft", &FocusItem::DisableLeft)
        .Field("Left", &FocusItem::Left)
        .Field("DisableRight", &FocusItem::DisableRight)
        .Field("Right", &FocusItem::Right)
        .Field("DisableUp", &FocusItem::DisableUp)
        .Field("Up", &FocusItem::Up)
        .Field("DisableDown", &FocusItem::DisableDown)
        .Field("Down", &FocusItem::Down);
    Engine::Class<FocusItemMulti, FocusItem>("ZPlugin.Focus.FocusItemMulti")
        .Field("Lefts", &FocusItemMulti::Lefts)
        .Field("Rights", &FocusItemMulti::Rights)
        .Field("Ups", &FocusItemMulti::Ups)
        .Field("Downs", &FocusItemMulti::Downs);
    Engine::Class<FocusItemWithExcept, FocusItem>("ZPlugin.Focus.FocusItemWithExcept")
        .Field("LeftExcept", &FocusItemWithExcept::LeftExcept)
        .Field("RightExcept", &FocusItemWithExcept::RightExcept)
        .Field("UpExcept", &FocusItemWithExcept::UpExcept)
        .Field("DownExcept", &FocusItemWithExcept::DownExcept);
    // Only the timing settings are registered; the press flags are runtime state that
    // OnPointerDown sets afresh.
    Engine::Class<FocusItemPress, FocusItem>("ZPlugin.Focus.FocusItemPress")
        .Field("needWaitforSec", &FocusItemPress::needWaitforSec)
        .Field("perSec", &FocusItemPress::perSec);
    Engine::Class<FocusGuideItem, FocusItem>("ZPlugin.Focus.FocusGuideItem");
    Engine::Class<FocusInputItem, FocusItem>("ZPlugin.Focus.FocusInputItem")
        .Field("inputItem", &FocusInputItem::inputItem);
    Engine::Class<FocusFinger, Engine::Behaviour>("FocusFinger")
        .Field("traContent", &FocusFinger::traContent);
}
