// Project-wide settings from "assets/ProjectSettings.json": the 32 layer names and the tags (the
// physics and rendering modules read their own sections from the same document).
//
// Layout of the file:
//   { "version": 1,
//     "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", ...],
//     "tags": ["Untagged", "MainCamera", ...], ... }
// "layers" lists up to 32 names by index ("" for an unnamed layer); "tags" lists the tags that
// objects may carry ("Untagged" is always defined).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "json/jtoken.h"

namespace Engine {

class ProjectSettings {
public:
    /// The current settings (the built-in defaults until something is loaded).
    static ProjectSettings& Get();

    /// Replaces the settings with those of a JSON text; malformed or ill-typed text raises
    /// std::invalid_argument and leaves the current settings as they were.
    void LoadFromText(std::string_view json);
    /// Loads a file; a missing or unreadable file raises std::runtime_error (settings unchanged).
    void LoadFromFile(const std::string& path);
    /// Back to the built-in defaults.
    void ResetToDefaults();

    /// The name of a layer ("" for unnamed or out of range).
    const std::string& LayerToName(int layer) const;
    /// The index of a named layer, or -1.
    int NameToLayer(std::string_view name) const;
    bool HasTag(std::string_view tag) const;
    const std::vector<std::string>& tags() const { return tags_; }

    /// The whole document, for modules that keep their own sections in it (never null).
    const ZPlugin::Data::Json::JObjectPtr& document() const { return document_; }

private:
    ProjectSettings();
    std::array<std::string, 32> layers_;
    std::vector<std::string> tags_;
    ZPlugin::Data::Json::JObjectPtr document_;
};

/// 32-bit layer masks: one bit per layer.
namespace LayerMask {
/// The layer index of a name, or -1.
int NameToLayer(std::string_view name);
const std::string& LayerToName(int layer);
/// The mask with the bits of the named layers (unknown names add nothing).
std::uint32_t GetMask(std::initializer_list<std::string_view> names);
inline constexpr std::uint32_t Bit(int layer) {
    return 1u << (static_cast<unsigned>(layer) & 31u);
}
inline constexpr bool Contains(std::uint32_t mask, int layer) {
    return (mask & Bit(layer)) != 0;
}
inline constexpr std::uint32_t Everything = 0xFFFFFFFFu;
}  // namespace LayerMask

}  // namespace Engine
