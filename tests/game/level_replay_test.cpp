// Every shipped level is won by its solution: drawn road by road at several frame deltas (the
// physics step stays 1/60 s), each earlier run crash-free and without a win, the last one won
// once, the roads kept as drawn, nothing logged as an error. One test case per level.
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplay, ::testing::ValuesIn(LevelNames()),
                         [](const auto& info) { return "Level_" + info.param; });

}  // namespace
}  // namespace Game::Testing
