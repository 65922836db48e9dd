/*
 * Takes the current time from the engine's clock and formats timestamps as UTC, filling in the
 * default pattern when none is given.
 */
#include "screens/widgets/time_util.h"

#include "engine/core/clock/wall_clock.h"
#include "engine/core/format/date_format.h"

int64_t TimeUtil::Timestamp() {
    return Engine::WallClock::Current().UnixSeconds();
}

std::string TimeUtil::FormatTime(int64_t timestamp, std::optional<std::string_view> format) {
    return Engine::FormatUtcDate(timestamp, format.value_or(Engine::kDefaultDatePattern));
}
