// A demo scene in the OpenGL back end's window (540 x 960) with scripted input, for the GL tests
// of the hand-written demo scenes. `Picture` draws a frame and writes it as <name>.png into
// PARKING_SCREENSHOT_DIR when that is set. `RanUnderXvfb` runs the current test again under
// `xvfb-run` when there is no display (true: the parent's part is done).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/ui/gl/gl_window.h"
#include "tests/engine/ui/gl/xvfb_child.h"

namespace UiDemoGl {

class DemoGlWindow {
public:
    explicit DemoGlWindow(const std::string& scene, int settleFrames = 3) {
        Engine::Input::Reset();
        in_ = Engine::Input::SetScripted();
        Engine::Input::Install(gl_.runner.app());
        Engine::SceneManager::Get().SetSceneFolder(std::string(PARKING_SOURCE_DIR) +
                                                   "/assets/Scenes");
        Engine::SceneManager::Get().LoadScene(scene);
        Frames(settleFrames);
    }
    ~DemoGlWindow() {
        Engine::SceneManager::Get().SetSceneFolder({});
        Engine::Input::Reset();
    }
    void Frames(int n) { gl_.runner.StepFrames(n); }
    Engine::ScriptedInput& input() { return *in_; }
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

inline bool RanUnderXvfb(const char* childFlag) {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return false;
    EXPECT_EQ(std::getenv(childFlag), nullptr) << "xvfb-run gave no display";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_EQ(Engine::UI::Testing::RunUnderXvfb(
                  childFlag, std::string(test->test_suite_name()) + "." + test->name()),
              0);
    return true;
}

}  // namespace UiDemoGl
