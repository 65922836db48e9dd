/*
 * Replaces an object's text with the localized form of its key once, at creation, and registers
 * both strings for reflection under their member names.
 */
#include "framework/localization/text_helper.h"

#include "engine/reflect/reflect.h"
#include "engine/ui/text.h"
#include "framework/localization/localized_util.h"

namespace ZLocalization {

void TextHelper::Awake() {
    Behaviour::Awake();
    auto* text = GetComponent<Engine::UI::Text>();
    if (text && !Key.empty()) text->SetText(ZPlugin::Localization::LocalizedUtil::ToLocalized(Key));
}

void TextHelper::DebugRecover() {
    auto* text = GetComponent<Engine::UI::Text>();
    // Only an empty text is refilled, so wording already present survives. After DebugClean this
    // brings the text back, but not the font.
    if (text && text->text().empty()) text->SetText(OriginStringValue);
}

void TextHelper::DebugClean() {
    if (auto* text = GetComponent<Engine::UI::Text>()) {
        text->SetFont(nullptr);
        text->SetText({});
    }
}

ENGINE_REFLECT(TextHelper) {
    Engine::Class<TextHelper, Engine::Behaviour>("ZLocalization.TextHelper")
        .Field("Key", &TextHelper::Key)
        .Field("OriginStringValue", &TextHelper::OriginStringValue);
}

}  // namespace ZLocalization
