#include "engine/core/clock/wall_clock.h"

#include <gtest/gtest.h>

#include "engine/core/clock/stopwatch.h"

namespace Engine {
namespace {

TEST(CivilTime, ConversionsAcrossTheCalendar) {
    struct Case {
        int64_t ms;
        CivilTime civil;
        int weekday;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 0}, 4},  // a Thursday
        {-1, {1969, 12, 31, 23, 59, 59, 999}, 3},
        {951782400000, {2000, 2, 29, 0, 0, 0, 0}, 2},  // leap day of a century year
        {4107542400000, {2100, 3, 1, 0, 0, 0, 0}, 1},  // 2100 has no leap day
        {1700000000123, {2023, 11, 14, 22, 13, 20, 123}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CivilFromUnixMilliseconds(c.ms), c.civil) << c.ms;
        EXPECT_EQ(UnixMillisecondsFromCivil(c.civil), c.ms) << c.ms;
        EXPECT_EQ(c.civil.Weekday(), c.weekday) << c.ms;
    }
    // Fields past their range roll over: month 13 is January of the next year, hour 25 the
    // next day.
    EXPECT_EQ(UnixMillisecondsFromCivil({1969, 13, 1, 0, 0, 0, 0}), 0);
    EXPECT_EQ(UnixMillisecondsFromCivil({1970, 1, 1, 25, 0, 0, 0}), 25 * 3600000LL);
}

TEST(WallClock, LocalTimeFollowsTheInstalledClock) {
    // 2023-11-14 22:13:20 UTC, eight hours east: Wednesday 06:13 local.
    ManualWallClock clock(1700000000123, 8 * 3600);
    WallClock::SetCurrent(&clock);
    const WallClock& now = WallClock::Current();
    EXPECT_EQ(now.UnixSeconds(), 1700000000);
    EXPECT_EQ(now.UnixMilliseconds(), 1700000000123);
    EXPECT_EQ(now.LocalHour(), 6);
    EXPECT_EQ(now.LocalWeekday(), 3);
    EXPECT_EQ(now.LocalNow(), (CivilTime{2023, 11, 15, 6, 13, 20, 123}));
    // Today at 20:00 local, as Unix milliseconds for the notification scheduler.
    EXPECT_EQ(now.UnixMillisecondsFromLocal({2023, 11, 15, 20, 0, 0, 0}),
              UnixMillisecondsFromCivil({2023, 11, 15, 12, 0, 0, 0}));
    clock.Advance(-1000);
    EXPECT_EQ(WallClock::Current().UnixSeconds(), 1699999999);
    WallClock::SetCurrent(nullptr);
    EXPECT_EQ(&WallClock::Current(), &WallClock::System());

    ManualWallClock beforeEpoch(-1);  // seconds round down, not toward zero
    EXPECT_EQ(beforeEpoch.UnixSeconds(), -1);
}

// A zone that moves from +1 h to +2 h at a given instant, like a daylight-saving start.
class SwitchingClock : public ManualWallClock {
public:
    explicit SwitchingClock(int64_t switchAt) : switchAt_(switchAt) {}
    int32_t UtcOffsetSecondsAt(int64_t unixSeconds) const override {
        return unixSeconds < switchAt_ ? 3600 : 7200;
    }

private:
    int64_t switchAt_;
};

TEST(WallClock, UtcOffsetOfALocalTimeAcrossAnOffsetChange) {
    // Switch at 2024-03-31 01:00 UTC: local 02:00 (+1) becomes 04:00 (+2).
    const int64_t switchAt = UnixMillisecondsFromCivil({2024, 3, 31, 1, 0, 0, 0}) / 1000;
    SwitchingClock clock(switchAt);
    EXPECT_EQ(clock.UtcOffsetSecondsOfLocal({2024, 3, 31, 0, 30, 0, 0}), 3600);
    EXPECT_EQ(clock.UtcOffsetSecondsOfLocal({2024, 3, 31, 12, 0, 0, 0}), 7200);
    EXPECT_EQ(clock.UnixMillisecondsFromLocal({2024, 3, 31, 12, 0, 0, 0}),
              UnixMillisecondsFromCivil({2024, 3, 31, 10, 0, 0, 0}));
}

TEST(Stopwatch, MeasuresOnlyWhileRunning) {
    int64_t ticks = 0;
    Stopwatch w([&] { return ticks; });
    EXPECT_FALSE(w.IsRunning());
    w.Start();
    ticks += 1'500'000;  // 1.5 ms
    EXPECT_EQ(w.ElapsedMilliseconds(), 1);
    w.Stop();
    ticks += 10'000'000;  // not counted while stopped
    EXPECT_EQ(w.ElapsedNanoseconds(), 1'500'000);
    w.Start();
    ticks += 2'000'000;
    EXPECT_EQ(w.ElapsedMilliseconds(), 3);
    w.Restart();
    EXPECT_EQ(w.ElapsedNanoseconds(), 0);
    ticks += 250'000'000;
    EXPECT_DOUBLE_EQ(w.ElapsedSeconds(), 0.25);
    w.Reset();
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(w.ElapsedNanoseconds(), 0);
}

}  // namespace
}  // namespace Engine
