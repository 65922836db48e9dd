// Colours: `Color` holds linear float channels in [0, 1] (not clamped while computing);
// `Color32` holds 8-bit channels as textures store them.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/math/mathf.h"
#include "engine/core/math/vector4.h"

namespace Engine {

struct Color32;

// Starts as opaque black. The arithmetic operators treat alpha like the other channels, so White()
// * 0.5f is also half transparent.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Green and blue are 235/255 and 4/255, so this is not the pure (1, 1, 0).
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Follows the equality rule of Vector4, whereas Color32 compares its bytes exactly.
    bool operator==(Color o) const { return Vector4(r, g, b, a) == Vector4(o.r, o.g, o.b, o.a); }
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // Values of t outside [0, 1] extrapolate: from 0.25 to 0.5 with t = 2 gives 0.75.
    static Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    /// Rounds each channel (clamped to [0, 1]) to the nearest of 256 steps.
    explicit Color32(Color c)
        : r(Channel(c.r)), g(Channel(c.g)), b(Channel(c.b)), a(Channel(c.a)) {}
    // Dividing by 255, not 256, maps 255 to exactly 1; converting back gives the same byte.
    explicit operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;

private:
    // Clamping first keeps the product within 0 to 255, so the narrowing cast cannot wrap. An
    // input of 0.5 gives 127.5, which lround takes up to 128.
    static std::uint8_t Channel(float v) {
        return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
    }
};

}  // namespace Engine
