// The four boards and the shop with the remote alone, navigation switched on as the TV edition
// switches it: no pointer reaches the event system. For each screen: the first focus, the set the
// arrows reach from every element reached so far (the visible buttons and cells, the hidden ones
// never), OK on each element clicking that element, and Back (nothing while not-now has not grown
// in, not-now once it has; the shop's close at once). The key chest is then played by keys.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/rewards_module.h"
#include "engine/ui/selectable.h"
#include "screens/boards/big_reward_board.h"
#include "screens/boards/double_coin_board.h"
#include "screens/boards/new_park_board.h"
#include "screens/boards/reward_board.h"
#include "screens/shop/personal_board.h"
#include "tests/screens/boards/board_fixture.h"
#include "tests/screens/boards/remote_keys.h"
#include "ui/stack/ui_behaviour.h"

namespace BoardTests {
namespace {

using GameClient::RewardsModule;
using GameClient::RewardType;
using RemoteTest::ClickCounter;
using RemoteTest::Remote;
using Set = std::set<std::string>;

Set Cells(const std::string& grid, int n) {
    Set s;
    for (int i = 0; i < n; ++i)
        s.insert(grid + "[" + std::to_string(i) + "]");
    return s;
}
Set operator+(Set a, const Set& b) {
    a.insert(b.begin(), b.end());
    return a;
}

struct Row {
    const char* name;
    std::function<void()> show;
    std::string first;
    /// Reached while not-now is still at scale 0 (empty: it shows from the start).
    Set early;
    /// Seconds from the opening until not-now has grown in.
    double grown;
    /// Reached once everything has come in.
    Set all;
    /// What Back clicks once not-now shows.
    std::string back;
};

class BoardKeys : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ZPlugin::Focus::FocusManager::Ins()->SetEnable(true);
        remote = std::make_unique<Remote>(runner_->app(), *input, [this](int n) { Step(n); });
    }
    void TearDown() override {
        EXPECT_EQ(remote->pointerFrames, 0);
        remote.reset();
        BoardFixture::TearDown();
    }
    /// Closes every group on the stack, once any video answer is in.
    void CloseAll() {
        Seconds(1);
        while (Groups() > 0) {
            menu->Back(true);
            Step(2);
        }
    }
    /// Opens a row's screen and lets its elements register; the screen's object.
    Engine::SceneObject* Open(const Row& row) {
        row.show();
        Step(10);
        auto* top = Top<ZUI::UIBehaviour>();
        return top ? &top->sceneObject() : nullptr;
    }
    /// The focus item labelled `label` under `screen`, or null.
    static ZPlugin::Focus::FocusItem* Find(Engine::SceneObject& screen, const std::string& label) {
        for (auto* item : screen.GetComponentsInChildren<ZPlugin::Focus::FocusItem>(false))
            if (Remote::Label(item) == label) return item;
        return nullptr;
    }
    std::unique_ptr<Remote> remote;

    std::vector<Row> Rows() {
        const Set prizes = Cells("gGroupRewardsView", 9);
        return {
            {"key chest",
             [this] {
                 game().SetKey(3);
                 RewardBoard::Show();
             },
             "gGroupRewardsView[0]", prizes, 6, prizes + Set{"btnNotNow"}, "btnNotNow"},
            {"key chest out of keys",
             [this] {
                 game().SetKey(0);
                 RewardBoard::Show();
             },
             "btnGetReward",
             {"btnGetReward"},
             6,
             {"btnGetReward", "btnNotNow"},
             "btnNotNow"},
            {"gift box",
             [] { BigRewardBoard::Show(); },
             "btnGetReward",
             {"btnGetReward"},
             3,
             {"btnGetReward", "btnNotNow"},
             "btnNotNow"},
            {"double coin",
             [] { DoubleCoinBoard::Show(25); },
             "btnGetReward",
             {"btnGetReward"},
             3,
             {"btnGetReward", "btnNotNow"},
             "btnNotNow"},
            {"new park",
             [] { NewParkBoard::Show(); },
             "btnGetReward",
             {"btnGetReward"},
             3.5,
             {"btnGetReward", "btnNotNow"},
             "btnNotNow"},
            {"shop",
             [] { PersonalBoard::Show(); },
             "btnGetReward",
             {},
             0,
             Set{"btnMidBtn1", "btnMidBtn2", "btnMidBtn3", "btnGetReward", "btnClose"} +
                 Cells("transCarGroup", 12),
             "btnClose"},
        };
    }
};

TEST_F(BoardKeys, EachScreenByTheRemote) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        Engine::SceneObject* board = Open(row);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(Remote::Focused(), row.first);
        ClickCounter clicks(*board);
        if (!row.early.empty()) {
            EXPECT_EQ(remote->Reached(), row.early);
            remote->Back();
            EXPECT_EQ(Groups(), 1);
        }
        Seconds(row.grown);
        EXPECT_EQ(remote->Reached(), row.all);
        EXPECT_TRUE(clicks.Take().empty());
        remote->Back();
        EXPECT_EQ(clicks.Take(), std::vector<std::string>{row.back});
        EXPECT_EQ(Groups(), 0);
        CloseAll();

        // OK clicks the focused element, and that one only (each on a fresh screen); the
        // shop's selected tab is disabled and clicks nothing.
        for (const std::string& label : row.all) {
            SCOPED_TRACE(label);
            board = Open(row);
            ASSERT_NE(board, nullptr);
            Seconds(row.grown);
            ClickCounter counter(*board);
            ZPlugin::Focus::FocusItem* item = Find(*board, label);
            ASSERT_NE(item, nullptr);
            const auto* button = item->sceneObject().GetComponent<Engine::UI::Button>();
            const bool live = button == nullptr || button->IsInteractable();
            EXPECT_EQ(live, label != "btnMidBtn1");
            remote->Focus(item);
            remote->Ok();
            EXPECT_EQ(counter.Take(), live ? std::vector<std::string>{label}
                                           : std::vector<std::string>{});
            CloseAll();
        }
    }
    EXPECT_EQ(Errors(), 0u) << log->Text();
}

// Three prizes opened left to right; out of keys the focus goes to the offer, the prizes under it
// out of reach; after the video it comes back to the first prize still closed.
TEST_F(BoardKeys, TheKeyChestPlayedByKeys) {
    game().SetKey(3);
    const Set prizes = Cells("gGroupRewardsView", 9);
    RewardBoard::Show();
    Step(10);
    RewardBoard* board = Top<RewardBoard>();
    ASSERT_NE(board, nullptr);
    const int coins = game().Coin();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Remote::Focused(), "gGroupRewardsView[" + std::to_string(i) + "]");
        remote->Ok();
        EXPECT_EQ(game().Key(), 2 - i);
        remote->Press(Engine::KeyCode::RightArrow);
    }
    EXPECT_GT(game().Coin(), coins);
    Seconds(0.5);
    EXPECT_EQ(Remote::Focused(), "btnGetReward");
    EXPECT_EQ(remote->Reached(), Set{"btnGetReward"});
    remote->Ok();
    ASSERT_TRUE(runner_->StepUntil([&] { return game().Key() == 3; }, 120));
    Step(2);
    EXPECT_EQ(board->getRewardTimes, 1);
    EXPECT_EQ(Remote::Focused(), "gGroupRewardsView[3]");
    Seconds(5);
    EXPECT_EQ(remote->Reached(), prizes + Set{"btnNotNow"});
    // An opened prize takes the focus but OK on it spends nothing.
    remote->Focus(Find(board->sceneObject(), "gGroupRewardsView[0]"));
    remote->Ok();
    EXPECT_EQ(game().Key(), 3);
    remote->Back();
    EXPECT_EQ(Groups(), 0);
    EXPECT_EQ(Errors(), 0u) << log->Text();
}

// Each tab by OK: the focus stays on the tab, the arrows reach that tab's cells only; OK on the
// buy button buys one item of the tab and OK on an owned car chooses it.
TEST_F(BoardKeys, TheShopByKeys) {
    RewardsModule::SetOwned("car9", true);
    PersonalBoard::Show();
    Step(10);
    PersonalBoard* shop = Top<PersonalBoard>();
    ASSERT_NE(shop, nullptr);
    const Set fixed{"btnMidBtn1", "btnMidBtn2", "btnMidBtn3", "btnGetReward", "btnClose"};
    struct Tab {
        const char* button;
        const char* grid;
        int cells;
        RewardType type;
    };
    for (const Tab& tab : {Tab{"btnMidBtn2", "transParkGroup", 12, RewardType::Park},
                           Tab{"btnMidBtn3", "transBGIMGGroup", 5, RewardType::Skin},
                           Tab{"btnMidBtn1", "transCarGroup", 12, RewardType::Car}}) {
        SCOPED_TRACE(tab.button);
        remote->Focus(Find(shop->sceneObject(), tab.button));
        remote->Ok();
        Step(5);
        EXPECT_EQ(shop->nowType, tab.type);
        EXPECT_EQ(Remote::Focused(), tab.button);
        EXPECT_EQ(remote->Reached(), fixed + Cells(tab.grid, tab.cells));

        game().SetCoin(RewardsModule::getRewardCost(tab.type));
        const auto left = rewards().NotOwned(tab.type).size();
        remote->Focus(Find(shop->sceneObject(), "btnGetReward"));
        remote->Ok();
        EXPECT_EQ(game().Coin(), 0);
        EXPECT_EQ(rewards().NotOwned(tab.type).size(), left - 1);
    }
    // Car 9 is the ninth cell of the car grid.
    remote->Focus(Find(shop->sceneObject(), "transCarGroup[8]"));
    remote->Ok();
    EXPECT_EQ(RewardsModule::nowCarIndex(), 9);
    remote->Back();
    EXPECT_EQ(Groups(), 0);
    EXPECT_EQ(Errors(), 0u) << log->Text();
}

}  // namespace
}  // namespace BoardTests
