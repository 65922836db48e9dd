#include "json/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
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

}  // namespace
