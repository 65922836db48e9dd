// Overlay canvases in the draw list: one last pass in screen pixels, after the camera passes,
// root and nested canvases in canvas sort order.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::UI {
namespace {

// The pixel an item's mesh centre lands on through its pass's matrices.
Vector2 PixelOf(const CameraPass& pass, const DrawItem& item) {
    const Vector3 c = item.mesh->bounds().center;
    const Vector4 clip = pass.projection * pass.view * item.matrix * Vector4(c.x, c.y, c.z, 1.0f);
    return {pass.pixelRect.x + (clip.x / clip.w * 0.5f + 0.5f) * pass.pixelRect.width,
            pass.pixelRect.y + (clip.y / clip.w * 0.5f + 0.5f) * pass.pixelRect.height};
}

TEST(OverlayCanvas, DrawsInTheLastPassInPixelsInCanvasOrder) {
    UIFrame f(540, 960);  // scale factor 0.5: one canvas unit is half a pixel
    SceneObject* camObj = SceneObject::Create("Main Camera");
    camObj->AddComponent<Camera>();
    camObj->transform().SetPosition({0, 0, -10});
    auto* sr = SceneObject::Create("WorldSprite")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4), Engine::Rect(0, 0, 4, 4));
    sr->sortingOrder = 100000;  // world sorts never lift a sprite above the overlay pass

    UIFrame::MakeImage("Back", *f.canvas, {100, 200}, {200, 200});
    // A nested canvas that keeps the parent's sort (its own order is ignored) and one that
    // overrides it, placed before the plain one in the hierarchy.
    Canvas* top = UIFrame::MakeCanvas("TopCanvas", 5, &f.canvas->transform());
    top->overrideSorting = true;
    UIFrame::MakeImage("Top", *top, {0, 0}, {50, 50});
    Canvas* inner = UIFrame::MakeCanvas("InnerCanvas", 50, &f.canvas->transform());
    UIFrame::MakeImage("Inner", *inner, {-100, -200}, {100, 100});
    // A second root overlay below the first, and a world canvas that is no overlay.
    Canvas* low = UIFrame::MakeCanvas("LowCanvas", -1);
    UIFrame::MakeImage("Low", *low, {0, 0}, {1080, 1920});
    Canvas* world = UIFrame::MakeCanvas("WorldCanvas", 7);
    world->renderMode = RenderMode::WorldSpace;
    UIFrame::MakeImage("WorldPanel", *world, {0, 0}, {1, 1});
    f.Step();

    DrawList list;
    Graphics::BuildDrawList(list);
    ASSERT_EQ(list.passes.size(), 2u);
    const CameraPass& cam = list.passes[0];
    ASSERT_NE(cam.camera, nullptr);
    for (const DrawItem& item : cam.items)
        EXPECT_EQ(
            dynamic_cast<Canvas*>(item.renderer.Get()) == nullptr || item.renderer.Get() == world,
            true)
            << "a camera drew overlay item " << item.mesh->Name();

    const CameraPass& overlay = list.passes[1];
    EXPECT_EQ(overlay.camera, nullptr);
    struct Expect {
        const char* name;
        int order;
        Vector2 pixel;
    };
    // Canvas (540, 960) units centred on the screen's (270, 480) pixels, half a pixel each.
    const Expect want[] = {{"Low", -1, {270, 480}},
                           {"Back", 0, {320, 580}},
                           {"Inner", 0, {220, 380}},
                           {"Top", 5, {270, 480}}};
    ASSERT_EQ(overlay.items.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].name);
        const DrawItem& item = overlay.items[i];
        EXPECT_EQ(item.mesh->Name(), want[i].name);
        EXPECT_EQ(item.sortingOrder, want[i].order);
        ExpectNear2(PixelOf(overlay, item), want[i].pixel, 0.01f);
    }
    // The full-screen image covers exactly the screen.
    const Bounds b = overlay.items[0].mesh->bounds().Transformed(overlay.items[0].matrix);
    ExpectNear2({b.min().x, b.min().y}, {0, 0}, 0.01f);
    ExpectNear2({b.max().x, b.max().y}, {540, 960}, 0.01f);
}

TEST(OverlayCanvas, CameraCanvasWithoutItsCameraFallsBackToTheOverlayPass) {
    UIFrame f(1080, 1920);
    SceneObject* camObj = SceneObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    camObj->transform().SetPosition({0, 0, -10});
    f.canvas->renderMode = RenderMode::ScreenSpaceCamera;
    f.canvas->worldCamera = cam;
    UIFrame::MakeImage("Panel", *f.canvas, {0, 0}, {100, 100});
    f.Step();
    DrawList list;
    Graphics::BuildDrawList(list);
    ASSERT_EQ(list.passes.size(), 1u) << "drawn by its camera";
    EXPECT_EQ(list.passes[0].items.size(), 1u);

    f.canvas->worldCamera = Ref<Camera>();
    f.Step();
    Graphics::BuildDrawList(list);
    ASSERT_EQ(list.passes.size(), 2u);
    EXPECT_TRUE(list.passes[0].items.empty());
    ASSERT_EQ(list.passes[1].items.size(), 1u);
    ExpectNear2(PixelOf(list.passes[1], list.passes[1].items[0]), {540, 960}, 0.01f);
}

}  // namespace
}  // namespace Engine::UI
