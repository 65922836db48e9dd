#include "engine/platform/preference_store.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "json/jtoken.h"

namespace Engine {

namespace fs = std::filesystem;
namespace Json = ZPlugin::Data::Json;

namespace {

constexpr int kFileVersion = 1;

// The file's sections, one per value type, in the order of the variant.
constexpr const char* kSections[] = {"strings", "ints", "floats"};

// Moves a bad file out of the way under a name no earlier bad file took.
fs::path MoveAside(const fs::path& file) {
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
    values_.clear();
    std::string text;
    try {
        text = FileSystem::ReadAllText(file_);
    } catch (const FileError& e) {
        if (e.ErrorCode() == ENOENT) return;
        Log::Warning(std::string("preferences unreadable, starting empty: ") + e.what());
        return;
    }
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
        return;
    }
    std::size_t skipped = 0;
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
                values_[it.key()] = v->AsFloat();
            } else {
                ++skipped;
            }
        }
    }
    if (skipped > 0)
        Log::Warning("preferences: " + std::to_string(skipped) +
                     " entries of the wrong type dropped");
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second))
        return std::string(defaultValue);
    return std::get<std::string>(it->second);
}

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
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}
void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.count(key) > 0;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void PreferenceStore::Save() {
    auto root = Json::JObject::New();
    root->Set("version", kFileVersion);
    Json::JObjectPtr sections[3] = {Json::JObject::New(), Json::JObject::New(),
                                    Json::JObject::New()};
    for (const auto& [key, value] : values_) {
        const std::size_t s = value.index();
        if (s == 0) sections[s]->Set(key, std::get<std::string>(value));
        if (s == 1) sections[s]->Set(key, std::get<std::int32_t>(value));
        // Widened to a double so that the text carries every digit the float needs.
        if (s == 2) sections[s]->Set(key, static_cast<double>(std::get<float>(value)));
    }
    for (std::size_t s = 0; s < 3; ++s)
        root->Set(kSections[s], sections[s]);

    FileSystem::CreateDirectories(file_.parent_path().empty() ? fs::path(".")
                                                              : file_.parent_path());
    AtomicWriteOptions options;
    options.mode = fs::perms::owner_read | fs::perms::owner_write;
    FileSystem::AtomicReplace(file_, root->ToString(), options);
    dirty_ = false;
    failing_ = false;
}

bool PreferenceStore::SaveIfDirty() {
    if (!dirty_) return true;
    try {
        Save();
        return true;
    } catch (const std::exception& e) {
        // Once per run of failures: a full disk must not fill the log every frame.
        if (!failing_) Log::Error(std::string("preferences not saved: ") + e.what());
        failing_ = true;
        return false;
    }
}

namespace {
std::atomic<PreferenceStore*> mainStore{nullptr};
}

PreferenceStore& PreferenceStore::Main() {
    static PreferenceStore store(DataPaths::PersistentDataPath() / "prefs.json");
    mainStore.store(&store);
    return store;
}

PreferenceStore* PreferenceStore::MainIfOpen() {
    return mainStore.load();
}

}  // namespace Engine
