/*
 * Checks how rects are placed from anchors, pivot, position and size, and how points travel
 * between screen and local space. The tests build children under a canvas, step a frame, then
 * compare corners with values worked out by hand. A table drives the placement test, while two
 * further tests cover the edge and size helpers and a canvas seen through a camera. Expected
 * values are written from the parent's or the screen's centre, so they hold for the fixture's 1080
 * x 1920 screen.
 */
#include "engine/ui/rect_layout.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::UI {
namespace {

// The five vectors are copied as they stand into the child's RectTransform. For "stretched inset"
// the anchors span the whole 400 x 200 parent, and a sizeDelta of (-40, -20) shrinks that to 360 x
// 180, hence -180..180 by -90..90. The name also becomes part of the test's name, so it must stay
// unique once punctuation is replaced.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Expected, in the parent's space (parent 400 x 200, pivot at its centre).
    Engine::Rect placed;
};

// The parent spans x -200..200, y -100..100.
const RectCase kRectCases[] = {
    {"centred fixed",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     Engine::Rect::MinMax(-50, -25, 50, 25)},
    {"centred moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {30, -10},
     {100, 50},
     Engine::Rect::MinMax(-20, -35, 80, 15)},
    {"pivot bottom left",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {100, 50},
     Engine::Rect::MinMax(0, 0, 100, 50)},
    {"top left corner",
     {0, 1},
     {0, 1},
     {0, 1},
     {10, -20},
     {100, 50},
     Engine::Rect::MinMax(-190, 30, -90, 80)},
    {"stretched full",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     Engine::Rect::MinMax(-200, -100, 200, 100)},
    {"stretched inset",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -20},
     Engine::Rect::MinMax(-180, -90, 180, 90)},
    {"stretched width, bottom",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 5},
     {-20, 30},
     Engine::Rect::MinMax(-190, -95, 190, -65)},
    {"right edge pivot right",
     {1, 0.5f},
     {1, 0.5f},
     {1, 0.5f},
     {-10, 0},
     {60, 40},
     Engine::Rect::MinMax(130, -20, 190, 20)},
};

class RectLayoutTable : public ::testing::TestWithParam<RectCase> {};

// One case is checked four ways: world corners, size, offsets from the anchors, and the trip from
// screen to local space.
TEST_P(RectLayoutTable, PlacesRectAndCornersAndOffsets) {
    UIFrame f;
    const RectCase& c = GetParam();
    RectTransform& parent = UIFrame::Rect("Parent", *f.canvas, {0, 0}, {400, 200});
    // Position and size are placeholders; the helper also centres the anchors, so all five fields
    // are overwritten below.
    RectTransform& rt = UIFrame::Rect("Child", parent, {0, 0}, {0, 0});
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    f.Step();

    // The corners run clockwise from the lower left: lower left, upper left, upper right, lower
    // right.
    const auto corners = RectLayout::WorldCorners(rt);
    // The canvas is an overlay at the reference size: world = screen; the parent's centre is the
    // screen's centre (540, 960).
    const Vector3 centre(540, 960, 0);
    ExpectNear3(corners[0], centre + Vector3(c.placed.xMin(), c.placed.yMin(), 0));
    ExpectNear3(corners[1], centre + Vector3(c.placed.xMin(), c.placed.yMax(), 0));
    ExpectNear3(corners[2], centre + Vector3(c.placed.xMax(), c.placed.yMax(), 0));
    ExpectNear3(corners[3], centre + Vector3(c.placed.xMax(), c.placed.yMin(), 0));
    ExpectNear2(rt.rect().size(), c.placed.size());

    // Offsets are the corners' distances from their anchors.
    const Vector2 anchorMinPoint(-200 + 400 * c.anchorMin.x, -100 + 200 * c.anchorMin.y);
    const Vector2 anchorMaxPoint(-200 + 400 * c.anchorMax.x, -100 + 200 * c.anchorMax.y);
    // For "stretched width, bottom" the anchor points are (-200, -100) and (200, -100), so the
    // offsets come to (10, 5) and (-10, 35).
    ExpectNear2(rt.offsetMin(), c.placed.min() - anchorMinPoint);
    ExpectNear2(rt.offsetMax(), c.placed.max() - anchorMaxPoint);

    // Screen to local and back: the rect's own centre.
    Vector2 local;
    const Vector2 screen(centre.x + c.placed.center().x, centre.y + c.placed.center().y);
    // ASSERT ends the test here on failure, before local is read. The camera is null because the
    // canvas is an overlay.
    ASSERT_TRUE(RectLayout::ScreenPointToLocalPointInRectangle(rt, screen, nullptr, local));
    ExpectNear2(local, rt.rect().center());
    EXPECT_TRUE(RectLayout::RectangleContainsScreenPoint(rt, screen, nullptr));
    // Half the width plus one lands a pixel past the right edge: 51 from the centre of a rect 100
    // wide.
    EXPECT_FALSE(RectLayout::RectangleContainsScreenPoint(
        rt, screen + Vector2(c.placed.width * 0.5f + 1, 0), nullptr));
}

// GoogleTest accepts letters, digits and underscores in these names, so "stretched width, bottom"
// turns into "stretched_width__bottom".
INSTANTIATE_TEST_SUITE_P(Cases, RectLayoutTable, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // The cast in the loop matters because isalnum is undefined for
                             // negative char values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(RectLayout, EdgeAndSizeHelpersKeepTheOtherAxis) {
    UIFrame f;
    RectTransform& parent = UIFrame::Rect("Parent", *f.canvas, {0, 0}, {400, 200});
    RectTransform& rt = UIFrame::Rect("Child", parent, {0, 0}, {50, 50});
    f.Step();
    RectLayout::SetInsetAndSizeFromParentEdge(rt, RectEdge::Right, 10, 80);
    RectLayout::SetInsetAndSizeFromParentEdge(rt, RectEdge::Top, 5, 20);
    // No frame is stepped after the two calls, so the corners must follow the new fields at once.
    auto c = RectLayout::WorldCorners(rt);
    // The parent's right edge is at +200: an inset of 10 and a width of 80 give 110..190. Its top
    // is at +100: an inset of 5 and a height of 20 give 75..95. The Top call must leave x as the
    // Right call set it.
    ExpectNear3(c[2], Vector3(540 + 190, 960 + 95, 0));
    ExpectNear3(c[0], Vector3(540 + 110, 960 + 75, 0));

    // Stretched anchors: the size along one axis includes the anchor span.
    RectTransform& s = UIFrame::Rect("Stretch", parent, {0, 0}, {0, 0});
    s.anchorMin = {0, 0};
    s.anchorMax = {0.5f, 1};
    // The anchors cover half of 400, a span of 200, so a width of 150 needs a sizeDelta.x of -50.
    RectLayout::SetSizeWithCurrentAnchors(s, RectAxis::Horizontal, 150);
    EXPECT_NEAR(s.rect().width, 150, 1e-3f);
    EXPECT_NEAR(s.sizeDelta.x, -50, 1e-3f);
    EXPECT_NEAR(s.rect().height, 200, 1e-3f);
}

TEST(RectLayout, ScreenPointsThroughACameraCanvas) {
    UIFrame f;
    SceneObject* camObj = SceneObject::Create("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    // The camera stands off the origin, so a conversion that ignored its position would miss the
    // expected points.
    camObj->transform().SetPosition({3, 1, -10});
    f.canvas->renderMode = RenderMode::ScreenSpaceCamera;
    f.canvas->worldCamera = cam;
    f.canvas->planeDistance = 10;
    RectTransform& button = UIFrame::Rect("Button", *f.canvas, {200, -300}, {100, 80});
    f.Step();

    // The canvas fills the view: its corners are the screen's corners.
    auto cc = RectLayout::WorldCorners(*f.canvas->sceneObject().rectTransform());
    // The tolerance is wider than the default because these points pass through the camera's
    // projection.
    ExpectNear2(RectLayout::WorldToScreenPoint(cam, cc[0]), {0, 0}, 0.05f);
    ExpectNear2(RectLayout::WorldToScreenPoint(cam, cc[2]), {1080, 1920}, 0.05f);

    // A screen point on the button maps back into its rect.
    const Vector2 onButton(540 + 200 + 30, 960 - 300 - 20);
    Vector2 local;
    ASSERT_TRUE(RectLayout::ScreenPointToLocalPointInRectangle(button, onButton, cam, local));
    // The button's centre is at (740, 660) on screen, and the point is 30 right of it and 20
    // below.
    ExpectNear2(local, {30, -20}, 0.05f);
    EXPECT_TRUE(RectLayout::RectangleContainsScreenPoint(button, onButton, cam));
    // The screen's centre is 200 left of the button's centre and 300 above it, well beyond its
    // half size of 50 x 40.
    EXPECT_FALSE(RectLayout::RectangleContainsScreenPoint(button, {540, 960}, cam));
}

}  // namespace
}  // namespace Engine::UI
