// An overlay canvas drawn by the OpenGL back end over what the camera cleared, at its pixels,
// with a nested canvas that sorts above it. Runs under xvfb-run with the other UI GL tests
// (the camera-canvas test starts that run when there is no display).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_module.h"
#include "tests/engine/ui/gl/gl_window.h"

namespace Engine::UI {
namespace {

Image* Square(const std::string& name, Transform& parent, Vector2 at, Color c) {
    RectTransform& rt = *SceneObject::Create(name, parent, true)->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = at;
    rt.sizeDelta = {200, 200};
    Image* i = rt.sceneObject().AddComponent<Image>();
    i->SetColor(c);
    return i;
}

TEST(UIGlTest, OverlayCanvasOverTheCameraAtItsPixels) {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display: runs in the xvfb-run child of the camera-canvas test";
    Testing::GlWindow gl;
    HeadlessRunner& runner = gl.runner;

    auto* camObj = SceneObject::Create("Main Camera");
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color(1, 0, 0, 1);

    SceneObject* root = SceneObject::Create("Canvas", true);
    root->AddComponent<Canvas>();        // screen space overlay
    root->AddComponent<CanvasScaler>();  // half a pixel per unit on 540 x 960
    // Earlier in the hierarchy but sorted above: the nested canvas overrides the order.
    SceneObject* nested = SceneObject::Create("Nested", root->transform(), true);
    auto* above = nested->AddComponent<Canvas>();
    above->overrideSorting = true;
    above->sortingOrder = 1;
    Square("Blue", nested->transform(), {-220, 480}, Color(0, 0, 1, 1));  // pixels 110..210
    Square("Green", root->transform(), {-270, 480}, Color(0, 1, 0, 1));   // pixels 85..185
    runner.StepFrames(2);
    Graphics::RenderFrame();
    auto shot = Graphics::CaptureScreen();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width(), 540);

    struct Probe {
        int x, y;
        Color32 want;
        const char* what;
    };
    const Probe probes[] = {
        {100, 720, Color32(0, 255, 0, 255), "the green square, 720 pixels up"},
        {150, 720, Color32(0, 0, 255, 255), "the nested canvas above it"},
        {200, 720, Color32(0, 0, 255, 255), "the blue square past the green"},
        {230, 720, Color32(255, 0, 0, 255), "the camera's clear beside them"},
        {100, 240, Color32(255, 0, 0, 255), "the camera's clear where a flipped square would be"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const Color32 got = shot->GetPixel32(p.x, p.y);
        EXPECT_NEAR(got.r, p.want.r, 8);
        EXPECT_NEAR(got.g, p.want.g, 8);
        EXPECT_NEAR(got.b, p.want.b, 8);
    }
}

}  // namespace
}  // namespace Engine::UI
