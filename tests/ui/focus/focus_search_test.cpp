// The direction search's scores (plain and scroll-view variants), the scroll view item's content
// shift, the glide, a scroll row walked with the arrows, and focus space at other window sizes
// and in a camera canvas.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "tests/ui/focus/focus_fixture.h"

namespace FocusTests {
namespace {

using ZPlugin::Focus::FocusDirType;
using ZPlugin::Focus::FocusItemList;
using ZPlugin::Focus::FocusScrollViewButton;
using ZPlugin::Focus::FocusScrollViewFix;
using ZPlugin::Focus::FocusScrollViewItem;

TEST(FocusSearch, ScoresTable) {
    // otherRoot takes precedence over sibling when the parent is picked below, so the two are not
    // combined.
    struct Cand {
        const char* name;
        Vector2 at;  // reference pixels from the start element
        bool sibling;
        bool otherRoot = false;
    };
    struct Row {
        const char* name;
        std::vector<Cand> cands;
        const char* expect;
        float rootWeight = 0;
        bool dotAtFirst = false;  // Dot set to the first candidate's exact cosine
    };
    // In the first row Diag is about 36 pixels away and S1 is 50, so S1 wins by its bonus and not
    // by distance. In the second, the sibling is 200 away, too far for the bonus, and Diag at
    // about 58 wins. Expecting "Start" means that no candidate qualified.
    const Row rows[] = {
        {"a sibling 0.5 units on gets 1500 over a closer diagonal",
         {{"S1", {50, 0}, true}, {"S2", {100, 0}, true}, {"Diag", {30, 20}, false}},
         "S1"},
        {"straight ahead 2 units away: no bonus, a diagonal wins",
         {{"Far", {200, 0}, true}, {"Diag", {50, 30}, false}},
         "Diag"},
        {"a cosine of exactly Dot is never chosen", {{"Edge", {60, 80}, false}}, "Start", 0, true},
        {"behind or beside: nothing",
         {{"Back", {-100, 0}, true}, {"Side", {0, 100}, true}},
         "Start"},
        {"equal scores: the earlier candidate",
         {{"A", {100, 100}, false}, {"B", {100, -100}, false}},
         "A"},
        {"RootWeight lifts the same root's farther candidate",
         {{"Near", {100, 0}, false, true}, {"Far", {300, 0}, false}},
         "Far",
         10},
        {"without it the nearer wins",
         {{"Near", {100, 0}, false, true}, {"Far", {300, 0}, false}},
         "Near"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The frame is not enabled, as Get is called directly on a hand-made list. That is why
        // Root is also assigned by hand for each element.
        FocusFrame f;
        FocusRoot* root = f.Root("Root");
        FocusRoot* other = f.Root("Other");
        auto& row = f.Rect("Row", *root, {0, 0}, {1080, 400});
        // Covers the same rectangle as the row, so a candidate's offset from Start is equal under
        // either parent and only the sibling relation changes.
        auto& apart = f.Rect("Apart", *root, {0, 0}, {1080, 400});
        FocusItem* start = f.Button("Start", row, {0, 0}, {20, 20});
        start->Root = root;
        start->RootWeight = r.rootWeight;
        // The list contains the start element itself, so the search has to pass over it.
        // Candidates follow in table order, which decides the row with equal scores.
        FocusItemList list{start};
        for (const Cand& c : r.cands) {
            FocusItem* i = f.Button(c.name,
                                    c.otherRoot ? static_cast<Engine::Component&>(*other)
                                    : c.sibling ? row
                                                : apart,
                                    c.at, {20, 20});
            i->Root = c.otherRoot ? other : root;
            list.push_back(i);
        }
        // One frame runs before any focus position is read.
        f.Step();
        if (r.dotAtFirst) {
            // The Edge candidate at (60, 80) has a cosine of 0.6. It is computed from the real
            // positions, because a literal 0.6 could differ by a rounding error and end up on
            // either side of the strict comparison.
            const Engine::Vector3 v = list[1]->GetFocusPos(true) - start->GetFocusPos(true);
            start->Dot = Engine::Vector3::Dot({1, 0, 0}, v.Normalized());
        }
        EXPECT_EQ(start->Get(FocusDirType::Right, &list)->name(), r.expect);
    }
}

// A null list and an empty one both answer the element itself, but only the empty list counts as a
// handled key and releases the mark.
TEST(FocusSearch, MissingCandidatesAnswerTheElementItself) {
    FocusFrame f;
    FocusRoot* root = f.Root("Root");
    FocusItem* a = f.Button("A", *root, {0, 0});
    a->FirstFocus = true;
    f.Step();
    EXPECT_EQ(a->Get(FocusDirType::Right, nullptr), a);
    EXPECT_TRUE(a->FirstFocus) << "no list: nothing handled";
    FocusItemList empty;
    EXPECT_EQ(a->Get(FocusDirType::Right, &empty), a);
    EXPECT_FALSE(a->FirstFocus);
}

/// A horizontal scroll view: a 600 x 200 viewport at the top left of its content.
struct ScrollRow {
    Engine::UI::ScrollRect* view;
    Engine::RectTransform* content;
    ScrollRow(FocusFrame& f, Engine::Component& parent, bool horizontal = true) {
        auto& v = f.Rect("View", parent, {0, 0}, {600, 200});
        // With the pivot at the top left, the view's local space runs from 0 to 600 across and
        // from 0 down to -200, the numbers the tables below use.
        v.pivot = {0, 1};
        v.sceneObject().AddComponent<Engine::UI::Image>();
        v.sceneObject().AddComponent<Engine::UI::RectMask2D>();
        view = v.sceneObject().AddComponent<Engine::UI::ScrollRect>();
        view->horizontal = horizontal;
        view->vertical = !horizontal;
        // Unrestricted, so the scroll rect does not pull the content back to its bounds and the
        // tests may place it anywhere.
        view->movementType = Engine::UI::MovementType::Unrestricted;
        content = &f.Rect("Content", v, {0, 0}, {3000, 200});
        content->anchorMin = content->anchorMax = {0, 1};
        content->pivot = {0, 1};
        view->content = content;
    }
    /// An item rect in `parent` from its left or top edge (content units).
    static Engine::RectTransform& Item(FocusFrame& f, Engine::Component& parent,
                                       const std::string& name, float left, float top, float w,
                                       float h) {
        auto& rt = f.Rect(name, parent, {0, 0}, {w, h});
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0.5f, 0.5f};
        // Converts an edge into the centre pivot's position. A 100 x 100 item with left 550 and
        // top 0 lands at (600, -50); y grows upwards, so items further down have a negative top.
        rt.anchoredPosition = {left + w / 2, top - h / 2};
        return rt;
    }
};

TEST(FocusScrollView, UpdatePosTable) {
    struct Row {
        const char* name;
        bool horizontal;
        float contentAt;  // the content's position along the axis
        float left, top, w, h;
        bool fix;
        // How far the content has to move to bring the item in, not where the item is.
        float offsetX, offsetY;
    };
    // An item from 550 to 650 passes the 600 edge by 50, giving -50. One 800 wide cannot fit, so
    // its left edge is aligned: from -100 that takes 100. With the content at -300, an item at 100
    // shows at -200 and needs 200. Vertically, a top of -180 and a height of 70 end at -250, 50
    // below the view's -200, giving 50.
    const Row rows[] = {
        {"30 left of the view", true, 0, -30, 0, 100, 100, false, 30, 0},
        {"inside", true, 0, 100, 0, 100, 100, false, 0, 0},
        {"past the right edge", true, 0, 550, 0, 100, 100, false, -50, 0},
        {"wider than the view and left of it: its left edge", true, 0, -100, 0, 800, 100, false,
         100, 0},
        {"scrolled away to the left", true, -300, 100, 0, 100, 100, false, 200, 0},
        {"inside its fix (left edge 100)", true, 0, -30, 0, 100, 100, true, 0, 0},
        {"above the top", false, 0, 0, 30, 100, 50, false, 0, -30},
        {"below the bottom", false, 0, 0, -180, 100, 70, false, 0, 50},
        {"inside vertically", false, 0, 0, -50, 100, 50, false, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FocusFrame f;
        ScrollRow s(f, *f.canvas, r.horizontal);
        if (r.horizontal) {
            s.content->anchoredPosition = {r.contentAt, 0};
        } else {
            s.content->anchoredPosition = {0, r.contentAt};
        }
        Engine::Component* parent = s.content;
        if (r.fix) {
            auto& fix = ScrollRow::Item(f, *s.content, "Fix", 100, 0, 1000, 200);
            fix.pivot = {0, 1};  // its items measure from its top left
            // The helper worked out a position for a centre pivot, (600, -100), so it must be
            // rewritten along with the pivot. The item at -30 inside then starts at 70 in the
            // content, already in view, where -30 alone would have given an offset of 30.
            fix.anchoredPosition = {100, 0};
            fix.sceneObject().AddComponent<FocusScrollViewFix>();
            parent = &fix;
        }
        auto& item = ScrollRow::Item(f, *parent, "Item", r.left, r.top, r.w, r.h);
        auto* vi = item.sceneObject().AddComponent<FocusScrollViewItem>();
        f.Step();
        // No frame runs between this call and the checks, so the offsets read are the ones just
        // computed.
        vi->UpdatePos();
        EXPECT_NEAR(vi->offsetX, r.offsetX, 1e-3f);
        EXPECT_NEAR(vi->offsetY, r.offsetY, 1e-3f);
        // Holds for rows with a zero offset too: UpdatePos arms the item even when nothing has to
        // move.
        EXPECT_TRUE(vi->IsCanMove());
    }
}

TEST(FocusScrollView, GlideHoldsTheContentUntilTheFocusLeaves) {
    FocusFrame f;
    ScrollRow s(f, *f.canvas);
    // Spans 650 to 750 in a view 600 wide, so the content has to settle at -150.
    auto& item = ScrollRow::Item(f, *s.content, "Item", 650, 0, 100, 100);
    auto* vi = item.sceneObject().AddComponent<FocusScrollViewItem>();
    f.Step();
    vi->UpdatePos();
    f.Step(60);
    EXPECT_NEAR(s.content->anchoredPosition.x, -150, 0.5f);
    s.content->anchoredPosition = {-400, 0};  // a drag
    f.Step(60);
    EXPECT_NEAR(s.content->anchoredPosition.x, -150, 0.5f) << "undone while focused";
    // Once released, the same displacement that was undone above has to stay.
    vi->SetIsCanMove(false);
    s.content->anchoredPosition = {-400, 0};
    f.Step(10);
    EXPECT_NEAR(s.content->anchoredPosition.x, -400, 0.5f);

    // A view item without a scroll view above it does nothing.
    auto& loose = f.Rect("Loose", *f.canvas, {0, 0}, {10, 10});
    auto* none = loose.sceneObject().AddComponent<FocusScrollViewItem>();
    f.Step();
    none->UpdatePos();
    // With no scroll view to move, UpdatePos leaves the item unarmed, unlike in the table above.
    EXPECT_FALSE(none->IsCanMove());
}

TEST(FocusScrollView, ButtonSearchBonusesAndTheMissingViewItem) {
    struct Row {
        const char* name;
        const char* expect;
        bool error;
    };
    // Start at x 0; candidates to the right: a scroll-view button with a sibling view item
    // (far, +1000), a plain sibling (+1500) and a view button without a view item.
    Engine::Log::Capture log;
    FocusFrame f;
    FocusRoot* root = f.Root("Root");
    auto& list = f.Rect("List", *root, {0, 0}, {1080, 400});
    auto* start = f.Button<FocusScrollViewButton>("Start", list, {0, 0}, {20, 20});
    start->sceneObject().AddComponent<FocusScrollViewItem>();
    auto* viewed = f.Button<FocusScrollViewButton>("Viewed", list, {300, 0}, {20, 20});
    viewed->sceneObject().AddComponent<FocusScrollViewItem>();
    FocusItem* plain = f.Button("Plain", list, {400, 0}, {20, 20});
    // A child of the root and not of the list, so it gets no sibling bonus; being much the
    // nearest, at 60 pixels, it would win on distance alone.
    auto* bare = f.Button<FocusScrollViewButton>("Bare", *root, {60, 0}, {20, 20});
    auto& apart = f.Rect("Apart", *root, {0, 0}, {1080, 400});
    // Kept under a parent of its own so that no bonus hides the effect of the angle limit.
    FocusItem* slant = f.Button("Slant", apart, {100, 110}, {20, 20});  // cosine 0.67
    f.Step();
    FocusItemList all{start, viewed, plain, bare};
    EXPECT_EQ(start->Get(FocusDirType::Right, &all), plain) << "+1500 beats +1000";
    // Scoring Bare is enough to log the error; the search carries on and still returns Plain.
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "FocusScrollViewButton : Bare ViewItem is NULL"));
    // With Plain left out, Viewed at 300 has to beat Bare at 60 by its bonus alone.
    FocusItemList views{start, viewed, bare};
    EXPECT_EQ(start->Get(FocusDirType::Right, &views), viewed) << "+1000 beats the nearer bare";
    FocusItemList slanted{start, slant};
    EXPECT_EQ(start->Get(FocusDirType::Right, &slanted), slant) << "above 0.45";
    // The two positions put the cosine on either side of 0.45: 100 / 149 is about 0.67, and 100 /
    // 269 about 0.37.
    slant->GetComponent<Engine::RectTransform>()->anchoredPosition = {100, 250};  // cosine 0.37
    f.Step();
    EXPECT_EQ(start->Get(FocusDirType::Right, &slanted), start) << "0.45, not Dot";
}

TEST(FocusScrollView, RightAlongARowOfTenBringsEachButtonIn) {
    FocusFrame f;
    f.Enable();
    FocusRoot* root = f.Root("Root");
    ScrollRow s(f, *root);
    for (int i = 0; i < 10; ++i) {
        auto& b =
            ScrollRow::Item(f, *s.content, "B" + std::to_string(i), 250.0f * i + 25, -40, 200, 120);
        b.sceneObject().AddComponent<Engine::UI::Button>();
        b.sceneObject().AddComponent<Engine::UI::Image>();
        b.sceneObject().AddComponent<FocusScrollViewItem>();
        b.sceneObject().AddComponent<FocusScrollViewButton>()->ForceFirstFocus = i == 0;
    }
    f.Settle();
    ASSERT_EQ(FocusFrame::Focused(), "B0");
    for (int i = 1; i < 10; ++i) {
        f.Press(KeyCode::RightArrow);
        ASSERT_EQ(FocusFrame::Focused(), "B" + std::to_string(i));
        // Lets the glide finish, so that the edges are measured at rest and the next press starts
        // from a settled content.
        f.Step(60);
        const float x = s.content->anchoredPosition.x;
        // The view's left edge is 0 in its own space, so adding the content's position to the
        // button's place in the row gives view coordinates.
        const float left = 250.0f * i + 25 + x, right = left + 200;
        EXPECT_GE(left, -0.5f) << i;
        EXPECT_LE(right, 600.5f) << i;
    }
}

/// The grid walk of the navigation tests in another window and canvas mode.
std::vector<std::string> GridWalk(int width, int height, bool camera) {
    FocusFrame f(width, height);
    Engine::Camera* cam = nullptr;
    if (camera) {
        cam = Engine::SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
        // Mode and camera are set before the frame is enabled and before any element is created.
        f.canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
        f.canvas->worldCamera = cam;
    }
    f.Enable();
    FocusRoot* root = f.Root("Levels");
    for (int i = 0; i < 9; ++i)
        f.Button("G" + std::to_string(i), *root,
                 {-250.0f + 250.0f * (i % 3), 200.0f - 250.0f * (i / 3)}, {200, 200});
    // Two close siblings: the +1500 bonus depends on the distance in focus units.
    f.Button("N0", *root, {-250, -600}, {60, 60});
    // 80 reference pixels apart, which is only 40 on screen in the 540-wide window. Distances
    // taken in screen pixels would therefore change the scores between the runs.
    f.Button("N1", *root, {-170, -600}, {60, 60});
    f.Settle();
    // The initial choice is recorded first, so seven keys give eight names.
    std::vector<std::string> seen{FocusFrame::Focused()};
    for (KeyCode k :
         {KeyCode::RightArrow, KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::LeftArrow,
          KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::UpArrow}) {
        f.Press(k);
        seen.push_back(FocusFrame::Focused());
    }
    return seen;
}

TEST(FocusSpace, TheSameWalkAtEveryWindowSizeAndCanvasMode) {
    // The last Up leaves N1 at (-170, -600). G6 is 80 pixels to the side and G7 is 170, both 300
    // above, so G6 wins.
    const std::vector<std::string> expect{"G0", "G1", "G4", "G7", "G6", "N0", "N1", "G6"};
    EXPECT_EQ(GridWalk(1080, 1920, false), expect);
    // Half the size at the same aspect ratio, so the layout is unchanged and only the canvas scale
    // differs.
    EXPECT_EQ(GridWalk(540, 960, false), expect);
    EXPECT_EQ(GridWalk(1080, 1920, true), expect);
    EXPECT_EQ(GridWalk(540, 960, true), expect);
}

}  // namespace
}  // namespace FocusTests
