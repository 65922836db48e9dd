/*
 * Keeps typed preferences in memory and writes them as one JSON file. Reading fills values_,
 * setters change it and raise dirty_, and SaveIfDirty rewrites the whole file through Save. When
 * the file exists but cannot be read, unreadable_ holds the reason; changes are then also recorded
 * in pending_, and Save must first read the file again and lay them over its contents. Floats too
 * large for the type stay apart in outOfRange_, hidden from the getters but written back.
 */
#include "engine/platform/preference_store.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "json/jtoken.h"

namespace Engine {

namespace fs = std::filesystem;
namespace Json = ZPlugin::Data::Json;

namespace {

// A file with any other number, a higher one included, is moved aside rather than read.
constexpr int kFileVersion = 1;

// The file's sections, one per value type, in the order of the variant.
constexpr const char* kSections[] = {"strings", "ints", "floats"};

// Moves a bad file out of the way under a name no earlier bad file took.
fs::path MoveAside(const fs::path& file) {
    // For prefs.json this tries prefs.json.corrupt, then prefs.json.corrupt-2,
    // prefs.json.corrupt-3 and so on, until a name is free.
    for (int n = 1;; ++n) {
        fs::path aside = file;
        aside += n == 1 ? ".corrupt" : ".corrupt-" + std::to_string(n);
        if (FileSystem::Exists(aside)) continue;
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec)
            throw FileError("cannot move aside '" + file.string() + "': " + ec.message(), file,
                            ec.value());
        return aside;
    }
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    Load();
}

void PreferenceStore::Load() {
    if (Read()) return;
    Log::Error("preferences file '" + file_.string() + "' cannot be read (" + unreadable_ +
               "); it is left as it is, and this run's changes are kept in memory until it can "
               "be read");
}

// Returns false only when the file is there but reading it failed. A missing file and a damaged
// one both give true with an empty store, because there is then nothing left to merge with. Both
// maps are cleared first, so a caller that needs the old values must take them out beforehand, as
// ReadAgain does.
bool PreferenceStore::Read() {
    values_.clear();
    outOfRange_.clear();
    std::string text;
    try {
        text = FileSystem::ReadAllText(file_);
    } catch (const FileError& e) {
        if (e.ErrorCode() == ENOENT) {
            unreadable_.clear();
            return true;
        }
        // The file is there but we cannot see what it holds: the player's values may all be in
        // it, so nothing may replace it.
        unreadable_ = e.ErrorCode() != 0 ? std::strerror(e.ErrorCode()) : e.what();
        return false;
    }
    unreadable_.clear();
    Json::JObjectPtr root = Json::JObject::OptParse(text, nullptr);
    if (!root || (*root)["version"]->OptInt(0) != kFileVersion) {
        std::string where;
        try {
            where = MoveAside(file_).string();
        } catch (const FileError& e) {
            where = std::string("nowhere (") + e.what() + ")";
        }
        Log::Warning("preferences file '" + file_.string() + "' is damaged; moved to " + where +
                     ", starting empty");
        return true;
    }
    std::size_t skipped = 0;
    // The sections share one map, so a key found in two of them keeps the value read last: "a" in
    // strings and in ints ends up as the int. An entry whose type does not fit its section is
    // counted but not kept, so the next save leaves it out.
    for (std::size_t s = 0; s < std::size(kSections); ++s) {
        Json::JObjectPtr section = (*root)[kSections[s]]->OptObject(nullptr);
        if (!section) continue;
        for (auto it = section->begin(); it != section->end(); ++it) {
            const Json::JTokenPtr& v = *it;
            if (s == 0 && v->IsString()) {
                values_[it.key()] = v->AsString();
            } else if (auto* i = dynamic_cast<const Json::JInt*>(v.get()); s == 1 && i) {
                values_[it.key()] = i->value();
            } else if (s == 2 && v->IsNumber()) {
                const float f = v->AsFloat();
                if (std::isfinite(f)) {
                    values_[it.key()] = f;
                } else {
                    // Beyond the float range: unusable here, but it may mean something to
                    // whoever wrote it, so it goes back into the file as it was.
                    outOfRange_[it.key()] = v->AsDouble();
                    Log::Warning("preferences: the float \"" + it.key() + "\" (" + v->ToString() +
                                 ") is out of range and reads as its default");
                }
            } else {
                ++skipped;
            }
        }
    }
    if (skipped > 0)
        Log::Warning("preferences: " + std::to_string(skipped) +
                     " entries of the wrong type dropped");
    return true;
}

// Called by Save while the file is marked unreadable. The values are moved out because Read clears
// the map, and are put back if it fails again; pending_ and clearedAll_ stay untouched then, ready
// for the next try.
bool PreferenceStore::ReadAgain() {
    std::map<std::string, Value, std::less<>> memory = std::move(values_);
    if (!Read()) {
        values_ = std::move(memory);
        return false;
    }
    // The file's values, with this run's changes over them.
    if (clearedAll_) {
        values_.clear();
        outOfRange_.clear();
    }
    for (auto& [key, value] : pending_) {
        outOfRange_.erase(key);
        if (value) {
            values_[key] = std::move(*value);
        } else {
            values_.erase(key);
        }
    }
    pending_.clear();
    clearedAll_ = false;
    Log::Info("preferences file '" + file_.string() +
              "' can be read again; this run's changes are laid over it");
    return true;
}

bool PreferenceStore::ForgetOutOfRange(std::string_view key) {
    const auto it = outOfRange_.find(key);
    if (it == outOfRange_.end()) return false;
    outOfRange_.erase(it);
    return true;
}

// Records a change for ReadAgain, with nullopt standing for a deletion. A later change to the same
// key replaces the earlier one, so the order between keys does not matter. While the file is
// readable nothing is recorded, as values_ is then complete by itself.
void PreferenceStore::Note(std::string_view key, std::optional<Value> value) {
    if (unreadable_.empty()) return;
    pending_.insert_or_assign(std::string(key), std::move(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second))
        return std::string(defaultValue);
    return std::get<std::string>(it->second);
}

// A key stored under another type gives the default; nothing is converted between int, float and
// string.
std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::int32_t>(it->second))
        return defaultValue;
    return std::get<std::int32_t>(it->second);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
    return std::get<float>(it->second);
}

void PreferenceStore::Put(std::string_view key, Value value) {
    // The kept file number must go, or a key now set as a string or int would also be written to
    // the floats section.
    const bool hadOutOfRange = ForgetOutOfRange(key);
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Comparing variants compares the type too, so int 1 over float 1 counts as a change. An
        // equal value still needs a save when an out-of-range entry was just dropped, since the
        // file has it.
        if (it->second == value && !hadOutOfRange) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    // Noted last because the value is moved away here.
    Note(key, std::move(value));
    dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}
void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    // The file could not hold it (JSON has no infinity or NaN) and it would be lost at the next
    // start; the old value is worth more.
    if (!std::isfinite(value)) {
        Log::Error("preferences: the float \"" + std::string(key) + "\" is not set to " +
                   (std::isnan(value) ? "NaN"
                    : value > 0       ? "infinity"
                                      : "-infinity") +
                   "; it keeps its value");
        return;
    }
    Put(key, value);
}

// True for a value of any type. A float kept as out of range does not count, in line with GetFloat
// returning the default for it.
bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.count(key) > 0;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const bool hadOutOfRange = ForgetOutOfRange(key);
    auto it = values_.find(key);
    // A key known only as out of range still counts as present, so that its removal reaches the
    // file.
    if (it == values_.end() && !hadOutOfRange) return;
    if (it != values_.end()) values_.erase(it);
    Note(key, std::nullopt);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty() && outOfRange_.empty()) return;
    values_.clear();
    outOfRange_.clear();
    if (!unreadable_.empty()) {
        // Earlier changes are void once everything is cleared; clearedAll_ makes ReadAgain drop
        // the file's values as well, before later changes are applied.
        pending_.clear();
        clearedAll_ = true;
    }
    dirty_ = true;
}

void PreferenceStore::DisableSaving(std::string reason) {
    // Saving counts as off when savingOff_ is not empty, so an empty reason has to be replaced by
    // some text.
    savingOff_ = reason.empty() ? std::string("saving is off") : std::move(reason);
}

// Writes whether or not anything changed, and throws on failure. dirty_ is lowered only after the
// replace has succeeded, so a failed save is tried again by the next SaveIfDirty.
void PreferenceStore::Save() {
    if (!savingOff_.empty())
        throw FileError("preferences not saved to '" + file_.string() + "': " + savingOff_, file_,
                        0);
    // Must come before the sections are built, since a successful ReadAgain changes values_ and
    // outOfRange_.
    if (!unreadable_.empty() && !ReadAgain())
        throw FileError("preferences not saved: '" + file_.string() + "' cannot be read (" +
                            unreadable_ + "), so it is not written over",
                        file_, 0);
    auto root = Json::JObject::New();
    root->Set("version", kFileVersion);
    Json::JObjectPtr sections[3] = {Json::JObject::New(), Json::JObject::New(),
                                    Json::JObject::New()};
    // Widened to doubles so that the text carries every digit a float needs; sorted with the
    // out-of-range texts kept from the file.
    std::map<std::string, double> floats;
    for (const auto& [key, value] : values_) {
        const std::size_t s = value.index();
        if (s == 0) sections[s]->Set(key, std::get<std::string>(value));
        if (s == 1) sections[s]->Set(key, std::get<std::int32_t>(value));
        if (s == 2) floats.emplace(key, static_cast<double>(std::get<float>(value)));
    }
    // insert leaves existing keys alone, so a current float would win over a kept one.
    floats.insert(outOfRange_.begin(), outOfRange_.end());
    for (const auto& [key, value] : floats)
        sections[2]->Set(key, value);
    for (std::size_t s = 0; s < 3; ++s)
        root->Set(kSections[s], sections[s]);

    // A bare file name has an empty parent path, which stands for the current folder.
    FileSystem::CreateDirectories(file_.parent_path().empty() ? fs::path(".")
                                                              : file_.parent_path());
    AtomicWriteOptions options;
    // Readable and writable by the owner alone, whatever the umask would allow.
    options.mode = fs::perms::owner_read | fs::perms::owner_write;
    FileSystem::AtomicReplace(file_, root->ToString(), options);
    dirty_ = false;
    failing_ = false;
}

// True means nothing is left to save, which includes a store that never changed. Exceptions from
// Save end here as false, so callers in the frame need no handler.
bool PreferenceStore::SaveIfDirty() {
    if (!dirty_) return true;
    if (!savingOff_.empty()) return false;  // said once, when it was turned off
    try {
        Save();
        return true;
    } catch (const std::exception& e) {
        // Once per run of failures: a full disk must not fill the log every frame.
        if (!failing_) Log::Error(std::string("preferences not saved: ") + e.what());
        // Cleared by the next successful Save, after which a new failure is logged again.
        failing_ = true;
        return false;
    }
}

namespace {
std::atomic<PreferenceStore*> mainStore{nullptr};
}

// The first call builds the store, which reads the file. The pointer is published after
// construction, so MainIfOpen gives either null or a loaded store and never causes the opening
// itself.
PreferenceStore& PreferenceStore::Main() {
    static PreferenceStore store(DataPaths::PersistentDataPath() / "prefs.json");
    mainStore.store(&store);
    return store;
}

PreferenceStore* PreferenceStore::MainIfOpen() {
    return mainStore.load();
}

}  // namespace Engine
