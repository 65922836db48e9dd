// Layout groups and layout elements. A layout group places its active children (those whose
// layout element says ignoreLayout are left alone) during the UI rebuild, before the rebuild
// walks into them:
// - the grid puts them in cells of `cellSize` with `spacing`, filled from the start corner
//   along the start axis, with a fixed column or row count or as many as fit (at least one);
//   the block of cells is placed in the padded rect by the child alignment;
// - the vertical layout stacks them from the top, `spacing` apart; it may set their heights to
//   their preferred heights and their widths to the padded width.
// A layout element gives an object sizes that override what its graphic reports.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/vector2.h"
#include "engine/ui/layout_controller.h"
#include "engine/ui/text_layout.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Behaviour, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;

    float minWidth() override { return minWidthValue; }
    float minHeight() override { return minHeightValue; }
    float preferredWidth() override { return preferredWidthValue; }
    float preferredHeight() override { return preferredHeightValue; }
    float flexibleWidth() override { return flexibleWidthValue; }
    float flexibleHeight() override { return flexibleHeightValue; }

    std::string TypeName() const override { return "LayoutElement"; }
};

/// Sizes as layout groups see them.
struct LayoutUtility {
    /// The enabled layout element's value when it sets one, else the largest that the object's
    /// other layout elements (graphics) report; -1 when nobody does.
    static float GetPreferredWidth(RectTransform& rt);
    static float GetPreferredHeight(RectTransform& rt);
    static bool IgnoresLayout(RectTransform& rt);
};

class LayoutGroup : public Behaviour, public ILayoutController, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

protected:
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The children a layout places, in order.
    std::vector<RectTransform*> LayoutChildren() const;
    static void Place(RectTransform& child, float x, float y, float w, float h);
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    /// Columns and rows for `count` children in the current rect.
    void CellCounts(int count, int& columns, int& rows) const;
    float preferredWidth() override;
    float preferredHeight() override;

    std::string TypeName() const override { return "GridLayoutGroup"; }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;

    void SetLayout() override;
    /// Padding plus the children's heights and spacing.
    float preferredHeight() override;

    std::string TypeName() const override { return "VerticalLayoutGroup"; }

private:
    float ChildHeight(RectTransform& c);
};

}  // namespace Engine::UI
