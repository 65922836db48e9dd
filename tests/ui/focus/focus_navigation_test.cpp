// Key walks over fixture layouts at the reference size: each row presses keys through the real
// input and event path and checks the focused element after every key.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/material.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "tests/ui/focus/focus_fixture.h"
#include "ui/sprite/gui_grey.h"

namespace FocusTests {
namespace {

using ZPlugin::Focus::FocusItemMulti;
using ZPlugin::Focus::FocusItemWithExcept;

// One step of a walk: the key to press and the name that must be focused after it.
struct Walk {
    KeyCode key;
    const char* expect;
};

// Every step starts from the focus the step before it left, so one wrong move can make later steps
// fail as well. The first reported index, counted from 0, is the one to look at.
void ExpectWalk(FocusFrame& f, const std::vector<Walk>& walk) {
    int i = 0;
    for (const Walk& w : walk) {
        f.Press(w.key);
        EXPECT_EQ(FocusFrame::Focused(), w.expect) << "after key " << i;
        ++i;
    }
}

/// A HUD row of four siblings, 2 units apart.
struct Hud {
    FocusRoot* root;
    FocusItem* b[4];
    // Creation order is registration order here, and the tests rely on it: H0 is "the first"
    // whenever a choice has nothing better to go by.
    Hud(FocusFrame& f, int level = 0) {
        root = f.Root("HUD", level);
        for (int i = 0; i < 4; ++i)
            b[i] = f.Button("H" + std::to_string(i), *root, {-300.0f + 200.0f * i, 800});
    }
};

/// A 3 x 3 grid of 200-pixel cells 250 pixels apart, G0 top left, G8 bottom right.
struct Grid {
    FocusRoot* root;
    FocusItem* g[9];
    // The column is i % 3 and the row i / 3, an integer division made before the multiplication.
    // G5 is column 2, row 1, at (250, -50).
    Grid(FocusFrame& f) {
        root = f.Root("Levels");
        for (int i = 0; i < 9; ++i)
            g[i] = f.Button("G" + std::to_string(i), *root,
                            {-250.0f + 250.0f * (i % 3), 200.0f - 250.0f * (i / 3)}, {200, 200});
    }
};

TEST(FocusChoice, RunsInTheThirdFrameAfterEnablingAndTheHighlightJumps) {
    FocusFrame f;
    f.Enable();
    auto& frame = f.Rect("Frame", *f.canvas, {0, 0}, {220, 140});
    auto* finger = f.canvas->sceneObject().AddComponent<FocusFinger>();
    finger->traContent = &frame;
    // This frame passes before any element exists, so the three frames counted below start with
    // the row's creation.
    f.Step();
    Hud hud(f);
    // Two frames with the row present must still leave nothing focused, shown as "-"; only the
    // next one makes the choice.
    f.Step(2);
    EXPECT_EQ(FocusFrame::Focused(), "-");
    f.Step();
    EXPECT_EQ(FocusFrame::Focused(), "H0");
    f.Step();  // the highlight jumps on its next frame
    Engine::UI::ExpectNear2(Engine::Vector2(frame.localPosition().x, frame.localPosition().y),
                            {-300, 800});
    f.Press(KeyCode::RightArrow);
    // It glides: a quarter of the way per frame at 60 fps.
    EXPECT_GT(frame.localPosition().x, -300.0f);
    // Together with the check above, this rules out both a highlight that has not moved and one
    // that jumped to H1 at -100. One frame of glide takes it from -300 to -250.
    EXPECT_LT(frame.localPosition().x, -100.0f);
    // After 30 frames 0.75^30 of the 200 pixels is left, about 0.04, well within the tolerance.
    f.Step(30);
    EXPECT_NEAR(frame.localPosition().x, -100.0f, 0.5f);
}

TEST(FocusChoice, ForcedThenKeptThenMarkedThenFirst) {
    struct Row {
        const char* name;
        int forced, marked;  // -1: none
        bool forcedActive;
        const char* expect;
    };
    // The first two rows set both a forced and a marked element and differ only in whether the
    // forced one is active. They show that forced outranks marked, and that an inactive forced
    // element gives way to the mark.
    const Row rows[] = {
        {"forced", 2, 1, true, "H2"},
        {"forced but inactive, marked", 2, 1, false, "H1"},
        {"marked", -1, 3, true, "H3"},
        {"nothing: the first", -1, -1, true, "H0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FocusFrame f;
        f.Enable();
        Hud hud(f);
        if (r.forced >= 0) {
            hud.b[r.forced]->ForceFirstFocus = true;
            hud.b[r.forced]->SetIsActive(r.forcedActive);
        }
        if (r.marked >= 0) hud.b[r.marked]->FirstFocus = true;
        // The flags are set before any frame runs, so the first choice, made in the third frame,
        // already sees them.
        f.Step(3);
        EXPECT_EQ(FocusFrame::Focused(), r.expect);
    }
}

TEST(FocusChoice, KeepsAnInactiveFocusedElementAndFallsBackToAnInactiveFirst) {
    FocusFrame f;
    f.Enable();
    Hud hud(f);
    f.Settle();
    f.Press(KeyCode::RightArrow);
    ASSERT_EQ(FocusFrame::Focused(), "H1");
    // SetIsActive(false) leaves the element registered, which is why it can keep the focus through
    // the next choice.
    hud.b[1]->SetIsActive(false);
    auto* extra = f.Button("Extra", *hud.root, {0, 0});  // a change of registrations
    f.Settle();
    EXPECT_EQ(FocusFrame::Focused(), "H1");  // step 4: still listed
    // Nothing active, nothing forced, the focused element gone: the first, inactive as it is.
    for (FocusItem* b : hud.b)
        b->SetIsActive(false);
    extra->SetIsActive(false);
    // Switching off the scene object, unlike SetIsActive above, takes H1 off the list. The focus
    // can no longer be kept and falls to H0.
    hud.b[1]->sceneObject().SetActive(false);
    f.Settle();
    EXPECT_EQ(FocusFrame::Focused(), "H0");
}

TEST(FocusWalk, HudRowOneStepEachNoWrap) {
    FocusFrame f;
    f.Enable();
    Hud hud(f);
    f.Settle();
    // The second Right on H3 finds nothing ahead and does not wrap to H0. Up stays on H2 because
    // its siblings lie exactly sideways.
    ExpectWalk(f, {{KeyCode::RightArrow, "H1"},
                   {KeyCode::RightArrow, "H2"},
                   {KeyCode::RightArrow, "H3"},
                   {KeyCode::RightArrow, "H3"},
                   {KeyCode::LeftArrow, "H2"},
                   {KeyCode::UpArrow, "H2"}});
}

TEST(FocusWalk, GridStraightNeighboursAndRowEnds) {
    FocusFrame f;
    f.Enable();
    Grid grid(f);
    grid.g[1]->ForceFirstFocus = true;
    f.Settle();
    ASSERT_EQ(FocusFrame::Focused(), "G1");
    // Cleared so that a later choice cannot pull the focus back to G1 and only the keys decide the
    // walk.
    grid.g[1]->ForceFirstFocus = false;
    ExpectWalk(f, {{KeyCode::DownArrow, "G4"},
                   {KeyCode::RightArrow, "G5"},
                   {KeyCode::RightArrow, "G5"},
                   {KeyCode::DownArrow, "G8"},
                   {KeyCode::LeftArrow, "G7"},
                   {KeyCode::LeftArrow, "G6"},
                   {KeyCode::UpArrow, "G3"},
                   {KeyCode::UpArrow, "G0"},
                   {KeyCode::UpArrow, "G0"}});
}

// Seen from Top, L and R are mirror images at (-150, -200) and (150, -200): both 250 pixels away
// with a cosine of 0.8 to straight down. Only the order of registration can separate them.
TEST(FocusWalk, EqualScoresTheEarlierRegisteredWins) {
    for (bool leftFirst : {true, false}) {
        FocusFrame f;
        f.Enable();
        FocusRoot* root = f.Root("Root");
        FocusItem* top = f.Button("Top", *root, {0, 200});
        top->ForceFirstFocus = true;
        if (leftFirst) f.Button("L", *root, {-150, 0});
        f.Button("R", *root, {150, 0});
        if (!leftFirst) f.Button("L", *root, {-150, 0});
        f.Settle();
        f.Press(KeyCode::DownArrow);
        EXPECT_EQ(FocusFrame::Focused(), leftFirst ? "L" : "R");
    }
}

TEST(FocusWalk, HiddenElementsArePassedOverAndNeverChosen) {
    struct Row {
        const char* name;
        // Receives the element to hide, whose parent is a holder of its own, so a change to the
        // parent does not touch the neighbours A and C.
        std::function<void(FocusFrame&, FocusItem&)> hide;
        bool reachable;
    };
    // The shared grey material as the first scene load makes it, put back afterwards.
    const auto before = GuiGrey::UI_Default_Grey_Mat;
    GuiGrey::Init();
    ASSERT_TRUE(GuiGrey::UI_Default_Grey_Mat);
    // The grey material is static and outlives the test. Restoring it in a destructor also covers
    // a later early exit from the test.
    struct Restore {
        std::shared_ptr<const Engine::Material> m;
        ~Restore() { GuiGrey::UI_Default_Grey_Mat = m; }
    } restore{before};
    const Row rows[] = {
        {"grey",
         [](FocusFrame&, FocusItem& x) {
             GuiGrey::SetGreyMaterail(*x.GetComponent<Engine::UI::Image>(), true, nullptr);
         },
         false},
        {"image alpha 0",
         [](FocusFrame&, FocusItem& x) {
             x.GetComponent<Engine::UI::Image>()->SetColor({1, 1, 1, 0});
         },
         false},
        {"image alpha 0 with IgnoreAlpha",
         [](FocusFrame&, FocusItem& x) {
             // The same zero alpha as in the row before, so IgnoreAlpha alone makes the
             // difference.
             x.GetComponent<Engine::UI::Image>()->SetColor({1, 1, 1, 0});
             x.IgnoreAlpha = true;
         },
         true},
        {"canvas group alpha 0",
         [](FocusFrame&, FocusItem& x) {
             x.sceneObject().AddComponent<Engine::UI::CanvasGroup>()->alpha = 0;
         },
         false},
        {"no raycast target",
         [](FocusFrame&, FocusItem& x) {
             x.GetComponent<Engine::UI::Image>()->raycastTarget = false;
         },
         false},
        {"switched off", [](FocusFrame&, FocusItem& x) { x.SetIsActive(false); }, false},
        {"parent of scale 0",
         [](FocusFrame&, FocusItem& x) {
             x.transform().parent()->SetLocalScale({0, 0, 0});
         },
         false},
        {"wholly outside its mask",
         [](FocusFrame&, FocusItem& x) {
             // The holder is 140 high, so its mask ends 70 above the centre. At 400 up the element
             // is clear of it; at 100 up, in the row below, a part still overlaps, and that is
             // enough to be reached.
             x.transform().parent()->sceneObject().AddComponent<Engine::UI::RectMask2D>();
             x.GetComponent<Engine::RectTransform>()->anchoredPosition = {0, 400};
         },
         false},
        {"partly inside its mask",
         [](FocusFrame&, FocusItem& x) {
             x.transform().parent()->sceneObject().AddComponent<Engine::UI::RectMask2D>();
             x.GetComponent<Engine::RectTransform>()->anchoredPosition = {0, 100};
         },
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FocusFrame f;
        f.Enable();
        FocusRoot* root = f.Root("Row");
        FocusItem* a = f.Button("A", *root, {-300, 0});
        auto& holder = f.Rect("Holder", *root, {0, 0}, {220, 140});
        FocusItem* x = f.Button("X", holder, {0, 0});
        f.Button("C", *root, {300, 0});
        // The mark lets one layout check both paths: the first choice, which would take X, and the
        // walk from A, which would meet X before C.
        x->FirstFocus = true;
        // Must come before the frames run, so that the first choice already finds the element
        // hidden.
        r.hide(f, *x);
        f.Settle();
        // The choice's step 5 skips a hidden marked element (step 6 takes the first).
        EXPECT_EQ(FocusFrame::Focused(), r.reachable ? "X" : "A");
        // The choice may have ended on X or on A, so the focus is set by hand to start the key
        // walk from A in every row.
        f.M().Focus(a);
        f.Press(KeyCode::RightArrow);
        EXPECT_EQ(FocusFrame::Focused(), r.reachable ? "X" : "C");
    }
}

TEST(FocusWalk, ExplicitNeighboursListsAndExceptions) {
    FocusFrame f;
    f.Enable();
    FocusRoot* root = f.Root("Root");
    auto* a = f.Button<FocusItemMulti>("A", *root, {0, 0});
    FocusItem* near = f.Button("Near", *root, {250, 0});
    FocusItem* far = f.Button("Far", *root, {500, 0});
    FocusItem* up1 = f.Button("Up1", *root, {-250, 300});
    FocusItem* up2 = f.Button("Up2", *root, {250, 300});
    auto* ex = f.Button<FocusItemWithExcept>("Ex", *root, {0, -300});
    FocusItem* below = f.Button("Below", *root, {0, -600});
    FocusItem* belowFar = f.Button("BelowFar", *root, {0, -900});
    a->ForceFirstFocus = true;
    f.Settle();
    a->ForceFirstFocus = false;

    // Right set: goes there and releases the mark.
    a->Right = far;
    a->FirstFocus = true;
    f.Press(KeyCode::RightArrow);
    EXPECT_EQ(FocusFrame::Focused(), "Far");
    EXPECT_FALSE(a->FirstFocus);
    // Right set but inactive: the search decides.
    f.M().Focus(a);
    // An inactive neighbour does not block the direction; the key falls through to the search,
    // which finds the nearer element.
    far->SetIsActive(false);
    f.Press(KeyCode::RightArrow);
    EXPECT_EQ(FocusFrame::Focused(), "Near");
    // Blocked: stays, the mark kept.
    f.M().Focus(a);
    a->DisableDown = true;
    // Down is given an active neighbour on purpose: DisableDown has to win even over that.
    a->Down = ex;
    // Set again because the first Right released it. A blocked key does not count as leaving the
    // element.
    a->FirstFocus = true;
    f.Press(KeyCode::DownArrow);
    EXPECT_EQ(FocusFrame::Focused(), "A");
    EXPECT_TRUE(a->FirstFocus);
    // A list: its first active element.
    up1->SetIsActive(false);
    // The list is tried in order, and Up1 is passed over because it is inactive.
    a->Ups = {up1, up2};
    f.Press(KeyCode::UpArrow);
    EXPECT_EQ(FocusFrame::Focused(), "Up2");
    // Exceptions: never reached by the search; an explicit neighbour keeps the mark.
    f.M().Focus(ex);
    // Below is straight ahead and nearer, 300 pixels against 600, so only the exception can send
    // the focus on to BelowFar.
    ex->DownExcept = {below};
    f.Press(KeyCode::DownArrow);
    EXPECT_EQ(FocusFrame::Focused(), "BelowFar");
    f.M().Focus(ex);
    // The counterpart to A's Right above: there the explicit move cleared the mark, while this
    // item type leaves it set.
    ex->Up = a;
    ex->FirstFocus = true;
    f.Press(KeyCode::UpArrow);
    EXPECT_EQ(FocusFrame::Focused(), "A");
    EXPECT_TRUE(ex->FirstFocus);
    (void)near;
    (void)belowFar;
}

}  // namespace
}  // namespace FocusTests
