#include "services/ads/ad_show_time.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"

namespace GameClient {

namespace Json = ZPlugin::Data::Json;

namespace {

std::optional<std::int32_t> IntIn(const Json::JTokenPtr& pair, std::int32_t index, int low,
                                  int high) {
    if (!pair || !pair->IsArray() || pair->Count() != 2) return std::nullopt;
    Json::JTokenPtr item = (*pair)[index];
    if (!item || !item->IsNumber()) return std::nullopt;
    const Json::JScalar v = item->GetValue();
    std::int64_t n = 0;
    if (const auto* i = std::get_if<std::int32_t>(&v))
        n = *i;
    else if (const auto* l = std::get_if<std::int64_t>(&v))
        n = *l;
    else
        return std::nullopt;
    if (n < low || n > high) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

}  // namespace

AdShowTime::AdShowTime(const Json::JArrayPtr& jArray) {
    if (jArray && jArray->Count() == 2) {
        const auto days = (*jArray)[0];
        const auto hours = (*jArray)[1];
        auto sd = IntIn(days, 0, 0, 6), ed = IntIn(days, 1, 0, 6);
        auto sh = IntIn(hours, 0, 0, 24), eh = IntIn(hours, 1, 0, 24);
        if (sd && ed && sh && eh) {
            StartDay = *sd, EndDay = *ed, StartHour = *sh, EndHour = *eh;
            valid_ = true;
        }
    }
    if (!valid_) {
        static std::set<std::string> logged;
        const std::string text = jArray ? jArray->ToString() : std::string("null");
        if (logged.insert(text).second)
            Engine::Log::Error(
                "AdHideTime is not [[day, day], [hour, hour]] (days 0-6, hours "
                "0-24): " +
                text + "; the ad is never hidden");
    }
}

bool AdShowTime::IsShow() {
    if (!valid_) return true;
    GetWeekDays(StartDay, EndDay);
    const Engine::WallClock& clock = Engine::WallClock::Current();
    const Engine::CivilTime now = clock.LocalNow();
    if (std::find(weekDays.begin(), weekDays.end(), now.Weekday()) == weekDays.end()) return true;
    if (now.hour < StartHour) return true;
    if (now.hour < EndHour) return false;
    return true;
}

void AdShowTime::GetWeekDays(std::int32_t startDay, std::int32_t endDay) {
    weekDays.clear();
    auto at = [this](std::int32_t day) {
        return static_cast<int>(std::find(allWeekDays.begin(), allWeekDays.end(), day) -
                                allWeekDays.begin());
    };
    const int i = at(startDay);
    const int e = at(endDay);
    if (i >= 7 || e >= 7) return;
    if (e < i) {
        for (int k = 0; k <= e; ++k)
            weekDays.push_back(allWeekDays[k]);
        for (int k = i; k < 7; ++k)
            weekDays.push_back(allWeekDays[k]);
    } else {
        for (int k = i; k <= e; ++k)
            weekDays.push_back(allWeekDays[k]);
    }
}

}  // namespace GameClient
