// The TV edition end to end: the game booted from "Menu" in TV mode with three keys stored, level
// 1 won by drawing its roads with the pointer (the board stays a pointer surface), then every
// screen on the stack with the remote's keys alone, no pointer at all: the key chest (three
// prizes, the video, Back), the HUD, the shop (each tab, a buy, a car chosen, Back), the house-ad
// dialog and the QR dialog that the web view opens in TV mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/client.h"
#include "client/client_config.h"
#include "client/rewards_module.h"
#include "engine/input/key_code.h"
#include "framework/prefs/user_prefs_aes.h"
#include "json/jtoken.h"
#include "screens/boards/reward_board.h"
#include "screens/dialogs/qr_code_dialog.h"
#include "screens/dialogs/quill_ad_dialog.h"
#include "screens/shop/personal_board.h"
#include "services/ads/ads_module.h"
#include "services/ads/desktop_ad_overlay.h"
#include "services/ads/quill_ad_info.h"
#include "services/ads/quill_ads.h"
#include "services/native/native_module.h"
#include "tests/screens/boards/remote_keys.h"
#include "tests/screens/play_fixture.h"

namespace ScreensTest {
namespace {

using Engine::KeyCode;
using GameClient::RewardsModule;
using GameClient::RewardType;
using RemoteTest::Remote;

/// `parking --tv` for the length of a test.
struct TVMode {
    TVMode() { GameClient::ClientConfig::developerTVMode = true; }
    ~TVMode() { GameClient::ClientConfig::developerTVMode = false; }
};

class TVWalk : public ::testing::Test {
protected:
    // The ads drawn by the game itself, as the desktop build shows them.
    TVWalk() { GameClient::DesktopAdOverlay::Install(*g.native); }

    TVMode tv;
    PlayedGame g;
    Remote remote{g.runner.app(), *g.input, [this](int n) { g.Frames(n); }};

    /// The screen of type T in the top group of the menu stack, or null.
    template <class T>
    static T* Top() {
        ModMenu* menu = ModMenu::Ins();
        if (menu == nullptr || menu->Pages.empty() || menu->Pages.back()->Groups.empty())
            return nullptr;
        for (const auto& item : menu->Pages.back()->Groups.back()->Items)
            if (Engine::SceneObject* o = item.Instance.Get())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    bool Until(int frames = 600) {
        return g.runner.StepUntil([] { return Top<T>() != nullptr; }, frames);
    }
    /// Arrows from the focused element until `label` has the focus (at most `n` presses of
    /// `key`); whether it got there.
    bool MoveTo(KeyCode key, const std::string& label, int n = 8) {
        for (int i = 0; i < n && Remote::Focused() != label; ++i)
            remote.Press(key);
        return Remote::Focused() == label;
    }
    /// OK, then the frames a tab's cells take to register.
    void Ok() {
        remote.Ok();
        g.Frames(5);
    }
    static GameClient::AdsModule& Ads() { return *GameClient::Client::Ins()->Ads; }
};

TEST_F(TVWalk, EveryScreenOnTheStackByTheRemote) {
    ZPlugin::Security::UserPrefsAES::SetInt("Key", 3);
    GameBoard* hud = g.Start(1);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(ZPlugin::Focus::FocusManager::Ins()->Enable());
    GameClient::GameModule* game = MenuGame::Game();

    // Level 1 by the pointer; the level-complete dialog opens the key chest over level 2.
    ASSERT_TRUE(g.Solve(1));
    ASSERT_TRUE(Until<RewardBoard>(1200));
    const int pointer = remote.pointerFrames;
    g.Seconds(0.5);

    // The key chest: three prizes left to right, the video, Back.
    RewardBoard* chest = Top<RewardBoard>();
    const int coins = game->Coin();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Remote::Focused(), "gGroupRewardsView[" + std::to_string(i) + "]");
        remote.Ok();
        remote.Press(KeyCode::RightArrow);
    }
    EXPECT_EQ(game->Key(), 0);
    EXPECT_GT(game->Coin(), coins);
    g.Seconds(0.5);
    EXPECT_EQ(Remote::Focused(), "btnGetReward");
    remote.Ok();
    ASSERT_TRUE(g.runner.StepUntil([] { return GameClient::DesktopAdOverlay::Video(); }, 60));
    g.Frames(5);
    EXPECT_EQ(Remote::Focused(), "btnSkip");
    ASSERT_TRUE(g.runner.StepUntil([&] { return game->Key() == 3; }, 600));
    g.Frames(5);
    EXPECT_EQ(chest->getRewardTimes, 1);
    EXPECT_EQ(Remote::Focused(), "gGroupRewardsView[3]");
    remote.Back();
    g.Frames(5);
    EXPECT_EQ(Top<RewardBoard>(), nullptr);

    // The HUD: undo first; the shop button opens the shop (where car 2 is owned).
    RewardsModule::SetOwned("car2", true);
    ASSERT_NE(Top<GameBoard>(), nullptr);
    EXPECT_EQ(Remote::Focused(), "btnUndo");
    ASSERT_TRUE(MoveTo(KeyCode::LeftArrow, "btnPersonality"));
    remote.Ok();
    ASSERT_TRUE(Until<PersonalBoard>(30));
    g.Frames(10);

    // The shop: buy first; each tab, a buy on the car-park tab, car 2 (owned) chosen, Back.
    PersonalBoard* shop = Top<PersonalBoard>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Remote::Focused(), "btnGetReward");
    game->SetCoin(RewardsModule::getRewardCost(RewardType::Park) + 10);
    ASSERT_TRUE(MoveTo(KeyCode::UpArrow, "btnMidBtn2"));
    Ok();
    EXPECT_EQ(shop->nowType, RewardType::Park);
    ASSERT_TRUE(MoveTo(KeyCode::RightArrow, "btnMidBtn3"));
    Ok();
    EXPECT_EQ(shop->nowType, RewardType::Skin);
    ASSERT_TRUE(MoveTo(KeyCode::LeftArrow, "btnMidBtn2"));
    Ok();
    GameClient::RewardsModule& rewards = *GameClient::Client::Ins()->Rewards;
    const std::size_t left = rewards.NotOwned(RewardType::Park).size();
    ASSERT_TRUE(MoveTo(KeyCode::DownArrow, "btnGetReward"));
    remote.Ok();
    EXPECT_EQ(rewards.NotOwned(RewardType::Park).size(), left - 1);
    EXPECT_EQ(game->Coin(), 10);
    ASSERT_TRUE(MoveTo(KeyCode::UpArrow, "btnMidBtn2"));
    ASSERT_TRUE(MoveTo(KeyCode::LeftArrow, "btnMidBtn1"));
    Ok();
    EXPECT_EQ(shop->nowType, RewardType::Car);
    ASSERT_TRUE(MoveTo(KeyCode::DownArrow, "transCarGroup[0]"));
    ASSERT_TRUE(MoveTo(KeyCode::RightArrow, "transCarGroup[1]"));
    remote.Ok();
    EXPECT_EQ(RewardsModule::nowCarIndex(), 2);
    remote.Back();
    g.Frames(5);
    EXPECT_EQ(Top<PersonalBoard>(), nullptr);
    EXPECT_NE(Top<GameBoard>(), nullptr);
    EXPECT_EQ(Remote::Focused(), "btnPersonality");  // back where the player left the HUD

    // The house-ad dialog: the reward first; Back closes it once its close button is up.
    GameClient::QuillAds* quill = Ads().QuillAds.get();
    ASSERT_NE(quill, nullptr);
    quill->AdInfo = std::make_shared<GameClient::QuillAdInfo>(ZPlugin::Data::Json::JObject::Parse(
        R"({"id":7,"type":2,"url":"https://ads.example.test/7","img":""})"));
    Ads().ShowQuillAd(nullptr);
    ASSERT_TRUE(Until<QuillAdDialog>(30));
    g.Frames(10);
    EXPECT_EQ(Remote::Focused(), "btnReward");
    remote.Back();
    EXPECT_NE(Top<QuillAdDialog>(), nullptr);
    g.Seconds(3.2);
    remote.Back();
    g.Frames(5);
    EXPECT_EQ(Top<QuillAdDialog>(), nullptr);

    // The QR dialog through the web view: its close first, and OK closes it.
    GameClient::NativeModule::Current().OpenNativeView("https://example.test/help");
    ASSERT_TRUE(Until<QRCodeDialog>(30));
    g.Frames(10);
    EXPECT_EQ(Remote::Focused(), "btnClose");
    remote.Ok();
    g.Frames(5);
    EXPECT_EQ(Top<QRCodeDialog>(), nullptr);
    EXPECT_EQ(Remote::Focused(), "btnPersonality");

    EXPECT_EQ(remote.pointerFrames, pointer);
    // TV mode without a house-ad service: its one warning at start-up, nothing else.
    EXPECT_EQ(g.UnexpectedErrors(),
              "[QuillAds] no house-ad service address (ACCOUNT_BASE_URL): no house ads are "
              "fetched\n");
}

}  // namespace
}  // namespace ScreensTest
