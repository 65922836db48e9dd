// Unix time for the screens: now from the engine's wall clock (which tests set), and dates as
// UTC text in the engine's date patterns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TimeUtil {
public:
    TimeUtil() = delete;

    /// Now, as Unix seconds.
    static int64_t Timestamp();
    /// The Unix seconds as UTC text in `format`, "yyyy-MM-dd HH:mm:ss" when none is given.
    static std::string FormatTime(int64_t timestamp,
                                  std::optional<std::string_view> format = std::nullopt);
};
