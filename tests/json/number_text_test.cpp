#include "json/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

using namespace ZPlugin::Data::Json;

double FromChars(const std::string& text) {
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

// The exact conversion of a significand and exponent: whatever it answers must be the nearest
// double, bit for bit, and it may decline only rarely (next to halfway points, outside the
// normal range).
TEST(NumberText, DecimalToDoubleIsTheNearestDouble) {
    struct Case {
        uint64_t w;
        int q;
    } edges[] = {
        {1, 0},
        {9007199254740993, 0},  // halfway: declined or even
        {9007199254740993, 1},  // beyond the exact product
        {9999999999999999999u, -19},
        {9999999999999999999u, 100},
        {1, -100},
        {17976931348623157, 292},   // the largest double
        {22250738585072014, -324},  // the smallest normal double
        {65613616999999977, -15},
        {123, -22},
        {123, 22},
        {123, 23},
    };
    for (const auto& c : edges) {
        double got = 0;
        if (!NumberText::DecimalToDouble(c.w, c.q, false, got)) continue;
        const std::string text = std::to_string(c.w) + "e" + std::to_string(c.q);
        const double want = FromChars(text);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text;
    }
    std::mt19937_64 rng(7);
    int declined = 0;
    constexpr int kCases = 200000;
    for (int i = 0; i < kCases; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 19);
        uint64_t w = 0;
        for (int d = 0; d < digits; ++d)
            w = w * 10 + rng() % 10;
        const int q = static_cast<int>(rng() % 201) - 100;
        double got = 0;
        if (!NumberText::DecimalToDouble(w, q, i & 1, got)) {
            ++declined;
            continue;
        }
        const std::string text = (i & 1 ? "-" : "") + std::to_string(w) + "e" + std::to_string(q);
        const double want = FromChars(text);
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text;
    }
    EXPECT_LT(declined, kCases / 100);
}

// The float writer's own seven-digit rounding must give the general conversion's text: a
// stride through every bit pattern, and the places where rounding changes the decimal exponent
// or sits on a halfway point.
TEST(NumberText, WriteFloatIsTheSevenDigitGeneralText) {
    auto expectSame = [](float f) {
        char fast[NumberText::kGeneralMax], general[NumberText::kGeneralMax];
        const std::size_t n = NumberText::WriteFloat(f, fast);
        const std::size_t m = NumberText::WriteGeneral(f, 7, general);
        ASSERT_EQ(std::string(fast, n), std::string(general, m)) << std::hexfloat << f;
    };
    for (uint64_t bits = 0; bits < 0xFF800000ull; bits += 9973) {
        uint32_t b = static_cast<uint32_t>(bits);
        float f;
        std::memcpy(&f, &b, sizeof f);
        if (std::isfinite(f)) expectSame(f);
    }
    for (int e = -45; e <= 38; ++e) {
        for (const char* lead : {"1", "9.999999", "9.9999995", "8.388608", "5.0000005"}) {
            const std::string text = std::string(lead) + "e" + std::to_string(e);
            const float f = std::strtof(text.c_str(), nullptr);
            float g = std::nextafter(f, 0.0f);
            for (int i = 0; i < 3 && std::isfinite(g); ++i, g = std::nextafter(g, INFINITY))
                expectSame(g);
        }
    }
    for (float f : {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 16777216.0f, 1e-45f, 1.17549435e-38f,
                    3.40282347e38f, 123456.7f, 8388608.5f})
        expectSame(f);
}

}  // namespace
