#include "framework/localization/text_font_reassign.h"

#include "engine/reflect/reflect.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "framework/localization/l_resources.h"

namespace ZPlugin::UI {

Engine::UI::Text* TextFontReassign::Target() {
    if (!text) text = Engine::Ref<Engine::UI::Text>(GetComponent<Engine::UI::Text>());
    return text.Get();
}

void TextFontReassign::Awake() {
    Behaviour::Awake();
    ReAssign();
}

void TextFontReassign::ReAssign() {
    Engine::UI::Text* target = Target();
    if (!target) return;
    target->SetFont(onFontReq ? onFontReq(fontPath)
                              : Localization::LResources::Load<Engine::UI::Font>(fontPath));
}

void TextFontReassign::UpdateFont(const Engine::UI::Font* font) {
    Engine::UI::Text* target = Target();
    if (target && font && target->activeFont().get() == font) target->SetVerticesDirty();
}

void TextFontFix::Awake() {
    Behaviour::Awake();
    token_ = Engine::UI::Font::textureRebuilt().Add(this, &TextFontFix::OnFontRebuilt);
}

void TextFontFix::OnDestroy() {
    Behaviour::OnDestroy();
    Engine::UI::Font::textureRebuilt().Remove(token_);
}

void TextFontFix::OnFontRebuilt(const Engine::UI::Font* font) {
    for (TextFontReassign* reassign : sceneObject().GetComponentsInChildren<TextFontReassign>())
        reassign->UpdateFont(font);
}

ENGINE_REFLECT(TextFontReassign) {
    Engine::Class<TextFontReassign, Engine::Behaviour>("ZPlugin.UI.TextFontReassign")
        .Field("fontPath", &TextFontReassign::fontPath)
        .Field("text", &TextFontReassign::text);
    Engine::Class<TextFontFix, Engine::Behaviour>("ZPlugin.UI.TextFontFix");
}

}  // namespace ZPlugin::UI
