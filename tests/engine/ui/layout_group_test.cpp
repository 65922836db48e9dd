/*
 * Places children under layout groups and compares where they end up with positions worked out by
 * hand. Each test builds a box on a UIFrame, sets up the group, adds children and steps the frame,
 * because the group moves them during the step. TopLeft turns the resulting world corners into
 * offsets from the box's top-left corner, the form the expected values are written in.
 */
#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include "engine/ui/font.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::UI {
namespace {

// Top-left corner of a child relative to its parent's top-left, y downwards.
Vector2 TopLeft(RectTransform& child, RectTransform& parent) {
    // Corner 1 is the top left. World y grows upwards, so the child's y is subtracted from the
    // parent's to count downwards. The result is in world units and matches the tables only while
    // one canvas unit is one world unit.
    const auto c = RectLayout::WorldCorners(child);
    const auto p = RectLayout::WorldCorners(parent);
    return {c[1].x - p[1].x, p[1].y - c[1].y};
}

TEST(GridLayoutGroup, CellPlacementTable) {
    struct Case {
        const char* name;
        GridCorner corner;
        GridAxis axis;
        GridConstraint constraint;
        int count;
        TextAnchor align;
        std::vector<Vector2> expected;  // top-left of the first children
    };
    // A 340 x 300 rect, padding 10, cells 100 x 50, spacing 10: three columns fit exactly.
    const Case cases[] = {
        {"flexible rows",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::Flexible,
         3,
         TextAnchor::UpperLeft,
         {{10, 10}, {120, 10}, {230, 10}}},
        {"wraps to a second row",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::Flexible,
         4,
         TextAnchor::UpperLeft,
         {{10, 10}, {120, 10}, {230, 10}, {10, 70}}},
        {"vertical axis fills columns",
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         GridConstraint::FixedRowCount,
         3,
         TextAnchor::UpperLeft,
         {{10, 10}, {10, 70}, {120, 10}}},
        {"two fixed columns from the right",
         GridCorner::UpperRight,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         3,
         TextAnchor::UpperLeft,
         {{120, 10}, {10, 10}, {120, 70}}},
        {"centred block",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         2,
         TextAnchor::MiddleCenter,
         {{65, 125}, {175, 125}}},
    };
    // Inside the padding the box is 320 wide, and 3 x 100 + 2 x 10 fills it. Cells repeat every
    // 110 across and 60 down. From the right, the first of two columns is at 120 and not 230,
    // because the 210 wide block itself stays at the left. Centred, the block starts at 10 + (320
    // - 210) / 2 = 65 and 10 + (280 - 50) / 2 = 125.
    for (const Case& c : cases) {
        UIFrame f;
        RectTransform& box = UIFrame::Rect("Grid", *f.canvas, {0, 0}, {340, 300});
        auto* grid = box.sceneObject().AddComponent<GridLayoutGroup>();
        grid->padding = {10, 10, 10, 10};
        grid->cellSize = {100, 50};
        grid->spacing = {10, 10};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        // Set for every case; the flexible ones still put three cells in a row, so they do not use
        // it.
        grid->constraintCount = 2;
        grid->childAlignment = c.align;
        std::vector<RectTransform*> kids;
        // Children start at 1 x 1, so the size check below shows that the grid sets their size. A
        // case must create at least as many as it has expected positions.
        for (int i = 0; i < c.count; ++i)
            kids.push_back(&UIFrame::Rect("Cell" + std::to_string(i), box, {0, 0}, {1, 1}));
        f.Step();
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            ExpectNear2(TopLeft(*kids[i], box), c.expected[i]);
            ExpectNear2(kids[i]->rect().size(), {100, 50});
        }
    }
}

TEST(VerticalLayoutGroup, StacksPreferredHeightsAndSkipsIgnoredChildren) {
    UIFrame f;
    // The default font is shared by the whole process, so it is cleared again at the end of the
    // test.
    Font::SetDefaultFont(Font::CreateFixed());
    RectTransform& box = UIFrame::Rect("List", *f.canvas, {0, 0}, {200, 400});
    auto* v = box.sceneObject().AddComponent<VerticalLayoutGroup>();
    v->padding = {5, 5, 10, 0};
    v->spacing = 4;
    RectTransform& a = UIFrame::Rect("A", box, {0, 0}, {10, 10});
    a.sceneObject().AddComponent<LayoutElement>()->preferredHeightValue = 30;
    // Its x of 77 must survive, and it must add neither height nor spacing to the stack.
    RectTransform& ignored = UIFrame::Rect("Ignored", box, {77, 0}, {10, 10});
    ignored.sceneObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    RectTransform& label = UIFrame::Rect("Label", box, {0, 0}, {10, 10});
    Text* t = label.sceneObject().AddComponent<Text>();
    t->SetFontSize(20);
    t->SetText("中文中文中文中文中文中文");  // 240 wide: two lines at 190
    RectTransform& fixed = UIFrame::Rect("Fixed", box, {0, 0}, {10, 25});
    v->childControlHeight = true;
    // This step gives the label its width of 200 - 5 - 5 = 190; only then can the text wrap to two
    // lines and report 40.
    f.Step();
    f.Step();  // the text's preferred height follows its new width
    ExpectNear2(TopLeft(a, box), {5, 10});
    ExpectNear2(a.rect().size(), {190, 30});
    // 10 of padding + 30 + 4 of spacing = 44; the next child follows at 44 + 40 + 4 = 88.
    ExpectNear2(TopLeft(label, box), {5, 44});
    EXPECT_NEAR(label.rect().height, 40, 1e-3f);
    ExpectNear2(TopLeft(fixed, box), {5, 88});
    EXPECT_NEAR(fixed.rect().height, 25, 1e-3f) << "no preferred height: its own";
    EXPECT_NEAR(ignored.anchoredPosition.x, 77, 1e-3f);
    EXPECT_NEAR(v->preferredHeight(), 10 + 30 + 4 + 40 + 4 + 25, 1e-3f);
    Font::SetDefaultFont(nullptr);
}

}  // namespace
}  // namespace Engine::UI
