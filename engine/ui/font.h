// Fonts: glyph metrics and a glyph atlas for UI text. A font is read from TrueType or OpenType
// bytes (".ttf", ".otf", ".ttc") through FreeType, or made as a fixed-metrics font that needs
// no file (ASCII half an em wide, everything else one em; no glyph pixels): headless layout and
// tests use it where the metrics matter more than the look.
//
// A font made from a file (`FromFile`) reads the file, whole and in one go, only when it is first
// asked for a glyph or a metric: a run that draws no text never reads it (the CJK font is 5 MB).
//
// Glyphs are rasterised on first use into the font's atlas (white, coverage in alpha). When the
// atlas is full it is cleared and `textureRebuilt` is raised; every text drawn with the font
// listens and re-meshes itself at the next rebuild, so callers need no repair step of their own.
//
// Fonts per language: `SetLanguageFont("zh-CN", font)`; a text without a font of its own uses
// the font of the current language (`SetCurrentLanguage`), else the default font. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/delegate.h"
#include "engine/core/math/rect.h"
#include "engine/platform/asset.h"

namespace Engine {
class Texture2D;
}

namespace Engine::UI {

struct GlyphInfo {
    /// Horizontal advance in pixels at the size asked for.
    float advance = 0.0f;
    /// The glyph's box relative to the pen on the baseline (y up), in pixels.
    Rect box;
    /// The glyph's rectangle in the atlas, normalised (empty for glyphs without pixels).
    Rect uv;
};

class Font : public AssetOf<Font> {
public:
    static constexpr std::string_view kAssetTypeName = "Font";
    ~Font() override;

    /// A font from file bytes; data FreeType cannot read raises std::invalid_argument.
    static std::shared_ptr<Font> FromBytes(std::string bytes, std::string name, int faceIndex = 0);
    /// A font read from `path` when first needed. A file that is not there, cannot be read or
    /// does not start as a TrueType, OpenType or collection file raises std::invalid_argument
    /// now; one that FreeType cannot read when it is opened is logged once, and the font keeps
    /// fixed metrics from then on.
    static std::shared_ptr<Font> FromFile(const std::string& path, std::string name,
                                          int faceIndex = 0);
    /// A fixed-metrics font (see above).
    static std::shared_ptr<Font> CreateFixed(std::string name = "Fixed");

    bool isFixed() const { return Open() == nullptr; }
    /// Whether the font's bytes are in memory (always for `FromBytes`; for `FromFile`, once a
    /// glyph or metric was first asked for).
    bool isLoaded() const { return face_ != nullptr; }
    /// How many times the font file was read (0 or 1; `FromFile` fonts only).
    int fileReads() const { return fileReads_; }
    /// Whether the font has a glyph for the code point (fixed fonts: every one).
    bool HasCharacter(char32_t c) const;
    /// The glyph at `size` pixels, rasterised into the atlas when needed.
    const GlyphInfo& GetGlyph(char32_t c, int size) const;
    float Ascent(int size) const;
    float Descent(int size) const;  // positive, below the baseline
    float LineHeight(int size) const;

    /// The atlas (null for fixed fonts).
    std::shared_ptr<const Texture2D> texture() const;
    /// How many times the atlas was cleared and rebuilt.
    int rebuildCount() const { return rebuilds_; }
    /// Side of the square atlas in pixels (before the first glyph is drawn).
    void SetAtlasSize(int side);

    /// Raised after an atlas was cleared (the font is the argument).
    static Delegate<const Font*>& textureRebuilt();

    // --- fonts per language --------------------------------------------------------------------
    static void SetLanguageFont(const std::string& language, std::shared_ptr<const Font> font);
    static void SetCurrentLanguage(std::string language);
    static void SetDefaultFont(std::shared_ptr<const Font> font);
    /// The current language's font, else the default font, else a process-wide fixed font.
    static std::shared_ptr<const Font> Current();

private:
    Font() = default;
    struct Face;
    /// The FreeType face, read from the file on first use; null for fixed metrics.
    Face* Open() const;
    const GlyphInfo& Rasterise(char32_t c, int size) const;

    mutable std::string bytes_;
    mutable Face* face_ = nullptr;
    // Set for a font read on first use; cleared once it was tried.
    mutable std::string path_;
    int faceIndex_ = 0;
    mutable int fileReads_ = 0;
    mutable std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
    mutable std::shared_ptr<Texture2D> atlas_;
    mutable int penX_ = 1, penY_ = 1, shelf_ = 0;
    mutable int rebuilds_ = 0;
    int atlasSide_ = 1024;
};

}  // namespace Engine::UI
