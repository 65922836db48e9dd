// The level curve as a picture: each level's difficulty score as a line over the level numbers
// (left axis) and its normal cars as bars (right axis), with axis labels, drawn into a PNG.
// `level_tool --report --plot <file.png>` writes it for the levels it reports. Also the contact
// sheets of the boards: screenshots of the levels shrunk into a numbered grid
// (`level_tool --sheet <file.png> <shots>...`).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace LevelTool {

namespace PlotDetail {

// 5 x 7 glyphs, one row a number (bit 4 the left column), top row first.
struct Glyph {
    char c;
    std::array<unsigned char, 7> rows;
};
inline constexpr Glyph kGlyphs[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 25, 21, 19, 17, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'(', {2, 4, 8, 8, 8, 4, 2}},
    {')', {8, 4, 2, 2, 2, 4, 8}},
};

class Canvas {
public:
    Canvas(int w, int h) : tex_(w, h), h_(h) { tex_.Fill(Engine::Color32(255, 255, 255, 255)); }
    // y counts from the top, as the picture is read.
    void Dot(int x, int y, Engine::Color32 c) { tex_.SetPixel32(x, h_ - 1 - y, c); }
    void Rect(int x0, int y0, int x1, int y1, Engine::Color32 c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
                Dot(x, y, c);
    }
    void Line(double x0, double y0, double x1, double y1, int width, Engine::Color32 c) {
        const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0)));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            Rect(x - width / 2, y - width / 2, x + (width - 1) / 2, y + (width - 1) / 2, c);
        }
    }
    /// Text at `scale` pixels a glyph dot; (x, y) its top left. Unknown characters are blanks.
    void Text(int x, int y, std::string_view s, int scale, Engine::Color32 c) {
        Glyphs(s, [&](int i, int r, int k) {
            const int gx = x + (i * 6 + k) * scale, gy = y + r * scale;
            Rect(gx, gy, gx + scale - 1, gy + scale - 1, c);
        });
    }
    /// Text turned a quarter anticlockwise, read bottom to top; (x, y) its bottom left.
    void TextUp(int x, int y, std::string_view s, int scale, Engine::Color32 c) {
        Glyphs(s, [&](int i, int r, int k) {
            const int gx = x + r * scale, gy = y - (i * 6 + k + 1) * scale + 1;
            Rect(gx, gy, gx + scale - 1, gy + scale - 1, c);
        });
    }
    static int Width(std::string_view s, int scale) {
        return static_cast<int>(s.size()) * 6 * scale;
    }
    const Engine::Texture2D& texture() const { return tex_; }

private:
    // Calls dot(character index, glyph row, glyph column) for every lit dot of the text.
    template <typename Dot>
    static void Glyphs(std::string_view s, Dot dot) {
        for (std::size_t i = 0; i < s.size(); ++i)
            for (const Glyph& g : kGlyphs)
                if (g.c == s[i])
                    for (int r = 0; r < 7; ++r)
                        for (int k = 0; k < 5; ++k)
                            if (g.rows[r] & (16 >> k)) dot(static_cast<int>(i), r, k);
    }
    Engine::Texture2D tex_;
    int h_;
};

}  // namespace PlotDetail

/// One level on the plot.
struct PlotPoint {
    int level = 0;
    double difficulty = 0;
    int cars = 0;
};

/// Where the plot puts things, so that a test can find them.
struct PlotFrame {
    int width = 1400, height = 640;
    int left = 90, right = 90, top = 50, bottom = 80;
    int lastLevel = 10;   // the x axis runs from level 1 to this one
    double maxScore = 2;  // the left axis's top
    int maxCars = 6;      // the right axis's top
    double X(double level) const {
        return left + (level - 0.5) / lastLevel * (width - left - right);
    }
    double YScore(double s) const {
        return height - bottom - s / maxScore * (height - top - bottom);
    }
    double YCars(double c) const { return height - bottom - c / maxCars * (height - top - bottom); }
};

inline const Engine::Color32 kPlotScoreColour(40, 90, 200, 255);
inline const Engine::Color32 kPlotCarColour(200, 200, 200, 255);

inline PlotFrame PlotFrameFor(const std::vector<PlotPoint>& points, int lastLevel) {
    PlotFrame f;
    f.lastLevel = lastLevel;
    for (const PlotPoint& p : points) {
        f.lastLevel = std::max(f.lastLevel, p.level);
        f.maxScore = std::max(f.maxScore, std::ceil(p.difficulty / 2) * 2);
        f.maxCars = std::max(f.maxCars, p.cars);
    }
    return f;
}

/// The plot as PNG bytes; the x axis runs to `lastLevel` (or the last level given, if later).
inline std::string PlotPng(const std::vector<PlotPoint>& points, int lastLevel) {
    using PlotDetail::Canvas;
    const PlotFrame f = PlotFrameFor(points, lastLevel);
    Canvas c(f.width, f.height);
    const Engine::Color32 ink(40, 40, 40, 255), grid(235, 235, 235, 255);
    const int x0 = f.left, x1 = f.width - f.right, y0 = f.top, y1 = f.height - f.bottom;
    for (double s = 0; s <= f.maxScore + 1e-9; s += 2) {
        const int y = static_cast<int>(std::lround(f.YScore(s)));
        c.Rect(x0, y, x1, y, grid);
        const std::string label = std::to_string(static_cast<int>(s));
        c.Text(x0 - 10 - Canvas::Width(label, 2), y - 7, label, 2, kPlotScoreColour);
    }
    for (int k = 0; k <= f.maxCars; ++k) {
        const int y = static_cast<int>(std::lround(f.YCars(k)));
        c.Rect(x1, y, x1 + 6, y, ink);
        c.Text(x1 + 12, y - 7, std::to_string(k), 2, ink);
    }
    const double barHalf = std::max(1.0, 0.35 * (x1 - x0) / f.lastLevel);
    for (const PlotPoint& p : points) {
        const double x = f.X(p.level);
        c.Rect(static_cast<int>(x - barHalf), static_cast<int>(f.YCars(p.cars)),
               static_cast<int>(x + barHalf), y1 - 1, kPlotCarColour);
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        c.Line(f.X(points[i - 1].level), f.YScore(points[i - 1].difficulty), f.X(points[i].level),
               f.YScore(points[i].difficulty), 3, kPlotScoreColour);
    for (const PlotPoint& p : points) {
        const int x = static_cast<int>(std::lround(f.X(p.level)));
        const int y = static_cast<int>(std::lround(f.YScore(p.difficulty)));
        c.Rect(x - 3, y - 3, x + 3, y + 3, kPlotScoreColour);
    }
    c.Rect(x0, y0, x0 + 1, y1, ink);
    c.Rect(x1 - 1, y0, x1, y1, ink);
    c.Rect(x0, y1, x1, y1 + 1, ink);
    for (int level = 10; level <= f.lastLevel; level += 10) {
        const int x = static_cast<int>(std::lround(f.X(level)));
        c.Rect(x, y1, x, y1 + 6, ink);
        const std::string label = std::to_string(level);
        c.Text(x - Canvas::Width(label, 2) / 2, y1 + 12, label, 2, ink);
    }
    const std::string xLabel = "LEVEL";
    c.Text((x0 + x1 - Canvas::Width(xLabel, 3)) / 2, f.height - 34, xLabel, 3, ink);
    const std::string scoreLabel = "DIFFICULTY SCORE";
    c.TextUp(12, (y0 + y1 + Canvas::Width(scoreLabel, 3)) / 2, scoreLabel, 3, kPlotScoreColour);
    const std::string carLabel = "NORMAL CARS";
    c.TextUp(f.width - 36, (y0 + y1 + Canvas::Width(carLabel, 3)) / 2, carLabel, 3, ink);
    c.Text(x0 + 12, 14, "DIFFICULTY SCORE (LINE)  NORMAL CARS (BARS)", 2, ink);
    return c.texture().EncodeToPNG();
}

/// One board of a contact sheet: its level number and its screenshot (none: left blank).
struct SheetCell {
    int level = 0;
    std::shared_ptr<Engine::Texture2D> shot;
};

/// Where a contact sheet puts each board, so that a test can find them.
struct SheetFrame {
    int columns = 10, thumbWidth = 108, thumbHeight = 192, label = 22, gap = 6;
    int CellWidth() const { return thumbWidth + gap; }
    int CellHeight() const { return label + thumbHeight + gap; }
    /// The top left of the thumbnail of the cell at `index` (row by row).
    int ThumbX(int index) const { return gap + (index % columns) * CellWidth(); }
    int ThumbY(int index) const { return gap + (index / columns) * CellHeight() + label; }
};

/// The boards shrunk into a grid, each under its level number, as PNG bytes.
inline std::string SheetPng(const std::vector<SheetCell>& cells, const SheetFrame& f = {}) {
    using PlotDetail::Canvas;
    const int count = static_cast<int>(cells.size());
    const int rows = std::max(1, (count + f.columns - 1) / f.columns);
    Canvas c(f.gap + f.columns * f.CellWidth(), f.gap + rows * f.CellHeight());
    const Engine::Color32 ink(40, 40, 40, 255), blank(230, 230, 230, 255);
    for (int i = 0; i < count; ++i) {
        const int x0 = f.ThumbX(i), y0 = f.ThumbY(i);
        c.Text(x0, y0 - f.label + 4, std::to_string(cells[i].level), 2, ink);
        const Engine::Texture2D* shot = cells[i].shot.get();
        if (shot == nullptr || shot->width() == 0 || shot->height() == 0) {
            c.Rect(x0, y0, x0 + f.thumbWidth - 1, y0 + f.thumbHeight - 1, blank);
            continue;
        }
        // Each thumbnail pixel is the mean of the screenshot's pixels it covers (the shot's
        // rows run from the bottom).
        for (int ty = 0; ty < f.thumbHeight; ++ty) {
            const int sy0 = ty * shot->height() / f.thumbHeight;
            const int sy1 = std::max(sy0 + 1, (ty + 1) * shot->height() / f.thumbHeight);
            for (int tx = 0; tx < f.thumbWidth; ++tx) {
                const int sx0 = tx * shot->width() / f.thumbWidth;
                const int sx1 = std::max(sx0 + 1, (tx + 1) * shot->width() / f.thumbWidth);
                long r = 0, g = 0, b = 0, n = 0;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx) {
                        const Engine::Color32 p = shot->GetPixel32(sx, shot->height() - 1 - sy);
                        r += p.r;
                        g += p.g;
                        b += p.b;
                        ++n;
                    }
                c.Dot(x0 + tx, y0 + ty,
                      Engine::Color32(static_cast<std::uint8_t>(r / n),
                                      static_cast<std::uint8_t>(g / n),
                                      static_cast<std::uint8_t>(b / n), 255));
            }
        }
    }
    return c.texture().EncodeToPNG();
}

}  // namespace LevelTool
