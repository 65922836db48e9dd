/*
 * Checks the rules behind prizes and the shop: which items are owned and offered, what the next
 * one costs, when the new park board and the key chest appear, and how random picks are made. Most
 * of this state sits in the preference store behind static functions, while the list of offers
 * belongs to the module and has to be refreshed after ownership changes. Some tests reopen the
 * store halfway, as a restart of the game would, to show that progress is kept. The random tests
 * rely on the seeded gameplay stream.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/game_module.h"
#include "client/random_pick.h"
#include "client/rewards_module.h"
#include "engine/core/log.h"
#include "tests/client/support/client_fixture.h"

using GameClient::RewardsModule;
using GameClient::RewardType;

namespace {

class RewardsModuleTest : public ClientTest::ClientFixture {
protected:
    void SetUp() override {
        client = StartClient();
        ASSERT_NE(client, nullptr);
        rewards = client->Rewards;
    }
    GameClient::Client* client = nullptr;
    RewardsModule* rewards = nullptr;
};

}  // namespace

TEST_F(RewardsModuleTest, FreshInstallOwnsTheFirstItemOfEachKind) {
    // The list holds 12 cars, then 12 parks, then 5 skins, so index 12 is the first park and 28
    // the last skin. One starting item of each kind is left out of the offers: 29 - 3 = 26, split
    // as 11, 11 and 4.
    ASSERT_EQ(rewards->RewardList.size(), 29u);
    EXPECT_EQ(rewards->RewardList[12].path, "Park1");
    EXPECT_EQ(rewards->RewardList[28].name, "skin5");
    EXPECT_EQ(rewards->nowRewardsList.size(), 26u);
    EXPECT_EQ(rewards->NotOwned(RewardType::Car).size(), 11u);
    EXPECT_EQ(rewards->NotOwned(RewardType::Park).size(), 11u);
    EXPECT_EQ(rewards->NotOwned(RewardType::Skin).size(), 4u);
    EXPECT_TRUE(RewardsModule::IsOwned(rewards->RewardList[0]));   // car1, as a shop cell reads it
    EXPECT_FALSE(RewardsModule::IsOwned(rewards->RewardList[1]));  // car2
    EXPECT_EQ(RewardsModule::nowCarIndex(), 1);

    RewardsModule::SetOwned("car5", true);
    RewardsModule::SetOwned("car1", false);  // the starting items are never offered
    // The ownership flags must survive the reopening. Only car5 has left the offers, so 26 becomes
    // 25; car1 stays out although its flag was cleared.
    ReopenPrefs();
    rewards->RefreshList();
    EXPECT_EQ(rewards->nowRewardsList.size(), 25u);
    for (const auto& item : rewards->nowRewardsList)
        EXPECT_NE(item.name, "car5");
}

TEST_F(RewardsModuleTest, PriceTable) {
    struct Case {
        RewardType type;
        int bought;
        int price;
    };
    // The price depends on how many of that kind were bought. The car and park rows fit 100 *
    // (bought + 1), so 11 gives 1200; the skin rows fit 1000 + 500 * bought, so 4 gives 3000. Once
    // all are bought (12, or 5 for skins) the price is 0, as it is for kinds that are not sold.
    const Case cases[] = {
        {RewardType::Car, 0, 100},   {RewardType::Car, 11, 1200}, {RewardType::Car, 12, 0},
        {RewardType::Park, 0, 100},  {RewardType::Park, 5, 600},  {RewardType::Park, 12, 0},
        {RewardType::Skin, 0, 1000}, {RewardType::Skin, 4, 3000}, {RewardType::Skin, 5, 0},
        {RewardType::Coin, 0, 0},    {RewardType::Line, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.bought));
        // The counters live in the preferences and outlast a case, so all three go back to 0
        // before the purchases are replayed.
        RewardsModule::SetBuyCarNum(0);
        RewardsModule::SetBuyParkNum(0);
        RewardsModule::SetBuySkinNum(0);
        for (int i = 0; i < c.bought; ++i)
            RewardsModule::BuySuccessful(c.type);
        EXPECT_EQ(RewardsModule::getRewardCost(c.type), c.price);
    }
    // The capture has to exist before the call whose message it should hold. Coins cannot be
    // bought, so the purchase is reported as an error.
    Engine::Log::Capture log;
    RewardsModule::BuySuccessful(RewardType::Coin);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "购买类型错误"));
}

TEST_F(RewardsModuleTest, NewParkBoardComesOnEvery17thWinAcrossRestarts) {
    std::vector<int> boards;
    for (int win = 1; win <= 34; ++win) {
        RewardsModule::RewardGetNumAdd();
        if (win == 10) ReopenPrefs();  // the stored fraction carries over
        // The check also starts the count afresh when it returns true; otherwise win 18 would show
        // the board again and the list would not be 17 and 34.
        if (RewardsModule::CheckNewParkBoardShow()) boards.push_back(win);
    }
    EXPECT_EQ(boards, (std::vector<int>{17, 34}));
    // One more win makes the fraction non-zero after the board at 34, so the reset has something
    // to clear.
    RewardsModule::RewardGetNumAdd();
    RewardsModule::ResetGetNum();
    EXPECT_EQ(RewardsModule::rewardGetNum(), 0.0f);
}

TEST_F(RewardsModuleTest, KeyChestOpensWithThreeKeysAndOffersNinePrizes) {
    int opened = 0;
    GameClient::Seams::ShowRewardBoard = [&] { ++opened; };
    client->Game->SetKey(2);
    RewardsModule::CheckKey();
    EXPECT_EQ(opened, 0);
    client->Game->SetKey(3);
    RewardsModule::CheckKey();
    EXPECT_EQ(opened, 1);

    std::set<int> carCounts;
    // The car prize has 12 possible counts. With an even choice, a given count stays away for 200
    // draws with a chance of (11/12)^200, about 3 in 100 million, and the fixture's fixed seed
    // makes each run the same.
    for (int draw = 0; draw < 200; ++draw) {
        const auto prizes = RewardsModule::GetBigReward();
        ASSERT_EQ(prizes.size(), static_cast<std::size_t>(RewardsModule::REWARD_COUNT));
        const int coins[] = {10, 20, 30, 50, 100, 150, 200, 300};
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(prizes[i].type, RewardType::Coin);
            EXPECT_EQ(prizes[i].Count, coins[i]);
        }
        EXPECT_EQ(prizes[8].type, RewardType::Car);
        carCounts.insert(prizes[8].Count);
    }
    EXPECT_EQ(carCounts, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(RewardsModuleTest, UniformPickReachesEveryCandidateAndReplaysFromItsSeed) {
    const std::vector<std::string> candidates = {"Car2", "Car3", "Car12"};
    // Seeds the shared gameplay stream again on each call, so equal seeds must give the same 60
    // picks. Anything else that drew from the stream in between would break the comparison.
    auto draw = [&](std::uint64_t seed) {
        Engine::Random::Gameplay().Seed(seed);
        std::vector<std::string> out;
        for (int i = 0; i < 60; ++i)
            out.push_back(*GameClient::RandomPick::From(candidates));
        return out;
    };
    const auto first = draw(11);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u);  // the last one too
    EXPECT_EQ(draw(11), first);
    const std::vector<std::string> single = {"Car7"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(*GameClient::RandomPick::From(single), "Car7");
    // With nothing to choose from the result is a null pointer, so a caller that may pass an empty
    // list has to check before dereferencing.
    EXPECT_EQ(GameClient::RandomPick::From(std::vector<std::string>{}), nullptr);
}
