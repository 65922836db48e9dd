/*
 * Holds the project's layer names, tags and parsed settings document in one process-wide object
 * that the lookups and the LayerMask helpers read. Both ways of loading end in LoadFromText, which
 * builds the new layers and tags in locals and replaces the members only after every check has
 * passed. The members hold the built-in defaults from construction on, so lookups work before
 * anything is loaded.
 */
#include "engine/core/project_settings.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "json/json_exception.h"

namespace Engine {
namespace Json = ZPlugin::Data::Json;

namespace {

// Position is the layer index, so the empty fourth entry keeps index 3 unnamed and puts "Water" at
// 4 and "UI" at 5.
const char* const kDefaultLayers[] = {"Default", "TransparentFX", "Ignore Raycast",
                                      "",        "Water",         "UI"};
const char* const kDefaultTags[] = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                    "MainCamera", "Player",  "GameController"};

}  // namespace

ProjectSettings& ProjectSettings::Get() {
    static ProjectSettings s;
    return s;
}

ProjectSettings::ProjectSettings() {
    ResetToDefaults();
}

void ProjectSettings::ResetToDefaults() {
    // Clears all 32 slots first, because the loop writes only the first six and names from an
    // earlier load would otherwise survive above them.
    layers_ = {};
    for (std::size_t i = 0; i < std::size(kDefaultLayers); ++i)
        layers_[i] = kDefaultLayers[i];
    tags_.assign(std::begin(kDefaultTags), std::end(kDefaultTags));
    document_ = Json::JObject::New();
}

void ProjectSettings::LoadFromText(std::string_view json) {
    Json::JObjectPtr doc;
    try {
        doc = Json::JObject::Parse(json);
    } catch (const Json::JsonException& e) {
        throw std::invalid_argument(std::string("Project settings are not valid JSON: ") +
                                    e.what());
    }
    if (!doc) throw std::invalid_argument("Project settings must be a JSON object.");

    std::array<std::string, 32> layers{};
    if (auto l = doc->Find("layers")) {
        if (l->Type() != Json::JType::Array) {
            throw std::invalid_argument("Project settings: \"layers\" must be an array.");
        }
        // Checked before the loop, as the array has exactly 32 slots and the index is not tested
        // again.
        if (l->Count() > 32) {
            throw std::invalid_argument("Project settings: at most 32 layers.");
        }
        for (int i = 0; i < l->Count(); ++i) {
            auto item = (*l)[i];
            if (item->Type() != Json::JType::String) {
                throw std::invalid_argument("Project settings: layer " + std::to_string(i) +
                                            " must be a text.");
            }
            // Slots past the end of a shorter list stay empty: two names leave layers 2 to 31
            // unnamed. The defaults apply only when "layers" is absent.
            layers[static_cast<std::size_t>(i)] = item->AsString();
        }
    } else {
        for (std::size_t i = 0; i < std::size(kDefaultLayers); ++i)
            layers[i] = kDefaultLayers[i];
    }

    // Starting with "Untagged" keeps it defined and first. With the duplicate test below,
    // ["Player", "Untagged", "Player"] becomes "Untagged", "Player".
    std::vector<std::string> tags{"Untagged"};
    if (auto t = doc->Find("tags")) {
        if (t->Type() != Json::JType::Array) {
            throw std::invalid_argument("Project settings: \"tags\" must be an array.");
        }
        for (int i = 0; i < t->Count(); ++i) {
            auto item = (*t)[i];
            if (item->Type() != Json::JType::String || item->AsString().empty()) {
                throw std::invalid_argument("Project settings: tag " + std::to_string(i) +
                                            " must be a non-empty text.");
            }
            std::string tag = item->AsString();
            if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
        }
    } else {
        tags.assign(std::begin(kDefaultTags), std::end(kDefaultTags));
    }

    // Nothing is assigned before this point, so a throw above leaves the old settings whole.
    layers_ = std::move(layers);
    tags_ = std::move(tags);
    document_ = doc;
}

void ProjectSettings::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the project settings \"" + path + "\".");
    std::ostringstream text;
    text << in.rdbuf();
    LoadFromText(text.str());
}

// The reference points into the live settings, so its text changes with the next load; copy the
// name to keep it.
const std::string& ProjectSettings::LayerToName(int layer) const {
    static const std::string empty;
    if (layer < 0 || layer > 31) return empty;
    return layers_[static_cast<std::size_t>(layer)];
}

int ProjectSettings::NameToLayer(std::string_view name) const {
    // Unnamed slots hold "", so without this test an empty name would match the first of them,
    // index 3 in the defaults.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i) {
        // If two layers share a name, the lowest index wins.
        if (layers_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

namespace LayerMask {
int NameToLayer(std::string_view name) {
    return ProjectSettings::Get().NameToLayer(name);
}
const std::string& LayerToName(int layer) {
    return ProjectSettings::Get().LayerToName(layer);
}
std::uint32_t GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // The test matters because Bit keeps only the low five bits of its argument: -1 would set
        // bit 31. With the default layers, "Default" and "UI" give 1 | 32 = 33.
        if (l >= 0) mask |= Bit(l);
    }
    return mask;
}
}  // namespace LayerMask

}  // namespace Engine
