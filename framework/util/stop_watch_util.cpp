/*
 * Keeps the running stopwatches in one map shared by the whole program, keyed by name. Start adds
 * an entry and Stop logs and removes it, so a name can be used again once stopped.
 */
#include "framework/util/stop_watch_util.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/clock/stopwatch.h"
#include "engine/core/log.h"

namespace BraeUtility {

namespace {

// The transparent std::less<> lets Stop look up a string_view without building a string.
std::map<std::string, Engine::Stopwatch, std::less<>>& Watchs() {
    static std::map<std::string, Engine::Stopwatch, std::less<>> watchs;
    return watchs;
}

}  // namespace

void StopWatchUtil::Start(std::string_view name) {
    // try_emplace leaves an existing entry untouched, so a refused second Start does not disturb
    // the first timing.
    auto [it, added] = Watchs().try_emplace(std::string(name));
    if (!added)
        throw std::invalid_argument("a stopwatch named " + std::string(name) + " is running");
    it->second.Start();
}

void StopWatchUtil::Stop(std::string_view name) {
    const auto it = Watchs().find(name);
    if (it == Watchs().end()) throw std::out_of_range("no stopwatch named " + std::string(name));
    it->second.Stop();
    Engine::Log::Info(std::string(name) + " : " + std::to_string(it->second.ElapsedMilliseconds()));
    Watchs().erase(it);
}

}  // namespace BraeUtility
