// The long proof that every shipped level can be won as players draw it: the solution's roads
// jittered and resampled on portrait screens from 4:3 to 21:9, and the solution again with every
// one-shot prop already spent, as a failed earlier attempt leaves them (a level that needs a fresh
// one could lock a player out). One test case per level; these cases carry the "slow" label.
#include <gtest/gtest.h>

#include "tests/game/level_replay.h"

namespace Game::Testing {
namespace {

class LevelReplaySlow : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelReplaySlow, WonWhenDrawnRoughlyOnEveryScreenAndWithOneShotsSpent) {
    const struct { int width, height; } screens[] = {{1536, 2048}, {1080, 1920}, {1080, 2520}};
    for (const auto& s : screens) {
        ReplayOptions o;
        o.width = s.width;
        o.height = s.height;
        o.jitter = 0.15;
        ReplayLevel(GetParam(), o);
    }
    ReplayOptions spent;
    spent.spendOneShots = true;
    ReplayLevel(GetParam(), spent);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplaySlow, ::testing::ValuesIn(LevelNames()),
                         [](const auto& info) { return "Level_" + info.param; });

}  // namespace
}  // namespace Game::Testing
