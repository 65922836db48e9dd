// The two widget demos drawn by the OpenGL back end, driven by pointer input at fixed places of
// the 540 x 960 window: UIExtrasDemo (the shapes, the typed line and the QR code; then the
// spotlight over the QR code) and SimpleScrollerDemo dragged part-way down. When
// PARKING_SCREENSHOT_DIR names a folder the pictures are written there (the ones in docs/:
// PARKING_SCREENSHOT_DIR=docs build/default/tests/ui/parking_ui_tests
// --gtest_filter='WidgetDemoGl.*').
//
// Without a display the test runs itself again under `xvfb-run`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/gl/gl_window.h"
#include "tests/engine/ui/gl/xvfb_child.h"

namespace {

using Engine::Vector2;

constexpr const char* kChildFlag = "PARKING_WIDGET_DEMO_GL_CHILD";

/// The window's pixel of a point given in reference canvas units from the centre.
Vector2 At(float x, float y) {
    return {270 + x / 2, 480 + y / 2};
}

class DemoWindow {
public:
    explicit DemoWindow(const std::string& scene) {
        Engine::Input::Reset();
        in_ = Engine::Input::SetScripted();
        Engine::Input::Install(gl_.runner.app());
        Engine::SceneManager::Get().SetSceneFolder(std::string(PARKING_SOURCE_DIR) +
                                                   "/assets/Scenes");
        Engine::SceneManager::Get().LoadScene(scene);
        Frames(3);
    }
    ~DemoWindow() {
        Engine::SceneManager::Get().SetSceneFolder({});
        Engine::Input::Reset();
    }
    void Frames(int n) { gl_.runner.StepFrames(n); }
    void Tap(Vector2 p) {
        in_->PointerDown(p);
        in_->NextFrame().PointerUp();
        Frames(3);
    }
    /// A slow drag (a frame a step), released where it ends.
    void Drag(Vector2 from, Vector2 to, int steps) {
        in_->PointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            in_->PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        in_->PointerUp();
        Frames(1);
    }
    void Hover(Vector2 p) {
        in_->PointerMove(p);
        Frames(2);
    }
    /// Draws the frame; writes it when a name is given and the screenshot folder is set.
    std::shared_ptr<Engine::Texture2D> Picture(const char* name) {
        Engine::Graphics::RenderFrame();
        auto shot = Engine::Graphics::CaptureScreen();
        const char* dir = std::getenv("PARKING_SCREENSHOT_DIR");
        if (shot && name && dir && *dir)
            std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
                << shot->EncodeToPNG();
        return shot;
    }

private:
    Engine::UI::Testing::GlWindow gl_;
    Engine::ScriptedInput* in_ = nullptr;
};

/// Mean of the channels at a window pixel (y up, as input positions).
float Light(const Engine::Texture2D& t, Vector2 p) {
    const Engine::Color32 c = t.GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
    return (c.r + c.g + c.b) / (3.0f * 255.0f);
}

bool RanUnderXvfb() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return false;
    EXPECT_EQ(std::getenv(kChildFlag), nullptr) << "xvfb-run gave no display";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_EQ(Engine::UI::Testing::RunUnderXvfb(
                  kChildFlag, std::string(test->test_suite_name()) + "." + test->name()),
              0);
    return true;
}

TEST(WidgetDemoGl, ShapesTypewriterQrCodeAndSpotlight) {
    if (RanUnderXvfb()) return;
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
    if (RanUnderXvfb()) return;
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
