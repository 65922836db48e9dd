// Shop and board icons of the atlas "UI": each car shape seen from above at a three-quarter
// angle ("Car1".."Car12"), each background as a small swatch ("Skin1".."Skin5", which the shop
// shows stretched to twice its height) and the coin prize of the key chest ("Icon_Main_13").
//
// Cars are drawn by a small software rasteriser (orthographic, depth-tested, one light and an
// ambient term like the game's, 4 x 4 samples a pixel) so the icons come out the same on every
// machine, with or without a GPU.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/art/art_models.h"
#include "tools/art/art_textures.h"

namespace Art {

inline constexpr int kCarIconW = 160, kCarIconH = 120;
inline constexpr int kSkinIconSide = 96;
inline constexpr int kCoinIconSide = 128;

namespace detail {

struct IconView {
    double yaw = 215, pitch = 32;  // degrees: the car turned, then seen from above the front
    V3 Apply(V3 p) const {
        const double y = yaw * 3.141592653589793 / 180, x = pitch * 3.141592653589793 / 180;
        // Turn about the vertical axis (yaw 90 takes +z to +x), then tilt towards the viewer.
        const V3 a{p.x * std::cos(y) + p.z * std::sin(y), p.y,
                   -p.x * std::sin(y) + p.z * std::cos(y)};
        return {a.x, a.y * std::cos(x) + a.z * std::sin(x), -a.y * std::sin(x) + a.z * std::cos(x)};
    }
};

struct Raster {
    int w, h;
    std::vector<double> depth;
    std::vector<Rgba> colour;
    Raster(int w_, int h_)
        : w(w_),
          h(h_),
          depth(static_cast<size_t>(w_) * h_, std::numeric_limits<double>::infinity()),
          colour(static_cast<size_t>(w_) * h_, Rgba{1, 1, 1, 0}) {}

    // One triangle in raster coordinates (x right, y up, depth growing away from the viewer).
    void Triangle(V3 a, V3 b, V3 c, Rgba col) {
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-12) return;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const double w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const double z = w0 * a.z + w1 * b.z + w2 * c.z;
                const size_t i = static_cast<size_t>(y) * w + x;
                if (z >= depth[i]) continue;
                depth[i] = z;
                colour[i] = col;
            }
        }
    }
};

/// Draws `m` (through `place`, then the view) into the raster, shading each triangle by its
/// normal; sub-mesh 0 is multiplied by `paint`.
template <class Place>
void DrawMesh(Raster& r, const MeshBuilder& m, Place place, const IconView& view, Rgba paint,
              double scale, double cx, double cy) {
    const V3 light = Normalized(view.Apply({-0.45, -0.8, 0.4}));  // travelling direction
    const auto& subs = m.subMeshes();
    for (size_t s = 0; s < subs.size(); ++s) {
        for (size_t t = 0; t + 2 < subs[s].size(); t += 3) {
            V3 p[3], q[3];
            Rgba c{0, 0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = subs[s][t + k];
                q[k] = view.Apply(place(m.positions()[v]));
                p[k] = {cx + q[k].x * scale, cy + q[k].y * scale, q[k].z};
                const Rgba vc = m.colours()[v];
                c = {c.r + vc.r / 3, c.g + vc.g / 3, c.b + vc.b / 3, 1};
            }
            const V3 n = Normalized(Cross(q[1] - q[0], q[2] - q[0]));  // outwards
            // Faces turned away from the viewer are hidden behind the front ones anyway.
            if (n.z > 0) continue;
            const double lambert = std::max(0.0, -Dot(n, light));
            const double shade = 0.45 + 0.7 * lambert;
            if (s == 0) c = {c.r * paint.r, c.g * paint.g, c.b * paint.b, 1};
            r.Triangle(p[0], p[1], p[2], Scaled(c, shade));
        }
    }
}

}  // namespace detail

/// The icon of car shape `index` in `paint`.
inline Canvas CarIcon(int index, Rgba paint) {
    constexpr int ss = 4;
    detail::Raster r(kCarIconW * ss, kCarIconH * ss);
    const detail::IconView view;
    const double scale = 70.0 * ss, cx = kCarIconW * ss / 2.0, cy = kCarIconH * ss / 2.0 - 4 * ss;
    MeshBuilder body(2);
    const CarShape shape = BuildCar(index, body);
    detail::DrawMesh(
        r, body, [](V3 p) { return p; }, view, paint, scale, cx, cy);
    for (const WheelPlace& w : shape.wheels) {
        MeshBuilder wheel(1, -w.radius, w.radius, 0.8);
        BuildWheel(wheel, w.radius, w.width);
        const V3 at{w.x, w.y, w.z};
        detail::DrawMesh(
            r, wheel, [at](V3 p) { return p + at; }, view, {1, 1, 1, 1}, scale, cx, cy);
    }
    // A soft shadow under the car, then the samples averaged down.
    Canvas c(kCarIconW, kCarIconH);
    c.Fill(
        [&](double x, double y) {
            const double dx = (x - kCarIconW / 2.0) / 62, dy = (y - (cy / ss - 30)) / 20;
            return dx * dx + dy * dy <= 1;
        },
        {0, 0, 0, 0.22});
    for (int y = 0; y < kCarIconH; ++y) {
        for (int x = 0; x < kCarIconW; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    const Rgba& s = r.colour[static_cast<size_t>(y * ss + sy) * r.w + x * ss + sx];
                    sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
                }
            }
            if (sum.a <= 0) continue;
            Canvas::Over(c.at(x, y), {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1},
                         sum.a / (ss * ss));
        }
    }
    return c;
}

/// A swatch of background `index`: the whole picture, squeezed to half its height (the shop
/// stretches it back).
inline Canvas SkinIcon(int index) {
    const Canvas bg = Background(index);
    Canvas c(kSkinIconSide, kSkinIconSide, {0, 0, 0, 1});
    const double fx = double(bg.width()) / kSkinIconSide, fy = double(bg.height()) / kSkinIconSide;
    for (int y = 0; y < kSkinIconSide; ++y) {
        for (int x = 0; x < kSkinIconSide; ++x) {
            Rgba sum{0, 0, 0, 0};
            int n = 0;
            for (int sy = static_cast<int>(y * fy); sy < static_cast<int>((y + 1) * fy); ++sy)
                for (int sx = static_cast<int>(x * fx); sx < static_cast<int>((x + 1) * fx); ++sx) {
                    const Rgba& s = bg.at(sx, sy);
                    sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b, 1};
                    ++n;
                }
            c.at(x, y) = {sum.r / n, sum.g / n, sum.b / n, 1};
        }
    }
    using namespace Shapes;
    c.Fill(Frame(0, 0, kSkinIconSide, kSkinIconSide, 3, 0), {1, 1, 1, 0.8});
    return c;
}

/// The coin prize: a small heap of gold coins.
inline Canvas CoinIcon() {
    using namespace Shapes;
    Canvas c(kCoinIconSide, kCoinIconSide);
    const Rgba rim = Palette::kGoldDark, face = Palette::kGold, shine = Palette::kGoldLight;
    auto ellipse = [](double cx, double cy, double rx, double ry) {
        return [=](double x, double y) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1;
        };
    };
    // Lying coins in a heap, back to front, then one standing coin in front.
    const double heap[][2] = {{40, 44}, {84, 44}, {62, 40}, {50, 56}, {76, 56}, {63, 70}};
    for (const auto& p : heap) {
        c.Fill(ellipse(p[0], p[1] - 5, 24, 10), rim);
        c.Fill(ellipse(p[0], p[1], 24, 10), face);
        c.Fill(ellipse(p[0], p[1], 15, 5.5), shine);
    }
    c.Fill(Circle(64, 64, 34), rim);
    c.Fill(Circle(66, 66, 31), face);
    c.Fill(Ring(66, 66, 23, 4), shine);
    c.Fill(Rect(62, 52, 70, 80), shine);
    return c;
}

}  // namespace Art
