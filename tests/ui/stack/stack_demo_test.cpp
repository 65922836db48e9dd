// The stack demos driven headless: the GUI buttons clicked where the last pass drew them, the
// main board's hint button through the event system.
#include "ui/stack/demo/stack_demo.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/platform/screen.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/widgets/ui_button_feedback.h"

namespace {

using Engine::LogLevel;
using Engine::SceneObject;
using Engine::Vector2;

struct Demo : Engine::UI::UIFrame {
    UIStackTest* stack = nullptr;
    SceneObject* bubble = nullptr;  // the template's hint bubble
    // The hint's centre on screen, with y counted from the bottom: the board is centred at (540,
    // 960) and the hint sits 300 below that, so (540, 660).
    const Vector2 kHint{540, 960 - 300};

    Demo() {
        Engine::Gui::Install(runner.app());
        stack = canvas->sceneObject().AddComponent<UIStackTest>();
        stack->TopPanel = Make("TopPanel", {1080, 200});
        SceneObject* board = nullptr;
        // The board's root stays reachable after Make has adopted it, so the children added below
        // become part of the template and turn up in every later spawn.
        stack->MainBoard = Make("MainBoard", {1000, 1200}, &board);
        Engine::UI::Image* hint = MakeImage("Hint", board->transform(), {0, -300}, {300, 120});
        Engine::UI::Image* bubbleImage = MakeImage("Bubble", board->transform(), {0, 0}, {200, 80});
        // Hidden in the template, so a visible bubble can only come from a click on the hint.
        bubbleImage->sceneObject().SetActive(false);
        // The target is the template's own bubble, while TapHint looks at the bubble under the
        // spawned MainBoard. The tap only counts if spawning redirects this reference into the
        // copy.
        hint->sceneObject().AddComponent<UIButtonActivate>()->target = &bubbleImage->sceneObject();
        stack->Black = Make("Black", {1080, 1920});
        SceneObject* dialog = nullptr;
        stack->Dialog = Make("Dialog", {800, 600}, &dialog);
        dialog->AddComponent<ActivePanelDialog>();
        Rect("Id", dialog->transform(), {0, 0}, {300, 80})
            .sceneObject()
            .AddComponent<Engine::UI::Text>();
        stack->OtherBoard = Make("OtherBoard", {1000, 1200});
        Step(2);
    }

    // Builds a centred template. `out` receives the template's root, not an instance; use it to
    // add children before the first spawn.
    ZUI::UITemplate Make(const std::string& name, Vector2 size, SceneObject** out = nullptr) {
        SceneObject* root = SceneObject::CreateDormant(name, true);
        root->rectTransform()->anchorMin = root->rectTransform()->anchorMax = {0.5f, 0.5f};
        root->rectTransform()->sizeDelta = size;
        root->AddComponent<Engine::UI::Image>();
        root->AddComponent<MsgTest>();
        if (out) *out = root;
        return Engine::SceneTemplate::Adopt(*root);
    }

    /// Clicks a GUI button of the last pass (down, then up in the next frame).
    void Click(const std::string& text) {
        Step();  // one pass with the current layout
        const auto drawn = Engine::Gui::DrawList();
        for (const auto& cmd : drawn) {
            // Labels with the same text are passed over, and the first matching button in draw
            // order wins.
            if (cmd.kind != Engine::GuiDrawCommand::Kind::Button || cmd.text != text) continue;
            const Engine::Rect r = cmd.rect;
            // GUI rectangles count y from the top, the pointer from the bottom. On a screen 1920
            // high, a button at y 100 with height 50 has its centre at 125 from the top, so the
            // pointer goes to 1795.
            input->PointerDown(
                {r.x + r.width / 2, float(Engine::Screen::Height()) - (r.y + r.height / 2)});
            // Press and release fall in different frames; the two steps below play both.
            input->NextFrame().PointerUp();
            Step(2);
            return;
        }
        // This failure does not stop the test, so the checks after a missing button still run and
        // may fail as well.
        ADD_FAILURE() << "no GUI button " << text;
    }
    /// Taps the hint button; whether the bubble came up.
    bool TapHint() {
        // A bubble left open by an earlier tap is hidden first, so only this tap can make the
        // result true. Without a MainBoard on the stack there is no bubble and the answer is
        // false.
        SceneObject* b = Bubble();
        if (b) b->SetActive(false);
        input->Tap(kHint);
        Step();
        b = Bubble();
        return b && b->activeSelf();
    }
    // Searches from the bottom page up and returns the bubble of the first living MainBoard, or
    // null. The bubble may be inactive at that point, so Find has to reach hidden children too.
    SceneObject* Bubble() const {
        for (const auto& page : stack->Pages)
            for (const auto& g : page->Groups)
                for (const auto& item : g->Items)
                    if (item.Instance && item.Instance->name() == "MainBoard")
                        if (Engine::Transform* t = item.Instance->transform().Find("Bubble"))
                            return &t->sceneObject();
        return nullptr;
    }
    // Writes names only, without active state or canvas order. Groups of a page stand side by side
    // and pages are parted by " / "; a destroyed instance is "x". An empty stack gives an empty
    // string.
    std::string Shape() const {
        std::string out;
        for (const auto& page : stack->Pages) {
            out += out.empty() ? "" : " / ";
            for (const auto& g : page->Groups) {
                out += "[";
                for (const auto& item : g->Items)
                    out += (out.back() == '[' ? "" : " ") +
                           (item.Instance ? item.Instance->name() : "x");
                out += "]";
            }
        }
        return out;
    }
};

TEST(StackDemo, ButtonsThroughTheGui) {
    Demo d;
    Engine::Log::Capture log;
    d.Click("主界面");
    EXPECT_EQ(d.Shape(), "[TopPanel MainBoard]");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "TopPanel (SceneObject) OnUIShow : this is args1245"))
        << log.Text();
    // The screen opens in a GUI pass, which comes after that frame's canvas rebuild. One more
    // frame makes the new layout count before the tap.
    d.Step();
    EXPECT_TRUE(d.TapHint());

    log.Clear();
    d.Click("叠加对话框并传参");
    EXPECT_EQ(d.Shape(), "[TopPanel MainBoard][Black Dialog]");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, " 活动对话框显示了 参数是 123argsCanvas"))
        << log.Text();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "对话款出现了,得分是123"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "MainBoard (SceneObject) OnUIPause False"));
    // Items[1] of the second group is the Dialog, since Black was listed first. Searching for
    // "id:" from position 0 is a prefix test; whatever follows it is not checked.
    const auto* id =
        d.stack->Pages[0]->Groups[1]->Items[1].Instance->GetComponentInChildren<Engine::UI::Text>();
    EXPECT_EQ(id->text().rfind("id:", 0), 0u);
    d.Step();
    EXPECT_FALSE(d.TapHint());  // the backdrop blocks the board

    log.Clear();
    d.Click("回到上一层界面");
    EXPECT_EQ(d.Shape(), "[TopPanel MainBoard]");
    // False, because the board was only overlaid; the return from covering pages further down
    // reports True.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "MainBoard (SceneObject) OnUIResumeFalse"));
    d.Step();
    EXPECT_TRUE(d.TapHint());

    // Covering twice with the same templates stacks two separate pages; going back to the main
    // board then has to close both.
    d.Click("覆盖新界面");
    d.Click("覆盖新界面");
    EXPECT_EQ(d.Shape(), "[TopPanel MainBoard] / [TopPanel OtherBoard] / [TopPanel OtherBoard]");
    log.Clear();
    d.Click("回到主界面");
    EXPECT_EQ(d.Shape(), "[TopPanel MainBoard]");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "MainBoard (SceneObject) OnUIResumeTrue"));
    // Counts only what was logged since the last Clear, that is, during the return to the main
    // board.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Text();
}

// The main button is never clicked, so the stack holds no main board to return to. The whole stack
// is closed, as for a group that is no longer open.
TEST(StackDemo, BackToMainBeforeMainClosesEverything) {
    Demo d;
    d.Click("覆盖新界面");
    d.Click("回到主界面");
    EXPECT_EQ(d.Shape(), "");
}

TEST(PoolDemo, DespawnReusesDestroyMakesNew) {
    Engine::UI::UIFrame f;
    Engine::Gui::Install(f.runner.app());
    SceneObject* root = SceneObject::CreateDormant("Card", true);
    auto* demo = SceneObject::Create("PoolDemo")->AddComponent<UIPoolTest>();
    demo->pool = f.canvas->sceneObject().AddComponent<ZUI::UIPool>();
    demo->template1 = Engine::SceneTemplate::Adopt(*root);
    f.Step();
    auto click = [&](const std::string& text) {
        f.Step();
        const auto drawn = Engine::Gui::DrawList();
        for (const auto& cmd : drawn) {
            // Matches on the text alone, whatever the kind of the draw command.
            if (cmd.text != text) continue;
            f.input->PointerDown(
                {cmd.rect.x + cmd.rect.width / 2,
                 float(Engine::Screen::Height()) - (cmd.rect.y + cmd.rect.height / 2)});
            f.input->NextFrame().PointerUp();
            f.Step(2);
            return;
        }
        ADD_FAILURE() << "no GUI button " << text;
    };
    click("ins");
    SceneObject* first = demo->ins.Get();
    ASSERT_NE(first, nullptr);
    // The id is kept as a value because the object is destroyed further down. A new object could
    // reuse the old address, so the last check compares ids, not pointers.
    const Engine::InstanceId firstId = first->GetInstanceID();
    click("despawn");
    EXPECT_FALSE(first->activeSelf());
    click("ins");
    EXPECT_EQ(demo->ins.Get(), first);
    click("destroy");
    click("ins");
    EXPECT_NE(demo->ins.Get(), nullptr);
    EXPECT_NE(demo->ins.id(), firstId);
}

}  // namespace
