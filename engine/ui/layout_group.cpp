/*
 * Layout groups turn a list of eligible children into top-left positions and sizes, which Place
 * writes into each child's anchors, size delta and anchored position. SetLayout measures first,
 * then aligns the whole block in the padded rect, then places the children in order. Sizes come
 * from LayoutUtility, which lets an enabled layout element overrule the other components on the
 * object. The preferred-size methods share the counting and measuring helpers with SetLayout, so
 * what a group reports follows the same rules as what it places.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"

namespace Engine::UI {

// Places nothing itself: it only flags the change, and children move when SetLayout is next
// called.
void LayoutGroup::OnEnable() {
    UISystem::MarkStructureChanged();
}
void LayoutGroup::OnDisable() {
    UISystem::MarkStructureChanged();
}

namespace {

// An enabled layout element wins with any value from 0 up, even when a graphic asks for more. With
// -1 it has no say: graphics reporting 40 and 60 then give 60.
template <class Get>
float Preferred(RectTransform& rt, Get get) {
    SceneObject& o = rt.sceneObject();
    if (auto* le = o.GetComponent<LayoutElement>(); le && le->isActiveAndEnabled()) {
        const float v = get(static_cast<ILayoutElement&>(*le));
        if (v >= 0) return v;
    }
    float best = -1;
    for (ILayoutElement* e : o.GetComponents<ILayoutElement>()) {
        // Layout elements have had their turn above; a disabled one must not come back in through
        // this loop.
        if (dynamic_cast<LayoutElement*>(e)) continue;
        if (auto* c = dynamic_cast<Component*>(e); c && !c->isActiveAndEnabled()) continue;
        best = std::max(best, get(*e));
    }
    return best;
}

}  // namespace

float LayoutUtility::GetPreferredWidth(RectTransform& rt) {
    return Preferred(rt, [](ILayoutElement& e) { return e.preferredWidth(); });
}
float LayoutUtility::GetPreferredHeight(RectTransform& rt) {
    return Preferred(rt, [](ILayoutElement& e) { return e.preferredHeight(); });
}
bool LayoutUtility::IgnoresLayout(RectTransform& rt) {
    auto* le = rt.sceneObject().GetComponent<LayoutElement>();
    return le && le->isActiveAndEnabled() && le->ignoreLayout;
}

// Tests the child's own active flag, not its ancestors', and keeps the transform's child order,
// which decides cell and stacking order.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto* c = dynamic_cast<RectTransform*>(&t.GetChild(i));
        if (!c || !c->sceneObject().activeSelf() || LayoutUtility::IgnoresLayout(*c)) continue;
        out.push_back(c);
    }
    return out;
}

// (x, y) is the child's top-left corner measured from the parent's top-left, y downwards.
void LayoutGroup::Place(RectTransform& c, float x, float y, float w, float h) {
    // Both anchors sit on the parent's top-left corner, so the size delta is the full size and
    // later changes to the parent's size do not stretch the child.
    c.anchorMin = c.anchorMax = Vector2(0, 1);
    c.sizeDelta = Vector2(w, h);
    // Moves from the corner to the pivot and flips y to point up: x 10, y 20, size 100 by 50 and a
    // centred pivot give (60, -45).
    c.anchoredPosition = Vector2(x + w * c.pivot.x, -(y + h * (1.0f - c.pivot.y)));
}

// --- grid
// -----------------------------------------------------------------------------------------

void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
    // The cast is unchecked, so the group must be on an object whose transform is a RectTransform.
    const Vector2 size = static_cast<const RectTransform&>(transform()).rect().size();
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    const auto fit = [](float inner, float cell, float gap) {
        // n cells need n * cell + (n - 1) * gap, hence the added gap: 320 wide with cells of 100
        // and gaps of 10 gives 330 / 110 = 3. The small constants absorb rounding just below a
        // whole number and prevent division by zero.
        return std::max(1, int(std::floor((inner + gap + 1e-3f) / std::max(cell + gap, 1e-3f))));
    };
    count = std::max(count, 0);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(constraintCount, 1);
        // Division rounded up: 7 children in 3 columns need 3 rows.
        rows = count == 0 ? 0 : (count + columns - 1) / columns;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::max(constraintCount, 1);
        columns = count == 0 ? 0 : (count + rows - 1) / rows;
    } else if (startAxis == GridAxis::Horizontal) {
        // Capped by the child count so that alignment works on the cells in use: 2 children where
        // 5 would fit make a block 2 wide. A fixed count is not capped and keeps its empty
        // columns.
        columns = std::min(fit(innerW, cellSize.x, spacing.x), std::max(count, 1));
        rows = count == 0 ? 0 : (count + columns - 1) / columns;
    } else {
        rows = std::min(fit(innerH, cellSize.y, spacing.y), std::max(count, 1));
        columns = count == 0 ? 0 : (count + rows - 1) / rows;
    }
}

void GridLayoutGroup::SetLayout() {
    auto kids = LayoutChildren();
    const int n = int(kids.size());
    // Beyond this point both counts are at least 1, so the divisions by perLine are valid.
    if (n == 0) return;
    int cols = 0, rows = 0;
    CellCounts(n, cols, rows);
    // Cells along the start axis per line.
    const int perLine = startAxis == GridAxis::Horizontal ? cols : rows;
    const Vector2 size = static_cast<const RectTransform&>(transform()).rect().size();
    const float blockW = float(cols) * cellSize.x + float(std::max(cols - 1, 0)) * spacing.x;
    const float blockH = float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y;
    // Read as row * 3 + column: the remainder picks left, centre or right and the quotient top,
    // middle or bottom. Times 0.5, that is the share of the free space put before the block, so
    // 110 spare with centre alignment shifts it by 55. A block larger than the space gives a
    // negative shift.
    const int a = int(childAlignment);
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    const float ox = padding.left + (innerW - blockW) * float(a % 3) * 0.5f;
    const float oy = padding.top + (innerH - blockH) * float(a / 3) * 0.5f;
    const bool fromRight =
        startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom =
        startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 cells per line, child 4 lands at column 1, row 1 on a horizontal start axis.
        int cx = startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int cy = startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        // Mirrors within the block, so a partly filled last row leaves its gap on the left.
        if (fromRight) cx = cols - 1 - cx;
        if (fromBottom) cy = rows - 1 - cy;
        Place(*kids[std::size_t(i)], ox + float(cx) * (cellSize.x + spacing.x),
              oy + float(cy) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

float GridLayoutGroup::preferredWidth() {
    int cols = 0, rows = 0;
    // In flexible mode the counts depend on the current rect, so the result describes the present
    // arrangement and can change when the group is resized.
    CellCounts(int(LayoutChildren().size()), cols, rows);
    return padding.left + padding.right + float(cols) * cellSize.x +
           float(std::max(cols - 1, 0)) * spacing.x;
}

float GridLayoutGroup::preferredHeight() {
    int cols = 0, rows = 0;
    CellCounts(int(LayoutChildren().size()), cols, rows);
    return padding.top + padding.bottom + float(rows) * cellSize.y +
           float(std::max(rows - 1, 0)) * spacing.y;
}

// --- vertical
// -------------------------------------------------------------------------------------

float VerticalLayoutGroup::ChildHeight(RectTransform& c) {
    // A child with no preferred height keeps its current one even when heights are controlled.
    if (childControlHeight) {
        const float p = LayoutUtility::GetPreferredHeight(c);
        if (p >= 0) return p;
    }
    return c.rect().height;
}

void VerticalLayoutGroup::SetLayout() {
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    const Vector2 size = static_cast<const RectTransform&>(transform()).rect().size();
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    std::vector<float> heights;
    float total = 0;
    for (RectTransform* c : kids) {
        heights.push_back(ChildHeight(*c));
        total += heights.back();
    }
    // Needs at least one child, as the unsigned size would wrap below zero; the early return
    // ensures it.
    total += spacing * float(kids.size() - 1);
    const int a = int(childAlignment);
    // Heights of 20, 30 and 40 with spacing 5 total 100, so middle alignment in 200 starts 50
    // below the top padding.
    float y = padding.top + (innerH - total) * float(a / 3) * 0.5f;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        RectTransform& c = *kids[i];
        // Read before Place resets the anchors, so a stretched child whose width is not controlled
        // keeps the width it has now.
        float w = c.rect().width;
        if (childControlWidth) {
            const float p = LayoutUtility::GetPreferredWidth(c);
            // Without forced expansion the preferred width is capped at the padded width: in 300,
            // a child asking for 420 gets 300 and one asking for 120 keeps 120.
            w = childForceExpandWidth || p < 0 ? innerW : std::min(p, innerW);
        }
        const float x = padding.left + (innerW - w) * float(a % 3) * 0.5f;
        Place(c, x, y, w, heights[i]);
        y += heights[i] + spacing;
    }
}

float VerticalLayoutGroup::preferredHeight() {
    auto kids = LayoutChildren();
    float total = padding.top + padding.bottom;
    for (RectTransform* c : kids)
        total += ChildHeight(*c);
    if (!kids.empty()) total += spacing * float(kids.size() - 1);
    return total;
}

}  // namespace Engine::UI
