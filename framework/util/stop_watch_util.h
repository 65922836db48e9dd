// Named stopwatches for quick timings in logs.
#pragma once

#include <string_view>

namespace BraeUtility {

struct StopWatchUtil {
    /// Starts a stopwatch under `name`; a name already running raises std::invalid_argument.
    static void Start(std::string_view name);
    /// Logs name + " : " + the elapsed whole milliseconds and forgets the
    /// stopwatch; a name not running raises std::out_of_range.
    static void Stop(std::string_view name);
};

}  // namespace BraeUtility
