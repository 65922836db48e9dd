#include "framework/localization/show_by_lang.h"

#include <algorithm>

#include "engine/reflect/reflect.h"
#include "framework/localization/localization.h"

namespace ZPlugin::Localization {

void ShowByLang::Awake() {
    Behaviour::Awake();
    const bool listed =
        std::find(langs.begin(), langs.end(), Localization::Language()) != langs.end();
    const bool active = listed == show;
    if (Targets.empty()) {
        sceneObject().SetActive(active);
        return;
    }
    for (const auto& target : Targets) {
        if (target) target->SetActive(active);
    }
}

ENGINE_REFLECT(ShowByLang) {
    Engine::Enum<LanguageEnum> languages("ZPlugin.Localization.LanguageEnum");
    for (LanguageEnum lang : AllLanguages())
        languages.Value(std::string(LanguageName(lang)), lang);
    Engine::Class<ShowByLang, Engine::Behaviour>("ZPlugin.Localization.ShowByLang")
        .Field("langs", &ShowByLang::langs)
        .Field("show", &ShowByLang::show)
        .Field("Targets", &ShowByLang::Targets);
}

}  // namespace ZPlugin::Localization
