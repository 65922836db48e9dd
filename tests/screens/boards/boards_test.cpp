// The four boards and the shop, headless over the real stack, event system, client and ads
// module: their tables, their closing, and the video races (an answer after the board went, two
// presses in one frame, a screen opened above a board).
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "client/personal_item.h"
#include "client/reward_item.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/localization/localized_util.h"
#include "framework/prefs/user_prefs_aes.h"
#include "screens/boards/big_reward_board.h"
#include "screens/boards/double_coin_board.h"
#include "screens/boards/new_park_board.h"
#include "screens/boards/reward_board.h"
#include "screens/common/common_tip.h"
#include "screens/shop/personal_board.h"
#include "tests/screens/boards/board_fixture.h"

namespace BoardTests {
namespace {

using Engine::LogLevel;
using GameClient::GameModule;
using GameClient::RewardItemData;
using GameClient::RewardsModule;
using GameClient::RewardType;

// A null component gives -1, so the checks for exactly 0 or 1, or for more than 1, fail with a
// message instead of crashing.
float ScaleX(const Engine::Component* c) {
    return c ? c->transform().localScale().x : -1;
}
// Looks at the object's own active flag and not at its parents', and a null component counts as
// hidden.
bool Shown(const Engine::Component* c) {
    return c && c->sceneObject().activeSelf();
}
/// Owns every item of a kind except the ones listed (1-based indices).
void OwnAllBut(RewardsModule& rewards, RewardType type, std::set<int> left) {
    // Listed items are set to unowned even if an earlier round gave them away, so loops can call
    // this again to restore their starting state. NotOwned and nowRewardsList are read right
    // afterwards, hence the refresh at the end.
    for (const auto& e : rewards.RewardList)
        if (e.type == type) RewardsModule::SetOwned(e.name, left.count(e.index) == 0);
    rewards.RefreshList();
}

// --- key chest ----------------------------------------------------------------------------

class KeyChest : public BoardFixture {
protected:
    // The purse is set before the board opens, so the board comes up with that count. Returns null
    // if no key chest is on top after one step.
    RewardBoard* Open(int keys) {
        game().SetKey(keys);
        RewardBoard::Show();
        Step(1);
        return Top<RewardBoard>();
    }
};

TEST_F(KeyChest, TheShuffleIsAPermutationThatEmptiesItsSourceAndCanPutTheLastPrizeFirst) {
    const auto prizes = RewardsModule::GetBigReward();
    bool lastFirst = false;
    for (int seed = 1; seed <= 60; ++seed) {
        // Each round seeds the gameplay stream anew, so the 60 orders are the same on every run.
        Engine::Random::Gameplay().Seed(seed);
        // RandomList empties the vector it is given, so it gets a copy and `prizes` stays whole
        // for the comparison.
        auto source = prizes;
        const auto shuffled = RewardBoard::RandomList(source);
        EXPECT_TRUE(source.empty());
        ASSERT_EQ(shuffled.size(), prizes.size());
        EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), prizes.begin(),
                                        [](const RewardItemData& a, const RewardItemData& b) {
                                            return a.type == b.type && a.Count == b.Count;
                                        }));
        // A draw whose range stopped one short of the end could never put the last prize first,
        // and the permutation check alone would not notice. One hit among the 60 seeds is enough.
        lastFirst |= shuffled.front().type == prizes.back().type;
    }
    EXPECT_TRUE(lastFirst);
    std::vector<RewardItemData> none;
    EXPECT_TRUE(RewardBoard::RandomList(none).empty());
}

// Each row plays a chest to the point where its last key goes. After no video or one video the
// offer slides in; after two the board closes by itself about a second later.
TEST_F(KeyChest, OutOfKeysTable) {
    struct Case {
        const char* name;
        int videos;  // watched on this board before the last key goes
        bool offer;
        bool closes;
    };
    const Case cases[] = {{"no video yet", 0, true, false},
                          {"one video", 1, true, false},
                          {"two videos", 2, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardBoard* board = Open(1);
        ASSERT_NE(board, nullptr);
        EXPECT_FLOAT_EQ(ScaleX(board->imgShadow.Get()), 0);
        for (int v = 0; v < c.videos; ++v) {
            // Spends the whole purse in one call: one key in the first round, the three keys from
            // the previous video in later ones. The half second lets the offer appear before its
            // button is tapped.
            ASSERT_TRUE(game().UseKey(game().Key()));
            Seconds(0.5);
            Tap(board->btnGetReward.Get());
            Seconds(1);
            EXPECT_EQ(game().Key(), 3);
            EXPECT_FLOAT_EQ(ScaleX(board->imgShadow.Get()), 0);
        }
        EXPECT_EQ(board->getRewardTimes, c.videos);
        // Taken before the last key goes, since the count has to drop by exactly one in the
        // closing row and stay put in the others.
        const int groups = Groups();
        ASSERT_TRUE(game().UseKey(game().Key()));
        // The refresh event fires twice more: the board still closes once.
        GameModule::EventOnRefreshCoinKey.Trigger();
        GameModule::EventOnRefreshCoinKey.Trigger();
        // 0.9 s and then 0.2 s bracket the closing: the board must still be there at 0.9 s and
        // gone by 1.1 s.
        Seconds(0.9);
        EXPECT_EQ(Groups(), groups);
        if (c.offer) {
            EXPECT_FLOAT_EQ(ScaleX(board->imgShadow.Get()), 1);
        }
        EXPECT_FALSE(Shown(board->imgKeyIcon1.Get()));
        Seconds(0.2);
        EXPECT_EQ(Groups(), c.closes ? groups - 1 : groups);
        Seconds(1.5);
        EXPECT_EQ(Groups(), c.closes ? groups - 1 : groups);
        // A board that made the offer stays until it is dismissed. Each row has to end with an
        // empty stack, because the next one opens its own board.
        if (!c.closes) Tap(Top<RewardBoard>()->btnNotNow.Get());
        EXPECT_EQ(Groups(), 0);
    }
    EXPECT_EQ(Errors(), 0u) << log->Text();
}

// The icon of the highest remaining key pulses above scale 1: icon 3 with three keys, icon 2 once
// one is spent. The icon that stops must return to scale 1, or it would come back at whatever size
// the pulse had reached.
TEST_F(KeyChest, OnlyTheLastKeyPulsesAndABadCountHidesTheIcons) {
    RewardBoard* board = Open(3);
    ASSERT_NE(board, nullptr);
    Seconds(0.6);
    EXPECT_GT(ScaleX(board->imgKeyIcon3.Get()), 1.01f);
    ASSERT_TRUE(game().UseKey());
    Seconds(0.3);
    EXPECT_FLOAT_EQ(ScaleX(board->imgKeyIcon1.Get()), 1);
    EXPECT_FLOAT_EQ(ScaleX(board->imgKeyIcon3.Get()), 1);
    EXPECT_FALSE(Shown(board->imgKeyIcon3.Get()));
    EXPECT_GT(ScaleX(board->imgKeyIcon2.Get()), 1.01f);

    // A stored count beyond the purse's limit.
    ZPlugin::Security::UserPrefsAES::SetInt("Key", 5);
    GameModule::EventOnRefreshCoinKey.Trigger();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "钥匙数量有误"));
    for (auto* icon :
         {board->imgKeyIcon1.Get(), board->imgKeyIcon2.Get(), board->imgKeyIcon3.Get()})
        EXPECT_FALSE(Shown(icon));
    EXPECT_EQ(game().Coin(), 50);
}

TEST_F(KeyChest, AVideoWithOneKeyLeftGivesThreeAndNotNowGrowsInAt5Point5Seconds) {
    RewardBoard* board = Open(1);
    ASSERT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(ScaleX(board->btnNotNow.Get()), 0);
    // 5.4 s and then 5.7 s after opening bracket the moment not-now starts to grow.
    Seconds(5.4);
    EXPECT_FLOAT_EQ(ScaleX(board->btnNotNow.Get()), 0);
    Seconds(0.3);
    EXPECT_GT(ScaleX(board->btnNotNow.Get()), 0);
    // Called directly, because with a key left the offer and its button are not on screen. The
    // video fills the purse up to 3: one key plus a video gives 3, not 4.
    board->WatchAds();
    Seconds(1);
    EXPECT_EQ(game().Key(), 3);
    EXPECT_EQ(board->getRewardTimes, 1);
    EXPECT_FLOAT_EQ(ScaleX(board->imgShadow.Get()), 0);

    Seconds(5);
    Tap(board->btnNotNow.Get());
    EXPECT_EQ(Groups(), 0);
    Step(1);
    // A handler left registered by the closed board would run here and show up in the two log
    // checks below.
    GameModule::EventOnRefreshCoinKey.Trigger();  // reaches no board
    EXPECT_EQ(Errors(), 0u) << log->Text();
    EXPECT_EQ(log->Count(LogLevel::Exception), 0u);
}

TEST_F(KeyChest, TheOfferPanelTakesTapsOffItsButtons) {
    RewardBoard* board = Open(1);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(game().UseKey());
    Seconds(1);
    ASSERT_FLOAT_EQ(ScaleX(board->imgShadow.Get()), 1);
    // A blank spot of the offer, over the first face-down prize.
    const Engine::RectTransform* panel = board->imgShadow->sceneObject().rectTransform();
    // The point lies 150 local units in from the panel's top left corner; TransformPoint turns it
    // into the position the tap is sent to.
    const Engine::Rect r = panel->rect();
    const Engine::Vector3 p = panel->TransformPoint({r.xMin() + 150, r.yMax() - 150, 0});
    input->Tap({p.x, p.y});
    Seconds(0.5);
    // The purse is empty, so a prize that received the tap would answer with a tip. No tip means
    // the panel kept the tap to itself.
    EXPECT_EQ(CommonTip::Ins(), nullptr) << "the tap reached a prize under the offer";
    EXPECT_EQ(Groups(), 1);
}

// --- gift box -----------------------------------------------------------------------------

class GiftBox : public BoardFixture {};

TEST_F(GiftBox, RollTable) {
    struct Case {
        float roll;
        bool allCarsOwned;
        int coins;  // gained
        bool car;
    };
    // The coin bands are 22.5 wide and include their upper end: 22.5 still pays 50 and 22.51 pays
    // 100, and so on up to 90, which pays 200. Above 90 comes a car, or 300 coins once every car
    // is owned.
    const Case cases[] = {{0, false, 50, false},       {22.5f, false, 50, false},
                          {22.51f, false, 100, false}, {45, false, 100, false},
                          {67.5f, false, 150, false},  {90, false, 200, false},
                          {90.01f, false, 0, true},    {100, true, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        // Run again for each row because a won car changes ownership. With only car 5 left, the
        // car prize has a single possible outcome.
        OwnAllBut(rewards(), RewardType::Car, c.allCarsOwned ? std::set<int>{} : std::set<int>{5});
        RewardsModule::SetBuyCarNum(2);
        game().SetCoin(0);
        const auto before = rewards().nowRewardsList.size();
        BigRewardBoard::GrantPrize(c.roll);
        EXPECT_EQ(game().Coin(), c.coins);
        // nowRewardsList holds what is still unowned, so winning a car shortens it by one and
        // winning coins leaves it alone.
        EXPECT_EQ(rewards().nowRewardsList.size(), c.car ? before - 1 : before);
        if (c.car) {
            EXPECT_TRUE(rewards().NotOwned(RewardType::Car).empty());
        }
        // A won car is not counted as a bought one: the purchase count stays at the 2 set above.
        EXPECT_EQ(RewardsModule::buyCarNum(), 2);
    }
}

TEST_F(GiftBox, TheVideoPaysAndClosesAtOnceAndTheBannerComesAfterATenthAndGoes) {
    BigRewardBoard::Show();
    Step(1);
    BigRewardBoard* board = Top<BigRewardBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(banner.empty());
    // Nothing is recorded right after opening and "show" is there 0.2 s later, so the banner call
    // is delayed rather than made on opening.
    Seconds(0.2);
    EXPECT_EQ(banner, std::vector<std::string>{"show"});
    const int coins = game().Coin();
    const auto owned = rewards().nowRewardsList.size();
    Tap(board->btnGetReward.Get());
    // The tap only starts the video; the board has to stay until the answer arrives.
    EXPECT_EQ(Groups(), 1);
    Seconds(1);
    EXPECT_EQ(Groups(), 0);
    // The prize is random, so either more coins or one unowned item fewer counts as paid.
    EXPECT_TRUE(game().Coin() > coins || rewards().nowRewardsList.size() == owned - 1);
    EXPECT_EQ(banner.back(), "hide");

    // Closed before its delayed show: the banner never comes.
    banner.clear();
    BigRewardBoard::Show();
    Step(1);
    Tap(Top<BigRewardBoard>()->btnNotNow.Get());
    Seconds(1);
    EXPECT_EQ(banner, std::vector<std::string>{"hide"});
}

// --- double coin --------------------------------------------------------------------------

class DoubleCoin : public BoardFixture {
protected:
    // Counts the children of the tips layer whose names begin with "Coin": rfind with start
    // position 0 can match only at the very beginning, and each match adds 1.
    int FlyingCoins() const {
        int n = 0;
        for (int i = 0; i < tips->transform().childCount(); ++i)
            n += tips->transform().GetChild(i).sceneObject().name().rfind("Coin", 0) == 0;
        return n;
    }
};

// The board offers five times its argument: 25 * 5 = 125, which takes the purse from 10 to 135.
TEST_F(DoubleCoin, TheVideoPaysFiveTimesAndTheCoinsFlyAndLandThenTheBoardCloses) {
    game().SetCoin(10);
    DoubleCoinBoard::Show(25);
    Step(1);
    DoubleCoinBoard* board = Top<DoubleCoinBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->txtCoinIconText->text(), "+125");
    EXPECT_EQ(board->txtCoinCount->text(), "10");
    Tap(board->btnGetReward.Get());
    // Stops at the step where the coins are credited, so the flight and the disabled buttons are
    // seen at their start. The 120 steps are only a limit.
    ASSERT_TRUE(runner_->StepUntil([&] { return game().Coin() == 135; }, 120));
    EXPECT_EQ(board->txtCoinCount->text(), "135");
    const int flying = FlyingCoins();
    EXPECT_GE(flying, 15);
    EXPECT_LE(flying, 19);
    // Both buttons are off while the coins fly, so a second press can neither start another video
    // nor close the board under them.
    EXPECT_FALSE(board->btnGetReward->interactable());
    EXPECT_FALSE(board->btnNotNow->interactable());
    // Just past the one second a flight lasts: the coins are gone but the board remains for a
    // moment before it closes by itself.
    Seconds(1.05);
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_EQ(Groups(), 1);
    Seconds(1);
    EXPECT_EQ(Groups(), 0);
    EXPECT_EQ(game().Coin(), 135);
}

TEST_F(DoubleCoin, AFlightEndsExactlyOnTheCounter) {
    DoubleCoinBoard::Show(21);
    Step(1);
    DoubleCoinBoard* board = Top<DoubleCoinBoard>();
    ASSERT_NE(board, nullptr);
    const Engine::Vector3 target = board->imgCoinIconTop->transform().position();
    // Launches the effect directly, without a video, so that a single flight can be followed from
    // its first step.
    board->GetCurrencyEff(board->imgCoinIcon->transform().position());
    // The newest child of the tips layer is taken as the coin just launched.
    Engine::Transform* coin = &tips->transform().GetChild(tips->transform().childCount() - 1);
    // Turns false once the object is destroyed. The raw `coin` pointer may be read only while this
    // still holds, which the loop checks before each pass.
    Engine::Ref<Engine::SceneObject> ref(&coin->sceneObject());
    // One placement per fixed step along the curves; the coin goes at the step where 1 s has
    // passed, right after its last placement, on the counter.
    Engine::Vector3 last{};
    int frames = 0;
    for (; frames < 90 && ref; ++frames) {
        // Read before the step, so when the step destroys the coin `last` still keeps its final
        // placement. The limit of 90 ends the loop if the coin never goes.
        last = coin->position();
        Step(1);
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(frames, 60);
    EXPECT_NEAR(last.x, target.x, 2.0f);
    EXPECT_NEAR(last.y, target.y, 2.0f);
    EXPECT_NEAR(last.z, 0, 1e-3f);
}

TEST_F(DoubleCoin, NotNowGrantsNothingAndAClosedBoardLeavesNoCoinBehind) {
    game().SetCoin(10);
    DoubleCoinBoard::Show(25);
    Step(1);
    Seconds(7);
    Tap(Top<DoubleCoinBoard>()->btnNotNow.Get());
    EXPECT_EQ(Groups(), 0);
    // The board is closed; a refresh reaching it now must not pay or log anything.
    GameModule::EventOnRefreshCoinKey.Trigger();
    EXPECT_EQ(game().Coin(), 10);
    EXPECT_EQ(banner.back(), "hide");

    DoubleCoinBoard::Show(25);
    Step(1);
    Tap(Top<DoubleCoinBoard>()->btnGetReward.Get());
    ASSERT_TRUE(runner_->StepUntil([&] { return game().Coin() == 135; }, 120));
    // Half a second into the one-second flight, so coins are still in the air when the board is
    // closed.
    Seconds(0.5);
    EXPECT_GT(FlyingCoins(), 0);
    menu->Back(true);
    Step(2);
    // The coins are children of the tips layer and not of the board, so closing the board does not
    // remove them along with its own objects; they need their own clean-up.
    EXPECT_EQ(FlyingCoins(), 0);
    // The reward was credited when the video answered, so cutting the flight short takes nothing
    // back.
    EXPECT_EQ(game().Coin(), 135);
    EXPECT_EQ(Errors(), 0u) << log->Text();
}

// --- new car park -------------------------------------------------------------------------

class NewPark : public BoardFixture {};

// With no park left to offer, Show pays the consolation straight away and leaves the stack empty,
// so a caller cannot count on a board being there afterwards.
TEST_F(NewPark, EveryParkOwnedPaysThreeHundredWithATipAndOpensNothing) {
    OwnAllBut(rewards(), RewardType::Park, {});
    game().SetCoin(0);
    NewParkBoard::Show();
    Step(1);
    EXPECT_EQ(game().Coin(), 300);
    EXPECT_EQ(Groups(), 0);
    ASSERT_NE(CommonTip::Ins(), nullptr);
    EXPECT_EQ(CommonTip::Ins()->Content->text(), "You own every car park: +300 coins");
}

TEST_F(NewPark, TheLastParkIsOfferedAndOwnedAfterTheVideoThenTheNextShowPays) {
    OwnAllBut(rewards(), RewardType::Park, {12});
    game().SetCoin(0);
    NewParkBoard::Show();
    Step(1);
    NewParkBoard* board = Top<NewParkBoard>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->rewardList.size(), 1u);
    // RandomNum is a position in rewardList, while `index` is the park's own 1-based number. With
    // one entry the position can only be 0, and it still has to lead to park 12.
    EXPECT_EQ(board->rewardList[board->RandomNum].index, 12);
    EXPECT_EQ(board->imgParkIcon->sprite()->Name(), "Icon_Park12");
    // One step after opening the button is still growing in, so it has not reached full size.
    EXPECT_LT(ScaleX(board->btnGetReward.Get()), 1);
    Tap(board->btnGetReward.Get());
    Seconds(1);
    EXPECT_EQ(Groups(), 0);
    EXPECT_TRUE(rewards().NotOwned(RewardType::Park).empty());
    // A park won by video brings no coins; the 300 come only when there is nothing left to offer,
    // as the second Show proves.
    EXPECT_EQ(game().Coin(), 0);
    NewParkBoard::Show();
    EXPECT_EQ(game().Coin(), 300);
    EXPECT_EQ(Groups(), 0);
}

// Seeds 1 to 30 are replayed the same way on each run, and together they must offer all three
// candidates; a draw that could not reach the first or the last entry would leave 3 or 12 out of
// the set.
TEST_F(NewPark, NotNowGrantsNothingAndEveryCandidateGetsOffered) {
    OwnAllBut(rewards(), RewardType::Park, {3, 7, 12});
    std::set<int> offered;
    for (int seed = 1; seed <= 30; ++seed) {
        Engine::Random::Gameplay().Seed(seed);
        NewParkBoard::Show();
        Step(1);
        NewParkBoard* board = Top<NewParkBoard>();
        ASSERT_NE(board, nullptr);
        offered.insert(board->rewardList[board->RandomNum].index);
        // Called directly, since the button has not grown in one step after opening.
        board->OnNotNowBtnClick();
        Step(1);
    }
    EXPECT_EQ(offered, (std::set<int>{3, 7, 12}));
    EXPECT_EQ(rewards().NotOwned(RewardType::Park).size(), 3u);
    EXPECT_EQ(Groups(), 0);
}

// --- races, for each video board ----------------------------------------------------------

class Races : public BoardFixture {
protected:
    /// The purse and flags a reward changes, as one text.
    std::string Earned() {
        // Coins, keys and the number of unowned items joined by slashes: 100 coins, no keys and 30
        // items left read "100/0/30". Comparing two such texts covers every kind of reward at
        // once.
        return std::to_string(game().Coin()) + "/" + std::to_string(game().Key()) + "/" +
               std::to_string(rewards().nowRewardsList.size());
    }
    // Top<T>() gives null unless the top screen is of that type, so the first match is the board
    // in front. Null when the top screen is none of the four.
    Engine::UI::Button* VideoButton() {
        if (auto* b = Top<RewardBoard>()) return b->btnGetReward.Get();
        if (auto* b = Top<BigRewardBoard>()) return b->btnGetReward.Get();
        if (auto* b = Top<DoubleCoinBoard>()) return b->btnGetReward.Get();
        if (auto* b = Top<NewParkBoard>()) return b->btnGetReward.Get();
        return nullptr;
    }
    struct Row {
        const char* name;
        void (*open)();
    };
    /// What one reward makes of the purse text of `Open`: 3 keys, +125 coins, the park, or the
    /// gift box's roll of the stream seeded by `Open`.
    std::string Paid(const Row& row, const std::string& before) {
        // Held as a std::string so that the comparisons below look at the text and not at
        // pointers.
        const std::string name = row.name;
        const std::string left = std::to_string(rewards().nowRewardsList.size());
        if (name == "key chest") return "100/3/" + left;
        if (name == "double coin") return "225/0/" + left;
        if (name == "new park") return "100/0/" + left;
        // The gift box: one band's coins, or the car without coins.
        const int gain = game().Coin() - 100;
        // The part after the last slash is the unowned count before the reward: "100/0/30" gives
        // 30, and 30 - 1 = 29 equal to the count now means a car was won.
        const bool car =
            std::to_string(std::stoi(before.substr(before.rfind('/') + 1)) - 1) == left;
        const bool once =
            car ? gain == 0
                : (gain == 50 || gain == 100 || gain == 150 || gain == 200 || gain == 300);
        // When the gain fits a single prize the current purse text is returned, so the caller's
        // comparison holds. Otherwise the text describes the gain, cannot equal a purse text, and
        // appears in the failure message.
        return once ? Earned() : "paid " + std::to_string(gain) + (car ? " and a car" : "");
    }
    static std::vector<Row> Boards() {
        return {{"key chest", [] { RewardBoard::Show(); }},
                {"gift box", [] { BigRewardBoard::Show(); }},
                {"double coin", [] { DoubleCoinBoard::Show(25); }},
                {"new park", [] { NewParkBoard::Show(); }}};
    }
    /// Opens a board with a known purse: 0 keys, 100 coins, cars 5 and parks 4 left; the gift
    /// box rolls in its 50-coin band.
    void Open(const Row& row) {
        // Purse, ownership and seed are all set before the board opens, because the new park offer
        // is drawn from what is unowned, and rewards won in the previous row would otherwise carry
        // over.
        game().SetKey(0);
        game().SetCoin(100);
        OwnAllBut(rewards(), RewardType::Car, {5});
        OwnAllBut(rewards(), RewardType::Park, {4});
        Engine::Random::Gameplay().Seed(3);
        row.open();
        Step(1);
    }
};

TEST_F(Races, AnAnswerAfterTheBoardClosedPaysOnceAndClosesNothing) {
    for (const Row& row : Boards()) {
        SCOPED_TRACE(row.name);
        Open(row);
        const std::string before = Earned();
        ASSERT_NE(VideoButton(), nullptr);
        Tap(VideoButton());
        menu->Back(true);  // gone while the video plays
        Step(1);
        // This chest is what a late answer would close if it simply went for the top of the stack.
        RewardBoard::Show();  // something else is on top when the answer comes
        Step(1);
        const int groups = Groups();
        Seconds(2);
        // The reward is owed although its board is gone, so the purse has to change, while the
        // group count must not.
        EXPECT_NE(Earned(), before);
        EXPECT_EQ(Groups(), groups);
        const std::string paid = Earned();
        Seconds(2);
        // A further two seconds without change show that the answer was paid once.
        EXPECT_EQ(Earned(), paid);
        while (Groups() > 0)
            menu->Back(true);
        Step(1);
    }
    EXPECT_EQ(Errors(), 0u) << log->Text();
}

TEST_F(Races, TwoPressesInOneFrameStartOneVideoAndPayOnce) {
    for (const Row& row : Boards()) {
        SCOPED_TRACE(row.name);
        Open(row);
        const int sent = videosSent;
        const std::string before = Earned();
        Engine::UI::Button* button = VideoButton();
        ASSERT_NE(button, nullptr);
        // The tap is delivered with the next step and Press acts at once, so both presses fall
        // before the board has had a frame to react.
        input->Tap(ScreenPoint(*button));
        button->Press();  // the same frame as the tap
        Step(2);
        EXPECT_EQ(videosSent, sent + 1);
        Seconds(3);
        const std::string paid = Earned();
        // Checked against exactly one reward: for the double coin board 100 + 125 = 225, where a
        // second payment would give 350.
        EXPECT_EQ(paid, Paid(row, before));
        while (Groups() > 0)
            menu->Back(true);
        Step(1);
    }
}

TEST_F(Races, AGroupAboveABoardClosesWithItAndTheScreenBelowStays) {
    for (const Row& row : Boards()) {
        SCOPED_TRACE(row.name);
        PersonalBoard::Show();  // the screen below
        Step(1);
        Open(row);
        ASSERT_EQ(Groups(), 2);
        // Remembered before the overlay goes on top, since Top() would no longer find the chest
        // then. Null for the other three boards.
        RewardBoard* chest = Top<RewardBoard>();
        Tap(VideoButton());
        menu->Overlay({"UI/BigRewardBoard"});  // opened above the board while the video plays
        Step(1);
        ASSERT_EQ(Groups(), 3);
        // Long enough for the video's answer. A board that closes on it takes the group above
        // along, bringing the count from 3 to 1 and leaving the shop.
        Seconds(3);
        if (chest) {
            // The key chest stays after a video; its closing routine closes it.
            EXPECT_EQ(Groups(), 3);
            // The routine is started on the chest itself while another group lies above it; the
            // wait covers the pause before it closes.
            chest->StartRoutine(chest->Back());
            Seconds(1.5);
        }
        EXPECT_EQ(Groups(), 1);
        EXPECT_NE(Top<PersonalBoard>(), nullptr);
        menu->Back(true);
        Step(1);
    }
}

TEST_F(Races, AMissingTemplateOpensNothingAndSpendsNothingAndABadArgumentOffersZero) {
    const std::filesystem::path none = dir_ / "no-resources";
    std::filesystem::create_directories(none);
    Engine::AssetStore empty{none};
    // Points the resource manager at a store over an empty folder, so no template can be loaded.
    // The store is a local object, so the shipped one has to be put back before this test ends,
    // and before the second half, which needs a real board.
    ZPlugin::Update::ResManager::UseBuiltInStore(&empty);
    for (const Row& row : Boards()) {
        SCOPED_TRACE(row.name);
        Open(row);
        EXPECT_EQ(Groups(), 0);
        // Coins and keys are still those set by Open, so a board that could not be shown neither
        // paid nor charged anything.
        EXPECT_EQ(Earned(), "100/0/" + std::to_string(rewards().nowRewardsList.size()));
    }
    EXPECT_TRUE(log->Contains(LogLevel::Error, "找不到界面模板: UI/DoubleCoinBoard"));
    ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);

    // The argument is a string where the board expects a number. It must fall back to 0 coins
    // instead of throwing or reading the text as 25.
    menu->Cover({"UI/DoubleCoinBoard"}, false, {std::any(std::string("25"))});
    Step(1);
    ASSERT_NE(Top<DoubleCoinBoard>(), nullptr);
    EXPECT_EQ(Top<DoubleCoinBoard>()->coinNum, 0);
    EXPECT_EQ(Top<DoubleCoinBoard>()->txtCoinIconText->text(), "+0");
}

// --- banner strip -------------------------------------------------------------------------

TEST_F(Races, WithTheBannerUpNoBoardButtonLiesInTheBottomStrip) {
    const char* templates[] = {"UI/RewardBoard", "UI/BigRewardBoard", "UI/DoubleCoinBoard",
                               "UI/NewParkBoard", "UI/PersonalBoard"};
    for (const auto& [w, h] : {std::pair{1080, 1920}, {1080, 2338}, {1440, 1920}}) {
        // Set before the board opens, so that the board is laid out for this size.
        Engine::Screen::SetSize(w, h);
        for (const char* name : templates) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(w) + "x" + std::to_string(h));
            // Without keys the chest comes up with its offer, so the offer's buttons are measured
            // too.
            game().SetKey(0);
            menu->Cover({name}, false);
            // Measured earlier, a button still at scale 0 would collapse to a point and its lower
            // edge would look higher than it ends up.
            Seconds(8);  // every entrance grown in
            // The smaller of the two ratios to a 1080 x 1920 layout. For 1080 x 2338 it is
            // min(1.22, 1) = 1 and for 1440 x 1920 min(1, 1.33) = 1, so the strip is 150 pixels
            // high in each of these sizes.
            const float scale = static_cast<float>(h) / 1920.0f < static_cast<float>(w) / 1080.0f
                                    ? static_cast<float>(h) / 1920.0f
                                    : static_cast<float>(w) / 1080.0f;
            const float strip = 150 * scale;
            // Goes to the group just opened and collects its active buttons; the `false` leaves
            // inactive ones out.
            auto buttons = menu->Pages.back()
                               ->Groups.back()
                               ->Items[0]
                               .Instance->GetComponentsInChildren<Engine::UI::Button>(false);
            // With no buttons the loop below would pass without checking anything.
            ASSERT_FALSE(buttons.empty());
            for (Engine::UI::Button* b : buttons) {
                const Engine::RectTransform* rt = b->sceneObject().rectTransform();
                // The rectangle's x and y are its lower left corner in local units, so this is the
                // button's lower edge on the screen.
                const Engine::Vector3 low =
                    rt->TransformPoint(Engine::Vector3{rt->rect().x, rt->rect().y, 0});
                EXPECT_GT(low.y, strip) << b->name();
            }
            menu->Back(true);
            Step(1);
        }
    }
}

}  // namespace
}  // namespace BoardTests

namespace BoardTests {
namespace {

// --- shop ---------------------------------------------------------------------------------

class Shop : public BoardFixture {
protected:
    PersonalBoard* Open() {
        PersonalBoard::Show();
        Step(1);
        Seconds(0.5);  // the pop-in done, the grids laid out
        return PersonalBoard::Ins();
    }
    // Any kind other than car and park maps to the third tab.
    Engine::UI::Button* TabButton(PersonalBoard& shop, RewardType type) {
        return (type == RewardType::Car    ? shop.btnMidBtn1
                : type == RewardType::Park ? shop.btnMidBtn2
                                           : shop.btnMidBtn3)
            .Get();
    }
    // The kind has to match too, since car 1 and park 1 share an index. Null when no cell fits.
    GameClient::PersonalItem* Cell(PersonalBoard& shop, RewardType type, int index) {
        for (const auto& c : shop.newList)
            if (c && c->type == type && c->index == index) return c.Get();
        return nullptr;
    }
    // Counts what the cells display and not what the module has stored, so it also shows whether
    // the grid was refreshed after a purchase.
    static int Unlocked(PersonalBoard& shop, RewardType type) {
        int n = 0;
        for (const auto& c : shop.newList)
            n += c && c->type == type && c->isUnlock();
        return n;
    }
    // A hidden tip object may still exist, so its text counts only while it is active; otherwise
    // the result is empty.
    static std::string Tip() {
        CommonTip* tip = CommonTip::Ins();
        return tip && tip->sceneObject().activeInHierarchy() ? tip->Content->text() : "";
    }
    // The first child of the preview's body, or null when it has none. Tests compare this pointer
    // to tell a kept model from a newly made one.
    Engine::SceneObject* Model(PersonalBoard& shop) {
        Engine::Transform* body = shop.transbody.Get();
        return body && body->childCount() > 0 ? &body->GetChild(0).sceneObject() : nullptr;
    }
};

TEST_F(Shop, ThePriceLabelIsTheChargeOnEveryTabAndEachPurchaseRaisesIt) {
    PersonalBoard* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->newList.size(), rewards().RewardList.size());
    for (RewardType type : {RewardType::Car, RewardType::Park, RewardType::Skin}) {
        SCOPED_TRACE(static_cast<int>(type));
        Tap(TabButton(*shop, type));
        EXPECT_EQ(shop->nowType, type);
        EXPECT_FALSE(TabButton(*shop, type)->interactable());
        // The same function gives the price before and after the purchase, so label, charge and
        // increase are all checked against one source.
        const int price = RewardsModule::getRewardCost(type);
        EXPECT_EQ(shop->txtGetTxtNum->text(), std::to_string(price));
        // Exactly the price: the purchase has to succeed on equality and leave 0.
        game().SetCoin(price);  // through the coin event
        EXPECT_EQ(shop->txtCoinCount->text(), std::to_string(price));
        EXPECT_EQ(shop->txtGetTxtNum->text(), std::to_string(price));
        const int unlocked = Unlocked(*shop, type);
        Tap(shop->btnGetReward.Get());
        EXPECT_EQ(game().Coin(), 0);
        EXPECT_EQ(Unlocked(*shop, type), unlocked + 1);
        const int next = RewardsModule::getRewardCost(type);
        EXPECT_GT(next, price);
        EXPECT_EQ(shop->txtGetTxtNum->text(), std::to_string(next));

        // Too few coins: the tip, nothing charged, nothing unlocked.
        game().SetCoin(next - 1);
        Tap(shop->btnGetReward.Get());
        EXPECT_EQ(game().Coin(), next - 1);
        EXPECT_EQ(Unlocked(*shop, type), unlocked + 1);
        EXPECT_EQ(Tip(), "Not enough coins");
    }
    EXPECT_EQ(Errors(), 0u) << log->Text();
}

TEST_F(Shop, ParksOwnedThroughTheNewParkBoardLeaveTheTabSoldOut) {
    OwnAllBut(rewards(), RewardType::Park, {6});
    NewParkBoard::Show();
    Step(1);
    Tap(Top<NewParkBoard>()->btnGetReward.Get());
    Seconds(1);
    ASSERT_EQ(Groups(), 0);
    PersonalBoard* shop = Open();
    ASSERT_NE(shop, nullptr);
    Tap(shop->btnMidBtn2.Get());
    EXPECT_EQ(shop->txtGetTxtNum->text(), "All unlocked");
    EXPECT_FALSE(shop->btnGetReward->interactable());
    // Pressed in code all the same: nothing is charged.
    game().SetCoin(5000);
    // The button is disabled and would swallow a tap, so the handler is called itself. The purse
    // is filled first, so that the refusal concerns the stock and not the coins.
    shop->OnBuyBtnClick();
    EXPECT_EQ(game().Coin(), 5000);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "nothing left to buy"));
}

TEST_F(Shop, TheTabsAndThePreviewFollowTheChoice) {
    RewardsModule::SetOwned("car9", true);
    RewardsModule::SetNowParkIndex(1);
    PersonalBoard* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Kept to check later that the same object is still there, and not merely an equal-looking
    // car.
    Engine::SceneObject* car1 = Model(*shop);
    ASSERT_NE(car1, nullptr);
    EXPECT_EQ(shop->transbody->childCount(), 1);

    Tap(shop->btnMidBtn2.Get());
    EXPECT_TRUE(Shown(shop->transPark.Get()));
    EXPECT_FALSE(Shown(shop->transCar.Get()));
    EXPECT_TRUE(Shown(shop->imgNowItemIcon.Get()));
    EXPECT_FALSE(Shown(shop->rImgNowItem.Get()));
    // The 12 cars fill entries 0 to 11 of the list, so entry 12 is the first park, the one chosen
    // above.
    EXPECT_EQ(shop->imgNowItemIcon->sprite()->Name(), rewards().RewardList[12].path);
    EXPECT_TRUE(shop->btnMidBtn1->interactable());
    EXPECT_FALSE(shop->btnMidBtn2->interactable());
    // The white park marking shows dark on the pale preview and on its owned cell.
    EXPECT_EQ(shop->imgNowItemIcon->color(), GameClient::kParkMarkingTint);
    EXPECT_EQ(Cell(*shop, RewardType::Park, 1)->Icon->GetComponent<Engine::UI::Image>()->color(),
              GameClient::kParkMarkingTint);

    // A skin's swatch, squeezed to half its height, is narrowed back to its picture's shape in
    // the preview and stays white.
    Tap(shop->btnMidBtn3.Get());
    EXPECT_EQ(shop->imgNowItemIcon->color(), Engine::Color::White());
    EXPECT_FLOAT_EQ(shop->imgNowItemIcon->transform().localScale().x, 0.5f);
    Tap(shop->btnMidBtn2.Get());
    // The narrowing must be undone for the next kind, or the park would appear at half width.
    EXPECT_FLOAT_EQ(shop->imgNowItemIcon->transform().localScale().x, 1.0f);

    Tap(shop->btnMidBtn1.Get());
    EXPECT_TRUE(Shown(shop->rImgNowItem.Get()));
    EXPECT_EQ(Model(*shop), car1);  // the car tab keeps its model

    // Car 9's cell: the preview shows car 9, one model only; two refreshes in a frame keep one.
    Tap(Cell(*shop, RewardType::Car, 9));
    EXPECT_EQ(RewardsModule::nowCarIndex(), 9);
    // Counted without a further step: the old model has to leave the body in the same call that
    // adds the new one.
    EXPECT_EQ(shop->transbody->childCount(), 1);
    EXPECT_NE(Model(*shop), car1);
    shop->RefreshImg();
    shop->RefreshImg();
    EXPECT_EQ(shop->transbody->childCount(), 1);
    Step(1);
    EXPECT_EQ(shop->transbody->childCount(), 1);

    // A choice without a catalogue entry, or with a model that cannot load, keeps the preview.
    Engine::SceneObject* car9 = Model(*shop);
    // No catalogue entry has index 40, so there is nothing to load and the current model stays.
    RewardsModule::SetNowCarIndex(40);
    shop->RefreshImg();
    EXPECT_EQ(Model(*shop), car9);
    // An entry whose icon exists but whose model does not: index 41 leads to Prefabs/Cars/Car41B,
    // the path the error names. The old model may be dropped only once the new one has loaded, or
    // the preview would be empty here.
    shop->list.emplace_back(41, RewardType::Car, "Car1", "car41");
    RewardsModule::SetNowCarIndex(41);
    shop->RefreshImg();
    EXPECT_EQ(Model(*shop), car9);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Prefabs/Cars/Car41B"));
}

TEST_F(Shop, AnEntryOfAnotherKindGetsNoCell) {
    // Added before the shop opens, because the cells are made from this list. The odd entry is
    // logged and passed over and all others still get their cells, hence the count one below the
    // list's size.
    rewards().RewardList.emplace_back(1, RewardType::Line, "Line1", "line1");
    PersonalBoard* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->newList.size(), rewards().RewardList.size() - 1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "商品类型错误"));
    const int coins = game().Coin();
    Tap(shop->btnClose.Get());
    EXPECT_EQ(Groups(), 0);
    // Ins() has to be null as soon as the shop closes, so later calls do not reach a shop that is
    // gone.
    EXPECT_EQ(PersonalBoard::Ins(), nullptr);
    EXPECT_EQ(game().Coin(), coins);
}

TEST_F(Shop, TheBannerComesAfterSixTenthsAndGoesWithTheShop) {
    PersonalBoard::Show();
    Step(1);
    // 0.5 s and then 0.7 s bracket the delayed show at 0.6 s.
    Seconds(0.5);
    EXPECT_TRUE(banner.empty());
    Seconds(0.2);
    EXPECT_EQ(banner, std::vector<std::string>{"show"});
    Tap(PersonalBoard::Ins()->btnClose.Get());
    EXPECT_EQ(banner.back(), "hide");

    banner.clear();
    PersonalBoard::Show();
    Step(1);
    Tap(PersonalBoard::Ins()->btnClose.Get());
    Seconds(1);
    // Only "hide" is recorded after a full second, so closing early also cancels the pending show;
    // otherwise the banner would come up with no shop behind it.
    EXPECT_EQ(banner, std::vector<std::string>{"hide"});
}

}  // namespace
}  // namespace BoardTests
