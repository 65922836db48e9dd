// Lookups of display texts for game and screen code, and the line-break
// convention of stored texts ("$$$" stands for a line break).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/format/composite_format.h"
#include "framework/localization/localized_dict.h"

namespace ZPlugin::Localization {

struct LocalizedUtil {
    static constexpr std::string_view NEWLINE_PLACEHOLDER = "$$$";

    /// The text of `str` in the current language, formatted with `args`.
    template <typename... Args>
    static std::string T(std::string_view str, const Args&... args) {
        const Engine::FormatArg list[] = {Engine::Detail::MakeFormatArg(args)...,
                                          Engine::FormatArg::Bool(false)};
        return LocalizedDict::Localized(str, std::span(list, sizeof...(Args)));
    }
    /// The same, for screen code.
    template <typename... Args>
    static std::string ToLocalized(std::string_view str, const Args&... args) {
        return T(str, args...);
    }

    /// "\r\n", then "\r", then "\n" -> "$$$".
    static std::string ReplaceNewLine(std::string_view str);
    /// "$$$" -> "\r\n".
    static std::string RecoverNewLine(std::string_view str);
    /// True when `str` holds a CJK unified ideograph in U+4E00..U+9FA5.
    static bool ContainChinese(std::string_view str);
    /// ContainChinese, or an ASCII letter.
    static bool ContainChineseOrEnglish(std::string_view str);
};

}  // namespace ZPlugin::Localization
