/*
 * Carries log lines from the level functions to one process-wide sink. Those functions go through
 * Emit, which builds a LogEntry, and Write passes it to the installed sink or, when that is empty,
 * to stderr. One recursive lock covers both running and replacing the sink. Capture builds on this
 * by installing a sink that stores entries in its own State, and it puts the earlier sink back
 * when destroyed. The enabled flag stands apart: Write does not consult it.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

#include "engine/core/object.h"

namespace Engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Exception:
            return "Exception";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "Info";
}

namespace Log {
namespace {

// Recursive, so a sink that itself logs re-enters Write on the same thread instead of deadlocking.
// Such a sink must end its own recursion.
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex m;
    return m;
}

void DefaultSink(const LogEntry& e) {
    if (e.context.empty()) {
        std::fprintf(stderr, "%s: %s\n", LogLevelName(e.level), e.text.c_str());
    } else {
        std::fprintf(stderr, "%s: [%s] %s\n", LogLevelName(e.level), e.context.c_str(),
                     e.text.c_str());
    }
}

Sink& CurrentSink() {
    static Sink sink;
    return sink;
}

// Relaxed access is enough because the flag guards no other data; a change may just be noticed
// slightly late by other threads.
std::atomic<bool> gEnabled{false};

void Emit(LogLevel level, std::string_view text, const Object* context) {
    LogEntry e;
    e.level = level;
    e.text.assign(text);
    if (context != nullptr) e.context = context->name();
    Write(std::move(e));
}

}  // namespace

void Write(LogEntry entry) {
    // Held while the sink runs, so entries arrive one at a time and no other thread can replace
    // the sink during a call. A slow sink therefore holds up every logging thread.
    std::lock_guard<std::recursive_mutex> lock(SinkMutex());
    Sink& sink = CurrentSink();
    if (sink) {
        sink(entry);
    } else {
        DefaultSink(entry);
    }
}

void Info(std::string_view text) {
    Emit(LogLevel::Info, text, nullptr);
}
void Warning(std::string_view text) {
    Emit(LogLevel::Warning, text, nullptr);
}
void Error(std::string_view text) {
    Emit(LogLevel::Error, text, nullptr);
}
void Exception(std::string_view text) {
    Emit(LogLevel::Exception, text, nullptr);
}
void Exception(const std::exception& e) {
    Emit(LogLevel::Exception, e.what(), nullptr);
}

void Info(std::string_view text, const Object* c) {
    Emit(LogLevel::Info, text, c);
}
void Warning(std::string_view text, const Object* c) {
    Emit(LogLevel::Warning, text, c);
}
void Error(std::string_view text, const Object* c) {
    Emit(LogLevel::Error, text, c);
}
void Exception(std::string_view text, const Object* c) {
    Emit(LogLevel::Exception, text, c);
}
void Exception(const std::exception& e, const Object* c) {
    Emit(LogLevel::Exception, e.what(), c);
}

Sink SetSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void SetEnabled(bool enabled) {
    gEnabled.store(enabled, std::memory_order_relaxed);
}
bool Enabled() {
    return gEnabled.load(std::memory_order_relaxed);
}

struct Capture::State {
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

// The sink captures the State pointer, so the State must exist before SetSink makes the sink
// reachable from other threads.
Capture::Capture() : state_(new State) {
    State* s = state_;
    previous_ = SetSink([s](const LogEntry& e) {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->entries.push_back(e);
    });
}

Capture::~Capture() {
    // Must precede the delete: SetSink waits for a Write running on another thread, and afterwards
    // no new line can reach the State. Nested captures must be destroyed in reverse order, or the
    // inner one would reinstall a sink whose State is gone.
    SetSink(std::move(previous_));
    delete state_;
}

std::vector<LogEntry> Capture::Entries() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->entries;
}

std::size_t Capture::Count(LogLevel level) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    std::size_t n = 0;
    for (const auto& e : state_->entries)
        n += e.level == level ? 1 : 0;
    return n;
}

// Searches only the text, not the context; an empty part matches any line of the level.
bool Capture::Contains(LogLevel level, std::string_view part) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (const auto& e : state_->entries) {
        if (e.level == level && e.text.find(part) != std::string::npos) return true;
    }
    return false;
}

bool Capture::AnyContains(std::string_view part) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (const auto& e : state_->entries) {
        if (e.text.find(part) != std::string::npos || e.context.find(part) != std::string::npos)
            return true;
    }
    return false;
}

std::string Capture::Text() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    std::string out;
    for (const auto& e : state_->entries) {
        out += LogLevelName(e.level);
        out += ": ";
        out += e.text;
        out += '\n';
    }
    return out;
}

void Capture::Clear() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->entries.clear();
}

}  // namespace Log
}  // namespace Engine
