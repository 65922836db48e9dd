/*
 * Checks a pooled, scrolling list of coloured cells, the controller that fills it, and two debug
 * scripts that report on masks. ScrollerFrame builds the list, the grid and usually a cell
 * template, and AddScroller then puts the scroller on top. Colours go in through SetDatas as a
 * shared list of std::any, a Step lets the grid bind its views, and the tests read the result back
 * from the views' titles and colours. Log captures check how bad input is reported.
 */
#include "ui/widgets/simple_scroller.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/widgets/my_controller.h"
#include "ui/widgets/ui_debug_scripts.h"

namespace {

using Engine::LogLevel;
using Engine::Vector2;
using Engine::UI::UIFrame;

/// A 400 x 600 list at the screen's centre; cells of 400 x 100 with a MyCell, a title and a
/// background.
struct ScrollerFrame : UIFrame {
    Engine::RectTransform* list = nullptr;
    Engine::RectTransform* cell = nullptr;
    Engine::UI::RecyclingGridList* grid = nullptr;
    Engine::UI::ScrollRect* scroll = nullptr;
    SimpleScroller* scroller = nullptr;

    explicit ScrollerFrame(bool withTemplate = true, Vector2 cellSize = {400, 100},
                           float cellScale = 1) {
        list = &Rect("List", *canvas, {0, 0}, {400, 600});
        list->sceneObject().AddComponent<Engine::UI::Image>();
        scroll = list->sceneObject().AddComponent<Engine::UI::ScrollRect>();
        scroll->horizontal = false;
        // Without inertia the content stays where the drag leaves it, so the offset read after the
        // release is steady.
        scroll->inertia = false;
        grid = list->sceneObject().AddComponent<Engine::UI::RecyclingGridList>();
        if (withTemplate) {
            cell = &Rect("Cell", *scroll, {0, 0}, cellSize);
            cell->SetLocalScale({cellScale, cellScale, 1});
            auto* bg = cell->sceneObject().AddComponent<Engine::UI::Image>();
            auto& title = Rect("Title", *bg, {0, 0}, {300, 80});
            auto* my = cell->sceneObject().AddComponent<MyCell>();
            my->backgroundImage = bg;
            my->titleText = title.sceneObject().AddComponent<Engine::UI::Text>();
            grid->itemTemplate = cell;
        }
    }
    // The scroller sets up the template, viewport and content during this call, without a Step, so
    // whatever a test wants it to find must be in place before.
    void AddScroller() { scroller = list->sceneObject().AddComponent<SimpleScroller>(); }
    // Puts the item's index into the red channel, so a cell's colour tells which item it shows:
    // item 5 gets 5 / 1000 = 0.005.
    static std::shared_ptr<SimpleScroller::DataList> Colours(int n) {
        auto d = std::make_shared<SimpleScroller::DataList>();
        for (int i = 0; i < n; ++i)
            d->emplace_back(Engine::Color(i / 1000.0f, 0, 0, 1));
        return d;
    }
    std::string Title(int index) const {
        Engine::RectTransform* v = grid->GetView(index);
        if (!v) return "<none>";
        return v->sceneObject().GetComponent<MyCell>()->titleText->text();
    }
};

TEST(SimpleScroller, EmptyListThenClearActiveTwiceEmptiesTheSameList) {
    ScrollerFrame f;
    f.AddScroller();
    f.Step();
    Engine::Log::Capture log;
    auto data = ScrollerFrame::Colours(0);
    f.scroller->SetDatas(data);
    f.Step();
    EXPECT_EQ(f.grid->activeViewCount(), 0);
    f.scroller->ClearActive();
    f.scroller->ClearActive();
    f.Step();
    EXPECT_EQ(f.scroller->Data(), data);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Text();

    // ClearActive empties the caller's list itself.
    auto full = ScrollerFrame::Colours(5);
    f.scroller->SetDatas(full);
    f.Step();
    EXPECT_EQ(f.grid->activeViewCount(), 5);
    f.scroller->ClearActive();
    f.Step();
    EXPECT_TRUE(full->empty());
    EXPECT_EQ(f.grid->activeViewCount(), 0);
}

TEST(SimpleScroller, ClearActiveBeforeAnyListShowsNoCells) {
    ScrollerFrame f;
    f.AddScroller();
    f.scroller->ClearActive();
    f.Step();
    EXPECT_EQ(f.grid->itemCount(), 0);
    // The pointer stays null: ClearActive must cope with that and make no list of its own.
    EXPECT_FALSE(f.scroller->Data());
}

TEST(SimpleScroller, CellSizeFromTheTemplateTimesItsScale) {
    // 200 x 100 at scale 0.5 gives cells of 100 x 50, on the template's layout element as well as
    // in the grid.
    ScrollerFrame f(true, {200, 100}, 0.5f);
    f.AddScroller();
    auto* element = f.cell->sceneObject().GetComponent<Engine::UI::LayoutElement>();
    ASSERT_TRUE(element);
    EXPECT_FLOAT_EQ(element->preferredWidthValue, 100);
    EXPECT_FLOAT_EQ(element->preferredHeightValue, 50);
    EXPECT_FLOAT_EQ(f.grid->cellSize.x, 100);
    EXPECT_FLOAT_EQ(f.grid->cellSize.y, 50);
    EXPECT_FALSE(f.cell->sceneObject().activeSelf());
}

TEST(SimpleScroller, MakesViewportAndContentOnlyWhenMissing) {
    {
        ScrollerFrame f;
        f.AddScroller();
        Engine::RectTransform* vp = f.scroll->viewport.Get();
        ASSERT_TRUE(vp);
        EXPECT_EQ(vp->sceneObject().name(), "ViewPort");
        EXPECT_EQ(vp->parent(), static_cast<Engine::Transform*>(f.list));
        EXPECT_EQ(vp->anchorMax, Vector2(1, 1));
        ASSERT_TRUE(f.scroll->content);
        EXPECT_EQ(f.scroll->content->sceneObject().name(), "Content");
        EXPECT_EQ(f.scroll->content->parent(), static_cast<Engine::Transform*>(vp));
    }
    {
        ScrollerFrame f;
        auto& vp = UIFrame::Rect("MyViewport", *f.scroll, {0, 0}, {400, 600});
        auto& content =
            UIFrame::Rect("MyContent", *vp.sceneObject().AddComponent<Engine::UI::RectMask2D>(),
                          {0, 0}, {400, 0});
        f.scroll->viewport = &vp;
        f.scroll->content = &content;
        // Counted before the scroller is added, so a second viewport made beside the given one
        // would show as one child more.
        const std::size_t children = f.list->Children().size();
        f.AddScroller();
        EXPECT_EQ(f.scroll->viewport.Get(), &vp);
        EXPECT_EQ(f.scroll->content.Get(), &content);
        EXPECT_EQ(f.list->Children().size(), children);
        EXPECT_TRUE(vp.Children().size() == 1);
    }
}

TEST(SimpleScroller, MyCellTitlesAndColoursAndADragReBindsByIndex) {
    ScrollerFrame f;
    f.AddScroller();
    f.Step();
    f.scroller->SetDatas(ScrollerFrame::Colours(1000));
    f.Step();
    EXPECT_EQ(f.Title(6), " Item 6");  // six rows in sight and one more
    ASSERT_TRUE(f.grid->GetView(5));
    EXPECT_EQ(f.grid->GetView(5)->sceneObject().GetComponent<Engine::UI::Image>()->color(),
              Engine::Color(0.005f, 0, 0, 1));
    // Item 7's title begins with a blank.
    SimpleViewHolder holder{7, f.grid->GetView(0)};
    // The view belongs to item 0, yet the title follows the holder's index 7, and the empty
    // std::any shows that the title needs no data.
    f.grid->GetView(0)->sceneObject().GetComponent<MyCell>()->UpdateCell(holder, std::any());
    EXPECT_EQ(f.Title(0), " Item 7");
    EXPECT_EQ(f.Title(20), "<none>");

    // Drag the list up by 1,450 px: rows 14 on come into sight, each bound to its own item.
    Vector2 at{540, 700};
    f.input->PointerDown(at);
    f.Step();
    for (int i = 0; i < 29; ++i) {
        at.y += 50;
        f.input->PointerMove(at);
        f.Step();
    }
    f.input->PointerUp();
    f.Step(2);
    // Past 1,000 px, row 2 (200 to 300 px) is far out of sight, which the last check relies on.
    ASSERT_GT(f.scroll->content->anchoredPosition.y, 1000);
    // Rows are 100 px high, so rounding down gives the topmost row in sight: an offset of 1,450 px
    // gives row 14, and rows 14 to 19 are checked.
    const int first = static_cast<int>(f.scroll->content->anchoredPosition.y / 100);
    for (int i = first; i < first + 6; ++i)
        EXPECT_EQ(f.Title(i), " Item " + std::to_string(i));
    EXPECT_EQ(f.Title(2), "<none>");
}

TEST(SimpleScroller, BindPastTheEndOfAChangedListLogsAndLeavesTheCell) {
    ScrollerFrame f;
    f.AddScroller();
    f.Step();
    auto data = ScrollerFrame::Colours(10);
    f.scroller->SetDatas(data);
    f.Step();
    ASSERT_EQ(f.Title(5), " Item 5");
    data->resize(3);  // changed behind the scroller's back
    Engine::Log::Capture log;
    // The grid still counts ten items while the shared list holds three. Items 0 to 2 bind as
    // before; item 5 has no data left and must log instead of reading past the end.
    f.grid->SetItemCount(10);  // every view re-bound
    f.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "item 5 is past the end of the data (3 items)"))
        << log.Text();
    // Views are pooled: the one now at item 5 keeps whatever it showed before.
    EXPECT_EQ(f.Title(5).rfind(" Item ", 0), 0u);
    EXPECT_EQ(f.Title(1), " Item 1");
    EXPECT_EQ(f.Title(2), " Item 2");
}

TEST(SimpleScroller, WithoutACellTemplateLogsAndShowsNoCells) {
    ScrollerFrame f(false);
    // Opened before the scroller is added, so the single error may come from its setup or from
    // SetDatas, but not from both.
    Engine::Log::Capture log;
    f.AddScroller();
    f.scroller->SetDatas(ScrollerFrame::Colours(4));
    f.Step();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Text();
    EXPECT_EQ(f.grid->activeViewCount(), 0);
}

TEST(MyController, FillsItsScrollerWithRandomOpaqueColours) {
    ScrollerFrame f;
    f.AddScroller();
    f.list->sceneObject().AddComponent<MyController>();
    f.Step(2);
    ASSERT_TRUE(f.scroller->Data());
    ASSERT_EQ(f.scroller->Data()->size(), 151u);
    for (const std::any& a : *f.scroller->Data()) {
        // Throws, and so fails the test, if an item holds something other than a colour.
        const auto c = std::any_cast<Engine::Color>(a);
        EXPECT_GE(c.r, 0);
        EXPECT_LE(c.r, 1);
        EXPECT_EQ(c.a, 1);
    }
    EXPECT_EQ(f.Title(0), " Item 0");
}

TEST(DebugScripts, MaskRectInCanvasSpaceAndStencilDepth) {
    UIFrame f;
    auto& outer = UIFrame::Rect("Outer", *f.canvas, {100, 50}, {400, 300});
    outer.sceneObject().AddComponent<Engine::UI::RectMask2D>();
    auto* dm = outer.sceneObject().AddComponent<DebugRectMask2D>();
    auto& inner = UIFrame::Rect("Inner", outer, {0, 0}, {200, 100});
    inner.sceneObject().AddComponent<Engine::UI::RectMask2D>();
    Engine::UI::Image* img = UIFrame::MakeImage("Img", inner, {0, 0}, {50, 50});
    auto* ds = img->sceneObject().AddComponent<DebugStencilInfo>();
    f.Step();
    // The centre is at (100, 50) and the size is 400 x 300, so the left edge is 100 - 200 = -100
    // and the lower edge 50 - 150 = -100.
    EXPECT_NEAR(dm->MaskRect.x, -100, 1e-3);
    EXPECT_NEAR(dm->MaskRect.y, -100, 1e-3);
    EXPECT_NEAR(dm->MaskRect.width, 400, 1e-3);
    // The calculated depth matches the two masks above the image, Inner and Outer, while the
    // stencil value and comparison beside it stay at 0 and Disabled.
    EXPECT_EQ(ds->stencil_Calc, 2);
    EXPECT_EQ(ds->stencil, 0);
    EXPECT_EQ(ds->comp, CompareFunction::Disabled);
    EXPECT_TRUE(ds->mat);
    // A nested canvas that sorts on its own starts the count again.
    auto* nested = inner.sceneObject().AddComponent<Engine::UI::Canvas>();
    // The new canvas sits on Inner, so Outer's mask now lies beyond it and only Inner's is left to
    // count.
    nested->overrideSorting = true;
    f.Step();
    EXPECT_EQ(ds->stencil_Calc, 1);
}

}  // namespace
