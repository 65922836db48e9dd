/*
 * Turns a string into one textured quad per placed glyph, and can cut that mesh to its first
 * characters. Setters only mark the graphic dirty; the rebuild then calls OnPopulateMesh, which
 * refreshes `layout_` and emits quads in glyph order. VisibleCharacterLimit later matches those
 * quads to the same layout, so the two must stay in step.
 */
#include "engine/ui/text.h"

#include "engine/core/transform.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace Engine::UI {

Text::~Text() {
    if (rebuiltToken_) Font::textureRebuilt().Remove(rebuiltToken_);
}

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    SetVerticesDirty();
}

// A new font also means a new atlas from mainTexture(), so more than the vertices is marked dirty.
void Text::SetFont(std::shared_ptr<const Font> f) {
    if (f == font_) return;
    font_ = std::move(f);
    SetAllDirty();
}

std::shared_ptr<const Font> Text::activeFont() const {
    return font_ ? font_ : Font::Current();
}

void Text::SetFontSize(int s) {
    if (s != settings_.fontSize) settings_.fontSize = s, SetVerticesDirty();
}
void Text::SetLineSpacing(float s) {
    if (s != settings_.lineSpacing) settings_.lineSpacing = s, SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor a) {
    if (a != settings_.alignment) settings_.alignment = a, SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    if (m != settings_.horizontalOverflow) settings_.horizontalOverflow = m, SetVerticesDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    if (m != settings_.verticalOverflow) settings_.verticalOverflow = m, SetVerticesDirty();
}

const TextLayoutResult& Text::Relayout() {
    layout_ = TextLayout::Layout(text_, *activeFont(), settings_, rectTransform().rect());
    return layout_;
}

std::shared_ptr<const Texture> Text::mainTexture() const {
    return activeFont()->texture();
}

float Text::preferredWidth() {
    return TextLayout::PreferredWidth(text_, *activeFont(), settings_);
}

// Wraps at the rect's present width, so the width must be settled before the height is asked for.
float Text::preferredHeight() {
    return TextLayout::PreferredHeight(text_, *activeFont(), settings_,
                                       rectTransform().rect().width);
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Relayout();
    for (const PlacedGlyph& g : layout_.glyphs)
        AddRectQuad(vh, g.box, color(), g.uv);
}

void Text::OnEnable() {
    Graphic::OnEnable();
    // A zero token means not subscribed, which keeps a repeated enable from adding a second
    // callback.
    if (!rebuiltToken_) {
        // Held by handle: a destroyed text never hears of it.
        Ref<Text> self(this);
        rebuiltToken_ = Font::textureRebuilt().Add([self](const Font* f) {
            Text* t = self.Get();
            // Compares the font in use, not `font_`, so a text without its own font also refreshes
            // when the current font's atlas is rebuilt.
            if (t && t->activeFont().get() == f) t->SetVerticesDirty();
        });
    }
}

void Text::OnDisable() {
    Graphic::OnDisable();
    if (rebuiltToken_) Font::textureRebuilt().Remove(rebuiltToken_);
    rebuiltToken_ = 0;
}

void VisibleCharacterLimit::SetVisibleCharacterCount(int n) {
    if (n < -1) n = -1;
    if (n == count_) return;
    count_ = n;
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

// Runs on the mesh made from the current layout. A mesh without exactly four vertices per glyph is
// left as it is, since its quads can't be matched to characters.
void VisibleCharacterLimit::ModifyMesh(VertexHelper& vh) {
    auto* text = GetComponent<Text>();
    if (!text || count_ < 0) return;
    const auto& glyphs = text->layout().glyphs;
    // Four vertices a glyph, in glyph order.
    if (vh.currentVertCount() != int(glyphs.size()) * 4) return;
    kept_.clear();
    for (std::size_t q = 0; q < glyphs.size(); ++q) {
        // Indices count spaces and line breaks, which have no quads. For "a b" and a limit of 2,
        // the glyphs have indices 0 and 2, so only "a" is kept. A limit of 0 keeps nothing.
        if (glyphs[q].index >= count_) break;
        for (int k = 0; k < 4; ++k)
            kept_.push_back(vh.PopulateUIVertex(int(q) * 4 + k));
    }
    // The kept vertices were copied out first, because clearing the helper discards them.
    vh.Clear();
    for (std::size_t q = 0; q + 3 < kept_.size(); q += 4) {
        const UIVertex quad[4] = {kept_[q], kept_[q + 1], kept_[q + 2], kept_[q + 3]};
        vh.AddUIVertexQuad(quad);
    }
}

}  // namespace Engine::UI
