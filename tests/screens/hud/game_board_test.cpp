// The in-level HUD from the shipped "UI/GameBoard" on the boot stack, its buttons clicked through
// the event system: the counters, the sliding panel, the sound toggle, the hint, the social
// connect, and undo after a crash.
#include <gtest/gtest.h>

#include "engine/core/math/vector3.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/cars/car_base.h"
#include "game/roads/road_base.h"
#include "screens/audio/audio_manager.h"
#include "tests/screens/hud/level_screens_fixture.h"
#include "ui/sprite/gui_grey.h"

namespace ScreensTest {
namespace {

using Engine::UI::Image;

// Every test boots the game itself through Start or StartHud, because `client` and `menu` stay
// null until Start has set them.
class GameBoardTest : public LevelScreens {
protected:
    /// The game booted, the HUD over level 1.
    GameBoard* StartHud(const std::string& config = "{}") { return Start(config); }
    // Counts the key icons by their own active flag, so the result runs from 0 to 3 and a hidden
    // parent does not change it.
    static int KeysShown(const GameBoard& hud) {
        int n = 0;
        for (const Image* key : {hud.imgKey1.Get(), hud.imgKey2.Get(), hud.imgKey3.Get()})
            n += key->sceneObject().activeSelf() ? 1 : 0;
        return n;
    }
    /// Slides the panel out, so its buttons can be pressed.
    void OpenPanel(GameBoard& hud) {
        // The button toggles: a second call would slide the panel back in, so call this only while
        // it is in.
        Click(*hud.btnSetting);
        // 0.6 s is 36 frames at 1/60 s. Click aims at a widget's place on the screen, so the slide
        // has to finish before a panel button is pressed.
        Seconds(0.6);
    }
};

TEST_F(GameBoardTest, BindsEveryWidgetOfTheShippedTemplate) {
    ASSERT_NE(Start(), nullptr);
    // The HUD opened by the boot is closed first and the log capture starts before ShowHud, so
    // only the errors of this one opening are counted.
    menu->Back(true);
    Step();
    Engine::Log::Capture log;
    GameBoard* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Text();
    for (const Engine::Component* w : std::initializer_list<const Engine::Component*>{
             hud->txtLevel.Get(), hud->txtCoinCount.Get(), hud->imgCoinbg.Get(),
             hud->imgCoinIcon.Get(), hud->imgKey1.Get(), hud->imgKey2.Get(), hud->imgKey3.Get(),
             hud->imgFrame1.Get(), hud->imgFrame2.Get(), hud->btnSetting.Get(),
             hud->btnSetting1.Get(), hud->imgHaveSound.Get(), hud->imgNoSound.Get(),
             hud->btnSetting2.Get(), hud->btnPersonality.Get(), hud->btnTips.Get(),
             hud->btnUndo.Get(), hud->moreButton.Get()})
        EXPECT_NE(w, nullptr);
}

TEST_F(GameBoardTest, CountsShowBankedPlusRunAndTheLevelGoesOnPast200) {
    GameBoard* hud = StartHud();
    ASSERT_NE(hud, nullptr);
    GameClient::GameModule& game = *client->Game;
    struct Row {
        int bankedKeys, runKeys, keysShown;
    };
    // The icons show the sum of both counts: 2 banked and 1 from the run light all three, while 0
    // and 2 light two.
    for (const Row& r : {Row{0, 0, 0}, Row{1, 0, 1}, Row{2, 1, 3}, Row{0, 2, 2}}) {
        SCOPED_TRACE(std::to_string(r.bankedKeys) + "+" + std::to_string(r.runKeys));
        // The run's count is a plain field, so it goes in before SetKey, whose refresh event then
        // redraws the icons from both numbers.
        game.keyGetLastGame = r.runKeys;
        game.SetKey(r.bankedKeys);  // raises the refresh event
        EXPECT_EQ(KeysShown(*hud), r.keysShown);
    }
    // Same order for the coins: the 6 from the run are in place when SetCoin(120) is called,
    // giving 126.
    game.coinGetLastGame = 6;
    game.SetCoin(120);
    EXPECT_EQ(hud->txtCoinCount->text(), "126");
    // One replay counts as 200 levels, so level 5 in the first replay reads 1 * 200 + 5 = 205.
    game.SetLevel(5);
    game.SetRePlayNum(1);
    hud->RefreshCoinAndKeyCount();
    EXPECT_EQ(hud->txtLevel->text(), "Level:205");

    // Without a client: no coins, every key.
    client->Destroy();
    // `client` and `game` point into the destroyed client from here on, so only the HUD is used
    // below.
    Step();
    hud->RefreshCoinAndKeyCount();
    EXPECT_EQ(hud->txtCoinCount->text(), "");
    EXPECT_EQ(KeysShown(*hud), 3);
}

TEST_F(GameBoardTest, TheSettingsPanelSlidesOutAndBackAndTheSoundToggleFollowsOnePref) {
    GameBoard* hud = StartHud();
    ASSERT_NE(hud, nullptr);
    Engine::RectTransform& panel = *hud->imgFrame1->sceneObject().rectTransform();
    // The panel's position tells its state: y is -500 when it is in and -50 when it is out.
    EXPECT_FLOAT_EQ(panel.anchoredPosition.y, -500);
    OpenPanel(*hud);
    EXPECT_FLOAT_EQ(panel.anchoredPosition.y, -50);
    EXPECT_TRUE(GameBoard::isOthersOpen);

    AudioManager* audio = AudioManager::Ins();
    ASSERT_NE(audio, nullptr);
    struct Row {
        bool noSound;
        float vol;
    };
    // The rows depend on their order. Sound starts on and each row clicks once, so the first click
    // mutes both players and the second restores them.
    for (const Row& r : {Row{true, 0}, Row{false, 1}}) {
        SCOPED_TRACE(r.noSound);
        Click(*hud->btnSetting1);
        EXPECT_EQ(GameBoard::isNoSound(), r.noSound);
        EXPECT_EQ(audio->MusicPlayer->Vol(), r.vol);
        EXPECT_EQ(audio->SfxPlayer->Vol(), r.vol);
        EXPECT_EQ(hud->imgNoSound->sceneObject().activeSelf(), r.noSound);
        EXPECT_EQ(hud->imgHaveSound->sceneObject().activeSelf(), !r.noSound);
    }

    Click(*hud->btnSetting);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(panel.anchoredPosition.y, -500);
    EXPECT_FALSE(GameBoard::isOthersOpen);
}

TEST_F(GameBoardTest, TheHintPlaysAVideoOnlyWhileTheHintsAreHidden) {
    GameBoard* hud = StartHud();
    ASSERT_NE(hud, nullptr);
    Game::GameManager* gm = Game::GameManager::Ins();
    ASSERT_NE(gm, nullptr);

    // No video is ready on this app side: the module's tip, the hints stay hidden.
    Click(*hud->btnTips);
    EXPECT_EQ(TipText(), "No video is ready yet. Try again later.");
    EXPECT_FALSE(gm->isShowTips);
    EXPECT_EQ(fake->CallsOf("jshowVideoAds").size(), 0u);

    // A ready video watched to the end reveals them.
    fake->Return("jisVideoAdsReady", true);
    Click(*hud->btnTips);
    const auto shown = fake->CallsOf("jshowVideoAds");
    ASSERT_EQ(shown.size(), 1u);
    // The last argument of the recorded call is the id of the waiting callback; the scripted
    // answer must carry it to reach the hint.
    const std::int32_t finishId = std::get<std::int32_t>(shown[0].args.back());
    fake->Answer(finishId, R"({"Status":true})");
    Step(4);
    EXPECT_TRUE(gm->isShowTips);

    // Shown already: no second video.
    Click(*hud->btnTips);
    // The recorder keeps earlier calls, so a count still at 1 means this click asked for no video.
    EXPECT_EQ(fake->CallsOf("jshowVideoAds").size(), 1u);
}

TEST_F(GameBoardTest, SocialConnectGreysTheButtonForGoodOnlyOnSuccess) {
    ASSERT_NE(Start(R"({"SupportSNS":true})"), nullptr);
    menu->Back(true);
    Step();
    struct Row {
        const char* answer;
        bool connected;
    };
    // Success has to be the last row: it is stored and leaves the button disabled, so a later row
    // would fail its first checks. An answer with no Status counts as a failure.
    for (const Row& r :
         {Row{R"({"Status":false})", false}, Row{"{}", false}, Row{R"({"Status":true})", true}}) {
        SCOPED_TRACE(r.answer);
        GameBoard* hud = ShowHud();
        ASSERT_NE(hud, nullptr);
        Engine::UI::Button& social = *hud->btnSetting2;
        EXPECT_TRUE(social.sceneObject().activeSelf());
        EXPECT_TRUE(social.interactable());
        OpenPanel(*hud);
        // Calls pile up across the rows, so each row compares with the count taken just before its
        // own click.
        const std::size_t before = fake->CallsOf("jconnectSNS").size();
        Click(social);
        const auto calls = fake->CallsOf("jconnectSNS");
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(std::get<std::string>(calls.back().args.at(0)), "Facebook");
        fake->Answer(std::get<std::int32_t>(calls.back().args.at(1)), r.answer);
        Step(4);
        EXPECT_EQ(TipText(), r.connected ? "" : "Something went wrong. Try again later.");
        EXPECT_EQ(social.interactable(), !r.connected);

        // The choice is stored: the next start's HUD keeps it.
        ReopenPrefs();
        // Read after the prefs are reopened, so the value comes from what was stored. The new HUD
        // below must then take its button state from it.
        EXPECT_EQ(GameBoard::showFacebook(), !r.connected);
        menu->Back(true);
        Step();
        hud = ShowHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->btnSetting2->interactable(), !r.connected);
        menu->Back(true);
        // Without this wait the failure tip of the second row could still be up when the success
        // row expects an empty tip text.
        Seconds(2.5);  // the tip runs out
    }
}

TEST_F(GameBoardTest, WithoutSupportTheSocialAndMoreGamesButtonsAreHidden) {
    GameBoard* hud = StartHud(R"({"SupportSNS":false,"SupportMoreGame":false})");
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->btnSetting2->sceneObject().activeSelf());
    EXPECT_FALSE(hud->moreButton->sceneObject().activeSelf());
}

TEST_F(GameBoardTest, UndoAfterACrashOnlyUndoesAndAPressOnTheBoardResets) {
    GameBoard* hud = StartHud();
    ASSERT_NE(hud, nullptr);
    Game::GameManager* gm = Game::GameManager::Ins();
    ASSERT_NE(gm, nullptr);
    Game::Car::CarBase* car = gm->carBases.at(0).Get();
    ASSERT_NE(car, nullptr);

    // A road is drawn from the car, the car drives, and the run ends in a crash.
    auto screen = [gm](Engine::Vector3 world) {
        // Pointer positions are in screen pixels, so world points go through the game camera and
        // the depth is dropped.
        const Engine::Vector3 s = gm->gameCamera->WorldToScreenPoint(world);
        return Engine::Vector2(s.x, s.y);
    };
    const Engine::Vector3 at = car->transform().position();
    input->PointerDown(screen(at));
    // The drag covers 1.5 units along x, one move per frame, so the road gets its points over
    // several frames.
    for (float dx : {0.5f, 1.0f, 1.5f})
        input->NextFrame().PointerMove(screen(at + Engine::Vector3(dx, 0, 0)));
    input->NextFrame().PointerUp();
    input->NextFrame();
    Step(6);
    // With fewer than two points there would be no real road, and the check that undo keeps it
    // would prove little.
    ASSERT_GE(car->roadBase->LinePointsCount(), 2);
    const int points = car->roadBase->LinePointsCount();
    // The crash is raised by a direct call, so the test does not depend on two cars meeting.
    gm->OnCarCrash();
    ASSERT_EQ(gm->state, Game::GameState::End);

    Click(*hud->btnUndo);
    EXPECT_EQ(car->state, Game::Car::CarState::Init);
    // Undo puts the car back to Init but leaves the drawn road with the same number of points.
    EXPECT_EQ(car->roadBase->LinePointsCount(), points);
    EXPECT_EQ(gm->state, Game::GameState::Ready);

    // A press on the board after a crash clears every road.
    gm->OnCarCrash();
    // Undo left the game in Ready, hence the second crash. The press lands 3 units along z from
    // the car's starting point, on the board and not on the car.
    input->PointerDown(screen(at + Engine::Vector3(0, 0, 3)));
    input->NextFrame().PointerUp();
    input->NextFrame();
    Step(2);
    EXPECT_EQ(car->roadBase->LinePointsCount(), 0);
}

}  // namespace
}  // namespace ScreensTest
