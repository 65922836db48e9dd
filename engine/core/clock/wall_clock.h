// The wall clock: calendar time for timestamps, local-day windows and notification times.
//
// Frame time lives elsewhere (the engine's injectable frame clock); this is the real date and
// time, which game logic reads only through WallClock::Current(). Tests install a
// ManualWallClock, so nothing in a test depends on the machine's clock or time zone.
// Unix times are 64-bit: seconds or milliseconds since 1970-01-01 00:00:00 UTC.
#pragma once

#include <cstdint>

namespace Engine {

/// A civil date and time (proleptic Gregorian calendar).
struct CivilTime {
    int year = 1970;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..31
    int hour = 0;   ///< 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    /// 0 = Sunday ... 6 = Saturday.
    int Weekday() const;

    bool operator==(const CivilTime&) const = default;
};

/// Civil UTC time of a Unix time in milliseconds.
CivilTime CivilFromUnixMilliseconds(int64_t unixMilliseconds);
/// Unix milliseconds of a civil time read as UTC (fields out of range roll over).
int64_t UnixMillisecondsFromCivil(const CivilTime& utc);

class WallClock {
public:
    virtual ~WallClock() = default;

    /// Now, as Unix milliseconds.
    virtual int64_t UnixMilliseconds() const = 0;
    /// The local time zone's offset from UTC, in seconds, at the given instant.
    virtual int32_t UtcOffsetSecondsAt(int64_t unixSeconds) const = 0;

    /// Now, as Unix seconds (rounded down).
    int64_t UnixSeconds() const;
    /// The local date and time now.
    CivilTime LocalNow() const;
    /// The local weekday now: 0 = Sunday ... 6 = Saturday.
    int LocalWeekday() const { return LocalNow().Weekday(); }
    /// The local hour now, 0..23.
    int LocalHour() const { return LocalNow().hour; }
    /// The UTC offset, in seconds, that applies to a given local date and time.
    int32_t UtcOffsetSecondsOfLocal(const CivilTime& local) const;
    /// A local date and time as Unix milliseconds.
    int64_t UnixMillisecondsFromLocal(const CivilTime& local) const;

    /// The clock that game code reads: the system clock unless one was installed.
    static const WallClock& Current();
    /// Installs a clock (the caller keeps it alive); null restores the system clock.
    static void SetCurrent(const WallClock* clock);
    /// The machine's clock and time zone.
    static const WallClock& System();
};

/// A clock that only moves when told to, with a fixed UTC offset: for tests.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(int64_t unixMilliseconds = 0, int32_t utcOffsetSeconds = 0)
        : now_(unixMilliseconds), offset_(utcOffsetSeconds) {}

    int64_t UnixMilliseconds() const override { return now_; }
    int32_t UtcOffsetSecondsAt(int64_t) const override { return offset_; }

    void Set(int64_t unixMilliseconds) { now_ = unixMilliseconds; }
    void Advance(int64_t milliseconds) { now_ += milliseconds; }
    void SetUtcOffset(int32_t seconds) { offset_ = seconds; }

private:
    int64_t now_;
    int32_t offset_;
};

}  // namespace Engine
