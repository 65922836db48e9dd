/*
 * Works out the system language from an override or, without one, from the locale environment.
 * GetSystemLanguage checks the override first, then hands the first non-empty variable to
 * SystemLanguageFromLocale, which cuts the name into lower-case parts and matches them against
 * known codes. The override is the only state kept between calls.
 */
#include "engine/platform/system_language.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/platform/ascii.h"

namespace Engine {

namespace {

// -1 means no override; enumerators start at 0, so no language collides with it. Being atomic, it
// can be set on one thread while another reads it.
std::atomic<int> overrideLanguage{-1};

bool IsAlpha(std::string_view s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    // An empty string does not count as alphabetic, which makes an empty locale Unknown.
    return !s.empty();
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::Vietnamese:
            return "Vietnamese";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Dutch:
            return "Dutch";
        case SystemLanguage::Unknown:
            break;
    }
    return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or the tag form language-Script-REGION.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // "zh_TW.UTF-8" is cut to "zh_TW" above and gives "zh" and "tw", with count 2. Parts after the
    // third are ignored.
    std::string parts[3];
    int count = 0;
    std::size_t start = 0;
    while (count < 3 && start <= locale.size()) {
        const std::size_t end = locale.find_first_of("_-", start);
        // For the last part end is npos; the length is then larger than what remains, and substr
        // stops at the end of the text.
        parts[count++] = AsciiLower(locale.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const std::string& language = parts[0];
    // "POSIX" stops here because it is longer than three letters; "C" passes but matches no code
    // below, so both end as Unknown.
    if (!IsAlpha(language) || language.size() > 3) return SystemLanguage::Unknown;
    if (language == "zh") {
        // The first part that decides wins, so the script outranks the region after it:
        // "zh-Hant-CN" is Traditional.
        for (int i = 1; i < count; ++i) {
            const std::string& p = parts[i];
            if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo")
                return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::Chinese;
    }
    struct Entry {
        std::string_view code;
        SystemLanguage language;
    };
    static constexpr Entry kCodes[] = {
        {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},
        {"vi", SystemLanguage::Vietnamese}, {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},     {"de", SystemLanguage::German},
        {"ru", SystemLanguage::Russian},    {"pt", SystemLanguage::Portuguese},
        {"es", SystemLanguage::Spanish},    {"it", SystemLanguage::Italian},
        {"nl", SystemLanguage::Dutch},
    };
    for (const Entry& e : kCodes)
        if (language == e.code) return e.language;
    return SystemLanguage::Unknown;
}

SystemLanguage GetSystemLanguage() {
    const int forced = overrideLanguage.load();
    // Unknown is 0, so setting it explicitly also hides the environment.
    if (forced >= 0) return static_cast<SystemLanguage>(forced);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset. The first non-empty one is final even if it names no
        // known language: LC_ALL=C with LANG=fr_FR gives Unknown.
        if (value && *value) return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

void SetSystemLanguage(std::optional<SystemLanguage> language) {
    overrideLanguage.store(language ? static_cast<int>(*language) : -1);
}

}  // namespace Engine
