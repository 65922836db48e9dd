// The test screens and the close button, from their shipped templates on a main stack: the menu
// opening the language test over itself, the language test's line in each language, the reward
// showcase's motion and close, and the close button by click and by the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/runtime_platform.h"
#include "engine/platform/asset_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "framework/resources/res_manager.h"
#include "screens/boot/mod_menu.h"
#include "screens/test_screens/localization_board.h"
#include "screens/test_screens/main_board.h"
#include "screens/test_screens/show_reward_board.h"
#include "screens/widgets/main_bg_manager.h"
#include "screens/widgets/menu_back_btn.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using ZPlugin::Localization::LanguageEnum;
using ZPlugin::Localization::LocalizedDict;

/// The main stack without the boot that its start runs in the game.
class StackOnlyMenu : public ModMenu {
protected:
    // Names the base's Start directly, so ModMenu's own Start is skipped while the setup of the
    // stack underneath it still runs.
    void Start() override { UIModOf::Start(); }
};

/// A main stack over the shipped resources, with the text tables of one language.
struct MenuFrame : Engine::UI::UIFrame {
    // ResManager is handed the address of this member, so the destructor takes it back before the
    // member goes away.
    Engine::AssetStore shipped{"assets/Resources"};
    ModMenu* menu = nullptr;
    // Texts of all entries above Info level, warnings included, so a test that expects this to be
    // empty fails on a warning too.
    std::vector<std::string> errors;
    Engine::Log::Sink previous;

    explicit MenuFrame(LanguageEnum language = LanguageEnum::zh) {
        // Installed before the tables load, so that trouble while loading them is recorded as
        // well. The lambda holds `this`, so it must not outlive the frame.
        previous = Engine::Log::SetSink([this](const Engine::LogEntry& e) {
            if (e.level != Engine::LogLevel::Info) errors.push_back(e.text);
        });
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
        ZPlugin::Localization::Localization::Init(language);
        for (const char* table : {"QuillText", "ScriptText", "UIPrefabText"})
            LocalizedDict::Load(table);
        menu = MakeCanvas("ModMenu", 0, &canvas->transform())
                   ->sceneObject()
                   .AddComponent<StackOnlyMenu>();
        Step();
    }
    ~MenuFrame() {
        // Done here rather than in the test that sets it: a failed ASSERT leaves the test body
        // early, but this destructor still runs, so Android cannot leak into the next test.
        Engine::SetPlatformOverride(std::nullopt);
        LocalizedDict::UnLoad();
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        // Put back last, so entries logged by the teardown above still land in `errors`, which is
        // alive until this body ends.
        Engine::Log::SetSink(previous);
    }

    // Searches the top page's groups from first to last and returns the first match. Items whose
    // instance is gone are skipped; the result is null with no page or no match.
    template <class T>
    T* Top() const {
        ZUI::UIPage* page = menu->TopPage();
        if (!page) return nullptr;
        for (auto& group : page->Groups)
            for (auto& item : group->Items)
                if (T* t = item.Instance ? item.Instance->GetComponent<T>() : nullptr) return t;
        return nullptr;
    }
    /// Taps the centre of a rect on the screen.
    void TapOn(Engine::RectTransform& rt) {
        // Corners 0 and 2 are diagonally opposite, so their average is the centre. World x and y
        // are used as screen coordinates without going through a camera.
        const auto corners = Engine::UI::RectLayout::WorldCorners(rt);
        input->Tap(
            Engine::Vector2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2));
        Step(2);
    }
};

TEST(LocalizationBoardTest, EndsOnTheSixthTextOfTheLanguage) {
    const struct {
        LanguageEnum language;
        const char* shown;
    } cases[] = {
        {LanguageEnum::zh, "当前语言：简体中文"},
        {LanguageEnum::zht, "目前語言：繁體中文"},
        {LanguageEnum::en, "Current language: English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // A fresh frame for each case: the tables of one language are unloaded before the next
        // language is set up.
        MenuFrame f(c.language);
        LocalizationBoard::Show();
        f.Step();
        LocalizationBoard* board = f.Top<LocalizationBoard>();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->dynamicText);
        EXPECT_EQ(board->dynamicText->text(), c.shown);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(f.errors.empty()) << f.errors.front();  // every key had its text
    }
}

TEST(MainBoardTest, TheLanguageButtonCoversTheMenuAndTheBackgroundDims) {
    MenuFrame f;
    MainBoard::Show();
    f.Step();
    MainBoard* board = f.Top<MainBoard>();
    ASSERT_NE(board, nullptr);
    Engine::Transform* button = board->transform().Find("Menu/Button");
    ASSERT_NE(button, nullptr);
    f.TapOn(*button->sceneObject().rectTransform());
    // The language test comes as a page of its own, and the menu's page stays at the front of the
    // list.
    ASSERT_EQ(f.menu->Pages.size(), 2u);
    EXPECT_NE(f.Top<LocalizationBoard>(), nullptr);
    EXPECT_TRUE(f.menu->Pages.front()->Groups.front()->Items.front().Instance);  // covered, kept

    MainBGManager* bg = MainBGManager::Ins();
    ASSERT_NE(bg, nullptr);
    ASSERT_TRUE(bg->flower && bg->word);
    ASSERT_EQ(bg->hide.size(), 1u);
    // Cover and resume are called by hand here, to check the background's reaction apart from the
    // stack.
    bg->onMainBoardCover();
    EXPECT_FLOAT_EQ(bg->flower->color().a, 0.58f);
    EXPECT_FLOAT_EQ(bg->word->color().a, 0.58f);
    EXPECT_FALSE(bg->hide[0]->activeSelf());
    bg->onMainBoardResume();
    EXPECT_FLOAT_EQ(bg->word->color().a, 1);
    EXPECT_TRUE(bg->hide[0]->activeSelf());
    EXPECT_TRUE(f.errors.empty());
}

TEST(ShowRewardBoardTest, TheLightTurnsTheButtonGrowsInAndNotNowCloses) {
    MenuFrame f;
    ShowRewardBoard::Show();
    f.Step();
    ShowRewardBoard* board = f.Top<ShowRewardBoard>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->imgLight && board->btnGetReward && board->imgLider && board->txtTitle &&
                board->imgParkItem);
    Engine::Transform& light = board->imgLight->transform();
    Engine::Transform& button = board->btnGetReward->transform();

    // Together with the single step after Show this makes 120 frames, 2 s at 60 frames a second.
    f.Step(60 * 2 - 1);  // 2 s
    // 72 degrees in 2 s is 36 degrees a second, a full turn in 10 s.
    EXPECT_NEAR(light.localEulerAngles().z, 72, 1.0f);
    // The button is still at zero scale here; its growth runs from 2 s to 3 s, so 30 more frames
    // bring it to one half.
    EXPECT_NEAR(button.localScale().x, 0, 1e-3f);
    f.Step(30);  // halfway through the growth, linear
    EXPECT_NEAR(button.localScale().x, 0.5f, 0.02f);
    f.Step(60 * 8);  // 10.5 s: past the first turn, still turning
    EXPECT_NEAR(button.localScale().x, 1, 1e-4f);
    // 10.5 s at 36 degrees a second is 378 degrees, which reads as 18 after the full turn.
    EXPECT_NEAR(light.localEulerAngles().z, 18, 1.0f);

    // Closing stops the light.
    board->OnUIClose();
    // OnUIClose was called directly, so the board is still on the stack and its light can be read.
    // A light still turning would move 18 degrees in the next 30 frames.
    const float stopped = light.localEulerAngles().z;
    f.Step(30);
    EXPECT_FLOAT_EQ(light.localEulerAngles().z, stopped);

    Engine::Transform* notNow = board->transform().Find("Content/btnNotNow");
    ASSERT_NE(notNow, nullptr);
    f.TapOn(*notNow->sceneObject().rectTransform());
    // The board was the only screen shown, so closing it leaves no page.
    EXPECT_TRUE(f.menu->Pages.empty());
    EXPECT_TRUE(f.errors.empty());
}

TEST(MenuBackBtnTest, AClickClosesTheTopAndTheBackKeyOnlyOnAndroid) {
    MenuFrame f;
    LocalizationBoard::Show();
    // Showing the same screen twice stacks two pages: one for the click to close, one for the back
    // key.
    LocalizationBoard::Show();
    f.Step();
    ASSERT_EQ(f.menu->Pages.size(), 2u);
    LocalizationBoard* board = f.Top<LocalizationBoard>();
    ASSERT_NE(board, nullptr);
    Engine::Transform* close = board->transform().Find("Card/btnClose");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->sceneObject().GetComponent<MenuBackBtn>(), nullptr);

    f.TapOn(*close->sceneObject().rectTransform());
    EXPECT_EQ(f.menu->Pages.size(), 1u);

    // Escape on the desktop: nothing.
    f.input->KeyPress(Engine::KeyCode::Escape);
    f.Step(2);
    // The remaining page must survive this key press, since the Android step below needs one to
    // close.
    EXPECT_EQ(f.menu->Pages.size(), 1u);

    // The device's back key on Android closes it.
    Engine::SetPlatformOverride(Engine::RuntimePlatform::Android);
    // The same key as before; only the platform differs, so the page closing now comes from the
    // override.
    f.input->KeyPress(Engine::KeyCode::Escape);
    f.Step(2);
    EXPECT_TRUE(f.menu->Pages.empty());
    EXPECT_TRUE(f.errors.empty());
}

}  // namespace
