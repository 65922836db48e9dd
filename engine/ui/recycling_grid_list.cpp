/*
 * Shows a long list through a small set of reused views. Refresh turns the content's anchored y
 * into a range of item indices, returns views outside it to pool_, and takes, places and binds
 * views for the indices that have none. LateUpdate advances any running glide and then calls
 * Refresh, so drags, inertia and glides are all followed by polling the position. A live view sits
 * in either active_ or pool_, and pooled views are inactive.
 */
#include "engine/ui/recycling_grid_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/scroll_rect.h"

namespace Engine::UI {

ScrollRect* RecyclingGridList::scroll() const {
    return GetComponent<ScrollRect>();
}

float RecyclingGridList::contentHeight() const {
    const int cols = std::max(columns, 1);
    // Rounds up so a partly filled last row counts: 10 items in 3 columns make 4 rows. With cells
    // 100 high and spacing 10 that is 400 + 30 = 430 plus padding.
    const int rows = (count_ + cols - 1) / cols;
    return paddingTop + paddingBottom + float(rows) * cellSize.y +
           float(std::max(rows - 1, 0)) * spacing.y;
}

float RecyclingGridList::maxScroll() {
    ScrollRect* s = scroll();
    if (!s) return 0;
    return std::max(0.0f, contentHeight() - s->viewBounds().height);
}

void RecyclingGridList::Place(RectTransform& v, int index) const {
    const int cols = std::max(columns, 1);
    const int row = index / cols, col = index % cols;
    v.anchorMin = v.anchorMax = Vector2(0, 1);
    v.sizeDelta = cellSize;
    // The pivot terms make the cell's top left corner land on the grid whatever the view's pivot
    // is. Index 7 in 3 columns is row 2, column 1; with cells of 100, spacing 10, no padding and a
    // centred pivot it sits at (160, -270).
    v.anchoredPosition = Vector2(
        paddingLeft + float(col) * (cellSize.x + spacing.x) + cellSize.x * v.pivot.x,
        -(paddingTop + float(row) * (cellSize.y + spacing.y) + cellSize.y * (1.0f - v.pivot.y)));
}

RectTransform* RecyclingGridList::TakeView() {
    while (!pool_.empty()) {
        RectTransform* v = pool_.back().Get();
        pool_.pop_back();
        // A pooled view may have been destroyed meanwhile; its empty reference is dropped and the
        // next one tried.
        if (v) {
            v->sceneObject().SetActive(true);
            return v;
        }
    }
    ScrollRect* s = scroll();
    RectTransform* tpl = itemTemplate.Get();
    if (!s || !s->content || !tpl) return nullptr;
    SceneObject* o = Instantiate(tpl->sceneObject(), &s->content->transform(), false);
    // The template is switched off in Start, so its clone has to be switched on.
    o->SetActive(true);
    return o->rectTransform();
}

void RecyclingGridList::ReleaseAll() {
    for (auto& [i, ref] : active_) {
        if (RectTransform* v = ref.Get()) {
            v->sceneObject().SetActive(false);
            pool_.push_back(ref);
        }
    }
    active_.clear();
}

void RecyclingGridList::ResetItems(int count) {
    count_ = std::max(count, 0);
    animating_ = false;
    ReleaseAll();
    if (ScrollRect* s = scroll()) {
        s->StopMovement();
        if (RectTransform* c = s->content.Get()) {
            // Refresh reads the anchored y as the distance scrolled, which holds only with the
            // content hung from the viewport's top. The position is written directly, so
            // onValueChanged is not raised here.
            c->anchorMin = Vector2(0, 1);
            c->anchorMax = Vector2(1, 1);
            c->pivot = Vector2(0.5f, 1);
            c->sizeDelta = Vector2(0, contentHeight());
            c->anchoredPosition = Vector2::Zero();
        }
    }
    Refresh();
}

void RecyclingGridList::SetItemCount(int count) {
    count_ = std::max(count, 0);
    ReleaseAll();
    if (ScrollRect* s = scroll()) {
        if (RectTransform* c = s->content.Get()) {
            c->sizeDelta = Vector2(c->sizeDelta.x, contentHeight());
            // A shorter list may no longer reach the old position, so it is pulled back to the new
            // maximum.
            c->anchoredPosition.y = std::clamp(c->anchoredPosition.y, 0.0f, maxScroll());
        }
    }
    Refresh();
}

RectTransform* RecyclingGridList::GetView(int index) const {
    auto it = active_.find(index);
    return it == active_.end() ? nullptr : it->second.Get();
}

void RecyclingGridList::Refresh() {
    ScrollRect* s = scroll();
    RectTransform* c = s ? s->content.Get() : nullptr;
    if (!c) return;
    const int cols = std::max(columns, 1);
    const int rows = (count_ + cols - 1) / cols;
    // The floor keeps the divisions below from hitting zero when cell height and spacing cancel
    // out.
    const float pitch = std::max(cellSize.y + spacing.y, 1e-3f);
    const float scrolled = c->anchoredPosition.y;
    const float viewH = s->viewBounds().height;
    // With a pitch of 100, no padding, 250 scrolled and a view 300 high, rows 2 to 5 are in sight;
    // one extra row makes it 1 to 6. The -1 leaves out a row that only touches the bottom edge.
    int first = int(std::floor((scrolled - paddingTop) / pitch)) - extraRows;
    int last = int(std::ceil((scrolled + viewH - paddingTop) / pitch)) - 1 + extraRows;
    first = std::max(first, 0);
    last = std::min(last, rows - 1);
    const int lo = first * cols, hi = std::min((last + 1) * cols, count_);
    // Views that left the window go back to the pool first, so the new rows reuse them.
    for (auto it = active_.begin(); it != active_.end();) {
        if (it->first < lo || it->first >= hi || !it->second) {
            if (RectTransform* v = it->second.Get()) {
                v->sceneObject().SetActive(false);
                pool_.push_back(it->second);
            }
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = lo; i < hi; ++i) {
        if (active_.count(i)) continue;
        RectTransform* v = TakeView();
        // No view can be made without a template and content; LateUpdate tries again next frame.
        if (!v) return;
        Place(*v, i);
        // Stored before binding, so GetView(i) already finds the view inside the callback.
        active_[i] = v;
        if (onBindItem) Guarded([&] { onBindItem(i, *v); }, this);
    }
}

float RecyclingGridList::TargetScroll(int index, float viewportOffset, float itemPivot) {
    ScrollRect* s = scroll();
    if (!s || count_ == 0) return 0;
    index = std::clamp(index, 0, count_ - 1);
    const int row = index / std::max(columns, 1);
    const float top = paddingTop + float(row) * (cellSize.y + spacing.y);
    // With the item's top at 220, cell height 100, a view 200 high and both fractions 0.5, the
    // target is 220 + 50 - 100 = 170, which centres the item.
    const float target = top + itemPivot * cellSize.y - viewportOffset * s->viewBounds().height;
    return std::clamp(target, 0.0f, maxScroll());
}

void RecyclingGridList::ScrollTo(int index, float duration, float viewportOffset, float itemPivot) {
    ScrollRect* s = scroll();
    if (!s || !s->content) return;
    s->StopMovement();
    to_ = TargetScroll(index, viewportOffset, itemPivot);
    from_ = s->content->anchoredPosition.y;
    elapsed_ = 0;
    duration_ = duration;
    // A zero or negative duration jumps at once, so LateUpdate never divides by a zero duration_.
    animating_ = duration > 0;
    if (!animating_) {
        s->SetContentAnchoredPosition({s->content->anchoredPosition.x, to_});
        Refresh();
    }
}

void RecyclingGridList::Start() {
    if (RectTransform* t = itemTemplate.Get()) t->sceneObject().SetActive(false);
}

void RecyclingGridList::LateUpdate() {
    ScrollRect* s = scroll();
    if (animating_ && s && s->content) {
        if (s->isDragging()) {
            animating_ = false;
        } else {
            elapsed_ += Time::unscaledDeltaTime();
            const float t = std::min(elapsed_ / duration_, 1.0f);
            // Halfway through the time, eased is 1 - 0.125 = 0.875, so most of the distance is
            // covered early.
            const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // ease out
            s->StopMovement();
            s->SetContentAnchoredPosition(
                {s->content->anchoredPosition.x, from_ + (to_ - from_) * eased});
            if (t >= 1.0f) animating_ = false;
        }
    }
    Refresh();
}

}  // namespace Engine::UI
