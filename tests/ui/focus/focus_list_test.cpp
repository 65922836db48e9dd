// A recycling list of 30 cells walked with Down: each press focuses the next data index, the
// list glides the focused cell's top to the viewport's middle (held at the ends), the cell ends
// up inside the viewport and the highlight on it.
#include <gtest/gtest.h>

#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_mask.h"
#include "tests/ui/focus/focus_fixture.h"
#include "ui/focus/focus_scroller_item.h"

namespace FocusTests {
namespace {

// Cell objects are recycled, so the test identifies the focused cell by its data index and not by
// name or pointer.
TEST(FocusList, DownWalksThirtyCellsAndTheListFollows) {
    FocusFrame f;
    f.Enable();
    auto& frame = f.Rect("Frame", *f.canvas, {0, 0}, {420, 120});
    f.canvas->sceneObject().AddComponent<FocusFinger>()->traContent = &frame;
    FocusRoot* root = f.Root("Page");
    auto& list = f.Rect("List", *root, {0, 0}, {400, 600});
    list.sceneObject().AddComponent<Engine::UI::Image>();
    auto* scroll = list.sceneObject().AddComponent<Engine::UI::ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    auto* grid = list.sceneObject().AddComponent<Engine::UI::RecyclingGridList>();
    auto& cell = f.Rect("Cell", *scroll, {0, 0}, {400, 100});
    cell.sceneObject().AddComponent<Engine::UI::Image>();
    cell.sceneObject().AddComponent<Engine::UI::Button>();
    cell.sceneObject().AddComponent<FocusScrollerItem>();
    grid->itemTemplate = &cell;
    auto* scroller = list.sceneObject().AddComponent<SimpleScroller>();
    // The test never sets viewport or content itself. The components added above must have
    // supplied both by this point, because each is dereferenced from here on.
    scroll->viewport->sceneObject().AddComponent<Engine::UI::RectMask2D>();
    auto data = std::make_shared<SimpleScroller::DataList>();
    for (int i = 0; i < 30; ++i)
        data->emplace_back(i);
    scroller->SetDatas(data);
    f.Settle();

    auto focused = [] {
        // Looked up again on each call, since a press may move the focus to another cell object.
        // The cast gives null when nothing or another kind of item is focused.
        return dynamic_cast<FocusScrollerItem*>(FocusFrame::M().CurrentFocusItem.Get());
    };
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused()->index, 0);
    // Taken once before the walk: scrolling moves the content, not the viewport.
    const auto view = Engine::UI::RectLayout::WorldCorners(*scroll->viewport);
    for (int i = 1; i < 30; ++i) {
        SCOPED_TRACE(i);
        f.Press(KeyCode::DownArrow);
        ASSERT_TRUE(focused());
        EXPECT_EQ(focused()->index, i);
        // The index changes with the press itself, but the list needs these frames to glide before
        // its position can be checked.
        f.Step(30);
        // A cell's top lies 100 * i down the content and the viewport's middle is at 300. Cell 3
        // therefore needs 0, cell 4 needs 100 and cell 10 needs 700. From cell 27 on the result
        // stays at 2400, the content's 3000 minus the view's 600.
        const float expect = std::clamp(100.0f * i - 300.0f, 0.0f, 3000.0f - 600.0f);
        EXPECT_NEAR(scroll->content->anchoredPosition.y, expect, 0.5f);
        auto& rt = *focused()->sceneObject().rectTransform();
        const auto c = Engine::UI::RectLayout::WorldCorners(rt);
        EXPECT_GE(c[0].y, view[0].y - 0.5f);
        EXPECT_LE(c[2].y, view[2].y + 0.5f);
        const Engine::Vector3 mid = (c[0] + c[2]) * 0.5f;
        EXPECT_NEAR(frame.position().y, mid.y, 1.0f) << "the highlight on the cell";
    }
}

}  // namespace
}  // namespace FocusTests
