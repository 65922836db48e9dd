// Pictures drawn by code: the park skins (parking-bay markings in white, which the end's sprite
// renderer tints in the end's colour) packed into the atlas "UI", and the five backgrounds.
//
// Shapes are filled with 4 x 4 samples a pixel, so edges are smooth and the result depends on
// nothing but arithmetic. Pixel rows run bottom up, as the engine's textures do.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "tools/art/art_common.h"

namespace Art {

class Canvas {
public:
    Canvas(int w, int h, Rgba fill = {1, 1, 1, 0})
        : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}
    int width() const { return w_; }
    int height() const { return h_; }
    Rgba& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
    const Rgba& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }

    /// Paints `c` over every pixel by the share of its samples for which `inside(x, y)` holds
    /// (pixel coordinates, y up), within the box [x0, x1) x [y0, y1).
    void Fill(const std::function<bool(double, double)>& inside, Rgba c, int x0 = 0, int y0 = 0,
              int x1 = -1, int y1 = -1) {
        if (x1 < 0) x1 = w_;
        if (y1 < 0) y1 = h_;
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w_), y1 = std::min(y1, h_);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
                if (hits) Over(at(x, y), c, c.a * hits / 16.0);
            }
        }
    }

    /// Copies this picture into `tex` at (ox, oy).
    void CopyTo(Engine::Texture2D& tex, int ox, int oy) const {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                tex.SetPixel32(ox + x, oy + y, To32(at(x, y)));
    }
    std::string Png() const {
        Engine::Texture2D tex(w_, h_);
        CopyTo(tex, 0, 0);
        return tex.EncodeToPNG();
    }

    static Engine::Color32 To32(Rgba c) {
        auto b = [](double v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
        };
        return Engine::Color32(b(c.r), b(c.g), b(c.b), b(c.a));
    }

    /// Paints `src` over `dst` with coverage `a`.
    static void Over(Rgba& dst, Rgba src, double a) {
        const double outA = a + dst.a * (1 - a);
        if (outA <= 0) return;
        auto mix = [&](double s, double d) { return (s * a + d * dst.a * (1 - a)) / outA; };
        dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
    }

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// --- shape tests ------------------------------------------------------------------------------

namespace Shapes {
inline auto Rect(double x0, double y0, double x1, double y1) {
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}
/// A rectangle with rounded corners of radius `r`.
inline bool InRounded(double x, double y, double x0, double y0, double x1, double y1, double r) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}
inline auto RoundedRect(double x0, double y0, double x1, double y1, double r) {
    return [=](double x, double y) { return InRounded(x, y, x0, y0, x1, y1, r); };
}
/// The band of width `t` inside the border of a rounded rectangle.
inline auto Frame(double x0, double y0, double x1, double y1, double t, double r = 0) {
    return [=](double x, double y) {
        return InRounded(x, y, x0, y0, x1, y1, r) &&
               !InRounded(x, y, x0 + t, y0 + t, x1 - t, y1 - t, std::max(0.0, r - t));
    };
}
inline auto Circle(double cx, double cy, double r) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
inline auto Ring(double cx, double cy, double r, double t) {
    return [=](double x, double y) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= r * r && d >= (r - t) * (r - t);
    };
}
/// A line from a to b of width `t` with round ends.
inline auto Line(double ax, double ay, double bx, double by, double t) {
    return [=](double x, double y) {
        const double dx = bx - ax, dy = by - ay;
        const double len2 = dx * dx + dy * dy;
        double u = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
        u = std::clamp(u, 0.0, 1.0);
        const double px = ax + dx * u - x, py = ay + dy * u - y;
        return px * px + py * py <= t * t / 4;
    };
}
/// A polygon (even-odd rule).
inline auto Polygon(std::vector<std::pair<double, double>> pts) {
    return [pts](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [xi, yi] = pts[i];
            const auto [xj, yj] = pts[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}
/// The letter P with its stem's bottom left at (x, y), `h` tall and stroke `t`.
inline auto LetterP(double x0, double y0, double h, double t) {
    const double r = h * 0.28;
    const double cx = x0 + t + r * 0.35, cy = y0 + h - r;
    return [=](double x, double y) {
        if (x >= x0 && x < x0 + t && y >= y0 && y < y0 + h) return true;
        const bool bars = x >= x0 && x < cx &&
                          ((y >= y0 + h - t && y < y0 + h) || (y >= cy - r && y < cy - r + t));
        if (bars) return true;
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return x >= cx && d <= r * r && d >= (r - t) * (r - t);
    };
}
inline auto Star(double cx, double cy, double outer, double inner) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = 3.141592653589793 / 2 + i * 3.141592653589793 / 5;
        const double r = i % 2 ? inner : outer;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return Polygon(pts);
}
}  // namespace Shapes

// --- park skins -------------------------------------------------------------------------------

inline constexpr int kParkW = 144, kParkH = 192, kParkCount = 12;

/// Park skin `index` (1 to 12): a bay marking in white on transparent. Open bays are open at the
/// sprite's bottom and closed at its top: a mark laid flat under an end of yaw 0 is entered by a
/// car driving towards +z.
inline Canvas ParkSkin(int index) {
    using namespace Shapes;
    Canvas c(kParkW, kParkH);
    const Rgba white{1, 1, 1, 1};
    const Rgba wash{1, 1, 1, 0.22};
    const double W = kParkW, H = kParkH, m = 8, t = 10;
    auto bigP = [&](double h) {
        c.Fill(LetterP(W / 2 - h * 0.3, H / 2 - h / 2, h, h * 0.16), white);
    };
    switch (index) {
        case 1:  // open bay: sides and back line, a P
            c.Fill(Rect(m, m, m + t, H - m), white);
            c.Fill(Rect(W - m - t, m, W - m, H - m), white);
            c.Fill(Rect(m, H - m - t, W - m, H - m), white);
            bigP(70);
            break;
        case 2:  // full frame with rounded corners
            c.Fill(Frame(m, m, W - m, H - m, t, 18), white);
            bigP(64);
            break;
        case 3:  // dashed frame
            for (double y = m; y < H - m; y += 26) {
                c.Fill(Rect(m, y, m + t, std::min(y + 16, H - m)), white);
                c.Fill(Rect(W - m - t, y, W - m, std::min(y + 16, H - m)), white);
            }
            for (double x = m; x < W - m; x += 26) {
                c.Fill(Rect(x, m, std::min(x + 16, W - m), m + t), white);
                c.Fill(Rect(x, H - m - t, std::min(x + 16, W - m), H - m), white);
            }
            bigP(60);
            break;
        case 4:  // corner brackets
            for (double sx : {0.0, 1.0})
                for (double sy : {0.0, 1.0}) {
                    const double x = sx ? W - m - 40 : m, y = sy ? H - m - t : m;
                    c.Fill(Rect(x, y, x + 40, y + t), white);
                    const double vx = sx ? W - m - t : m, vy = sy ? H - m - 40 : m;
                    c.Fill(Rect(vx, vy, vx + t, vy + 40), white);
                }
            bigP(76);
            break;
        case 5:  // a light wash inside a bold frame
            c.Fill(Rect(m, m, W - m, H - m), wash);
            c.Fill(Frame(m, m, W - m, H - m, t + 2, 6), white);
            break;
        case 6:  // double frame
            c.Fill(Frame(m, m, W - m, H - m, 6, 10), white);
            c.Fill(Frame(m + 14, m + 14, W - m - 14, H - m - 14, 6, 4), white);
            bigP(52);
            break;
        case 7:  // open bay with arrows pointing in
            c.Fill(Rect(m, m, m + t, H - m), white);
            c.Fill(Rect(W - m - t, m, W - m, H - m), white);
            c.Fill(Rect(m, H - m - t, W - m, H - m), white);
            for (double y : {H * 0.38, H * 0.62}) {
                c.Fill(Line(W / 2 - 30, y - 24, W / 2, y + 6, 12), white);
                c.Fill(Line(W / 2 + 30, y - 24, W / 2, y + 6, 12), white);
            }
            break;
        case 8:  // hatched bay
            c.Fill(Frame(m, m, W - m, H - m, t, 0), white);
            c.Fill(
                [&](double x, double y) {
                    if (x < m + t || x >= W - m - t || y < m + t || y >= H - m - t) return false;
                    const double u = std::fmod(x + y + 1000, 28);
                    return u < 8;
                },
                {1, 1, 1, 0.55});
            break;
        case 9:  // a round badge with a P
            c.Fill(Frame(m, m, W - m, H - m, 6, 24), white);
            c.Fill(Ring(W / 2, H / 2, 46, 9), white);
            c.Fill(LetterP(W / 2 - 17, H / 2 - 28, 56, 10), white);
            break;
        case 10:  // dotted frame
            for (double y = m + 6; y <= H - m - 6; y += 20) {
                c.Fill(Circle(m + 6, y, 6), white);
                c.Fill(Circle(W - m - 6, y, 6), white);
            }
            for (double x = m + 26; x <= W - m - 26; x += 20) {
                c.Fill(Circle(x, m + 6, 6), white);
                c.Fill(Circle(x, H - m - 6, 6), white);
            }
            bigP(64);
            break;
        case 11:  // a thick rounded frame around a thin one, washed inside
            c.Fill(RoundedRect(m + 18, m + 18, W - m - 18, H - m - 18, 10), wash);
            c.Fill(Frame(m, m, W - m, H - m, 12, 26), white);
            c.Fill(Frame(m + 18, m + 18, W - m - 18, H - m - 18, 4, 10), white);
            break;
        default:  // the star bay
            c.Fill(Frame(m, m, W - m, H - m, t, 14), white);
            c.Fill(Star(W / 2, H / 2, 44, 19), white);
            for (double x : {W / 2 - 34, W / 2 + 34})
                c.Fill(Circle(x, H / 2 - 56, 6), white);
            c.Fill(Circle(W / 2, H / 2 - 56, 6), white);
            break;
    }
    return c;
}

// --- the tutorial's hand and marker -----------------------------------------------------------

inline constexpr int kTutorialSize = 128;

/// A white pointing hand with a dark outline, its index finger straight up and its fingertip at
/// the picture's centre: a sprite pivots on its centre, so the fingertip is where the hand points.
inline Canvas TutorialHand() {
    using namespace Shapes;
    const double S = kTutorialSize, tip = S / 2;
    Canvas c(kTutorialSize, kTutorialSize);
    // The hand in parts, each filled twice: grown by the outline first, then in white.
    auto hand = [&](double g, Rgba colour) {
        c.Fill(RoundedRect(tip - 8 - g, tip - 40 - g, tip + 8 + g, tip + g, 8 + g),
               colour);                // finger
        for (int k = 0; k < 3; ++k) {  // the folded fingers beside it
            const double x0 = tip + 8 + k * 13;
            c.Fill(
                RoundedRect(x0 - g, tip - 46 - g + k * 3, x0 + 13 + g, tip - 26 + g - k * 2, 6 + g),
                colour);
        }
        c.Fill(RoundedRect(tip - 10 - g, 4 - g, tip + 48 + g, tip - 30 + g, 14 + g),
               colour);                                                           // palm
        c.Fill(Line(tip - 6, tip - 48, tip - 26, tip - 30, 16 + 2 * g), colour);  // thumb
    };
    hand(3, {0.16, 0.18, 0.24, 1});
    hand(0, {1, 1, 1, 1});
    // A soft shadow line along the finger, so it reads as rounded.
    c.Fill(Rect(tip + 3, tip - 34, tip + 5, tip - 6), {0.78, 0.8, 0.86, 1});
    return c;
}

/// The marker on the tutorial's target: a warm ring round a faint disc.
inline Canvas TutorialMarker() {
    using namespace Shapes;
    const double S = kTutorialSize;
    Canvas c(kTutorialSize, kTutorialSize);
    c.Fill(Circle(S / 2, S / 2, S / 2 - 14), {1, 0.86, 0.25, 0.3});
    c.Fill(Ring(S / 2, S / 2, S / 2 - 4, 10), {1, 0.86, 0.25, 1});
    return c;
}

// --- backgrounds ------------------------------------------------------------------------------

inline constexpr int kBackgroundW = 512, kBackgroundH = 1024, kBackgroundCount = 5;

/// Background `index` (1 to 5): asphalt, grass, sand, paving, snow. Quiet, low-contrast ground
/// that the board reads well on; it is stretched over the whole view.
inline Canvas Background(int index) {
    Canvas c(kBackgroundW, kBackgroundH, {0, 0, 0, 1});
    const int W = kBackgroundW, H = kBackgroundH;
    // Levels of noise are quantised so the pictures stay small as PNG files.
    auto q = [](double v, double steps) { return std::floor(v * steps) / steps; };
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            Rgba p;
            switch (index) {
                case 1: {  // asphalt: dark grey with sparse grit
                    const double n = q(ValueNoise(x, y, 32, W / 32, H / 32, 11), 4);
                    p = Scaled({0.34, 0.35, 0.37, 1}, 0.96 + 0.06 * n);
                    const double g = Hash01(x, y, 12);
                    if (g > 0.965) p = Scaled(p, 1.16);
                    if (g < 0.03) p = Scaled(p, 0.84);
                    break;
                }
                case 2: {  // grass: mown stripes with darker tufts
                    const bool stripe = (y / 64) % 2 == 0;
                    p = stripe ? Rgba{0.38, 0.64, 0.3, 1} : Rgba{0.34, 0.58, 0.27, 1};
                    const double n = q(ValueNoise(x, y, 24, W / 24 + 1, H / 24 + 1, 21), 3);
                    p = Scaled(p, 0.96 + 0.07 * n);
                    if (Hash01(x / 2, y / 3, 22) > 0.93) p = Scaled(p, 0.86);
                    break;
                }
                case 3: {  // sand: warm beige with soft ripples
                    const double wobble = ValueNoise(x, y, 48, W / 48 + 1, H / 48 + 1, 31) * 22;
                    const double ripple = 0.5 + 0.5 * std::sin((y + wobble) * 0.21);
                    p = Scaled({0.86, 0.76, 0.56, 1}, 0.95 + 0.06 * q(ripple, 3));
                    if (Hash01(x, y, 32) > 0.975) p = Scaled(p, 0.9);
                    break;
                }
                case 4: {  // paving: light stone slabs in a running bond, soft joints
                    const int row = y / 48;
                    const int shift = row % 2 ? 40 : 0;
                    const int tx = (x + shift) / 80, lx = (x + shift) % 80, ly = y % 48;
                    if (lx < 3 || ly < 3) {
                        p = {0.62, 0.61, 0.58, 1};
                    } else {
                        const double tone = q(Hash01(tx, row, 41), 4);
                        p = Scaled({0.76, 0.74, 0.7, 1}, 0.96 + 0.05 * tone);
                    }
                    break;
                }
                default: {  // snow: blue-white drifts with a few sparkles
                    const double n = q(ValueNoise(x, y, 40, W / 40 + 1, H / 40 + 1, 51), 5);
                    p = Mix({0.86, 0.9, 0.96, 1}, {0.96, 0.97, 1, 1}, n);
                    if (Hash01(x, y, 52) > 0.992) p = {1, 1, 1, 1};
                    break;
                }
            }
            c.at(x, y) = p;
        }
    }
    return c;
}

}  // namespace Art
