// Plain key-value preferences: strings, 32-bit integers and floats that survive restarts.
//
// The store lives in memory and is saved as one JSON file (mode 0600, replaced atomically) at the
// end of every frame that changed it (SaveIfDirty, called by the frame), and on pause and quit
// (Save). A key holds one value of one type; a get of another type, or of an absent key, gives the
// caller's default. A file that cannot be read as preferences is moved aside with a warning, and
// an empty store starts: a bad file never stops the game. The encrypted store of the framework
// sits on top and uses strings only. Main thread only.
//
// File: {"version": 1, "strings": {key: text}, "ints": {key: integer}, "floats": {key: number}},
// keys sorted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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
    void SetFloat(std::string_view key, float value);

    /// True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file now, whether or not anything changed; raises FileError.
    void Save();
    /// Writes the file when something changed since the last save (end of frame). A failure is
    /// logged once, the changes stay pending and the next call tries again. True when the file is
    /// up to date afterwards.
    bool SaveIfDirty();
    bool IsDirty() const { return dirty_; }

    const std::filesystem::path& File() const { return file_; }

    /// The store in the persistent data folder ("prefs.json"), opened on first use.
    static PreferenceStore& Main();
    /// The main store if something opened it already, else null.
    static PreferenceStore* MainIfOpen();

private:
    using Value = std::variant<std::string, std::int32_t, float>;
    void Load();
    void Put(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool failing_ = false;
};

}  // namespace Engine
