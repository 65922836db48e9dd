// Fonts by resource path, so a language folder can carry its own font:
// TextFontReassign sets the font of a text when its object is created;
// TextFontFix, on an ancestor, passes the engine's notice that a font's glyph
// texture was rebuilt to every TextFontReassign below it, which then redraws
// its text when it uses that font.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {
class Font;
class Text;
}  // namespace Engine::UI

namespace ZPlugin::UI {

class TextFontReassign : public Engine::Behaviour {
public:
    /// An optional provider of fonts by path that replaces the loader.
    using FontRequest = std::function<std::shared_ptr<const Engine::UI::Font>(const std::string&)>;
    static inline FontRequest onFontReq;

    std::string fontPath;
    /// The text to set; the one on this object when empty.
    Engine::Ref<Engine::UI::Text> text;

    /// Sets the font from `onFontReq`, else from the localized loader (none
    /// when missing); does nothing without a text.
    void ReAssign();
    /// Redraws the text when it draws with `font` (its own or the language's).
    void UpdateFont(const Engine::UI::Font* font);

protected:
    void Awake() override;

private:
    Engine::UI::Text* Target();
};

class TextFontFix : public Engine::Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnFontRebuilt(const Engine::UI::Font* font);
    std::uint64_t token_ = 0;
};

}  // namespace ZPlugin::UI
