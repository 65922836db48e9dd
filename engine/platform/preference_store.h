// Plain key-value preferences: strings, 32-bit integers and floats that survive restarts.
//
// The store lives in memory and is saved as one JSON file (mode 0600, replaced atomically) at the
// end of every frame that changed it (SaveIfDirty, called by the frame), and on pause and quit
// (Save). A key holds one value of one type; a get of another type, or of an absent key, gives the
// caller's default. A file that is not preferences (damaged, torn) is moved aside with a warning,
// and an empty store starts: a bad file never stops the game. A file that exists but cannot be
// read (permissions, an I/O error, a folder in its place) is never written over: the store runs
// in memory, and saves are refused until a later save finds the file readable; the changes made
// meanwhile are then laid over what it holds. Floats are finite: the setter refuses infinity and
// NaN, and a stored number that reads as infinity gives the key's default while its text stays in
// the file until the key is set again. The encrypted store of the framework sits on top and uses
// strings only. Main thread only.
//
// File: {"version": 1, "strings": {key: text}, "ints": {key: integer}, "floats": {key: number}},
// keys sorted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class PreferenceStore {
public:
    /// Opens the store kept in `file` (reads it now; a missing file is an empty store).
    explicit PreferenceStore(std::filesystem::path file);

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    /// Infinity and NaN are refused with a logged error; the key keeps its old value.
    void SetFloat(std::string_view key, float value);

    /// True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file now, whether or not anything changed; raises FileError (also when the file
    /// could not be read and still cannot, and when saving is off).
    void Save();
    /// Writes the file when something changed since the last save (end of frame). A failure is
    /// logged once, the changes stay pending and the next call tries again. True when the file is
    /// up to date afterwards.
    bool SaveIfDirty();
    bool IsDirty() const { return dirty_; }

    /// Turns saving off for the rest of the run (another copy of the game owns the data folder):
    /// changes stay in memory, SaveIfDirty writes nothing and Save raises.
    void DisableSaving(std::string reason);
    bool SavingDisabled() const { return !savingOff_.empty(); }

    const std::filesystem::path& File() const { return file_; }

    /// The store in the persistent data folder ("prefs.json"), opened on first use.
    static PreferenceStore& Main();
    /// The main store if something opened it already, else null.
    static PreferenceStore* MainIfOpen();

private:
    using Value = std::variant<std::string, std::int32_t, float>;
    void Load();
    /// Reads the file into values_; false when it exists but cannot be read.
    bool Read();
    /// While the file is unreadable: true once a read succeeds (the pending changes replayed).
    bool ReadAgain();
    void Put(std::string_view key, Value value);
    void Note(std::string_view key, std::optional<Value> value);
    bool ForgetOutOfRange(std::string_view key);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    // Stored floats that read as infinity: written back as they were until the key changes.
    std::map<std::string, double, std::less<>> outOfRange_;
    bool dirty_ = false;
    bool failing_ = false;
    // Why the file could not be read; empty once it was read (or was missing).
    std::string unreadable_;
    // The changes made while the file was unreadable, to lay over it once it can be read: a key
    // set (a value) or deleted (none), after everything was deleted when clearedAll.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearedAll_ = false;
    std::string savingOff_;
};

}  // namespace Engine
