// The FocusDemo scene walked headless with scripted keys: the grid by the arrows, the "+"
// button counted by Enter, the settings dialog opened by Enter (through the screen stack) and
// closed by Esc, the list.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "tests/ui/focus/focus_fixture.h"
#include "ui/focus/demo/focus_demo_panel.h"
#include "ui/stack/ui_stack.h"

namespace FocusTests {
namespace {

struct DemoScene : FocusFrame {
    DemoScene() {
        Engine::SceneManager::Get().SetSceneFolder(std::string(PARKING_SOURCE_DIR) +
                                                   "/assets/Scenes");
        Engine::SceneManager::Get().LoadScene("FocusDemo");
        Settle();
    }
    ~DemoScene() { Engine::SceneManager::Get().SetSceneFolder({}); }
    static Engine::SceneObject* Dialog() { return Engine::SceneObject::Find("Dialog"); }
};

TEST(FocusDemo, ArrowsWalkTheGridAndSkipTheLockedLevel) {
    DemoScene d;
    ASSERT_EQ(FocusFrame::Focused(), "Level1");
    const std::pair<KeyCode, const char*> steps[] = {
        {KeyCode::RightArrow, "Level2"}, {KeyCode::RightArrow, "Level3"},
        {KeyCode::DownArrow, "Level6"},  {KeyCode::LeftArrow, "Level5"},
        {KeyCode::DownArrow, "Level8"},  {KeyCode::LeftArrow, "Level7"},
        {KeyCode::UpArrow, "Level4"},    {KeyCode::UpArrow, "Level1"},
        {KeyCode::RightArrow, "Level2"}, {KeyCode::RightArrow, "Level3"},
        {KeyCode::DownArrow, "Level6"},  {KeyCode::DownArrow, "NameField"},  // 9 is locked
    };
    for (const auto& [key, expect] : steps) {
        d.Press(key);
        EXPECT_EQ(FocusFrame::Focused(), expect);
    }
}

TEST(FocusDemo, EnterCountsAndTheDialogOpensAndEscClosesIt) {
    DemoScene d;
    auto* panel = Engine::SceneObject::Find("Canvas")->GetComponent<FocusDemoPanel>();
    ASSERT_TRUE(panel);
    d.Press(KeyCode::DownArrow, 3);
    ASSERT_EQ(FocusFrame::Focused(), "Plus");
    d.Press(KeyCode::Return);
    EXPECT_EQ(panel->count(), 1);
    EXPECT_EQ(Engine::SceneObject::Find("Counter")->GetComponent<Engine::UI::Text>()->text(),
              "× 1");

    ASSERT_FALSE(DemoScene::Dialog());
    // Down through the list's 30 cells and the garage row to the bottom button.
    for (int i = 0; i < 40 && FocusFrame::Focused() != "Settings"; ++i)
        d.Press(KeyCode::DownArrow);
    ASSERT_EQ(FocusFrame::Focused(), "Settings");
    d.Step(20);
    d.Press(KeyCode::Return);
    ASSERT_TRUE(DemoScene::Dialog());
    // The dialog is a group the screen stack overlaid on its page.
    auto* stack = Engine::SceneObject::Find("Canvas")->GetComponent<ZUI::UIStack>();
    ASSERT_TRUE(stack && stack->TopPage());
    ASSERT_EQ(stack->TopPage()->Groups.size(), 1u);
    d.Step(3);
    EXPECT_EQ(FocusFrame::Focused(), "Ok");
    d.Press(KeyCode::RightArrow);
    EXPECT_EQ(FocusFrame::Focused(), "Reset");
    d.Press(KeyCode::DownArrow);
    EXPECT_EQ(FocusFrame::Focused(), "Reset") << "the arrows stay in the dialog";
    d.Step(20);
    d.Press(KeyCode::Return);
    EXPECT_EQ(panel->count(), 0);
    d.Press(KeyCode::Escape);
    EXPECT_FALSE(DemoScene::Dialog());
    EXPECT_TRUE(!stack->TopPage() || stack->TopPage()->Groups.empty());
    d.Step(5);
    EXPECT_EQ(FocusFrame::Focused(), "Settings");
}

}  // namespace
}  // namespace FocusTests
