// UI text: a string laid out in the rect (see text_layout.h) and drawn from its font's glyph
// atlas. A text without a font uses the current language's font. Preferred sizes feed layout
// groups: the widest unwrapped line, and the wrapped height at the rect's width.
//
// `VisibleCharacterLimit` is the text effect that shows only the first n characters (a
// typewriter drives it); -1 shows them all. Placeholders of input fields are plain texts.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace Engine::UI {

class Font;

class Text : public Graphic {
public:
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    /// The font set on this text, or null (then the current language's font draws).
    const std::shared_ptr<const Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<const Font> f);
    /// The font the text draws with.
    std::shared_ptr<const Font> activeFont() const;
    int fontSize() const { return settings_.fontSize; }
    void SetFontSize(int s);
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float s);
    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    const TextSettings& settings() const { return settings_; }

    /// The layout of the last rebuild.
    const TextLayoutResult& layout() const { return layout_; }
    /// Lays out now with the current rect (what the rebuild does) and returns it.
    const TextLayoutResult& Relayout();

    std::shared_ptr<const Texture> mainTexture() const override;
    float preferredWidth() override;
    float preferredHeight() override;

    std::string TypeName() const override { return "Text"; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
    std::shared_ptr<const Font> font_;
    TextSettings settings_;
    TextLayoutResult layout_;
    std::uint64_t rebuiltToken_ = 0;
};

class VisibleCharacterLimit : public BaseMeshEffect {
public:
    int visibleCharacterCount() const { return count_; }
    /// Shows the first `n` characters (line breaks count); -1 shows all.
    void SetVisibleCharacterCount(int n);
    void ModifyMesh(VertexHelper& vh) override;
    std::string TypeName() const override { return "VisibleCharacterLimit"; }

private:
    int count_ = -1;
    std::vector<UIVertex> kept_;
};

}  // namespace Engine::UI
