/*
 * Supplies text with glyph metrics and atlas rects through FreeType. A font made from bytes opens
 * at once; one made from a file has only its signature checked and is read at the first query, and
 * a font without a face answers with fixed metrics. Glyphs are cached by character and size, their
 * pixels packed in rows into one atlas per font, which is wiped and announced when full. Queries
 * are const yet fill these caches without a lock, so calls on one font must not overlap between
 * threads. A separate table picks the font of the current language.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math/color.h"
#include "engine/platform/asset_loader_registry.h"
#include "engine/platform/file_system.h"
#include "engine/render/texture.h"

namespace Engine::UI {

namespace {

// Started once, on first use; if the start throws, the static stays unset and the next call tries
// again. It is not shut down here, so fonts destroyed at exit can still release their faces.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType could not start");
        return l;
    }();
    return lib;
}

// Size fills the upper 32 bits and the character the lower, so no two pairs share a key: 'A' at
// size 32 is (32 << 32) | 65.
std::uint64_t Key(char32_t c, int size) {
    return (std::uint64_t(size) << 32) | std::uint64_t(c);
}

bool IsWide(char32_t c) {
    return c >= 0x1100;
}

// TrueType, OpenType (CFF), a collection, or the old Apple TrueType tag.
bool HasFontSignature(const char (&head)[4]) {
    static constexpr const char* kTags[] = {"\x00\x01\x00\x00", "OTTO", "ttcf", "true"};
    for (const char* tag : kTags)
        if (std::memcmp(head, tag, 4) == 0) return true;
    return false;
}

// FreeType reads from the caller's buffer for as long as the face lives and does not copy it.
// Callers therefore pass the font's own bytes_, which must stay unchanged until FT_Done_Face.
FT_Face NewFace(const std::string& bytes, int faceIndex) {
    FT_Face face = nullptr;
    const FT_Error err =
        FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                           FT_Long(bytes.size()), faceIndex, &face);
    return err == 0 ? face : nullptr;
}

struct LanguageFonts {
    std::map<std::string, std::shared_ptr<const Font>, std::less<>> byLanguage;
    std::string current;
    std::shared_ptr<const Font> fallback;
};
LanguageFonts& Languages() {
    static LanguageFonts l;
    return l;
}

// Font files from the asset store.
[[maybe_unused]] const bool registered = [] {
    AssetLoaderRegistry::Main().Register<Font>({"ttf", "otf", "ttc"}, [](const AssetSource& s) {
        return Font::FromBytes(std::string(s.bytes), std::string(s.name));
    });
    return true;
}();

}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    int size = 0;
};

Font::~Font() {
    if (face_) {
        FT_Done_Face(face_->face);
        delete face_;
    }
}

std::shared_ptr<Font> Font::FromBytes(std::string bytes, std::string name, int faceIndex) {
    std::shared_ptr<Font> f(new Font());
    f->bytes_ = std::move(bytes);
    f->SetName(name);
    FT_Face face = NewFace(f->bytes_, faceIndex);
    if (!face) throw std::invalid_argument("font \"" + name + "\" cannot be read");
    f->face_ = new Face{face, 0};
    return f;
}

std::shared_ptr<Font> Font::FromFile(const std::string& path, std::string name, int faceIndex) {
    // Only the first bytes now: enough to refuse what is plainly no font.
    char head[4] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(head, sizeof head) || !HasFontSignature(head))
        throw std::invalid_argument("font \"" + name + "\" cannot be read");
    std::shared_ptr<Font> f(new Font());
    f->SetName(std::move(name));
    f->path_ = path;
    f->faceIndex_ = faceIndex;
    return f;
}

// Emptying path_ before the read makes this a single attempt: after a failure both face_ and path_
// are empty, so later calls return null at once, without another read or log line.
Font::Face* Font::Open() const {
    if (face_ || path_.empty()) return face_;
    const std::string path = std::exchange(path_, std::string());
    ++fileReads_;
    try {
        bytes_ = FileSystem::ReadAllText(path);
    } catch (const std::exception& e) {
        Log::Error("font \"" + Name() + "\" cannot be read (" + e.what() +
                   "): its texts keep fixed metrics");
        return nullptr;
    }
    FT_Face face = NewFace(bytes_, faceIndex_);
    if (!face) {
        bytes_.clear();
        bytes_.shrink_to_fit();
        Log::Error("font \"" + Name() + "\" cannot be read: its texts keep fixed metrics");
        return nullptr;
    }
    face_ = new Face{face, 0};
    return face_;
}

std::shared_ptr<Font> Font::CreateFixed(std::string name) {
    std::shared_ptr<Font> f(new Font());
    f->SetName(std::move(name));
    return f;
}

bool Font::HasCharacter(char32_t c) const {
    const Face* face = Open();
    if (!face) return true;
    // FreeType gives index 0 for a character the font lacks.
    return FT_Get_Char_Index(face->face, FT_ULong(c)) != 0;
}

float Font::Ascent(int size) const {
    const Face* face = Open();
    // The fixed ascent and descent add up to the fixed line height: 16 + 4 = 20 at size 20.
    if (!face) return float(size) * 0.8f;
    const FT_Face f = face->face;
    return float(f->ascender) * float(size) / float(f->units_per_EM);
}

float Font::Descent(int size) const {
    const Face* face = Open();
    if (!face) return float(size) * 0.2f;
    const FT_Face f = face->face;
    // FreeType's descender is negative below the baseline, so the sign is turned: -200 in an em of
    // 1000 gives 8 at size 40.
    return -float(f->descender) * float(size) / float(f->units_per_EM);
}

float Font::LineHeight(int size) const {
    const Face* face = Open();
    if (!face) return float(size);
    const FT_Face f = face->face;
    return float(f->height) * float(size) / float(f->units_per_EM);
}

std::shared_ptr<const Texture2D> Font::texture() const {
    return atlas_;
}

void Font::SetAtlasSize(int side) {
    // The atlas takes its side when the first glyph with pixels is drawn, so set this before then.
    atlasSide_ = std::max(side, 16);
}

Delegate<const Font*>& Font::textureRebuilt() {
    static Delegate<const Font*> d;
    return d;
}

// The reference points into the cache, which is cleared when the atlas fills up. Copy what you
// need before asking for another glyph.
const GlyphInfo& Font::GetGlyph(char32_t c, int size) const {
    size = std::max(size, 1);
    auto it = glyphs_.find(Key(c, size));
    if (it != glyphs_.end()) return it->second;
    if (!Open()) {
        GlyphInfo g;
        g.advance = IsWide(c) ? float(size) : float(size) * 0.5f;
        g.box = Rect(0, -Descent(size), g.advance, float(size));
        return glyphs_.emplace(Key(c, size), g).first->second;
    }
    return Rasterise(c, size);
}

const GlyphInfo& Font::Rasterise(char32_t c, int size) const {
    FT_Face f = face_->face;
    // A face holds one pixel size at a time, so it is switched only when the wanted size differs
    // from the last one.
    if (face_->size != size) {
        FT_Set_Pixel_Sizes(f, 0, FT_UInt(size));
        face_->size = size;
    }
    GlyphInfo g;
    // A character that fails to load is cached as a blank half a size wide, so it is not tried
    // again on each lookup.
    if (FT_Load_Char(f, FT_ULong(c), FT_LOAD_RENDER) != 0) {
        g.advance = float(size) * 0.5f;
        return glyphs_.emplace(Key(c, size), g).first->second;
    }
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // FreeType counts advances in 1/64 pixel: 832 becomes 13.
    g.advance = float(slot->advance.x) / 64.0f;
    const int w = int(bm.width), h = int(bm.rows);
    // bitmap_top is the height of the top row above the baseline, so the box's bottom is top minus
    // rows: 12 - 15 = -3 for a letter that hangs below it.
    g.box = Rect(float(slot->bitmap_left), float(slot->bitmap_top - h), float(w), float(h));
    // A space has an advance but no pixels and takes no room in the atlas.
    if (w > 0 && h > 0) {
        if (!atlas_) {
            atlas_ = std::make_shared<Texture2D>(atlasSide_, atlasSide_);
            atlas_->SetName(Name() + " Atlas");
        }
        // Starts a new shelf above the tallest glyph of this one. With a side of 64 and penX_ at
        // 50, a width of 14 needs 65 and moves on; a shelf at 1 whose tallest glyph is 12 puts the
        // next at 14. The spare pixel keeps neighbours from bleeding into each other when sampled.
        if (penX_ + w + 1 > atlasSide_) {
            penX_ = 1;
            penY_ += shelf_ + 1;
            shelf_ = 0;
        }
        if (penY_ + h + 1 > atlasSide_) {
            // Full: start over. Texts re-mesh when they hear of it.
            glyphs_.clear();
            atlas_->Fill(Color32(255, 255, 255, 0));
            penX_ = penY_ = 1;
            shelf_ = 0;
            ++rebuilds_;
            textureRebuilt().Invoke(this);
            // Too large even for an empty atlas: the glyph keeps its metrics without a uv rect,
            // and caching it stops the next lookup from wiping the atlas again.
            if (w + 2 > atlasSide_ || h + 2 > atlasSide_) {
                return glyphs_.emplace(Key(c, size), g).first->second;
            }
        }
        std::vector<Color32> px(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y) {
            // FreeType rows run top down; the texture's row 0 is the bottom.
            const unsigned char* row = bm.buffer + (h - 1 - y) * bm.pitch;
            for (int x = 0; x < w; ++x)
                px[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                    Color32(255, 255, 255, row[x]);
        }
        atlas_->SetPixels32(penX_, penY_, w, h, px);
        atlas_->Apply();
        const float s = float(atlasSide_);
        g.uv = Rect(float(penX_) / s, float(penY_) / s, float(w) / s, float(h) / s);
        penX_ += w + 1;
        shelf_ = std::max(shelf_, h);
    }
    return glyphs_.emplace(Key(c, size), g).first->second;
}

void Font::SetLanguageFont(const std::string& language, std::shared_ptr<const Font> font) {
    if (font)
        Languages().byLanguage[language] = std::move(font);
    else
        Languages().byLanguage.erase(language);
}

void Font::SetCurrentLanguage(std::string language) {
    Languages().current = std::move(language);
}

void Font::SetDefaultFont(std::shared_ptr<const Font> font) {
    Languages().fallback = std::move(font);
}

// Falls back from the current language's font to the default, then to one shared fixed font, so
// the result is not null.
std::shared_ptr<const Font> Font::Current() {
    auto& l = Languages();
    if (auto it = l.byLanguage.find(l.current); it != l.byLanguage.end()) return it->second;
    if (l.fallback) return l.fallback;
    static const std::shared_ptr<const Font> fixed = CreateFixed("Fixed");
    return fixed;
}

}  // namespace Engine::UI
