/*
 * Gathers rebuilt fonts in one list: the rebuild event marks a font's node, and the late step
 * passes marked fonts to the callback, then clears their marks.
 */
#include "ui/widgets/ui_font_dirty.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"

Engine::Ref<UIFontDirty> UIFontDirty::m_Instance;

UIFontDirty::FontUpdateNode::FontUpdateNode(const Engine::UI::Font* font) {
    m_FontRebuilt = font;
    Validate();
}

void UIFontDirty::Awake() {
    if (m_Instance && m_Instance.Get() != this) {
        Engine::Destroy(&sceneObject());
        return;
    }
    m_Instance = this;
}

void UIFontDirty::Start() {
    // A duplicate that still gets here must not subscribe.
    if (m_Instance.Get() != this) return;
    mToken = Engine::UI::Font::textureRebuilt().Add(this, &UIFontDirty::OnFontTextureRebuilt);
}

void UIFontDirty::OnFontTextureRebuilt(const Engine::UI::Font* font) {
    for (FontUpdateNode& node : m_FontUpdateList) {
        // Matching by pointer keeps one node per font, so a repeated rebuild only sets its mark
        // again.
        if (node.font() == font) {
            node.Validate();
            return;
        }
    }
    m_FontUpdateList.emplace_back(font);
}

void UIFontDirty::LateUpdate() {
    // Without a callback, marks stay set.
    if (!m_RebuildForFont) return;
    for (FontUpdateNode& node : m_FontUpdateList) {
        if (!node.NeedUpdate()) continue;
        m_RebuildForFont(*node.font());
        node.Invalidate();
    }
}

void UIFontDirty::OnDestroy() {
    if (mToken) Engine::UI::Font::textureRebuilt().Remove(mToken);
    mToken = 0;
    // A duplicate being destroyed must leave the surviving instance registered.
    if (m_Instance.Get() == this) m_Instance = nullptr;
}

ENGINE_REFLECT(UIFontDirty) {
    Engine::Class<UIFontDirty, Engine::Behaviour>("UIFontDirty");
}
