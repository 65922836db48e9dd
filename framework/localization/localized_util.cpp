#include "framework/localization/localized_util.h"

#include "engine/core/text/text_util.h"

namespace ZPlugin::Localization {

std::string LocalizedUtil::ReplaceNewLine(std::string_view str) {
    std::string out = Engine::Text::ReplaceAll(str, "\r\n", NEWLINE_PLACEHOLDER);
    out = Engine::Text::ReplaceAll(out, "\r", NEWLINE_PLACEHOLDER);
    return Engine::Text::ReplaceAll(out, "\n", NEWLINE_PLACEHOLDER);
}

std::string LocalizedUtil::RecoverNewLine(std::string_view str) {
    return Engine::Text::ReplaceAll(str, NEWLINE_PLACEHOLDER, "\r\n");
}

bool LocalizedUtil::ContainChinese(std::string_view str) {
    for (std::size_t pos = 0; pos < str.size();) {
        const char32_t cp = Engine::Text::DecodeUtf8(str, pos);
        if (cp >= 0x4E00 && cp <= 0x9FA5) return true;
    }
    return false;
}

bool LocalizedUtil::ContainChineseOrEnglish(std::string_view str) {
    for (char c : str) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    }
    return ContainChinese(str);
}

}  // namespace ZPlugin::Localization
