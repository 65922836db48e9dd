/*
 * Checks how a canvas derives its scale, size, sorting and draw order from the screen, its camera
 * and the canvas above it. Most tests build a UIFrame, change the screen, canvas or camera, and
 * call Step so that the derived values are refreshed before they are read. The scale table needs
 * no frame and asks a bare CanvasScaler directly. The camera tests also follow the result into
 * world space and into the draw list, which has to be built after the Step.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_layout.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::UI {
namespace {

TEST(CanvasScaler, ExpandKeepsTheReferenceInsideEveryScreen) {
    struct Case {
        Vector2 screen;
        // The expected halfway value is the geometric mean of both ratios, not the plain average.
        // For 1125 x 2436 the ratios are about 1.0417 and 1.2688, giving 1.1496 where an average
        // would give 1.1552. Expand takes the smaller ratio, so the full reference still fits.
        float expand, width, height, halfway;
    };
    // Width match: screen width / 1080; height match: screen height / 1920.
    const Case cases[] = {
        {{1080, 1920}, 1.0f, 1.0f, 1.0f, 1.0f},
        {{540, 960}, 0.5f, 0.5f, 0.5f, 0.5f},
        {{1125, 2436},
         1125.0f / 1080,
         1125.0f / 1080,
         2436.0f / 1920,
         std::sqrt((1125.0f / 1080) * (2436.0f / 1920))},
        {{1536, 2048},
         2048.0f / 1920,
         1536.0f / 1080,
         2048.0f / 1920,
         std::sqrt((1536.0f / 1080) * (2048.0f / 1920))},
    };
    // One scaler serves all cases, so the loop sets the mode before each group of checks; the
    // previous round leaves it on MatchWidthOrHeight.
    CanvasScaler s;
    for (const Case& c : cases) {
        s.screenMatchMode = ScreenMatchMode::Expand;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expand, 1e-4f) << c.screen.x;
        s.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
        s.matchWidthOrHeight = 0;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.width, 1e-4f);
        s.matchWidthOrHeight = 1;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.height, 1e-4f);
        s.matchWidthOrHeight = 0.5f;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.halfway, 1e-4f);
    }
    // Both ratios are 0 here. The result falls back to 1, so the canvas scale does not collapse to
    // zero.
    EXPECT_EQ(s.ComputeScaleFactor({0, 0}), 1.0f);  // a window not yet sized
}

TEST(Canvas, RootRectFollowsTheScreenAndNotifiesResizes) {
    UIFrame f(1125, 2436);
    // Counts the notices its object gets when its rect changes size.
    struct Listener : Behaviour {
        int calls = 0;
        void OnRectTransformDimensionsChange() override { ++calls; }
    };
    auto* full =
        UIFrame::Rect("Full", *f.canvas, {0, 0}, {0, 0}).sceneObject().AddComponent<Listener>();
    // The rect was made with size 0. With anchors at opposite corners its size becomes that of the
    // parent plus 0, so it follows the root canvas exactly.
    auto& fullRt = *full->sceneObject().rectTransform();
    fullRt.anchorMin = {0, 0};
    fullRt.anchorMax = {1, 1};
    f.Step();
    RectTransform& root = *f.canvas->sceneObject().rectTransform();
    // Expand: the width matches, the canvas is taller than the reference.
    ExpectNear2(root.rect().size(), {1080, 2436 * 1080.0f / 1125}, 0.01f);
    EXPECT_NEAR(root.localScale().x, 1125.0f / 1080, 1e-4f);
    // The first layout may send its own notices, so the checks compare with this count and not
    // with a fixed number.
    const int before = full->calls;
    f.Step(3);
    EXPECT_EQ(full->calls, before) << "no notice without a change";
    // The scale goes from 1.0417 to 1 and the canvas height from 2338.56 to 1920. Both belong to
    // one resize, so exactly one more notice is expected.
    Screen::SetSize(1080, 1920);
    f.Step();
    ExpectNear2(fullRt.rect().size(), {1080, 1920}, 0.01f);
    EXPECT_EQ(full->calls, before + 1);
}

TEST(Canvas, NestedSortingAndGroupAlpha) {
    UIFrame f;
    f.canvas->sortingOrder = 5;
    // This canvas is given order 0 but does not override sorting, so it reports the 5 of its
    // parent. The raised one does override and keeps its own 40.
    Canvas* inner = UIFrame::MakeCanvas("Inner", 0, &f.canvas->transform());
    Canvas* raised = UIFrame::MakeCanvas("Raised", 40, &f.canvas->transform());
    raised->overrideSorting = true;
    EXPECT_EQ(inner->sortingOrderEffective(), 5);
    EXPECT_EQ(raised->sortingOrderEffective(), 40);
    EXPECT_FALSE(inner->isRootCanvas());
    EXPECT_EQ(inner->rootCanvas(), f.canvas);

    auto& panel = UIFrame::Rect("Panel", *inner, {0, 0}, {200, 200});
    auto* group = panel.sceneObject().AddComponent<CanvasGroup>();
    // Group alpha multiplies the image's own alpha in the vertex colours: 0.5 * 0.8 = 0.4.
    group->alpha = 0.5f;
    Image* img = UIFrame::MakeImage("Img", panel, {0, 0}, {50, 50});
    img->SetColor({1, 1, 1, 0.8f});
    f.Step();
    // Only Img counts, since Panel is a bare rect without a graphic.
    ASSERT_EQ(inner->graphics().size(), 1u);
    EXPECT_TRUE(f.canvas->graphics().empty()) << "graphics belong to their nearest canvas";
    EXPECT_NEAR(img->lastVertices().vertices()[0].color.a, 0.4f, 1e-5f);
    // Only the group changes, not the image, yet the image's vertices must follow. They are still
    // produced at alpha 0, which the index below depends on.
    group->alpha = 0.0f;
    f.Step();
    EXPECT_NEAR(img->lastVertices().vertices()[0].color.a, 0.0f, 1e-5f);
}

TEST(CanvasScaler, AnOrthographicUICameraShowsHalfTheCanvasHeight) {
    // The UI camera sits far above the board and the canvas lies 1000 in front of it: whatever
    // the screen, one world unit is one canvas unit, also after the viewport is refitted.
    struct Case {
        Vector2 screen;
        Rect viewport;
        float size;
    };
    // The size is half the canvas height covered by the viewport. At 1440 x 1920 the scale is
    // min(1.333, 1) = 1, so 1920 / 2 = 960. At 540 x 960 the scale is 0.5, so the canvas is again
    // 1920 high. In the last case 2520 * 0.9 = 2268 gives 1134.
    const Case cases[] = {
        {{1080, 1920}, {0, 0, 1, 1}, 960},         {{1080, 2520}, {0, 0, 1, 1}, 1260},
        {{1440, 1920}, {0, 0, 1, 1}, 960},         {{540, 960}, {0, 0, 1, 1}, 960},
        {{1080, 2520}, {0, 0.05f, 1, 0.9f}, 1134},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        UIFrame f(int(c.screen.x), int(c.screen.y));
        SceneObject* camObj = SceneObject::Create("UICamera");
        camObj->transform().SetPosition({0, 10000, -1000});
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographic = true;
        // A deliberately different size, which the Step must replace with the one from the table.
        cam->orthographicSize = 5;
        cam->rect = c.viewport;
        f.canvas->renderMode = RenderMode::ScreenSpaceCamera;
        f.canvas->worldCamera = cam;
        f.canvas->planeDistance = 1000;
        Image* probe = UIFrame::MakeImage("Probe", *f.canvas, {100, -50}, {10, 10});
        f.Step();
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3f);
        EXPECT_NEAR(f.canvas->sceneObject().rectTransform()->sizeDelta.y, 2 * c.size, 1e-3f);
        ExpectNear3(f.canvas->transform().lossyScale(), {1, 1, 1});
        // The canvas centre lies 1000 in front of the camera, at (0, 10000, 0). At a scale of 1
        // the probe's offset of (100, -50) carries over unchanged.
        ExpectNear3(probe->transform().position(), {100, 9950, 0}, 1e-2f);
    }

    // Without a scaler the canvas is in pixels and the camera keeps the size it was given.
    UIFrame f;
    // Removed at once, so the next Step already runs without the scaler.
    DestroyImmediate(f.canvas->GetComponent<CanvasScaler>());
    auto* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    f.canvas->renderMode = RenderMode::ScreenSpaceCamera;
    f.canvas->worldCamera = cam;
    f.Step();
    EXPECT_EQ(cam->orthographicSize, 5.0f);
}

TEST(Canvas, CameraCanvasDrawsAboveWorldSpritesByItsOrder) {
    UIFrame f;
    SceneObject* camObj = SceneObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    camObj->transform().SetPosition({0, 0, -10});
    f.canvas->renderMode = RenderMode::ScreenSpaceCamera;
    f.canvas->worldCamera = cam;
    // The camera stands at z -10, so the canvas plane is at z -5, nearer than the sprite at z 0.
    // Its order of 30000 is also above the sprite's 100.
    f.canvas->planeDistance = 5;
    f.canvas->sortingOrder = 30000;
    UIFrame::MakeImage("Dialog", *f.canvas, {0, 0}, {300, 300});
    UIFrame::MakeImage("OnTop", *f.canvas, {0, 0}, {100, 100});

    auto tex = std::make_shared<Texture2D>(4, 4);
    SceneObject* world = SceneObject::Create("WorldSprite");
    auto* sr = world->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, Engine::Rect(0, 0, 4, 4));
    sr->sortingOrder = 100;
    world->transform().SetPosition({0, 0, 0});
    f.Step();

    DrawList list;
    Graphics::BuildDrawList(list);
    ASSERT_FALSE(list.passes.empty());
    const auto& items = list.passes.front().items;
    // One item for the sprite and one for each image: the two images are not merged, so their
    // order can be checked by index.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].renderer.Get(), static_cast<Renderer*>(sr));
    EXPECT_EQ(items[1].sortingOrder, 30000);
    // Within the canvas, hierarchy order: the later image draws last.
    EXPECT_EQ(items[2].mesh->Name(), "OnTop");
}

}  // namespace
}  // namespace Engine::UI
