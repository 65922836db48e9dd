// The one table of display texts (key -> text) that every shown text comes
// from. Categories ("QuillText", "ScriptText", "UIPrefabText") accumulate
// into it; a later category overrides an earlier one key by key. Text tables
// are patchable, so a bad table or member is logged and skipped: one bad
// patch must never stop the game at every start.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/format/composite_format.h"

namespace ZPlugin::Localization {

class LocalizedDict {
public:
    static LocalizedDict& Ins();

    /// Adds the text asset at `dictionaryPath` (language folder first).
    static void Load(std::string_view dictionaryPath);
    /// Adds the members of a table's JSON text; `category` names it in logs.
    static void LoadText(std::string_view category, std::string_view jsonText);
    /// Empties the table.
    static void UnLoad();
    /// The text of `key`, formatted with `args` when there are any, with
    /// "$$$" as "\r\n"; the key itself (and an error log) when the key is
    /// absent or its text empty.
    static std::string Localized(std::string_view key, std::span<const Engine::FormatArg> args);

    std::map<std::string, std::string, std::less<>> Dict;
};

}  // namespace ZPlugin::Localization
