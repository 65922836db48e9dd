/*
 * Decodes UTF-8 to code points, splits them into lines and places a box for each visible glyph.
 * Layout and both preferred-size methods share BreakLines and LineWidth, so measuring and drawing
 * agree on where lines end. Spans, lines and glyphs all hold indices into the decoded text, not
 * byte offsets.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <limits>

#include "engine/ui/font.h"

namespace Engine::UI {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters a line may not start with.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view set =
        U",.!?;:)]}%'\"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u3011"
        U"\u300B\u3009\u3015\uFF3D\uFF5D\u201D\u2019\u2026\u30FC\u00B7\u30FB\uFF05";
    return set.find(c) != std::u32string_view::npos;
}

// Characters a line may not end with.
bool IsOpening(char32_t c) {
    static constexpr std::u32string_view set =
        U"([{\uFF08\u300C\u300E\u3010\u300A\u3008\u3014\uFF3B\uFF5B\u201C\u2018";
    return set.find(c) != std::u32string_view::npos;
}

bool IsBreak(char32_t c) {
    return c == U'\n' || c == U'\r';
}

struct Span {
    int start, end;
};

// Splits into lines (character ranges without the break characters).
std::vector<Span> BreakLines(const std::u32string& s, const Font& font, int size, float maxWidth) {
    std::vector<Span> out;
    const int n = int(s.size());
    int p = 0;
    while (p <= n) {
        int e = p;
        while (e < n && !IsBreak(s[std::size_t(e)]))
            ++e;
        // One paragraph [p, e).
        int lineStart = p;
        float width = 0;
        int lastBreak = -1;
        for (int i = p; i < e; ++i) {
            const char32_t c = s[std::size_t(i)];
            // Noted before the width test, so a break directly in front of the character that
            // doesn't fit can still be used.
            if (i > lineStart && CanBreakBetween(s[std::size_t(i - 1)], c)) lastBreak = i;
            const float adv = font.GetGlyph(c, size).advance;
            // A space never starts a new line, but its advance counts against the next visible
            // character.
            if (IsSpace(c)) {
                width += adv;
                continue;
            }
            // The small tolerance keeps rounding from wrapping a line that exactly fills the
            // width. Requiring i > lineStart leaves at least one character on each wrapped line,
            // so the loop advances even when the width is zero.
            if (width + adv > maxWidth + 1e-3f && i > lineStart) {
                // Without a permitted break the cut falls before the current character: "abcde" at
                // width 35 and advances of 10 gives "abc" and "de".
                const int at = lastBreak > lineStart ? lastBreak : i;
                out.push_back({lineStart, at});
                lineStart = at;
                width = 0;
                lastBreak = -1;
                i = at - 1;  // lay the rest out again from the new line's start
                continue;
            }
            width += adv;
        }
        out.push_back({lineStart, e});
        if (e >= n) break;
        // "\r\n" is one break.
        p = e +
            ((s[std::size_t(e)] == U'\r' && e + 1 < n && s[std::size_t(e + 1)] == U'\n') ? 2 : 1);
        // Text ending in a break gets an empty last line: "a\n" gives {0,1} and {2,2}.
        if (p == n) {
            out.push_back({n, n});
            break;
        }
    }
    return out;
}

float LineWidth(const std::u32string& s, Span sp, const Font& font, int size) {
    int end = sp.end;
    while (end > sp.start && IsSpace(s[std::size_t(end - 1)]))
        --end;  // trailing spaces take no room
    float w = 0;
    for (int i = sp.start; i < end; ++i)
        w += font.GetGlyph(s[std::size_t(i)], size).advance;
    return w;
}

}  // namespace

// A bad or cut-off sequence yields one U+FFFD and skips a single byte, so decoding picks up again
// at the next one: C3 41 becomes U+FFFD and "A".
std::u32string DecodeUtf8(std::string_view t) {
    std::u32string out;
    out.reserve(t.size());
    std::size_t i = 0;
    while (i < t.size()) {
        const unsigned char b = static_cast<unsigned char>(t[i]);
        // The lead byte's high bits give the length; 0 marks a byte that can't start a sequence.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + std::size_t(len) > t.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cb = static_cast<unsigned char>(t[i + std::size_t(k)]);
            if ((cb >> 6) != 2) ok = false;
            // Each continuation byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += std::size_t(len);
    }
    return out;
}

// The order of the tests matters. Refusing a break before a space keeps a run of spaces on the
// line it follows, and the punctuation rules come before the space rule, so "a )" does not break
// before the bracket.
bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsSpace(after)) return false;
    if (IsClosing(after) || IsOpening(before)) return false;
    if (IsSpace(before)) return true;
    return IsCjk(before) || IsCjk(after);
}

TextLayoutResult TextLayout::Layout(std::string_view text, const Font& font, const TextSettings& st,
                                    const Rect& rect) {
    TextLayoutResult r;
    r.characters = DecodeUtf8(text);
    const int size = std::max(st.fontSize, 1);
    const float maxWidth = st.horizontalOverflow == HorizontalWrapMode::Wrap
                               ? rect.width
                               : std::numeric_limits<float>::infinity();
    const std::vector<Span> spans = BreakLines(r.characters, font, size, maxWidth);
    const float lh = font.LineHeight(size) * st.lineSpacing;
    int visible = int(spans.size());
    // Height 50 with lines of 20 shows two. The lower bound of 1 is valid because BreakLines never
    // returns an empty list, and a line height of zero skips the division.
    if (st.verticalOverflow == VerticalWrapMode::Truncate && lh > 0)
        visible = std::clamp(int((rect.height + 1e-3f) / lh), 1, visible);
    r.visibleLines = visible;
    const float blockHeight = float(visible) * lh;
    const int a = int(st.alignment);
    // Relies on TextAnchor's order, three columns to a row: LowerCenter is 7, so row 2, column 1.
    const int row = a / 3, col = a % 3;
    // With y up, `top` is the upper edge of the block of visible lines; dropped lines don't affect
    // the alignment.
    const float top = row == 0   ? rect.yMax()
                      : row == 1 ? rect.center().y + blockHeight * 0.5f
                                 : rect.yMin() + blockHeight;
    // The font's own line box centres the glyphs in a taller line.
    const float lead = (font.LineHeight(size) - font.Ascent(size) - font.Descent(size)) * 0.5f;
    for (int k = 0; k < visible; ++k) {
        const Span sp = spans[std::size_t(k)];
        TextLine line{sp.start, sp.end, LineWidth(r.characters, sp, font, size), 0};
        // With line height 20, ascent 14, descent 4, spacing 1 and top 100, the lead is 1 and the
        // baselines fall at 85, 65 and so on. Spacing changes the step, not the first line's
        // offset from the top.
        line.baseline = top - float(k) * lh - lead - font.Ascent(size);
        // The width leaves out trailing spaces, so they don't shift centred or right-aligned
        // lines.
        float x = col == 0   ? rect.xMin()
                  : col == 1 ? rect.center().x - line.width * 0.5f
                             : rect.xMax() - line.width;
        for (int i = sp.start; i < sp.end; ++i) {
            const char32_t c = r.characters[std::size_t(i)];
            const GlyphInfo& g = font.GetGlyph(c, size);
            // Characters without a visible box get no quad but still move the pen, so `glyphs` can
            // be shorter than `characters`.
            if (!IsSpace(c) && g.box.width > 0 && g.box.height > 0) {
                r.glyphs.push_back(
                    {c, i, Rect(x + g.box.x, line.baseline + g.box.y, g.box.width, g.box.height),
                     g.uv});
            }
            x += g.advance;
        }
        r.lines.push_back(line);
    }
    return r;
}

float TextLayout::PreferredWidth(std::string_view text, const Font& font, const TextSettings& st) {
    const std::u32string s = DecodeUtf8(text);
    const int size = std::max(st.fontSize, 1);
    float w = 0;
    for (Span sp : BreakLines(s, font, size, std::numeric_limits<float>::infinity()))
        w = std::max(w, LineWidth(s, sp, font, size));
    return w;
}

// Counts every line, whatever the vertical overflow: three lines of 20 at spacing 1.5 need 90.
float TextLayout::PreferredHeight(std::string_view text, const Font& font, const TextSettings& st,
                                  float width) {
    const std::u32string s = DecodeUtf8(text);
    const int size = std::max(st.fontSize, 1);
    const float maxWidth = width > 0 && st.horizontalOverflow == HorizontalWrapMode::Wrap
                               ? width
                               : std::numeric_limits<float>::infinity();
    const auto spans = BreakLines(s, font, size, maxWidth);
    return float(spans.size()) * font.LineHeight(size) * st.lineSpacing;
}

}  // namespace Engine::UI
