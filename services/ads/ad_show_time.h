// The weekly window in which the house ad is hidden, from the configuration value "AdHideTime":
// [[StartDay, EndDay], [StartHour, EndHour]], days 0 = Sunday ... 6 = Saturday, hours 0..24 of
// the local day. A value of another shape never hides the ad (one error line per distinct bad
// value): the window is tested from UI code, which must not see an exception.
#pragma once

#include <cstdint>
#include <vector>

#include "json/jtoken.h"

namespace GameClient {

class AdShowTime {
public:
    std::int32_t StartDay = 0;
    std::int32_t EndDay = 0;
    std::int32_t StartHour = 0;
    std::int32_t EndHour = 0;
    /// The weekdays, Monday first.
    std::vector<std::int32_t> allWeekDays{1, 2, 3, 4, 5, 6, 0};
    /// The days of the window, rebuilt at every test.
    std::vector<std::int32_t> weekDays;

    explicit AdShowTime(const ZPlugin::Data::Json::JArrayPtr& jArray);

    /// False while the local time lies in the window.
    bool IsShow();
    /// Rebuilds weekDays from startDay to endDay, wrapping past Sunday.
    void GetWeekDays(std::int32_t startDay, std::int32_t endDay);

private:
    bool valid_ = false;
};

}  // namespace GameClient
