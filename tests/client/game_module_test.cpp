/*
 * Tests the game module through a started client: stored progress, the coin and key purses, the
 * counters of a single run, the gift box, rewarded videos and chosen cosmetics. Platform effects
 * such as tips, sounds and sprites go through replaceable functions in Seams, which the tests fill
 * with recorders. Changes to coins and keys raise a refresh event that the fixture counts, so a
 * test that checks the count resets it after its own setup or accounts for every call.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "client/game_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "tests/client/support/client_fixture.h"

using GameClient::GameModule;
using GameClient::RewardType;

namespace GameClient {
class AdsModule;
}

namespace {

class GameModuleTest : public ClientTest::ClientFixture {
protected:
    void SetUp() override {
        client = StartClient();
        // A fatal failure here keeps the test body from running, so the tests can use client and
        // game without checking them.
        ASSERT_NE(client, nullptr);
        game = client->Game;
        // Has to follow StartClient: a handle registers on the living client's bus and does
        // nothing without one.
        GameModule::EventOnRefreshCoinKey.Register(
            [this](const GameClient::ClientEvent&, const GameClient::EventArgs&) { ++refreshes; });
        GameClient::Seams::ShowTip = [this](const std::string& t) { tips.push_back(t); };
    }

    GameClient::Client* client = nullptr;
    GameModule* game = nullptr;
    int refreshes = 0;
    std::vector<std::string> tips;
};

}  // namespace

TEST_F(GameModuleTest, ProgressStartsFreshAndSurvivesAReopenedStore) {
    EXPECT_EQ(game->Level(), 1);
    EXPECT_EQ(game->RePlayNum(), 0);
    EXPECT_EQ(game->Coin(), 50);
    EXPECT_EQ(game->Key(), 0);
    EXPECT_EQ(game->variableSkinPath(), "Skin1");
    EXPECT_EQ(game->variableEndPath(), "");
    EXPECT_FALSE(game->IsRemoveAds());

    game->SetLevel(200);
    // From level 200 the level wraps to 1 and RePlayNum goes from 0 to 1. The call after the
    // reopening is an ordinary step from 1 to 2 and leaves RePlayNum alone.
    game->EnterNextLevel();  // past the last level: the next round starts at 1
    game->AddCoin(75);
    game->AddKey(2);
    game->SetVariableEndPath("Park3");
    game->SetIsRemoveAds(true);
    // Makes the values below come from the stored preferences. The coins, for example, are the
    // starting 50 plus 75.
    ReopenPrefs();
    EXPECT_EQ(game->Level(), 1);
    EXPECT_EQ(game->RePlayNum(), 1);
    EXPECT_EQ(game->Coin(), 125);
    EXPECT_EQ(game->Key(), 2);
    EXPECT_EQ(game->variableEndPath(), "Park3");
    EXPECT_TRUE(game->IsRemoveAds());
    game->EnterNextLevel();
    EXPECT_EQ(game->Level(), 2);
    EXPECT_EQ(game->RePlayNum(), 1);
}

TEST_F(GameModuleTest, CoinPurse) {
    struct Case {
        int purse, use;
        bool ok;
        int left;
    };
    // The boundaries: spending exactly the purse is allowed, one coin more is refused and takes
    // nothing, and spending 0 succeeds.
    for (const Case& c : {Case{30, 30, true, 0}, Case{30, 31, false, 30}, Case{30, 0, true, 30}}) {
        SCOPED_TRACE(c.use);
        game->SetCoin(c.purse);
        // SetCoin is part of the setup, so the events it may raise are dropped before counting.
        refreshes = 0;
        EXPECT_EQ(game->UseCoin(c.use), c.ok);
        EXPECT_EQ(game->Coin(), c.left);
        // A successful use raises the refresh event twice, even for 0 coins; a refused one raises
        // none.
        EXPECT_EQ(refreshes, c.ok ? 2 : 0);
    }

    Engine::Log::Capture log;
    // A negative amount is refused with an error, so adding cannot be used to take coins away.
    game->AddCoin(-5);
    EXPECT_EQ(game->Coin(), 30);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "增加金币数量有误"));

    // Sums saturate instead of wrapping to a negative purse.
    game->SetCoin(std::numeric_limits<int>::max() - 1);
    game->AddCoin(10);
    EXPECT_EQ(game->Coin(), std::numeric_limits<int>::max());
    game->coinGetLastGame = 100;
    // Banking the run's 100 coins goes through the same limit: the purse is already full and stays
    // there.
    game->RealGetCoin();
    EXPECT_EQ(game->Coin(), std::numeric_limits<int>::max());
}

TEST_F(GameModuleTest, KeyPurseIsCappedAtThree) {
    game->SetKey(2);
    game->keyGetLastGame = 2;
    Engine::Log::Capture log;
    // 2 in the purse and 2 from the run would make 4; the purse stops at 3 and the surplus is
    // reported in the log.
    game->RealGetKey();
    EXPECT_EQ(game->Key(), 3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "钥匙已满"));
    EXPECT_EQ(game->keyGetLastGame, 2);  // banking leaves the run counter to the dialog

    EXPECT_TRUE(game->UseKey(3));
    // The purse is empty after taking 3. The call without an argument asks for one key, as does
    // the explicit 1, so both are refused.
    EXPECT_FALSE(game->UseKey());
    EXPECT_FALSE(game->UseKey(1));
    game->AddKey(-1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "增加钥匙数量有误"));
    game->AddKey();
    EXPECT_TRUE(game->UseKey());
    EXPECT_EQ(game->Key(), 0);
}

TEST_F(GameModuleTest, RunCountersRaiseTheRefreshEvent) {
    std::vector<std::string> sounds;
    GameClient::Seams::PlaySound = [&](const std::string& s) { sounds.push_back(s); };
    game->GetTempCoin();
    game->GetTempCoin();
    game->GetTempKey();
    // Each pickup counts as 2 coins, while a key counts as 1 and plays no sound.
    EXPECT_EQ(game->coinGetLastGame, 4);
    EXPECT_EQ(game->keyGetLastGame, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Audio/EatCoin", "Audio/EatCoin"}));
    game->ResetTempCoin();
    game->ResetTempKey();
    EXPECT_EQ(game->coinGetLastGame, 0);
    EXPECT_EQ(game->keyGetLastGame, 0);
    // Two coins, one key and two resets: each of the five calls raises the event once.
    EXPECT_EQ(refreshes, 5);
}

TEST_F(GameModuleTest, GiftBoxComesAfterMoreThanBigRewardShowPasses) {
    int boards = 0;
    GameClient::Seams::ShowBigRewardBoard = [&] { ++boards; };
    for (int pass = 1; pass <= 12; ++pass)
        game->CheckGift();
    // The default limit is 5 and a board needs a count above it. The count reaches 6 on the sixth
    // pass, starts again from 0, and reaches 6 once more on the twelfth.
    EXPECT_EQ(boards, 2);  // the 6th and the 12th pass
    EXPECT_EQ(game->playerTimes, 0);

    client->Config->UpdateThirdConfig(
        ZPlugin::Data::Json::JObject::Parse(R"({"BigRewardShow": 0})"));
    // With a limit of 0 the first count of 1 is already above it, so no pass goes without a board.
    game->CheckGift();
    game->CheckGift();
    EXPECT_EQ(boards, 4);  // every pass
}

TEST_F(GameModuleTest, RewardedVideoPaysOnlyForAWatchedAnswer) {
    // The ads module comes with the platform subsystem; the seams never look inside it.
    alignas(16) static unsigned char stand[16];
    client->Ads = reinterpret_cast<GameClient::AdsModule*>(stand);
    bool ready = true;
    ZPlugin::Data::Json::JObjectPtr answer;
    // Captures ready and answer by reference, so each case only has to change the variables and
    // not install the seams again.
    GameClient::Seams::AdsIsVideoReady = [&](GameClient::AdsModule&, const std::string& p) {
        EXPECT_EQ(p, "");
        return ready;
    };
    GameClient::Seams::AdsShowVideo =
        [&](GameClient::AdsModule&, const std::string&, GameClient::Action start,
            std::function<void(ZPlugin::Data::Json::JObjectPtr)> finish) {
            // Both callbacks run before the seam returns, so paid and tips can be checked directly
            // after the call.
            start();
            finish(answer);
        };
    struct Case {
        const char* name;
        bool ready;
        const char* answer;  // null: no answer object
        bool paid;
        const char* tip;
    };
    // Payment needs a ready video and an answer object whose Status is true. A null answer counts
    // as not watched, and an unready video is never shown, so its answer of true has no effect.
    const Case cases[] = {
        {"watched", true, R"({"Status": true})", true, nullptr},
        {"skipped", true, R"({"Status": false})", false, "UI_GAMEMODULE_ADSSHOW_FAIL"},
        {"null answer", true, nullptr, false, "UI_GAMEMODULE_ADSSHOW_FAIL"},
        {"not ready", false, R"({"Status": true})", false, "UI_GAMEMODULE_ADSSHOW_NOREADY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tips.clear();
        ready = c.ready;
        answer = c.answer ? ZPlugin::Data::Json::JObject::Parse(c.answer) : nullptr;
        bool paid = false;
        GameModule::Ads_ShowVideo([&] { paid = true; });
        EXPECT_EQ(paid, c.paid);
        // With no text tables loaded a tip shows its key.
        EXPECT_EQ(tips, c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
    }
    client->Ads = nullptr;
    tips.clear();
    // Without an ads module the tip is the same as for a video that is not ready, and the reward
    // callback must not run.
    GameModule::Ads_ShowVideo([] { FAIL(); });
    EXPECT_EQ(tips, std::vector<std::string>{"UI_GAMEMODULE_ADSSHOW_NOREADY"});

    // Like its neighbours, the remove-ads wrapper needs no instance.
    int removed = 0;
    GameModule::EventOnRefreshRemoveAds.Register(
        [&](const GameClient::ClientEvent&, const GameClient::EventArgs&) { ++removed; });
    GameModule::RemoveAds();
    EXPECT_EQ(removed, 1);
}

TEST_F(GameModuleTest, ChosenCosmeticsAreAppliedToTheLevelScene) {
    Engine::SceneManager::Get().LoadScene("Level_1");
    // The scene's objects are looked up by the module, so the load has to be finished before the
    // cosmetics are applied.
    Step();
    std::vector<std::string> sprites, textures;
    // Records target and sprite name instead of drawing, which shows both which ends were touched
    // and in what order.
    GameClient::Seams::SetRendererSprite =
        [&](Engine::SceneObject& target, std::shared_ptr<const Engine::Asset>,
            const std::string& name) { sprites.push_back(target.name() + "=" + name); };
    GameClient::Seams::SetBackgroundTexture = [&](Engine::SceneObject& bg,
                                                  std::shared_ptr<const Engine::Asset>) {
        textures.push_back(bg.name());
    };
    game->SetVariableEndPath("Park4");
    game->SetVariableSkinPath("Skin2");
    game->RefreshVariableObj();
    ASSERT_NE(game->VariableCar(), nullptr);
    EXPECT_EQ(game->VariableCar()->name(), "Cars");
    // Blue, green, yellow, red in that order; an end without a child is passed over.
    EXPECT_EQ(sprites, (std::vector<std::string>{"BlueSprite=Park4", "GreenSprite=Park4",
                                                 "RedSprite=Park4"}));
    EXPECT_EQ(textures, std::vector<std::string>{"Background"});

    Engine::Log::Capture log;
    game->ChangeVariable(RewardType::Car, "Car2");
    game->ChangeVariable(RewardType::Line, "x");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "装饰物类型错误"));
    // Only the Line reward is refused. The car change before it found its node and logged nothing.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);

    // A scene without the objects: errors where the game expects them, the choice is kept.
    Engine::SceneManager::Get().LoadScene("Level_2");
    Step();
    // This scene lacks the skin and car nodes, so these calls must report errors and carry on
    // instead of failing on a missing object.
    game->RefreshVariableObj();
    game->ChangeVariable(RewardType::Skin, "Skin3");
    game->ChangeVariable(RewardType::Park, "Park5");
    game->ChangeVariable(RewardType::Car, "Car2");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "无法检索到皮肤节点"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "无法检索到汽车节点"));
    // The choice is stored even though it could not be shown, so it is there for a later scene
    // that has the node.
    EXPECT_EQ(game->variableSkinPath(), "Skin3");
    EXPECT_EQ(game->variableEndPath(), "Park5");
    // Still the one entry from the first scene: no background was set here.
    EXPECT_EQ(textures.size(), 1u);
}
