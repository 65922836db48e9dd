#include "framework/localization/localization.h"

#include "engine/core/log.h"
#include "engine/core/text/text_util.h"
#include "engine/platform/file_request.h"
#include "framework/resources/res_manager.h"
#include "json/number_culture.h"

namespace ZPlugin::Localization {

namespace {

struct State {
    LanguageEnum language = LanguageEnum::unkonwn;
    Engine::Delegate<LanguageEnum, LanguageEnum> changed;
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
    S().changed.Invoke(old, lang);
}

LanguageEnum Localization::FromSystemLanguage(Engine::SystemLanguage language) {
    using Engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return LanguageEnum::zh;
        case SystemLanguage::ChineseTraditional:
            return LanguageEnum::zht;
        case SystemLanguage::English:
            return LanguageEnum::en;
        case SystemLanguage::French:
            return LanguageEnum::fr;
        case SystemLanguage::Vietnamese:
            return LanguageEnum::vi;
        case SystemLanguage::Japanese:
            return LanguageEnum::jp;
        case SystemLanguage::Korean:
            return LanguageEnum::kr;
        case SystemLanguage::German:
            return LanguageEnum::de;
        case SystemLanguage::Russian:
            return LanguageEnum::ru;
        case SystemLanguage::Portuguese:
            return LanguageEnum::pt;
        case SystemLanguage::Spanish:
            return LanguageEnum::es;
        case SystemLanguage::Italian:
            return LanguageEnum::it;
        case SystemLanguage::Dutch:
            return LanguageEnum::nl;
        case SystemLanguage::Unknown:
            break;
    }
    return LanguageEnum::unkonwn;
}

std::optional<LanguageEnum> Localization::FromLanguageFile(std::string_view text) {
    const std::optional<LanguageEnum> lang = ParseLanguage(text);
    if (!lang) {
        // A build or patch with a bad file must still start: fall back to the device.
        Engine::Log::Warning("language.txt names no language: \"" +
                             std::string(Engine::Text::Trim(text)) + "\"");
    }
    return lang;
}

LanguageEnum Localization::SystemLang() {
    const auto request = Update::ResManager::Ins().LoadStreamingAsset("language.txt");
    if (request->Error().empty()) {
        if (const auto lang = FromLanguageFile(request->Text())) {
            Engine::Log::Info("使用StreamingAsset中的语言:" + request->Text() + " => " +
                              std::string(LanguageName(*lang)));
            return *lang;
        }
    }
    const Engine::SystemLanguage system = Engine::GetSystemLanguage();
    const LanguageEnum lang = FromSystemLanguage(system);
    Engine::Log::Info("没有找到StreamingAsset中的语言,使用系统语言:" +
                      std::string(Engine::SystemLanguageName(system)) + " => " +
                      std::string(LanguageName(lang)));
    return lang;
}

std::string Localization::LanguagePath(LanguageEnum lang) {
    if (lang == LanguageEnum::unkonwn || !IsDefined(lang)) return {};
    return std::string(LanguageName(lang)) + "/";
}

std::string Localization::ConvertAssetPath(std::string_view path) {
    return CurrentPath() + std::string(path);
}

Engine::Delegate<LanguageEnum, LanguageEnum>& Localization::OnLanguageChanged() {
    return S().changed;
}

}  // namespace ZPlugin::Localization
