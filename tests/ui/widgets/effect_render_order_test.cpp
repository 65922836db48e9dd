/*
 * Checks that a component lifts the sprite renderers below it to just above the canvas they sit
 * in. EffectFrame builds two canvases on one camera with an effect inside the lower one; a test
 * steps the frame, then reads the sorting orders or the names in the draw list. The new order is
 * the canvas order plus 1 plus the renderer's own first order.
 */
#include "ui/widgets/effect_render_order.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using Engine::LogLevel;
using Engine::UI::UIFrame;

struct EffectFrame : UIFrame {
    Engine::Camera* cam = nullptr;
    Engine::UI::Canvas* top = nullptr;
    Engine::SpriteRenderer* fx = nullptr;
    Engine::SpriteRenderer* fxChild = nullptr;
    EffectRenderOrder* order = nullptr;

    explicit EffectFrame(bool once) {
        Engine::SceneObject* camObj = Engine::SceneObject::Create("Main Camera");
        cam = camObj->AddComponent<Engine::Camera>();
        camObj->transform().SetPosition({0, 0, -10});
        // Both canvases draw through the camera, so their images and the sprites land in the same
        // pass and are sorted against each other.
        Use(*canvas, 10);
        Engine::UI::Image* board = MakeImage("Board", *canvas, {0, 0}, {300, 300});
        top = MakeCanvas("Top", 0);
        Use(*top, 20);
        MakeImage("TopImage", *top, {0, 0}, {100, 100});

        auto tex = std::make_shared<Engine::Texture2D>(4, 4);
        Engine::SceneObject* o = Engine::SceneObject::Create("Fx", board->transform(), true);
        fx = o->AddComponent<Engine::SpriteRenderer>();
        fx->sprite = Engine::Sprite::Create(tex, Engine::Rect(0, 0, 4, 4));
        Engine::SceneObject* c = Engine::SceneObject::Create("Spark", o->transform(), true);
        fxChild = c->AddComponent<Engine::SpriteRenderer>();
        fxChild->sprite = fx->sprite;
        fxChild->sortingOrder = 2;
        order = o->AddComponent<EffectRenderOrder>();
        // Set before the first step, which is when the order is first applied.
        order->once = once;
    }
    void Use(Engine::UI::Canvas& c, int sortingOrder) {
        c.renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
        c.worldCamera = cam;
        c.planeDistance = 5;
        c.sortingOrder = sortingOrder;
    }
    /// The camera pass's items, by the names of their objects, in drawing order.
    std::vector<std::string> Drawn() const {
        Engine::DrawList list;
        Engine::Graphics::BuildDrawList(list);
        std::vector<std::string> names;
        for (const Engine::CameraPass& pass : list.passes) {
            if (!pass.camera) continue;
            for (const Engine::DrawItem& item : pass.items) {
                // A canvas can give several items, which would all carry the canvas object's name,
                // so its items are listed by mesh name and sprites by object name. Items whose
                // renderer is gone are left out.
                if (auto* r = item.renderer.Get()) {
                    names.push_back(dynamic_cast<Engine::UI::Canvas*>(r) ? item.mesh->Name()
                                                                         : r->sceneObject().name());
                }
            }
        }
        return names;
    }
};

TEST(EffectRenderOrder, LiftsRenderersAboveTheirCanvasAndBelowAHigherOne) {
    EffectFrame f(false);
    f.Step();
    EXPECT_EQ(f.fx->sortingOrder, 11);
    // 10 for the canvas, 1 to be above it and the child's own 2: the spark stays above its parent,
    // and both stay below 20.
    EXPECT_EQ(f.fxChild->sortingOrder, 13);
    const std::vector<std::string> drawn{"Board", "Fx", "Spark", "TopImage"};
    EXPECT_EQ(f.Drawn(), drawn);
    // Without `once` it follows the canvas (a screen moved up the stack).
    f.canvas->sortingOrder = 30;
    f.Step();
    // Counted from the renderer's first order 0, not from the 11 already written, so repeated
    // frames do not add up.
    EXPECT_EQ(f.fx->sortingOrder, 31);
    const std::vector<std::string> moved{"TopImage", "Board", "Fx", "Spark"};
    EXPECT_EQ(f.Drawn(), moved);
}

TEST(EffectRenderOrder, OnceAppliesOnceAndSkipsDestroyedRenderers) {
    EffectFrame f(true);
    Engine::Destroy(&f.fxChild->sceneObject());
    f.Step();
    EXPECT_EQ(f.fx->sortingOrder, 11);
    // After applying, the component switches itself off, which is why the canvas change below has
    // no effect until it is enabled again.
    EXPECT_FALSE(f.order->enabled());
    f.canvas->sortingOrder = 30;
    f.Step();
    EXPECT_EQ(f.fx->sortingOrder, 11);
    f.order->SetEnabled(true);  // switched on again, it applies again
    f.Step();
    EXPECT_EQ(f.fx->sortingOrder, 31);
}

TEST(EffectRenderOrder, WithoutACanvasLogsAndChangesNothing) {
    UIFrame f;
    Engine::Log::Capture log;
    // This root is outside the frame's canvas, so the search up through the parents finds none.
    // The order 4 below is not a default, so a stray write would show.
    Engine::SceneObject* root = Engine::SceneObject::Create("Loose");
    Engine::SceneObject* o = Engine::SceneObject::Create("Fx", root->transform(), true);
    auto* r = o->AddComponent<Engine::SpriteRenderer>();
    r->sortingOrder = 4;
    o->AddComponent<EffectRenderOrder>();
    f.Step();
    EXPECT_EQ(r->sortingOrder, 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "canvas not found in parent"));
}

}  // namespace
