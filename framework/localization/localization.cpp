#include "framework/localization/localization.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/text/text_util.h"
#include "json/number_culture.h"

namespace ZPlugin::Localization {

namespace {

struct State {
    LanguageEnum language = LanguageEnum::unkonwn;
    int nextToken = 1;
    // Ordered by token, so listeners run in the order they were added.
    std::map<int, Localization::LanguageChange> listeners;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

LanguageEnum Localization::Language() {
    return S().language;
}

void Localization::Init(LanguageEnum lang) {
    if (!IsDefined(lang)) lang = LanguageEnum::unkonwn;
    Engine::Log::Info("设置语言:" + std::string(LanguageName(lang)));
    const LanguageEnum old = S().language;
    S().language = lang;
    const Engine::NumberCulture* culture = Engine::NumberCulture::Find(CultureName(lang));
    if (culture == nullptr) culture = Engine::NumberCulture::Find("en-US");
    if (culture != nullptr) Engine::NumberCulture::SetCurrent(*culture);
    // A copy, so a listener may add or remove listeners.
    const auto listeners = S().listeners;
    for (const auto& [token, listener] : listeners) {
        if (listener) listener(old, lang);
    }
}

LanguageEnum Localization::FromLocaleTag(std::string_view tag) {
    // "zh_TW.UTF-8@euro" -> "zh_TW"; "-" and "_" both separate the parts.
    std::string t = Engine::Text::ToLowerAscii(Engine::Text::Trim(tag));
    if (const auto cut = t.find_first_of(".@"); cut != std::string::npos) t.resize(cut);
    for (char& c : t) {
        if (c == '-') c = '_';
    }
    const auto parts = Engine::Text::Split(t, "_");
    if (parts.empty()) return LanguageEnum::unkonwn;
    const std::string& language = parts[0];
    if (language == "zh") {
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "tw" || p == "hk" || p == "mo" || p == "hant") return LanguageEnum::zht;
        }
        return LanguageEnum::zh;
    }
    static const std::map<std::string, LanguageEnum, std::less<>> kByCode = {
        {"en", LanguageEnum::en}, {"fr", LanguageEnum::fr}, {"vi", LanguageEnum::vi},
        {"ja", LanguageEnum::jp}, {"ko", LanguageEnum::kr}, {"de", LanguageEnum::de},
        {"ru", LanguageEnum::ru}, {"pt", LanguageEnum::pt}, {"es", LanguageEnum::es},
        {"it", LanguageEnum::it}, {"nl", LanguageEnum::nl},
    };
    const auto it = kByCode.find(language);
    return it == kByCode.end() ? LanguageEnum::unkonwn : it->second;
}

std::string Localization::LanguagePath(LanguageEnum lang) {
    if (lang == LanguageEnum::unkonwn || !IsDefined(lang)) return {};
    return std::string(LanguageName(lang)) + "/";
}

std::string Localization::ConvertAssetPath(std::string_view path) {
    return CurrentPath() + std::string(path);
}

int Localization::AddLanguageChanged(LanguageChange listener) {
    const int token = S().nextToken++;
    S().listeners.emplace(token, std::move(listener));
    return token;
}

void Localization::RemoveLanguageChanged(int token) {
    S().listeners.erase(token);
}

}  // namespace ZPlugin::Localization
