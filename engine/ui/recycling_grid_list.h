// The recycling grid list: a vertical scroll view over any number of items that keeps only the
// rows in sight as objects. Views are clones of an item template (an inactive child, typically
// of the content), pooled and re-bound through `onBindItem` with their item index as rows come
// into sight. The content's height follows the item count; the scroll rect on the same object
// drags it, with inertia.
//
// The content is placed from the viewport's top (anchors (0, 1)-(1, 1), pivot (0.5, 1)); its
// anchored y is the distance scrolled. `ScrollTo` glides (ease out) to an item: the point
// `itemPivot` of the item (0 its top, 1 its bottom) comes to `viewportOffset` of the viewport
// (0 its top, 1 its bottom), held inside the content.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector2.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

class ScrollRect;

class RecyclingGridList : public Behaviour {
public:
    Ref<RectTransform> itemTemplate;
    int columns = 1;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    float paddingTop = 0, paddingLeft = 0, paddingBottom = 0;
    /// Rows kept beyond the visible ones, above and below.
    int extraRows = 1;
    std::function<void(int index, RectTransform& view)> onBindItem;

    /// Resets to `count` items: back to the top, every view re-bound.
    void ResetItems(int count);
    /// Changes the count keeping the position (clamped); views re-bound.
    void SetItemCount(int count);
    int itemCount() const { return count_; }

    /// Glides to an item over `duration` seconds (0: at once). An index outside the items is
    /// clamped; a drag stops the glide.
    void ScrollTo(int index, float duration, float viewportOffset = 0.0f, float itemPivot = 0.0f);
    bool isScrolling() const { return animating_; }
    /// The scroll distance ScrollTo would reach.
    float TargetScroll(int index, float viewportOffset, float itemPivot);

    /// The bound view of an item, or null when it is not in sight.
    RectTransform* GetView(int index) const;
    int activeViewCount() const { return int(active_.size()); }
    int pooledViewCount() const { return int(pool_.size()); }
    float contentHeight() const;

    /// Places and binds the views for the current scroll position.
    void Refresh();

    std::string TypeName() const override { return "RecyclingGridList"; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    ScrollRect* scroll() const;
    void Place(RectTransform& view, int index) const;
    RectTransform* TakeView();
    void ReleaseAll();
    float maxScroll();

    int count_ = 0;
    std::map<int, Ref<RectTransform>> active_;
    std::vector<Ref<RectTransform>> pool_;
    bool animating_ = false;
    float from_ = 0, to_ = 0, elapsed_ = 0, duration_ = 0;
};

}  // namespace Engine::UI
