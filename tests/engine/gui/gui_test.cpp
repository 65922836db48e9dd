// The immediate-mode GUI headless: scripted clicks on buttons, the vertical layout, and the
// pass rules.
#include "engine/gui/gui.h"
#include "engine/gui/gui_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/screen.h"
#include "engine/render/draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_module.h"

namespace {

using namespace Engine;

// Runs whatever the test last put in draw, so one panel can show different GUI code from frame to
// frame. The check covers a panel with no draw yet, as calling an empty std::function throws.
class Panel : public Behaviour {
public:
    std::function<void()> draw;

protected:
    void OnGUI() override {
        if (draw) draw();
    }
};

// Wires scripted input and the GUI into a headless application with a 540 by 960 screen and one
// Panel. Input and Gui keep static state, so both are reset before use and again in the
// destructor, whose body runs while runner still exists. The tests place events with input,
// advance with Frames and read the result from clicks or the draw list.
class GuiTest : public ::testing::Test {
protected:
    static constexpr int kHeight = 960;

    GuiTest() {
        Screen::SetSize(540, kHeight);
        Input::Reset();
        input = Input::SetScripted();
        Input::Install(runner.app());
        Gui::Reset();
        Gui::Install(runner.app());
        panel = SceneObject::Create("Panel")->AddComponent<Panel>();
    }
    ~GuiTest() override {
        Input::Reset();
        Gui::Reset();
    }

    // GUI pixels (top left) to the input's screen pixels (bottom left).
    static Vector2 At(float x, float y) { return {x, static_cast<float>(kHeight) - y}; }
    static Vector2 Centre(const Rect& r) { return At(r.x + r.width / 2, r.y + r.height / 2); }

    // Draws the two demo buttons and counts their clicks per frame.
    void DemoButtons() {
        // Records the frame number of each click, so a test can check when it came and not just
        // how often.
        panel->draw = [this] {
            GuiLayout::BeginVertical();
            if (GuiLayout::Button("主界面")) clicks["main"].push_back(frame);
            if (GuiLayout::Button("Back")) clicks["back"].push_back(frame);
            GuiLayout::EndVertical();
        };
    }
    const GuiDrawCommand& Drawn(std::size_t i) const { return Gui::DrawList().at(i); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted up before the step, so the first frame is 1 and the GUI code sees the number
            // of the frame it runs in.
            ++frame;
            runner.Step();
        }
    }

    HeadlessRunner runner{1.0 / 60.0, ApplicationOptions{""}};
    ScriptedInput* input = nullptr;
    Panel* panel = nullptr;
    int frame = 0;
    std::map<std::string, std::vector<int>> clicks;
};

TEST_F(GuiTest, AScriptedClickOnALayoutButtonCompletesOnRelease) {
    DemoButtons();
    Frames(1);  // the first pass lays the buttons out
    ASSERT_EQ(Gui::DrawList().size(), 2u);
    const Rect back = Drawn(1).rect;

    // The press lands in frame 2 and, two NextFrame calls later, the release in frame 4. Frames(2)
    // therefore stops in frame 3 with the button still held.
    input->PointerDown(Centre(back)).NextFrame().NextFrame().PointerUp();
    Frames(2);
    EXPECT_TRUE(Drawn(1).pressed);
    EXPECT_FALSE(Drawn(0).hover);
    EXPECT_TRUE(clicks.empty());  // held, not yet released
    Frames(1);
    // Indexing the map adds a missing key, so the clicks.empty() check has to come before this
    // line.
    EXPECT_EQ(clicks["back"], std::vector<int>{4});
    EXPECT_TRUE(clicks["main"].empty());
    Frames(2);
    EXPECT_EQ(clicks["back"], std::vector<int>{4});  // once only
    EXPECT_FALSE(Drawn(1).pressed);
}

TEST_F(GuiTest, OnlyAPressAndAReleaseOnTheSameButtonClickIt) {
    DemoButtons();
    Frames(1);
    const Rect main = Drawn(0).rect, back = Drawn(1).rect;
    const Vector2 outside = At(400, 600);
    struct Case {
        const char* what;
        std::function<void()> script;
        int mainClicks, backClicks;
    };
    const Case cases[] = {
        {"tap in one frame", [&] { input->NextFrame().Tap(Centre(back)); }, 0, 1},
        {"press, move off, release",
         [&] {
             input->NextFrame()
                 .PointerDown(Centre(back))
                 .NextFrame()
                 .PointerMove(outside)
                 .NextFrame()
                 .PointerUp();
         },
         0, 0},
        {"press outside, release on it",
         [&] {
             input->NextFrame()
                 .PointerDown(outside)
                 .NextFrame()
                 .PointerMove(Centre(back))
                 .NextFrame()
                 .PointerUp();
         },
         0, 0},
        {"press on one, release on the other",
         [&] {
             // The press belongs to main and the release lands on back, so neither has both halves
             // of a click.
             input->NextFrame()
                 .PointerDown(Centre(main))
                 .NextFrame()
                 .PointerMove(Centre(back))
                 .NextFrame()
                 .PointerUp();
         },
         0, 0},
        {"leave and come back before releasing",
         [&] {
             // Leaving doesn't cancel the press: coming back before the release still gives main
             // its one click.
             input->NextFrame().PointerDown(Centre(main)).NextFrame().PointerMove(outside);
             input->NextFrame().PointerMove(Centre(main)).NextFrame().PointerUp();
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        c.script();
        // The longest script has four NextFrame calls and so spans five frames; six steps let each
        // case play out before its clicks are counted.
        Frames(6);
        EXPECT_EQ(clicks["main"].size(), static_cast<std::size_t>(c.mainClicks));
        EXPECT_EQ(clicks["back"].size(), static_cast<std::size_t>(c.backClicks));
    }
}

TEST_F(GuiTest, TheTopmostOfOverlappingButtonsTakesTheClick) {
    int lower = 0, upper = 0;
    panel->draw = [&] {
        // Button returns true in the pass that completes a click, so adding it up counts clicks.
        // The rectangles overlap for x 100 to 200 and y 50 to 100: (150, 75) lies in both and the
        // one drawn later wins, while (50, 25) lies in the first alone.
        lower += Gui::Button(Rect(0, 0, 200, 100), "OK");
        upper += Gui::Button(Rect(100, 50, 200, 100), "OK");  // same text: told apart by order
    };
    Frames(1);
    EXPECT_NE(Drawn(0).id, Drawn(1).id);
    input->NextFrame().Tap(At(150, 75));
    Frames(2);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1);
    input->NextFrame().Tap(At(50, 25));
    Frames(2);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 1);
}

TEST_F(GuiTest, TheVerticalLayoutStacksControlsFromTheTopLeft) {
    const GuiStyle big{16, Color::Red()};
    panel->draw = [&] {
        // A control with its own rectangle stands outside the layout, so the first layout control
        // still starts at the area's corner (10, 20).
        Gui::Label(Rect(100, 860, 100, 20), "fps 59.50", big);
        GuiLayout::BeginArea(Rect(10, 20, 300, 500));
        GuiLayout::Label("ab");
        GuiLayout::BeginVertical();
        GuiLayout::Button("回到主界面", big);
        GuiLayout::Space(6);
        GuiLayout::Button("x", {}, 120, 30);
        GuiLayout::EndVertical();
        GuiLayout::Label("after");
        GuiLayout::EndArea();
    };
    Frames(1);
    ASSERT_EQ(Gui::DrawList().size(), 5u);
    EXPECT_EQ(Drawn(0).rect, Rect(100, 860, 100, 20));
    EXPECT_EQ(Drawn(0).text, "fps 59.50");
    EXPECT_EQ(Drawn(0).style.fontSize, 16);
    EXPECT_EQ(Drawn(0).style.textColor, Color::Red());

    // The fixed-metrics font: half the font size a narrow character, a whole one a CJK one,
    // lines one font size high; padding 8 by 4; 4 pixels between controls.
    const float line14 = 14, line16 = 16;
    // Two narrow characters of 7 pixels make 14, plus 8 of padding on each side, so the width is
    // 30; the height is 14 + 2 * 4 = 22.
    EXPECT_EQ(Drawn(1).rect, Rect(10, 20, 14 + 16, line14 + 8));
    const float y1 = 20 + line14 + 8 + 4;
    EXPECT_EQ(Drawn(2).rect, Rect(10, y1, 5 * 16 + 16, line16 + 8));
    EXPECT_EQ(Drawn(2).kind, GuiDrawCommand::Kind::Button);
    // Works out to 46 + 16 + 8 + 4 + 6 = 80, so the last label starts at 80 + 30 + 4 = 114.
    const float y2 = y1 + line16 + 8 + 4 + 6;
    EXPECT_EQ(Drawn(3).rect, Rect(10, y2, 120, 30));
    EXPECT_EQ(Drawn(4).rect.y, y2 + 30 + 4);  // after the group, as one control
}

TEST_F(GuiTest, GuiCallsBelongInsideThePassAndGroupsMustBalance) {
    EXPECT_THROW(Gui::Label(Rect(0, 0, 10, 10), "early"), std::logic_error);
    EXPECT_THROW(GuiLayout::Button("early"), std::logic_error);

    Log::Capture log;
    // The exception raised inside OnGUI is logged and doesn't leave Frames, so the test looks for
    // it in the log.
    panel->draw = [] { GuiLayout::EndVertical(); };
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "EndVertical without a matching BeginVertical"));
    panel->draw = [] {
        GuiLayout::BeginVertical();
        GuiLayout::Label("left open");
    };
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GUI groups left open"));
    EXPECT_FALSE(Gui::InPass());
    EXPECT_EQ(Gui::DrawList().size(), 1u);  // what was drawn still counts
}

TEST(GuiRendererTest, BoxesAndGlyphsLandInOneScreenPixelPass) {
    GuiDrawCommand label;
    label.rect = Rect(10, 20, 200, 30);
    label.text = "fps 60.00";
    label.style = {16, Color::Red()};
    GuiDrawCommand button;
    button.kind = GuiDrawCommand::Kind::Button;
    button.rect = Rect(0, 100, 120, 40);
    button.text = "回到主界面";
    button.hover = true;
    const std::vector<GuiDrawCommand> commands{label, button};

    CameraPass pass;
    GuiRenderer::BuildPass(commands, 540, 960, pass);
    EXPECT_EQ(pass.clearFlags, CameraClearFlags::Nothing);  // over what the cameras drew
    EXPECT_EQ(pass.pixelRect, Rect(0, 0, 540, 960));
    ASSERT_GE(pass.items.size(), 1u);
    const auto& box = pass.items[0].mesh->vertices();
    ASSERT_EQ(box.size(), 4u);  // the label has no box
    // Top-left GUI pixels become the pass's bottom-left ones.
    EXPECT_EQ(box[0], Vector3(0, 960 - 140, 0));
    // The button spans GUI y 100 to 140, which flips to 820 to 860; vertex 0 is the lower left
    // corner and vertex 2 the upper right.
    EXPECT_EQ(box[2], Vector3(120, 960 - 100, 0));

    // Text needs glyph pixels: the fixed font has none, the CJK font does.
    auto font = UI::LoadCjkFont();
    if (!font) return;
    // The default font is shared, so it is put back right after the build, before a failed
    // assertion can end the test early.
    UI::Font::SetDefaultFont(font);
    // Builds into the same pass again; the count of 2 below shows that old items are replaced, not
    // added to.
    GuiRenderer::BuildPass(commands, 540, 960, pass);
    UI::Font::SetDefaultFont(nullptr);
    ASSERT_EQ(pass.items.size(), 2u);
    EXPECT_EQ(pass.items[1].material.mainTexture, font->texture());
    const Mesh& text = *pass.items[1].mesh;
    int red = 0;
    for (int i = 0; i < text.vertexCount(); ++i) {
        const Vector3 v = text.vertices()[i];
        // Both texts share one mesh, so the vertex colour tells the red label from the button.
        if (text.colors()[i] == Color::Red()) {
            ++red;
            EXPECT_GE(v.x, 10.0f);
            EXPECT_LE(v.y, 960.0f - 20.0f + 1.0f);  // hangs from the label's top edge
        } else {
            EXPECT_GE(v.y, 960.0f - 140.0f);  // inside the button
            EXPECT_LE(v.y, 960.0f - 100.0f);
        }
    }
    EXPECT_EQ(red, 4 * 8);  // "fps 60.00": eight glyphs with pixels, the space has none
}

}  // namespace
