#include "engine/core/random/random_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace Engine {
namespace {

std::vector<uint32_t> Draws(RandomStream& s, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(s.NextUInt32());
    return out;
}

TEST(RandomStream, ReproducibleBySeed) {
    RandomStream a(42), b(42), c(43);
    const auto first = Draws(a, 16);
    EXPECT_EQ(first, Draws(b, 16));
    EXPECT_NE(first, Draws(c, 16));
    a.Seed(42);
    EXPECT_EQ(Draws(a, 16), first);
    // Pinned values: a change of generator or seeding would silently change every replay.
    RandomStream pinned(12345);
    EXPECT_EQ(Draws(pinned, 3), (std::vector<uint32_t>{1825437329u, 1832904605u, 993331261u}));
}

// A stream that plays back given raw draws, to pin how operations map bits to values.
class ScriptedStream : public RandomStream {
public:
    explicit ScriptedStream(std::vector<uint32_t> values) : values_(std::move(values)) {}
    uint32_t NextUInt32() override { return values_.at(next_++); }
    std::size_t used() const { return next_; }

private:
    std::vector<uint32_t> values_;
    std::size_t next_ = 0;
};

TEST(RandomStream, RangesAndTheirEnds) {
    // Float ranges include both ends.
    ScriptedStream ends({0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu});
    EXPECT_EQ(ends.Range(-50.0f, 50.0f), -50.0f);
    EXPECT_EQ(ends.Range(-50.0f, 50.0f), 50.0f);
    EXPECT_EQ(ends.Value(), 0.0f);
    EXPECT_EQ(ends.Range(0.0f, 100.0f), 100.0f);

    // An empty integer range gives its lower bound and draws nothing (count - 1 = 0 picks).
    ScriptedStream none({});
    EXPECT_EQ(none.Range(0, 0), 0);
    EXPECT_EQ(none.Range(5, 3), 5);
    EXPECT_EQ(none.used(), 0u);

    RandomStream s(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = s.Range(15, 20);
        ASSERT_GE(v, 15);
        ASSERT_LT(v, 20);
        sawLow |= v == 15;
        sawHigh |= v == 19;
        const float f = s.Range(2.0f, -3.0f);  // either order
        ASSERT_GE(f, -3.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LT(s.Index(3), 3u);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(s.Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);  // full span, no overflow
    EXPECT_THROW(s.Index(0), std::invalid_argument);
}

TEST(RandomStream, IntegersAreUnbiased) {
    // With a bound of 3 * 2^30 plain modulo would favour the low third twice over.
    RandomStream s(1);
    const uint32_t bound = 3u << 30;
    int low = 0;
    const int n = 30000;
    for (int i = 0; i < n; ++i)
        low += s.Index(bound) < (1u << 30);
    EXPECT_NEAR(low, n / 3, n / 30);
}

TEST(RandomStream, InsideUnitSphere) {
    RandomStream s(3);
    int outerHalf = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vector3 p = s.InsideUnitSphere();
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
        outerHalf += p.Magnitude() > 0.7937f;  // radius of half the volume
    }
    EXPECT_NEAR(outerHalf, 2000, 200);
}

TEST(RandomStream, ShuffleIsAPermutationAndEveryOrderCanCome) {
    RandomStream s(11);
    std::vector<int> items(9);
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> firstCounts(9, 0);
    for (int round = 0; round < 900; ++round) {
        std::vector<int> copy = items;
        s.Shuffle(copy);
        std::vector<int> sorted = copy;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, items);
        ++firstCounts[copy[0]];
    }
    // The last element of the source can come first, like every other.
    for (int c : firstCounts)
        EXPECT_GT(c, 50);

    std::vector<int> empty;
    s.Shuffle(empty);  // nothing to do, nothing drawn
}

TEST(RandomStreams, GameplayAndCosmeticAreSeparate) {
    Random::SeedAll(99);
    const uint32_t g1 = Random::Gameplay().NextUInt32();
    Random::SeedAll(99);
    for (int i = 0; i < 10; ++i)
        Random::Cosmetic().NextUInt32();  // a burst of effects
    EXPECT_EQ(Random::Gameplay().NextUInt32(), g1);

    Random::SeedAll(99);
    EXPECT_NE(Random::Gameplay().NextUInt32(), Random::Cosmetic().NextUInt32());

    ScriptedStream scripted({15});  // 15 % 10, above the rejected slice
    Random::SetGameplay(&scripted);
    EXPECT_EQ(&Random::Gameplay(), &scripted);
    EXPECT_EQ(Random::Gameplay().Index(10), 5u);
    Random::SetGameplay(nullptr);
    EXPECT_NE(&Random::Gameplay(), &scripted);
}

}  // namespace
}  // namespace Engine
