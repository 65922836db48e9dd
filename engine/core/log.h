// Logging for the whole engine and game: four levels, a pluggable sink, a capture sink for tests
// and the gate that the `Log` build setting drives.
//
// Every line goes to the current sink (stderr by default). Calls are safe from any thread (the
// sink is called under a lock), but worker threads of other modules report through events rather
// than logging directly. The gate does not silence anything by itself: code that writes optional
// diagnostic lines asks `Log::Enabled()` first, as the `Log` setting requires. Secrets (passwords,
// identity numbers, tokens) never reach these functions; callers strip them.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error, Exception };

/// "Info", "Warning", "Error" or "Exception".
const char* LogLevelName(LogLevel level);

/// One logged line as a sink sees it.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    /// Name of the context object, empty when none was given.
    std::string context;
};

namespace Log {

using Sink = std::function<void(const LogEntry&)>;

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
/// An exception line: the text as given.
void Exception(std::string_view text);
/// An exception line for a caught exception: its what() text.
void Exception(const std::exception& e);

/// The same, naming a context object (shown by the default sink as "[name] text").
void Info(std::string_view text, const Object* context);
void Warning(std::string_view text, const Object* context);
void Error(std::string_view text, const Object* context);
void Exception(std::string_view text, const Object* context);
void Exception(const std::exception& e, const Object* context);

/// Writes an entry to the current sink.
void Write(LogEntry entry);

/// Replaces the sink; an empty function restores the default (stderr). Returns the previous one.
Sink SetSink(Sink sink);

/// The gate of the `Log` build setting: whether optional diagnostic lines are written.
void SetEnabled(bool enabled);
bool Enabled();

/// Records every line while alive (and passes nothing on); restores the previous sink on
/// destruction. Captures nest: the innermost one records.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    /// A copy of the lines recorded so far, in order.
    std::vector<LogEntry> Entries() const;
    /// Number of lines of one level.
    std::size_t Count(LogLevel level) const;
    /// Whether a line of the level contains the text.
    bool Contains(LogLevel level, std::string_view part) const;
    /// Whether any line, of any level, contains the text (sentinel checks for secrets).
    bool AnyContains(std::string_view part) const;
    /// Every line as "Level: text", one per line.
    std::string Text() const;
    void Clear();

private:
    struct State;
    State* state_;
    Sink previous_;
};

}  // namespace Log
}  // namespace Engine
