/*
 * Drives the frame rate label through headless frames of chosen length and reads back the draw
 * command it produces. The fixture installs the GUI on the runner and adds the component; a test
 * then steps frames and inspects text, colour and layout through Label.
 */
#include "framework/util/show_fps.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gui/gui.h"
#include "engine/platform/screen.h"

using BraeUtility::ShowFPS;

namespace {

class ShowFPSTest : public ::testing::Test {
protected:
    ShowFPSTest() {
        Engine::Screen::SetSize(540, 960);  // scale 960 / 640 = 1.5
        Engine::Gui::Reset();
        Engine::Gui::Install(runner.app());
        fps = Engine::SceneObject::Create("FPS")->AddComponent<ShowFPS>();
    }
    // The time scale and GUI state are static, and a case below stops game time, so both are reset
    // for the next test.
    ~ShowFPSTest() override {
        Engine::Time::SetTimeScale(1);
        Engine::Gui::Reset();
    }
    // Exactly one draw command is expected, so labels must not pile up from frame to frame.
    const Engine::GuiDrawCommand& Label() {
        const auto& list = Engine::Gui::DrawList();
        EXPECT_EQ(list.size(), 1u);
        return list.front();
    }

    Engine::HeadlessRunner runner;
    ShowFPS* fps = nullptr;
};

}  // namespace

TEST_F(ShowFPSTest, MeasuresRealTimeRateAndDrawsScaledLabel) {
    struct Case {
        double frameSeconds;
        float timeScale;
        const char* text;
        Engine::Color color;
    };
    const Case cases[] = {
        {1.0 / 60, 1, "fps 60.00", Engine::Color::Green()},
        {1.0 / 20, 1, "fps 20.00", Engine::Color::Red()},
        // Game time stopped: the rate is still the real one.
        {1.0 / 40, 0, "fps 40.00", Engine::Color::Green()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Engine::Time::SetTimeScale(c.timeScale);
        // Forty frames last 0.67, 2 and 1 seconds in the three cases, long enough for the rate of
        // the previous case to be replaced.
        for (int i = 0; i < 40; ++i)
            runner.Step(c.frameSeconds);
        const auto& label = Label();
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.style.textColor, c.color);
        EXPECT_EQ(label.rect, Engine::Rect(150, 860, 150, 30));
        EXPECT_EQ(label.style.fontSize, 24);
    }
}

// The limit is strict: exactly 30 is still green, and 29.99 is red.
TEST_F(ShowFPSTest, RedOnlyBelowThirty) {
    fps->updateInterval = 1e6f;  // keep the rate set here
    for (auto [rate, color] :
         {std::pair{30.0f, Engine::Color::Green()}, std::pair{29.99f, Engine::Color::Red()}}) {
        fps->fps = rate;
        runner.Step();
        EXPECT_EQ(Label().style.textColor, color) << rate;
    }
}
