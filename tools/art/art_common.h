// Shared pieces of the art generator: a small vector type, colours, and the stable number and
// JSON text every generated file is written with. Everything here is plain arithmetic with no
// clock and no library randomness, so a run gives the same bytes every time.
//
// Header only: the art tool and the game's tests share one copy of the generator.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Art {

struct V3 {
    double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(V3 a) {
    return std::sqrt(Dot(a, a));
}
inline V3 Normalized(V3 a) {
    const double l = Length(a);
    return l > 0 ? a * (1.0 / l) : V3{0, 1, 0};
}

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};
inline Rgba Scaled(Rgba c, double s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}
inline Rgba Mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The four car colours, as the ends are tinted, and the colour letter of each model path.
struct CarColour {
    const char* letter;
    const char* name;
    Rgba paint;
};
inline const std::vector<CarColour>& CarColours() {
    static const std::vector<CarColour> colours{{"R", "Red", {0.9, 0.2, 0.2, 1}},
                                                {"B", "Blue", {0.2, 0.4, 0.95, 1}},
                                                {"G", "Green", {0.2, 0.8, 0.3, 1}},
                                                {"Y", "Yellow", {0.95, 0.8, 0.1, 1}}};
    return colours;
}

// --- stable text ------------------------------------------------------------------------------

/// A number with at most `decimals` decimals, trailing zeros dropped, never "-0".
inline std::string Num(double v, int decimals = 4) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    long long q = std::llround(v * scale);
    if (q == 0) return "0";
    std::string s;
    if (q < 0) {
        s = "-";
        q = -q;
    }
    const long long whole = q / static_cast<long long>(scale);
    long long frac = q % static_cast<long long>(scale);
    s += std::to_string(whole);
    if (frac != 0) {
        std::string f = std::to_string(frac);
        f.insert(0, static_cast<size_t>(decimals) - f.size(), '0');
        while (!f.empty() && f.back() == '0')
            f.pop_back();
        s += "." + f;
    }
    return s;
}

inline std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}
inline std::string Vec(std::initializer_list<double> values, int decimals = 4) {
    std::string s = "[";
    bool first = true;
    for (double v : values) {
        if (!first) s += ", ";
        first = false;
        s += Num(v, decimals);
    }
    return s + "]";
}
inline std::string Vec(V3 v) {
    return Vec({v.x, v.y, v.z});
}
inline std::string ColourText(Rgba c) {
    return Vec({c.r, c.g, c.b, c.a}, 3);
}

// --- deterministic noise ----------------------------------------------------------------------

/// A well-mixed 32-bit hash of two coordinates and a seed.
inline std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    return h ^ (h >> 16);
}
/// A value in [0, 1) from the hash.
inline double Hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return static_cast<double>(Hash(x, y, seed) >> 8) / 16777216.0;
}
/// Smooth value noise over a grid of `cell` pixels, wrapping every `period` cells.
inline double ValueNoise(double x, double y, double cell, int periodX, int periodY,
                         std::uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    auto at = [&](int gx, int gy) {
        gx = ((gx % periodX) + periodX) % periodX;
        gy = ((gy % periodY) + periodY) % periodY;
        return Hash01(gx, gy, seed);
    };
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double sx = smooth(tx), sy = smooth(ty);
    const double a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}

/// One generated file: its path below assets/Resources/ and its bytes.
struct GeneratedFile {
    std::string path;
    std::string bytes;
};

}  // namespace Art
