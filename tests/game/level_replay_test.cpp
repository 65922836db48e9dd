// Every shipped level is won by its solution: drawn road by road at several frame deltas (the
// physics step stays 1/60 s), each earlier run crash-free and without a win, the last one won
// once, the roads kept as drawn, nothing logged as an error. One test case per level.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/level_replay.h"

namespace Game::Testing {
namespace {

class LevelReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelReplay, WonByItsSolutionAtEveryFrameDelta) {
    for (double delta : {1.0 / 60, 1.0 / 30, 1.0 / 120, 1.0 / 47}) {
        ReplayOptions o;
        o.delta = delta;
        ReplayLevel(GetParam(), o);
    }
}

// A few coin-rich levels let a run bank more than the level-complete dialog's double-coin limit
// (20): each banks every coin it carries, and at least one ships.
TEST(LevelCoins, CoinRichLevelsBankMoreThanTwenty) {
    int rich = 0;
    for (const std::string& n : LevelNames()) {
        const LevelTool::LevelSource level = ReadLevel(kRepoRoot / "levels" / (n + ".json"));
        const auto coins = std::count_if(level.props.begin(), level.props.end(),
                                         [](const auto& p) { return p.type == "Coin"; });
        if (coins * LevelTool::kCoinValue <= 20) continue;
        SCOPED_TRACE("level " + n);
        ++rich;
        int banked = 0;
        ReplayOptions o;
        o.coinsBanked = &banked;
        ReplayLevel(n, o);
        EXPECT_EQ(banked, coins * LevelTool::kCoinValue);
        EXPECT_GT(banked, 20);
    }
    EXPECT_GT(rich, 0) << "no shipped level banks more than 20 coins";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplay, ::testing::ValuesIn(LevelNames()),
                         [](const auto& info) { return "Level_" + info.param; });

}  // namespace
}  // namespace Game::Testing
