// The level-complete dialog from the shipped "UI/AlphaBG" and "UI/GamePassDialog" over the HUD,
// opened by the win seam as the level controller opens it: what it banks, what it shows, when
// the next level loads, which board follows, and the pass count of the gift box and the
// interstitial.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/rewards_module.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/cars/car_base.h"
#include "game/roads/road_base.h"
#include "tests/screens/hud/level_screens_fixture.h"

namespace ScreensTest {
namespace {

using GameClient::RewardsModule;

// Replaces the boards and the interstitial that may follow a win with recorders, so a test can
// compare what was opened, and in which order, without building those screens.
class GamePassDialogTest : public LevelScreens {
protected:
    // Each recorder appends a short name to `seen`; the double-coin one adds its amount, so 21
    // coins give "double 21".
    GamePassDialogTest() {
        Screens::ScreenSeams::ShowDoubleCoinBoard = [this](int coins) {
            seen.push_back("double " + std::to_string(coins));
        };
        Screens::ScreenSeams::ShowNewParkBoard = [this] { seen.push_back("new park"); };
        Screens::ScreenSeams::ShowPersonalBoard = [this] { seen.push_back("shop"); };
        GameClient::Seams::ShowRewardBoard = [this] { seen.push_back("chest"); };
        GameClient::Seams::ShowBigRewardBoard = [this] { seen.push_back("gift"); };
    }

    /// The client, level `level` stored and loaded, and the HUD over it.
    GameBoard* StartOn(int level) {
        // Null when the HUD did not start; the tests assert on it before going on. Coins are set
        // to 0, so a later purse shows only what the wins brought in.
        GameBoard* hud = Start();
        if (hud == nullptr) return nullptr;
        client->Game->SetLevel(level);
        client->Game->SetCoin(0);
        // Records the request and calls neither of the two actions, so the flow under test gets no
        // answer from the ad. The quotes make an empty string visible, as in "inter ''".
        GameClient::Seams::AdsShowInter = [this](GameClient::AdsModule&, const std::string& p,
                                                 GameClient::Action, GameClient::Action) {
            seen.push_back("inter '" + p + "'");
        };
        return hud;
    }
    /// A won run with these pick-ups: the win seam, then `seconds` of game time.
    void Win(int coins, int keys, double seconds = 3.5) {
        // Stands in for playing the level: the counters are filled as a run would leave them, then
        // the seam is called. The single step lets the dialog open, so `seconds` = 0 leaves it
        // freshly shown. The default 3.5 s runs past the load of the next level, which comes no
        // earlier than 3.1 s, and past the close of the dialog.
        client->Game->coinGetLastGame = coins;
        client->Game->keyGetLastGame = keys;
        Game::GameSeams::Call(Game::GameSeams::ShowGamePassDialog);
        Step();
        Seconds(seconds);
    }
    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene().name(); }

    // Calls since the last clear(), oldest first. Tests compare the whole list, so an unexpected
    // extra call fails too.
    std::vector<std::string> seen;
};

TEST_F(GamePassDialogTest, BindsStopsTheForkliftsAndBanksTheRun) {
    ASSERT_NE(StartOn(10), nullptr);
    Game::GameManager* gm = Load(10);
    ASSERT_NE(gm, nullptr);
    Game::Car::CarBase* fork = nullptr;
    // Keeps the last forklift found; the assertion below stops the test if level 10 has none.
    for (const auto& car : gm->carBases)
        if (car->carType == Game::Car::CarType::Forklift) fork = car.Get();
    ASSERT_NE(fork, nullptr);
    const Engine::Vector3 at = fork->transform().position();
    // A path of two points, the forklift's own position and one 6 units ahead, gives the tween a
    // distance to cover. It has to be active before the win, or finding it inactive afterwards
    // would prove nothing.
    fork->roadBase->AddPosition(at);
    fork->roadBase->AddPosition(at + fork->transform().forward() * 6.0f);
    fork->ReadyToMove();
    fork->StartMove();
    ASSERT_TRUE(fork->tweenCoreMove.IsActive());
    // Starting values that differ from 0 show that the win adds to the purses and does not
    // overwrite them.
    client->Game->SetCoin(100);
    client->Game->SetKey(1);

    // Starts just before the win, so errors from loading or from moving the forklift are not
    // counted.
    Engine::Log::Capture log;
    Win(7, 1, 0);
    GamePassDialog* dialog = Top<GamePassDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Text();
    EXPECT_FALSE(fork->tweenCoreMove.IsActive());
    // Upcasts to Component so that widgets of different types fit in one list; each has to have
    // been bound by the shipped dialog.
    for (const Engine::Component* w : std::initializer_list<const Engine::Component*>{
             dialog->transEffPot1.Get(), dialog->transEffPot2.Get(), dialog->imgWinFlag.Get(),
             dialog->imgMainIcon.Get(), dialog->imgCarIconback.Get(), dialog->txtNum.Get(),
             dialog->imgWinIcon.Get(), dialog->imgCarIcon.Get()})
        EXPECT_NE(w, nullptr);

    // Banked at once: the level advanced, the run's coins and key in the purses, counters clear.
    EXPECT_EQ(client->Game->Level(), 11);
    // 100 stored + 7 from the run; the key below is 1 + 1 in the same way.
    EXPECT_EQ(client->Game->Coin(), 107);
    EXPECT_EQ(client->Game->Key(), 2);
    EXPECT_EQ(client->Game->coinGetLastGame, 0);
    EXPECT_EQ(client->Game->keyGetLastGame, 0);
    // The run's counter is already 0 here; tempCoin still holds the 7.
    EXPECT_EQ(GamePassDialog::tempCoin, 7);
}

TEST_F(GamePassDialogTest, ShowsTheOldProgressThenTheNewOne) {
    struct Row {
        float before;
        const char* first;
        const char* last;
        float after;  // once the next level has loaded
    };
    // A pass adds 0.06. In the last row 0.96 + 0.06 = 1.02 is shown as 100%, and the stored
    // progress starts again at 0.
    const Row rows[] = {{0.0f, "0%", "6%", 0.06f},
                        {0.24f, "24%", "30%", 0.3f},
                        {0.48f, "48%", "54%", 0.54f},
                        {0.96f, "96%", "100%", 0.0f}};
    ASSERT_NE(StartOn(1), nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.first);
        // Has to come before the win, since the dialog opens with the old value and then animates
        // to the new one.
        RewardsModule::SetRewardGetNum(r.before);
        Win(0, 0, 0);
        GamePassDialog* dialog = Top<GamePassDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->txtNum->text(), r.first);
        EXPECT_FLOAT_EQ(dialog->imgCarIconback->fillAmount(), r.before);
        // With the step inside Win this is about 3.02 s after the call, still short of the 3.1 s
        // at which the level may load.
        Seconds(3.0);  // the sequence is over, the next level not yet loaded
        ASSERT_EQ(Top<GamePassDialog>(), dialog);
        EXPECT_EQ(dialog->txtNum->text(), r.last);
        EXPECT_FLOAT_EQ(dialog->imgCarIconback->fillAmount(), std::min(r.before + 0.06f, 1.0f));
        Seconds(0.5);
        EXPECT_EQ(Top<GamePassDialog>(), nullptr);
        // Read only after the close, as the stored value of a completed row is 0 while the dialog
        // still shows 100%.
        EXPECT_NEAR(RewardsModule::rewardGetNum(), r.after, 1e-5);
        seen.clear();
    }
}

TEST_F(GamePassDialogTest, TheNextLevelLoadsAfterTheAnimationAndTheDialogClosesOverTheHud) {
    GameBoard* hud = StartOn(4);
    ASSERT_NE(hud, nullptr);
    std::vector<std::pair<std::string, float>> loads;
    // Taken before the win, so the recorded times count from the moment the dialog is asked for.
    const float shownAt = Engine::Time::time();
    auto& loaded = Engine::SceneManager::Get().sceneLoaded;
    const auto token = loaded.Add(
        [&](Engine::Scene& s) { loads.emplace_back(s.name(), Engine::Time::time() - shownAt); });
    Win(3, 0, 3.0);
    EXPECT_TRUE(loads.empty());
    ASSERT_NE(Top<GamePassDialog>(), nullptr);
    // Together with the 3.0 s above this makes 3.3 s, so the load is pinned between 3.1 s, less a
    // millisecond of float slack, and 3.3 s.
    Seconds(0.3);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, "Level_5");
    EXPECT_GE(loads[0].second, 3.1f - 1e-3f);
    EXPECT_EQ(Top<GamePassDialog>(), nullptr);
    // The same HUD object is on top again after the scene change, with its texts brought up to
    // date: level 4 + 1 and 0 + 3 coins.
    EXPECT_EQ(Top<GameBoard>(), hud);
    EXPECT_EQ(hud->txtLevel->text(), "Level:5");
    EXPECT_EQ(hud->txtCoinCount->text(), "3");
    EXPECT_NE(Game::GameManager::Ins(), nullptr);
    // The listener refers to locals of this test and has to go before they do.
    loaded.Remove(token);
}

TEST_F(GamePassDialogTest, AfterLevel200ComesLevel1OfTheNextPass) {
    GameBoard* hud = StartOn(200);
    ASSERT_NE(hud, nullptr);
    // The stored level wraps from 200 to 1 and RePlayNum goes up by one, while the HUD counts on:
    // 200 + 1 = 201.
    Win(0, 0);
    EXPECT_EQ(client->Game->Level(), 1);
    EXPECT_EQ(client->Game->RePlayNum(), 1);
    EXPECT_EQ(ActiveScene(), "Level_1");
    EXPECT_EQ(hud->txtLevel->text(), "Level:201");
}

TEST_F(GamePassDialogTest, ALevelThatCannotLoadPlaysLevel1AndKeepsTheStoredLevel) {
    struct Row {
        const char* name;
        int stored;   // before the win
        bool broken;  // the next level's scene is a broken patch
    };
    ASSERT_NE(StartOn(1), nullptr);
    // From -5 the next level is -4, which has no scene; from 1 it is 2, whose scene text is
    // replaced by something that does not parse. Both end up in Level_1 by the same fallback.
    for (const Row& r : {Row{"out of range", -5, false}, Row{"a broken scene", 1, true}}) {
        SCOPED_TRACE(r.name);
        client->Game->SetLevel(r.stored);
        const int next = r.stored + 1;
        if (r.broken) {
            // Only the next level's name gets the bad text; nullopt for the others leaves Level_1
            // loading from its usual place.
            Engine::SceneManager::Get().SetSceneSource(
                [next](std::string_view name) -> std::optional<std::string> {
                    if (name == "Level_" + std::to_string(next)) return std::string("not json");
                    return std::nullopt;
                });
        }
        Engine::Log::Capture log;
        Win(0, 0);
        // Cleared before the checks so the bad text cannot reach a later load.
        Engine::SceneManager::Get().SetSceneSource({});
        EXPECT_EQ(ActiveScene(), "Level_1");
        // The stored level is the one that failed, not the 1 being played, and the logged error
        // has to name it.
        EXPECT_EQ(client->Game->Level(), next);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Level_" + std::to_string(next)))
            << log.Text();
        EXPECT_EQ(Top<GamePassDialog>(), nullptr);
    }
}

TEST_F(GamePassDialogTest, AtMostOneFollowUpBoardAfterTheClose) {
    struct Row {
        bool completes;  // the pass completes the new-park progress
        int coins;
        int bankedKeys;  // after the pass
        const char* board;
    };
    // 20 coins open nothing and 21 do; 2 keys open nothing and 3 do. Where several apply, double
    // coins come before the new park and the new park before the chest: 22 coins, a completed park
    // and 3 keys give only "double 22".
    const Row rows[] = {{false, 20, 2, nullptr},     {false, 21, 0, "double 21"},
                        {false, 21, 3, "double 21"}, {true, 0, 3, "new park"},
                        {true, 22, 3, "double 22"},  {false, 0, 3, "chest"}};
    ASSERT_NE(StartOn(1), nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.completes) + " " + std::to_string(r.coins) + " " +
                     std::to_string(r.bankedKeys));
        // 0.96 + 0.06 passes 1 and completes the park; 0 + 0.06 does not.
        RewardsModule::SetRewardGetNum(r.completes ? 0.96f : 0.0f);
        client->Game->SetKey(r.bankedKeys);
        // Six wins in a row would otherwise reach the interstitial and the gift, whose calls would
        // land in `seen` as well.
        client->Game->playerTimes = 0;
        seen.clear();
        Win(r.coins, 0);
        EXPECT_EQ(Top<GamePassDialog>(), nullptr);
        std::vector<std::string> want;
        if (r.board) want.emplace_back(r.board);
        EXPECT_EQ(seen, want);
        // Holds for the row with 22 coins too: the progress is used up even when the double-coin
        // board takes the new park's place.
        if (r.completes) {
            EXPECT_FLOAT_EQ(RewardsModule::rewardGetNum(), 0.0f);
        }
    }
}

TEST_F(GamePassDialogTest, SixPassesShowTheInterstitialAfterTheThirdAndTheGiftAfterTheSixth) {
    ASSERT_NE(StartOn(1), nullptr);
    std::vector<std::vector<std::string>> perPass;
    for (int pass = 1; pass <= 6; ++pass) {
        seen.clear();
        // The sixth win alone brings 21 coins, enough for a follow-up board, to show that the gift
        // comes first and does not replace it.
        Win(pass == 6 ? 21 : 0, 0);
        perPass.push_back(seen);
    }
    const std::vector<std::vector<std::string>> want = {{}, {}, {"inter ''"},
                                                        {}, {}, {"gift", "double 21"}};
    EXPECT_EQ(perPass, want);
    // Back at 0 after the sixth pass, so the cycle starts over.
    EXPECT_EQ(client->Game->playerTimes, 0);
}

TEST_F(GamePassDialogTest, TheBackdropTakesEveryPressWhileTheDialogShows) {
    GameBoard* hud = StartOn(1);
    ASSERT_NE(hud, nullptr);
    // A press without the dialog reaches the button, so the silence further down is the dialog's
    // doing and not a dead button.
    Click(*hud->btnPersonality);
    EXPECT_EQ(seen, std::vector<std::string>{"shop"});
    seen.clear();
    // Half a second keeps the dialog open, well before it closes at about 3.1 s.
    Win(0, 0, 0.5);
    ASSERT_NE(Top<GamePassDialog>(), nullptr);
    Click(*hud->btnPersonality);
    Click(*hud->btnUndo);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace ScreensTest
