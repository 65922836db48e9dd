/*
 * Checks the vertices that image widgets and effects produce and the points at which they take a
 * click. A test sets the fields, steps the frame so that the graphic builds its mesh, then reads
 * lastVertices(). Clicks go through the event system: press, step, release, step. CircleImage
 * draws a disc or ring and uses the same arc points for its hit test, the clip effects reshape a
 * simple image's vertices, and Empty4Raycast takes clicks while drawing nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/widgets/circle_image.h"
#include "ui/widgets/image_clip_effects.h"

namespace {

using Engine::LogLevel;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::ExpectNear2;
using Engine::UI::ExpectNear3;
using Engine::UI::UIFrame;

const Vector2 kCentre{540, 960};

std::shared_ptr<const Engine::Sprite> AtlasSprite() {
    // A sprite on part of a texture: outer UV (0.25, 0.5) to (0.75, 1).
    auto tex = std::make_shared<Engine::Texture2D>(128, 64);
    // 32 / 128 = 0.25 and 96 / 128 = 0.75 across, 32 / 64 = 0.5 and 64 / 64 = 1 up. UVs taken from
    // the whole texture would not match these.
    return Engine::Sprite::Create(tex, Engine::Rect(32, 32, 64, 32), {0.5f, 0.5f}, 100.0f);
}

CircleImage* MakeCircle(UIFrame& f, Vector2 size) {
    auto& rt = UIFrame::Rect("Circle", *f.canvas, {0, 0}, size);
    // No step is run here, so the caller can set fields before the first mesh is built.
    return rt.sceneObject().AddComponent<CircleImage>();
}

TEST(CircleImage, VertexAndTriangleCounts) {
    // The segments drawn are the whole part of segments x percent: 20 x 0.5 = 10 points, and 20 x
    // 0.04 = 0.8 gives none. A disc adds one vertex for the centre, a ring has two vertices a
    // point. Ten points have nine gaps, so the open disc has 9 triangles and the open ring 18; a
    // full circle adds the closing gap.
    struct Case {
        bool fill;
        int segments;
        float percent;
        int vertices, triangles;
    } cases[] = {
        {true, 20, 1.0f, 21, 20},   // closed disc
        {true, 20, 0.5f, 11, 9},    // g - 1 segments, no closing triangle
        {true, 20, 0.04f, 1, 0},    // g = 0: the centre alone
        {false, 20, 1.0f, 40, 40},  // closed ring
        {false, 20, 0.5f, 20, 18},  // open ring
        {true, 0, 1.0f, 1, 0},      // no segments: no step, no closing triangle
        {false, -3, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << " " << c.segments << " " << c.percent);
        UIFrame f;
        CircleImage* ci = MakeCircle(f, {100, 100});
        ci->fill = c.fill;
        ci->segements = c.segments;
        ci->fillPercent = c.percent;
        f.Step();
        const auto& vh = ci->lastVertices();
        EXPECT_EQ(vh.currentVertCount(), c.vertices);
        EXPECT_EQ(vh.currentIndexCount(), 3 * c.triangles);
    }
}

TEST(CircleImage, HalfDiscCoversOneHundredSixtyTwoDegreesAndItsArcIsTheClickPolygon) {
    UIFrame f;
    CircleImage* ci = MakeCircle(f, {100, 100});
    ci->fillPercent = 0.5f;
    f.Step();
    ASSERT_EQ(ci->outterVertices.size(), 10u);
    ExpectNear3(ci->outterVertices.front(), {50, 0, 0});
    // Ten points 18 degrees apart span nine gaps, so the half disc ends at 162 degrees and not at
    // 180.
    const float last = 9 * 6.2831855f / 20;  // 162 degrees
    ExpectNear3(ci->outterVertices.back(), {50 * std::cos(last), 50 * std::sin(last), 0});
    // A filled disc has no inner edge, so nothing is cut out of its click area.
    EXPECT_TRUE(ci->innerVertices.empty());
    ExpectNear3(ci->lastVertices().vertices()[0].position, {0, 0, 0});
}

TEST(CircleImage, RadiusIsWidthTimesPivotAndUVsComeFromTheSpriteOuterRect) {
    UIFrame f;
    CircleImage* ci = MakeCircle(f, {100, 80});
    // With the pivot at 0.25 the radius is 25, which tells width times pivot apart from half the
    // width. The height of 80 makes the two UV scales differ.
    ci->rectTransform().pivot = {0.25f, 0.5f};
    ci->SetSprite(AtlasSprite());
    ci->segements = 4;
    ci->SetColor(Engine::Color(1, 0, 0, 1));
    f.Step();
    const auto& v = ci->lastVertices().vertices();
    ASSERT_EQ(v.size(), 5u);
    ExpectNear3(v[1].position, {25, 0, 0});  // 100 x 0.25
    // u: 0.5 + x * 0.5 / 100; v: 0.75 + y * 0.5 / 80.
    ExpectNear2(v[0].uv0, {0.5f, 0.75f});
    // Four segments put vertex 1 at 0 degrees and vertex 2 at 90. At x = 25 the u is 0.5 + 0.125 =
    // 0.625, and at y = 25 the v is 0.75 + 0.15625 = 0.90625.
    ExpectNear2(v[1].uv0, {0.5f + 25 * 0.005f, 0.75f});
    ExpectNear2(v[2].uv0, {0.5f, 0.75f + 25 * 0.5f / 80});
    EXPECT_EQ(v[3].color, Engine::Color(1, 0, 0, 1));
}

TEST(CircleImage, ThicknessIsClampedToHalfTheWidthNextFrame) {
    UIFrame f;
    CircleImage* ci = MakeCircle(f, {100, 100});
    ci->fill = false;
    f.Step();
    // The field keeps the value it is given until the next frame brings it into 0 to 50, half of
    // the width 100; a negative value becomes 0.
    ci->thickness = 80;
    f.Step();
    EXPECT_FLOAT_EQ(ci->thickness, 50);
    ci->thickness = -4;
    f.Step();
    EXPECT_FLOAT_EQ(ci->thickness, 0);
}

TEST(CircleImage, RingClicksThroughTheEventSystem) {
    struct Case {
        bool sprite;
        Vector2 at;
        bool clicked;
    } cases[] = {
        {true, kCentre, false},                     // inside both polygons: even count
        {true, kCentre + Vector2(47, 0.5f), true},  // between the radii
        {true, kCentre + Vector2(0, 47), true},
        {true, kCentre + Vector2(30, 30), false},  // inside the inner circle
        {false, kCentre, true},                    // without a sprite every point hits
    };
    // A point hits when a ray from it crosses the outer and inner polygons an odd number of times
    // in total. The point (30, 30) is 42.4 from the centre and still inside the inner circle,
    // while 47 lies in the ring, whose outer radius is 50. These rows therefore depend on the
    // default thickness.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sprite << " " << c.at.x << "," << c.at.y);
        UIFrame f;
        CircleImage* ci = MakeCircle(f, {100, 100});
        ci->fill = false;
        ci->segements = 100;
        if (c.sprite) ci->SetSprite(AtlasSprite());
        auto* button = ci->sceneObject().AddComponent<Engine::UI::Button>();
        // The button needs this graphic as its target, and the click follows from a press and a
        // release on the same spot.
        button->targetGraphic = ci;
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        f.Step();
        f.input->PointerDown(c.at);
        f.Step();
        f.input->PointerUp();
        f.Step();
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    }
}

/// An image (simple, or sliced) with an effect when one is given; its vertices.
template <class Effect>
std::vector<Engine::UI::UIVertex> Stream(UIFrame& f, Effect*& effect, bool sliced = false,
                                         bool withEffect = true) {
    Engine::UI::Image* img = UIFrame::MakeImage("Img", *f.canvas, {0, 0}, {100, 40});
    if (sliced) {
        // The border of 16 and 8 pixels splits the sprite into nine parts, which gives more than
        // the six vertices of a simple image.
        auto tex = std::make_shared<Engine::Texture2D>(64, 64);
        img->SetSprite(Engine::Sprite::Create(tex, Engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 100.0f,
                                              Engine::Vector4(16, 8, 16, 8)));
        img->SetType(Engine::UI::ImageType::Sliced);
    } else {
        img->SetSprite(AtlasSprite());
    }
    // Without an effect the caller's pointer is left as it was, so it must be initialised before
    // the call.
    if (withEffect) effect = img->sceneObject().AddComponent<Effect>();
    f.Step();
    return img->lastVertices().vertices();
}

TEST(ClipImageByMoveVert, CornersMoveByTheirOffsets) {
    UIFrame f;
    ClipImageByMoveVert* e = nullptr;
    Engine::UI::Image* img = UIFrame::MakeImage("Img", *f.canvas, {0, 0}, {100, 40});
    e = img->sceneObject().AddComponent<ClipImageByMoveVert>();
    // The offsets are eight different numbers, so a swapped corner or axis shows. The corner at
    // (-50, -20) moves by (1, 2) to (-49, -18). The quad is two triangles that repeat two corners:
    // vertices 0 and 5, and 2 and 3, must move together or the image would tear.
    e->LB = {1, 2};
    e->LT = {3, 4};
    e->RT = {5, 6};
    e->RB = {7, 8};
    f.Step();
    const auto& v = img->lastVertices().vertices();
    ASSERT_EQ(v.size(), 6u);
    ExpectNear3(v[0].position, {-49, -18, 0});
    ExpectNear3(v[5].position, {-49, -18, 0});
    ExpectNear3(v[1].position, {-47, 24, 0});
    ExpectNear3(v[2].position, {55, 26, 0});
    ExpectNear3(v[3].position, {55, 26, 0});
    ExpectNear3(v[4].position, {57, -12, 0});
    // Moving a corner leaves its UV alone, so the picture is stretched and not cropped.
    ExpectNear2(v[2].uv0, {1, 1});
}

TEST(ImageClipEffects, SlicedImageIsLeftAsItWasWithTheError) {
    for (int which = 0; which < 2; ++which) {
        std::vector<Engine::UI::UIVertex> before, after;
        {
            // The plain image supplies the expected vertices. Its frame lives in this block and is
            // gone before the next one is built.
            UIFrame g;
            ClipImageByMoveVert* none = nullptr;
            before = Stream(g, none, true, false);
        }
        UIFrame f;
        Engine::Log::Capture log;
        if (which == 0) {
            ClipImageByMoveVert* e = nullptr;
            after = Stream(f, e, true);
        } else {
            SoulStoneClipEffect* e = nullptr;
            after = Stream(f, e, true);
        }
        // More than six vertices shows that the image really was sliced, so the effect had
        // something to refuse.
        ASSERT_GT(before.size(), 6u);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            ExpectNear3(after[i].position, before[i].position);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "这个组件只能用在simple的image上"));
    }
}

TEST(SoulStoneClipEffect, EightVerticesCutTwoCornersWithInterpolatedUVs) {
    UIFrame f;
    SoulStoneClipEffect* e = nullptr;
    const auto v = Stream(f, e);
    // The bottom left corner is cut from (0, 0.25) to (0.25, 0) and the top right from (0.75, 1)
    // to (1, 0.75). What remains is two quads that meet along the line from (0.25, 0) to (0.75,
    // 1), so vertices 2 and 4 coincide, as do 3 and 7. UVs use the same fractions: 0.75 across
    // gives 0.25 + 0.5 x 0.75 = 0.625.
    ASSERT_EQ(v.size(), 8u);
    // Fractions of the 100 x 40 rect and of the sprite's UV rect (0.25, 0.5)-(0.75, 1).
    const Vector2 fr[8] = {{0, 0.25f}, {0, 1},     {0.75f, 1}, {0.25f, 0},
                           {0.75f, 1}, {1, 0.75f}, {1, 0},     {0.25f, 0}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectNear3(v[i].position, {-50 + 100 * fr[i].x, -20 + 40 * fr[i].y, 0});
        ExpectNear2(v[i].uv0, {0.25f + 0.5f * fr[i].x, 0.5f + 0.5f * fr[i].y});
    }
    Engine::UI::Image* img = e->sceneObject().GetComponent<Engine::UI::Image>();
    const std::vector<std::uint32_t> tris{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    EXPECT_EQ(img->lastVertices().indices(), tris);
}

TEST(Empty4Raycast, DrawsNothingAndTakesAClick) {
    UIFrame f;
    auto& rt = UIFrame::Rect("Area", *f.canvas, {0, 0}, {200, 200});
    auto* area = rt.sceneObject().AddComponent<Empty4Raycast>();
    auto* button = rt.sceneObject().AddComponent<Engine::UI::Button>();
    button->targetGraphic = area;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    f.Step();
    EXPECT_EQ(area->lastVertices().currentVertCount(), 0);
    // The area reaches 100 from the centre, so this point is near its lower right corner: the
    // whole rectangle takes clicks even though no vertex is drawn.
    f.input->PointerDown(kCentre + Vector2(90, -90));
    f.Step();
    f.input->PointerUp();
    f.Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
