// The level curve picture: the difficulty line and the car bars land where the axes put them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/level/level_plot.h"

namespace Game::Testing {
namespace {

TEST(LevelPlot, ScoresAndCarsLandOnTheirAxes) {
    const std::vector<LevelTool::PlotPoint> points = {{1, 2.0, 1}, {50, 9.0, 4}, {120, 5.5, 2}};
    const std::string png = LevelTool::PlotPng(points, 200);
    const auto tex = Engine::Texture2D::Decode(png);
    ASSERT_TRUE(tex);
    const LevelTool::PlotFrame f = LevelTool::PlotFrameFor(points, 200);
    ASSERT_EQ(tex->width(), f.width);
    ASSERT_EQ(tex->height(), f.height);
    EXPECT_EQ(f.maxScore, 10);  // rounded up to the next even score
    // Texture rows count from the bottom; the frame's from the top.
    auto at = [&](double x, double y) {
        return tex->GetPixel32(static_cast<int>(std::lround(x)),
                               f.height - 1 - static_cast<int>(std::lround(y)));
    };
    for (const auto& p : points)
        EXPECT_EQ(at(f.X(p.level), f.YScore(p.difficulty)), LevelTool::kPlotScoreColour)
            << "level " << p.level;
    // Level 50's bar reaches 4 cars and stops there; level 160 has none.
    EXPECT_EQ(at(f.X(50), f.YCars(3.8)), LevelTool::kPlotCarColour);
    EXPECT_EQ(at(f.X(50), f.YCars(4.3)), Engine::Color32(255, 255, 255, 255));
    EXPECT_EQ(at(f.X(160), f.YCars(0.5)), Engine::Color32(255, 255, 255, 255));
}

}  // namespace
}  // namespace Game::Testing
