// The level curve picture: the difficulty line and the car bars land where the axes put them;
// the contact sheet puts each board's thumbnail in its cell under its number.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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

// Two boards and a missing one: each thumbnail is its shot shrunk (a shot half red on top, blue
// below, keeps the halves), the missing one is blank, and each cell carries its number.
TEST(LevelSheet, ThumbnailsLandInTheirCellsUnderTheirNumbers) {
    auto shot = [](Engine::Color32 top, Engine::Color32 bottom) {
        auto t = std::make_shared<Engine::Texture2D>(54, 96);
        for (int y = 0; y < 96; ++y)  // rows from the bottom
            for (int x = 0; x < 54; ++x)
                t->SetPixel32(x, y, y >= 48 ? top : bottom);
        return t;
    };
    const Engine::Color32 red(200, 30, 30, 255), blue(30, 30, 200, 255), green(30, 200, 30, 255);
    const std::vector<LevelTool::SheetCell> cells = {
        {81, shot(red, blue)}, {82, nullptr}, {83, shot(green, green)}};
    LevelTool::SheetFrame f;
    f.columns = 2;
    const auto tex = Engine::Texture2D::Decode(LevelTool::SheetPng(cells, f));
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->width(), f.gap + 2 * f.CellWidth());
    ASSERT_EQ(tex->height(), f.gap + 2 * f.CellHeight());
    auto at = [&](int x, int y) { return tex->GetPixel32(x, tex->height() - 1 - y); };
    auto mid = [&](int i, double down) {
        return at(f.ThumbX(i) + f.thumbWidth / 2,
                  f.ThumbY(i) + static_cast<int>(down * f.thumbHeight));
    };
    EXPECT_EQ(mid(0, 0.25), red);
    EXPECT_EQ(mid(0, 0.75), blue);
    EXPECT_EQ(mid(1, 0.5), Engine::Color32(230, 230, 230, 255));
    EXPECT_EQ(mid(2, 0.5), green);  // the second row
    // Each number is inked in the band above its thumbnail.
    for (int i = 0; i < 3; ++i) {
        int inked = 0;
        for (int y = f.ThumbY(i) - f.label; y < f.ThumbY(i); ++y)
            for (int x = f.ThumbX(i); x < f.ThumbX(i) + f.thumbWidth; ++x)
                inked += at(x, y) == Engine::Color32(40, 40, 40, 255);
        EXPECT_GT(inked, 20) << "cell " << i;
    }
}

}  // namespace
}  // namespace Game::Testing
