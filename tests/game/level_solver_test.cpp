// The level solver plays sources through the real game code: on small fixtures it finds the
// draw orders that win (all of one, only the one that clears the way first, none), and on every
// shipped level it finds the hints numbered exactly where another draw order fails, and no
// forklift or pad that a winning play leaves unused unless the source names it a decoy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/level_replay.h"
#include "tools/level/level_solver.h"

namespace Game::Testing {
namespace {

using Order = std::vector<std::size_t>;

TEST(LevelSolver, FindsTheWinningDrawOrdersOfSmallLevels) {
    const struct {
        const char* fixture;
        std::size_t orders;
        std::vector<Order> winning;
    } cases[] = {
        {"one_car", 1, {{0}}},
        {"one_order", 2, {{1, 0}}},  // the blue car must leave the red car's way first
        {"no_solution", 2, {}},      // a wall across both roads
    };
    LevelTool::Solver solver(kRepoRoot / "assets/Resources");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const LevelTool::LevelSource level = ReadLevel(kRepoRoot / "tests/fixtures/level/solver" /
                                                       (std::string(c.fixture) + ".json"));
        for (const std::string& p : LevelTool::Check(level))
            ADD_FAILURE() << p;
        const LevelTool::Solver::Orders o = solver.DrawOrders(level);
        EXPECT_EQ(o.tried, c.orders);
        EXPECT_EQ(o.winning, c.winning);
    }
}

class LevelSolverShipped : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelSolverShipped, HintsNumberedWhereTheOrderMattersAndNoPieceUnused) {
    const LevelTool::LevelSource level = ReadLevel(kRepoRoot / "levels" / (GetParam() + ".json"));
    LevelTool::Solver solver(kRepoRoot / "assets/Resources");
    const bool numbered = level.ordered.value_or(LevelTool::DrawOrderMatters(level));
    EXPECT_EQ(numbered, solver.SomeOtherOrderFails(level))
        << (numbered
                ? "numbered, but every draw order wins: \"ordered\": false"
                : "another draw order fails, but the hints carry no numbers: \"ordered\": true");
    for (const std::string& u : solver.Unused(level))
        ADD_FAILURE() << u << " (re-lay the level, or name it in \"decoy\")";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSolverShipped, ::testing::ValuesIn(LevelNames()),
                         [](const auto& info) { return "Level_" + info.param; });

}  // namespace
}  // namespace Game::Testing
