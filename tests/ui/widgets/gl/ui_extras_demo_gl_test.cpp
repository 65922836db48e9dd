// The two widget demos drawn by the OpenGL back end, driven by pointer input at fixed places of
// the 540 x 960 window: UIExtrasDemo (the shapes, the typed line and the QR code; then the
// spotlight over the QR code) and SimpleScrollerDemo dragged part-way down. When
// PARKING_SCREENSHOT_DIR names a folder the pictures are written there (the ones in docs/:
// PARKING_SCREENSHOT_DIR=docs build/default/tests/ui/parking_ui_tests
// --gtest_filter='WidgetDemoGl.*').
//
// Without a display the test runs itself again under `xvfb-run`.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/font.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "tests/ui/demo_gl_window.h"

namespace {

using Engine::Vector2;

constexpr const char* kChildFlag = "PARKING_WIDGET_DEMO_GL_CHILD";

/// The window's pixel of a point given in reference canvas units from the centre.
Vector2 At(float x, float y) {
    return {270 + x / 2, 480 + y / 2};
}

class DemoWindow : public UiDemoGl::DemoGlWindow {
public:
    explicit DemoWindow(const std::string& scene) : DemoGlWindow(scene) {}
    void Tap(Vector2 p) {
        input().PointerDown(p);
        input().NextFrame().PointerUp();
        Frames(3);
    }
    /// A slow drag (a frame a step), released where it ends.
    void Drag(Vector2 from, Vector2 to, int steps) {
        input().PointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            input().PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        input().PointerUp();
        Frames(1);
    }
    void Hover(Vector2 p) {
        input().PointerMove(p);
        Frames(2);
    }
};

/// Mean of the channels at a window pixel (y up, as input positions).
float Light(const Engine::Texture2D& t, Vector2 p) {
    const Engine::Color32 c = t.GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
    return (c.r + c.g + c.b) / (3.0f * 255.0f);
}

TEST(WidgetDemoGl, ShapesTypewriterQrCodeAndSpotlight) {
    if (UiDemoGl::RanUnderXvfb(kChildFlag)) return;
    if (!Engine::UI::InstallDefaultFonts()) GTEST_SKIP() << "the CJK font is not installed";
    DemoWindow w("UIExtrasDemo");
    w.Frames(200);  // the typed line is complete
    auto* line = Engine::SceneObject::Find("TypeLine");
    ASSERT_TRUE(line);
    EXPECT_GT(line->GetComponent<Engine::UI::VisibleCharacterLimit>()->visibleCharacterCount(), 30);
    Engine::SceneObject* found = Engine::SceneObject::Find("Found");
    EXPECT_EQ(found, nullptr);  // inactive objects are not found
    w.Tap(At(250, 20));         // the invisible click area over the key
    EXPECT_TRUE(Engine::SceneObject::Find("Found"));
    w.Frames(20);
    auto plain = w.Picture("ui-extras");
    ASSERT_TRUE(plain);
    // The QR code's quiet zone is white, its finder's corner dark.
    EXPECT_GT(Light(*plain, At(-230 - 150, -640 + 30)), 0.9f);

    w.Tap(At(250, -640));  // the spotlight button
    ASSERT_TRUE(Engine::SceneObject::Find("Spotlight"));
    w.Hover(At(-230, -610));
    auto spot = w.Picture("ui-extras-spotlight");
    ASSERT_TRUE(spot);
    // Dimmed away from the hole, unchanged inside it.
    EXPECT_LT(Light(*spot, At(0, 820)), 0.5f * Light(*plain, At(0, 820)));
    EXPECT_NEAR(Light(*spot, At(-230 - 150, -610)), Light(*plain, At(-230 - 150, -610)), 0.05f);
}

TEST(WidgetDemoGl, SimpleScrollerPartWayDown) {
    if (UiDemoGl::RanUnderXvfb(kChildFlag)) return;
    if (!Engine::UI::InstallDefaultFonts()) GTEST_SKIP() << "the CJK font is not installed";
    DemoWindow w("SimpleScrollerDemo");
    w.Frames(5);
    w.Drag(At(0, -500), At(0, 500), 40);
    w.Frames(30);
    auto* list = Engine::SceneObject::Find("List");
    ASSERT_TRUE(list);
    EXPECT_GT(list->GetComponent<Engine::UI::ScrollRect>()->content->anchoredPosition.y, 600);
    auto shot = w.Picture("simple-scroller");
    ASSERT_TRUE(shot);
}

}  // namespace
