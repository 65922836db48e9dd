/*
 * Ties UI objects to the focus manager's key lists and keeps the focused button of a scroll view
 * in sight. Key elements join a FocusManager list on enable and leave it on disable; the manager
 * calls the last cancel, menu or home entry, which answers with a simulated click. A scroll button
 * that gains focus asks its FocusScrollViewItem for a target position, and that item's Update
 * moves the content towards it until the focus leaves.
 */
#include "ui/focus/focus_keys_and_scroll_views.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/scroll_rect.h"

namespace ZPlugin::Focus {

using Engine::Vector3;
using Engine::UI::RectLayout;

namespace {

void Click(Engine::SceneObject& o) {
    Engine::UI::PointerEventData e;
    Engine::UI::ExecuteEvents::Execute<Engine::UI::IPointerClickHandler>(
        &o, &Engine::UI::IPointerClickHandler::OnPointerClick, e);
}

template <class T>
using ListOf = std::vector<Engine::Ref<T>> FocusManager::*;

/// Puts an element at the end of its manager list when enabled, takes it off when disabled.
template <class T>
void Track(ListOf<T> list, T* item, bool on) {
    if (on) {
        (FocusManager::Ins()->*list).emplace_back(item);
        return;
    }
    // Existing is used instead of Ins, so disabling an element once the manager is gone doesn't
    // create a new one.
    FocusManager* m = FocusManager::Existing();
    if (!m) return;
    auto& l = m->*list;
    const Engine::Ref<T> ref(item);
    // The last entry of an element is the one its enable added.
    auto it = std::find(l.rbegin(), l.rend(), ref);
    // base() of a reverse iterator points one past its element, hence the std::next. With [A, B,
    // A], disabling A leaves [A, B], and B becomes the entry the key reaches.
    if (it != l.rend()) l.erase(std::next(it).base());
}

}  // namespace

// --- cancel, shield, menu, home ---------------------------------------------------------------

void FocusCancelItem::OnEnable() {
    Behaviour::OnEnable();
    Track(&FocusManager::CancelItems, this, true);
    StartRoutine(LateFindRoot());
}

// Parent changes made during the two frames still count. Until Root is set, Back is dropped while
// a shield is listed, because FocusManager::Back compares it with the owner's root.
Engine::Routine FocusCancelItem::LateFindRoot() {
    co_await Engine::WaitFrames(2);
    FindRoot();
}

void FocusCancelItem::OnDisable() {
    Behaviour::OnDisable();
    Track(&FocusManager::CancelItems, this, false);
}

void FocusCancelItem::FindRoot() {
    if (!Root) Root = GetComponentInParent<FocusRoot>();
}

void FocusCancelItem::OnBackUp() {
    if (!FocusManager::Ins()->ClickEnable() || FocusHidden(*this)) return;
    Click(sceneObject());
}

// Being in the list is the shield's whole effect: FocusManager::Back only asks whether the list is
// empty.
void FocusShieldCancelItem::OnEnable() {
    Behaviour::OnEnable();
    Track(&FocusManager::ShieldCancelItems, this, true);
}
void FocusShieldCancelItem::OnDisable() {
    Behaviour::OnDisable();
    Track(&FocusManager::ShieldCancelItems, this, false);
}

void FocusMenuItem::OnEnable() {
    Behaviour::OnEnable();
    Track(&FocusManager::MenuItems, this, true);
}
void FocusMenuItem::OnDisable() {
    Behaviour::OnDisable();
    Track(&FocusManager::MenuItems, this, false);
}
void FocusMenuItem::OnMenu() {
    Click(sceneObject());
}

void FocusHomeItem::OnEnable() {
    Behaviour::OnEnable();
    Track(&FocusManager::HomeItems, this, true);
}
void FocusHomeItem::OnDisable() {
    Behaviour::OnDisable();
    Track(&FocusManager::HomeItems, this, false);
}
void FocusHomeItem::OnHome() {
    Click(sceneObject());
}

// Tested only at the moment of enabling; a later SetEnable has no effect here until the object is
// enabled again.
void EnableOnFocusable::OnEnable() {
    Behaviour::OnEnable();
    if (!FocusManager::Ins()->Enable()) sceneObject().SetActive(false);
}

void DisableOnFocusable::OnEnable() {
    Behaviour::OnEnable();
    if (FocusManager::Ins()->Enable()) sceneObject().SetActive(false);
}

// --- scroll views -----------------------------------------------------------------------------

float FocusEdges::LeftX(const Engine::RectTransform& rt) {
    // The pivot is the fraction of the size lying before the pivot point. At x 50, width 200 and
    // pivot 0.25, the left edge is 0 and the right edge 200.
    return RectLayout::PivotPosition(rt).x - rt.sizeDelta.x * rt.pivot.x;
}
float FocusEdges::RightX(const Engine::RectTransform& rt) {
    return RectLayout::PivotPosition(rt).x + rt.sizeDelta.x * (1.0f - rt.pivot.x);
}
float FocusEdges::BottomY(const Engine::RectTransform& rt) {
    return RectLayout::PivotPosition(rt).y - rt.sizeDelta.y * rt.pivot.y;
}
float FocusEdges::TopY(const Engine::RectTransform& rt) {
    return RectLayout::PivotPosition(rt).y + rt.sizeDelta.y * (1.0f - rt.pivot.y);
}

void FocusScrollViewFix::Awake() {
    Behaviour::Awake();
    if (!mRect) mRect = sceneObject().rectTransform();
}

void FocusScrollViewItem::Awake() {
    Behaviour::Awake();
    if (!mRect) mRect = sceneObject().rectTransform();
}

void FocusScrollViewItem::Start() {
    Behaviour::Start();
    Resolve();
}

// resolved_ is set before the lookups, so a failed search isn't repeated. mViewRect is filled only
// with a view found here, so a preset mView needs a preset mViewRect too.
void FocusScrollViewItem::Resolve() {
    if (resolved_) return;
    resolved_ = true;
    if (!mView) {
        mView = GetComponentInParent<Engine::UI::ScrollRect>();
        if (mView) mViewRect = mView->sceneObject().rectTransform();
    }
    if (!mViewFix) mViewFix = GetComponentInParent<FocusScrollViewFix>();
}

namespace {
// Shift for the item's horizontal edges, zero without a container: with the container's left edge
// at 100, an item edge at 20 becomes 120.
float FixLeft(const FocusScrollViewItem& i) {
    const FocusScrollViewFix* f = i.mViewFix.Get();
    return f && f->mRect ? FocusEdges::LeftX(*f->mRect) : 0.0f;
}
float FixTop(const FocusScrollViewItem& i) {
    const FocusScrollViewFix* f = i.mViewFix.Get();
    return f && f->mRect ? FocusEdges::TopY(*f->mRect) : 0.0f;
}
}  // namespace

float FocusScrollViewItem::LeftX() const {
    return FocusEdges::LeftX(*mRect) + FixLeft(*this);
}
float FocusScrollViewItem::RightX() const {
    return FocusEdges::RightX(*mRect) + FixLeft(*this);
}
float FocusScrollViewItem::BottomY() const {
    return FocusEdges::BottomY(*mRect) + FixTop(*this);
}
float FocusScrollViewItem::TopY() const {
    return FocusEdges::TopY(*mRect) + FixTop(*this);
}

void FocusScrollViewItem::UpdatePos() {
    Resolve();
    Engine::UI::ScrollRect* view = mView.Get();
    Engine::RectTransform* content = view ? view->content.Get() : nullptr;
    if (!view || !mRect || !content || !mViewRect) return;
    offsetX = offsetY = 0.0f;
    const Engine::Vector2 c = RectLayout::PivotPosition(*content);
    const Engine::Vector2 p = content->pivot;
    const Engine::Rect r = mViewRect->rect();
    const float w = r.width, h = r.height;
    if (view->horizontal) {
        const float left = LeftX(), right = RightX();
        // The viewport edges are placed by the content's pivot, at -w * p.x and w * (1 - p.x).
        // With w 400, p.x 0, c.x -100 and left 50, the item starts at -50, so offsetX is 50 and
        // the target x is -50. An item sticking out on both sides is aligned by its left edge, as
        // that test comes first.
        if (left < -c.x - w * p.x) {
            offsetX = -(left + c.x + w * p.x);
        } else if (right > w * (1.0f - p.x) - c.x) {
            offsetX = -(right + c.x - w * (1.0f - p.x));
        }
    }
    if (view->vertical) {
        const float top = TopY(), bottom = BottomY();
        // The same with y pointing up, top before bottom. With h 300, p.y 1, c.y 0 and bottom
        // -400, the item ends 100 below the viewport, so offsetY is 100.
        if (c.y - h * (1.0f - p.y) > -top) {
            offsetY = -(top + c.y - h * (1.0f - p.y));
        } else if (c.y + h * p.y < -bottom) {
            offsetY = -(bottom + c.y + h * p.y);
        }
    }
    targetPos = Vector3(c.x + offsetX, c.y + offsetY, content->localPosition().z);
    isCanMove_ = true;
}

void FocusScrollViewItem::Update() {
    Engine::UI::ScrollRect* view = mView.Get();
    Engine::RectTransform* content = view ? view->content.Get() : nullptr;
    // The flag isn't cleared on arrival, so the content keeps being drawn to the target until the
    // button loses focus.
    if (!isCanMove_ || !content) return;
    const Engine::Vector2 at = RectLayout::PivotPosition(*content);
    // Share of the remaining gap covered this frame: 0.025 s gives 0.2, so a gap of 100 shrinks to
    // 80. The cap stops frames longer than 0.125 s from overshooting.
    const float k = std::min(1.0f, Engine::Time::deltaTime() * 8.0f);
    content->anchoredPosition +=
        Engine::Vector2((targetPos.x - at.x) * k, (targetPos.y - at.y) * k);
    RectLayout::Apply(*content);
}

void FocusScrollViewButton::Start() {
    FocusItem::Start();
    if (!mItem) mItem = GetComponent<FocusScrollViewItem>();
    if (!mItem) mItem = GetComponentInParent<FocusScrollViewItem>();
}

void FocusScrollViewButton::OnFocused() {
    FocusItem::OnFocused();
    if (FocusScrollViewItem* i = mItem.Get()) i->UpdatePos();
}

void FocusScrollViewButton::OnLostFocuse() {
    FocusItem::OnLostFocuse();
    // Stops the glide where it is. FocusManager::Focus calls this on the old button before
    // OnFocused on the new one, so two buttons sharing an item end with the flag on.
    if (FocusScrollViewItem* i = mItem.Get()) i->SetIsCanMove(false);
}

FocusItem* FocusScrollViewButton::Search(Vector3 direction, const FocusItemList& candidates) {
    return ScoreSearch(direction, candidates, 0.45f, [this](FocusItem& c, float d, float) {
        // With d above 0.99, a sibling that is no scroll button gets 1500 and a scroll button
        // whose item shares this item's parent gets 1000; other candidates get 0.
        if (d <= 0.99f) return 0.0f;
        auto* button = dynamic_cast<FocusScrollViewButton*>(&c);
        if (!button) return Sibling(c) ? 1500.0f : 0.0f;
        FocusScrollViewItem* theirs = button->mItem.Get();
        if (!theirs) {
            Engine::Log::Error("FocusScrollViewButton : " + c.name() + " ViewItem is NULL");
            return 0.0f;
        }
        FocusScrollViewItem* mine = mItem.Get();
        return mine && mine->transform().parent() == theirs->transform().parent() ? 1000.0f : 0.0f;
    });
}

ENGINE_REFLECT(FocusSpecialItems) {
    Engine::Class<FocusCancelItem, Engine::Behaviour>("ZPlugin.Focus.FocusCancelItem")
        .Field("Root", &FocusCancelItem::Root);
    Engine::Class<FocusShieldCancelItem, Engine::Behaviour>("ZPlugin.Focus.FocusShieldCancelItem");
    Engine::Class<FocusMenuItem, Engine::Behaviour>("ZPlugin.Focus.FocusMenuItem");
    Engine::Class<FocusHomeItem, Engine::Behaviour>("ZPlugin.Focus.FocusHomeItem");
    Engine::Class<EnableOnFocusable, Engine::Behaviour>("ZPlugin.Focus.EnableOnFocusable");
    Engine::Class<DisableOnFocusable, Engine::Behaviour>("ZPlugin.Focus.DisableOnFocusable");
    Engine::Class<FocusScrollViewFix, Engine::Behaviour>("ZPlugin.Focus.FocusScrollViewFix")
        .Field("mRect", &FocusScrollViewFix::mRect);
    Engine::Class<FocusScrollViewItem, Engine::Behaviour>("ZPlugin.Focus.FocusScrollViewItem")
        .Field("mRect", &FocusScrollViewItem::mRect)
        .Field("mViewRect", &FocusScrollViewItem::mViewRect)
        .Field("mView", &FocusScrollViewItem::mView)
        .Field("mViewFix", &FocusScrollViewItem::mViewFix)
        .Field("offsetX", &FocusScrollViewItem::offsetX)
        .Field("offsetY", &FocusScrollViewItem::offsetY)
        .Field("targetPos", &FocusScrollViewItem::targetPos);
    Engine::Class<FocusScrollViewButton, FocusItem>("ZPlugin.Focus.FocusScrollViewButton")
        .Field("mItem", &FocusScrollViewButton::mItem);
}

}  // namespace ZPlugin::Focus
