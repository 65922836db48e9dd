// The stack demos drawn by the OpenGL back end: UIStackDemo clicked through its GUI buttons
// (main board, the dialog over it, the other page covering it) and UIPoolDemo with three cards.
// When PARKING_SCREENSHOT_DIR names a folder, one PNG per state is written there (the pictures
// in docs/: PARKING_SCREENSHOT_DIR=docs build/default/tests/ui/parking_ui_tests
// --gtest_filter='StackDemoGl.*').
//
// Without a display the test runs itself again under `xvfb-run`; leak checking is off in that
// child, since the GL driver keeps allocations until exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/screen.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "tests/engine/ui/gl/gl_window.h"
#include "tests/engine/ui/gl/xvfb_child.h"
#include "ui/stack/demo/stack_demo.h"

namespace {

constexpr const char* kChild = "PARKING_STACK_GL_CHILD";

struct Stage {
    Engine::UI::Testing::GlWindow gl;
    Engine::ScriptedInput* input = nullptr;

    explicit Stage(const std::string& scene) {
        Engine::Input::Reset();
        input = Engine::Input::SetScripted();
        Engine::Input::Install(gl.runner.app());
        Engine::Gui::Install(gl.runner.app());
        auto& scenes = Engine::SceneManager::Get();
        scenes.SetSceneFolder(std::string(PARKING_SOURCE_DIR) + "/assets/Scenes");
        scenes.LoadScene(scene);
        gl.runner.StepFrames(3);
    }
    ~Stage() {
        Engine::SceneManager::Get().SetSceneFolder({});
        Engine::Input::Reset();
    }

    void Click(const std::string& text) {
        gl.runner.Step();
        const auto drawn = Engine::Gui::DrawList();
        for (const auto& cmd : drawn) {
            if (cmd.kind != Engine::GuiDrawCommand::Kind::Button || cmd.text != text) continue;
            input->PointerDown(
                {cmd.rect.x + cmd.rect.width / 2,
                 float(Engine::Screen::Height()) - (cmd.rect.y + cmd.rect.height / 2)});
            input->NextFrame().PointerUp();
            gl.runner.StepFrames(2);
            return;
        }
        ADD_FAILURE() << "no GUI button " << text;
    }

    /// Lets the tweens finish, draws, and keeps the picture; a named one is also written.
    std::shared_ptr<Engine::Texture2D> Shot(const std::string& name) {
        gl.runner.StepFrames(40);
        Engine::Graphics::RenderFrame();
        auto shot = Engine::Graphics::CaptureScreen();
        if (const char* dir = std::getenv("PARKING_SCREENSHOT_DIR");
            shot && dir && *dir && !name.empty()) {
            std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
                << shot->EncodeToPNG();
        }
        return shot;
    }
};

float Brightness(const Engine::Texture2D& t, int x, int y) {
    const Engine::Color32 c = t.GetPixel32(x, t.height() - 1 - y);  // y from the top
    return (c.r + c.g + c.b) / (3.0f * 255.0f);
}

bool NeedsXvfb() {
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) return false;
    EXPECT_EQ(std::getenv(kChild), nullptr) << "xvfb-run gave no display";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_EQ(Engine::UI::Testing::RunUnderXvfb(
                  kChild, std::string(info->test_suite_name()) + "." + info->name()),
              0)
        << "the stack demo GL test failed under xvfb-run";
    return true;
}

TEST(StackDemoGl, MainBoardDialogAndCover) {
    if (NeedsXvfb()) return;
    if (!Engine::UI::InstallDefaultFonts()) GTEST_SKIP() << "the CJK font is not installed";
    Stage s("UIStackDemo");
    s.Click("主界面");
    auto main = s.Shot("ui-stack-main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->width(), 540);
    s.Click("叠加对话框并传参");
    auto dialog = s.Shot("ui-stack-dialog");
    // The backdrop dims the board around the dialog; the dialog itself is white.
    EXPECT_LT(Brightness(*dialog, 270, 100), 0.6f * Brightness(*main, 270, 100));
    EXPECT_GT(Brightness(*dialog, 270, 330), 0.9f);
    s.Click("覆盖新界面");
    auto cover = s.Shot("ui-stack-cover");
    EXPECT_GT(Brightness(*cover, 270, 100), Brightness(*dialog, 270, 100));  // no backdrop
    s.Click("回到主界面");
    auto back = s.Shot("");
    EXPECT_NEAR(Brightness(*back, 270, 300), Brightness(*main, 270, 300), 0.02f);
}

TEST(StackDemoGl, PoolCards) {
    if (NeedsXvfb()) return;
    if (!Engine::UI::InstallDefaultFonts()) GTEST_SKIP() << "the CJK font is not installed";
    Stage s("UIPoolDemo");
    auto empty = s.Shot("");
    for (int i = 0; i < 4; ++i)
        s.Click("ins");
    s.Click("despawn");
    auto pool = s.Shot("ui-pool");
    ASSERT_NE(pool, nullptr);
    // Three cards stand in the grid's first row.
    EXPECT_NE(Brightness(*pool, 105, 200), Brightness(*empty, 105, 200));
}

}  // namespace
