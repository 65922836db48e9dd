// Text layout: UTF-8 text into lines and glyph quads inside a rect, headless.
//
// Line breaks: "\r\n", "\n" and "\r" each end a line. With wrapping on, a line also breaks
// where the next piece does not fit: after spaces (the spaces stay at the end of the line and
// take no room), and between CJK characters (ideographs, kana, hangul, full-width forms), but
// never before closing punctuation (",.!?;:)]}" and their full-width forms,
// "、。，！？；：）」』】》" and the like) nor after opening punctuation ("([{" and "（「『【《").
// A word wider than the rect breaks between its characters. Alignment places each line and the
// block; vertical truncation drops the lines that do not fit wholly (the first line always shows).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"

namespace Engine::UI {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

struct PlacedGlyph {
    char32_t character = 0;
    /// Index of the character in the text (code points, line breaks counted).
    int index = 0;
    /// The quad in rect space.
    Rect box;
    Rect uv;
};

struct TextLine {
    /// First character index and one past the last (line break characters excluded).
    int start = 0, end = 0;
    float width = 0.0f;
    /// Baseline y in rect space.
    float baseline = 0.0f;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    /// The text's characters as code points.
    std::u32string characters;
    /// Lines that fit (all when not truncating).
    int visibleLines = 0;
};

/// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
/// Whether a line may break between `before` and `after` (both visible characters).
bool CanBreakBetween(char32_t before, char32_t after);

class TextLayout {
public:
    /// Lays the text out in `rect` (rect space of the text's rect transform).
    static TextLayoutResult Layout(std::string_view text, const Font& font,
                                   const TextSettings& settings, const Rect& rect);
    /// The widest line without wrapping.
    static float PreferredWidth(std::string_view text, const Font& font,
                                const TextSettings& settings);
    /// The height of the lines when wrapped at `width` (no wrapping when width <= 0).
    static float PreferredHeight(std::string_view text, const Font& font,
                                 const TextSettings& settings, float width);
};

}  // namespace Engine::UI
