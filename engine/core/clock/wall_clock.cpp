/*
 * Converts between Unix time and calendar fields with integer arithmetic, and supplies the clock
 * that the rest of the program reads. Both directions go through a count of days since 1970-01-01,
 * with floor division so that times before 1970 work too. Local time is UTC shifted by the offset
 * the clock reports for an instant.
 */
#include "engine/core/clock/wall_clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace Engine {

namespace {

// Rounds down where C++ division rounds towards zero: -1 / 1000 is 0 with a remainder, and the
// differing signs subtract one to give -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12; the algorithm counts from
// March so that the leap day ends the year).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Day of the year counted from March 1, which is 0; April 1 gives (153 + 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years have 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so 10 and 11 are January and February, which belong to the next
    // calendar year; the line below adds it.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

class SystemWallClock : public WallClock {
public:
    int64_t UnixMilliseconds() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    int32_t UtcOffsetSecondsAt(int64_t unixSeconds) const override {
        const auto t = static_cast<std::time_t>(unixSeconds);
        std::tm local{};
        // An instant that cannot be converted is treated as UTC.
        if (!localtime_r(&t, &local)) return 0;
        return static_cast<int32_t>(local.tm_gmtoff);
    }
};

std::atomic<const WallClock*> g_current{nullptr};

}  // namespace

int CivilTime::Weekday() const {
    const int64_t days = DaysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday (4).
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

CivilTime CivilFromUnixMilliseconds(int64_t ms) {
    const int64_t days = FloorDiv(ms, 86400000);
    // Never negative: for ms = -1, days is -1 and rest 86399999, which reads as 23:59:59.999 on
    // 1969-12-31.
    const int64_t rest = ms - days * 86400000;
    CivilTime c;
    CivilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3600000);
    c.minute = static_cast<int>(rest / 60000 % 60);
    c.second = static_cast<int>(rest / 1000 % 60);
    c.millisecond = static_cast<int>(rest % 1000);
    return c;
}

int64_t UnixMillisecondsFromCivil(const CivilTime& c) {
    // Months outside 1..12 carry into the year; the other fields simply add up.
    const int64_t m0 = static_cast<int64_t>(c.month) - 1;
    const int64_t year = c.year + FloorDiv(m0, 12);
    // Month 13 becomes January of the next year; month 0 has m0 = -1 and becomes December of the
    // year before.
    const int64_t month = m0 - FloorDiv(m0, 12) * 12 + 1;
    // Counting from the first of the month lets the day overflow: April 31 lands on May 1.
    const int64_t days = DaysFromCivil(year, month, 1) + c.day - 1;
    return ((days * 24 + c.hour) * 60 + c.minute) * 60000 + static_cast<int64_t>(c.second) * 1000 +
           c.millisecond;
}

int64_t WallClock::UnixSeconds() const {
    return FloorDiv(UnixMilliseconds(), 1000);
}

CivilTime WallClock::LocalNow() const {
    const int64_t ms = UnixMilliseconds();
    return CivilFromUnixMilliseconds(ms + int64_t{UtcOffsetSecondsAt(FloorDiv(ms, 1000))} * 1000);
}

int32_t WallClock::UtcOffsetSecondsOfLocal(const CivilTime& local) const {
    // Guess with the offset at the local time read as UTC, then correct once: this settles
    // on the offset in force at the resulting instant, also across a daylight-saving change.
    const int64_t asUtc = FloorDiv(UnixMillisecondsFromCivil(local), 1000);
    const int32_t first = UtcOffsetSecondsAt(asUtc);
    return UtcOffsetSecondsAt(asUtc - first);
}

int64_t WallClock::UnixMillisecondsFromLocal(const CivilTime& local) const {
    return UnixMillisecondsFromCivil(local) - int64_t{UtcOffsetSecondsOfLocal(local)} * 1000;
}

const WallClock& WallClock::System() {
    static const SystemWallClock clock;
    return clock;
}

const WallClock& WallClock::Current() {
    // Looked up on each call, so a reference kept from before SetCurrent still means the earlier
    // clock. Acquire pairs with the release store, so a thread that sees the pointer also sees the
    // clock's contents as set before installation.
    const WallClock* c = g_current.load(std::memory_order_acquire);
    return c ? *c : System();
}

void WallClock::SetCurrent(const WallClock* clock) {
    g_current.store(clock, std::memory_order_release);
}

}  // namespace Engine
