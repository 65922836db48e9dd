/*
 * Checks text from layout to font files: where lines break, how blocks align and overflow, how
 * UTF-8 decodes, what quads a Text component emits, and when a font reads its file. Layout tests
 * use the fixed font, whose simple widths let the expected numbers be worked out by hand. The
 * default font and the rebuild event are static, so tests that touch them must put them back
 * before they end. Tests of real glyphs are skipped where the CJK font is not installed.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/framework/support/temp_dir.h"

namespace Engine::UI {
namespace {

// The fixed font at size 20: ASCII 10 wide, CJK 20 wide, lines 20 high.
std::vector<std::string> Lines(std::string_view text, float width,
                               TextSettings st = TextSettings{20}) {
    // Static, so the calls from the table share one font.
    static const auto font = Font::CreateFixed();
    // The box is 1000 high, room for 50 lines of 20, so vertical truncation does not drop lines
    // from the table's cases.
    const auto r = TextLayout::Layout(text, *font, st, Engine::Rect(0, -1000, width, 1000));
    std::vector<std::string> out;
    for (const auto& l : r.lines) {
        std::string s;
        // A line is a half-open range of indices into the decoded characters, not into the UTF-8
        // bytes.
        for (int i = l.start; i < l.end; ++i) {
            const char32_t c = r.characters[std::size_t(i)];
            // Back to UTF-8 for readable failures.
            if (c < 0x80) {
                s += char(c);
            } else if (c < 0x800) {
                s += char(0xC0 | (c >> 6)), s += char(0x80 | (c & 0x3F));
            } else {
                // Three bytes carry U+0800 to U+FFFF: U+4F60 splits into 4, 0x3D and 0x20 and
                // gives E4 BD A0.
                s += char(0xE0 | (c >> 12)), s += char(0x80 | ((c >> 6) & 0x3F)),
                    s += char(0x80 | (c & 0x3F));
            }
        }
        out.push_back(s);
    }
    return out;
}

using V = std::vector<std::string>;

TEST(TextLayout, LineBreakingTable) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        V lines;
    };
    // Widths are chosen so that the rule under test decides the break. At 80, four ideographs fit,
    // but the full stop would then open the second line, so 界 moves down with it. In the opening
    // bracket case 「 would be fourth and end the line, so it moves down instead. In the mixed case
    // 点击Start takes 90 and one more ideograph would make 110, over the 100 allowed.
    const Case cases[] = {
        {"hard breaks of three kinds", "a\r\nb\nc\rd", 1000, {"a", "b", "c", "d"}},
        {"\\r\\n is one break", "a\r\n\r\nb", 1000, {"a", "", "b"}},
        {"words wrap at spaces", "hello big world", 100, {"hello big ", "world"}},
        {"a long word breaks between letters", "abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        {"ideographs break anywhere", "今天天气很好", 60, {"今天天", "气很好"}},
        {"mixed Chinese and English", "点击Start开始游戏", 100, {"点击Start", "开始游戏"}},
        {"no line starts with closing punctuation", "你好世界。再见", 80, {"你好世", "界。再见"}},
        {"no line ends with opening punctuation", "一二三「四」", 80, {"一二三", "「四」"}},
        {"trailing spaces take no room", "ab   cd", 40, {"ab   ", "cd"}},
        {"empty text is one empty line", "", 100, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.name;
}

TEST(TextLayout, AlignmentOverflowAndPreferredSize) {
    const auto font = Font::CreateFixed();
    TextSettings st{20};
    // The box is centred on the origin with y upwards: x runs -50..50 and y -30..30.
    const Engine::Rect box(-50, -30, 100, 60);  // room for three lines
    st.alignment = TextAnchor::MiddleCenter;
    auto r = TextLayout::Layout("abcd", *font, st, box);
    ASSERT_EQ(r.glyphs.size(), 4u);
    EXPECT_NEAR(r.glyphs[0].box.x, -20, 1e-3f);        // centred line of width 40
    EXPECT_NEAR(r.lines[0].baseline, 10 - 16, 1e-3f);  // block top at 10, ascent 16
    st.alignment = TextAnchor::LowerRight;
    r = TextLayout::Layout("abcd", *font, st, box);
    EXPECT_NEAR(r.glyphs[3].box.xMax(), 50, 1e-3f);
    // The line rests on the box's bottom at -30, and its height of 20 less the ascent of 16 leaves
    // 4 below the baseline.
    EXPECT_NEAR(r.lines[0].baseline, -30 + 4, 1e-3f);

    // Truncation keeps the lines that fit; overflow keeps them all.
    st.alignment = TextAnchor::UpperLeft;
    // Five hard lines need a height of 100 and the box has 60.
    r = TextLayout::Layout("1\n2\n3\n4\n5", *font, st, box);
    EXPECT_EQ(r.lines.size(), 3u);
    st.verticalOverflow = VerticalWrapMode::Overflow;
    r = TextLayout::Layout("1\n2\n3\n4\n5", *font, st, box);
    EXPECT_EQ(r.lines.size(), 5u);
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    // The text has 26 characters, 260 wide against a box of 100, and still stays on one line.
    r = TextLayout::Layout("a long line that overflows", *font, st, box);
    EXPECT_EQ(r.lines.size(), 1u);

    // Fresh settings drop the alignment and overflow modes set above.
    st = TextSettings{20};
    // The widest line counts: three ideographs make 60, "ab" only 20.
    EXPECT_NEAR(TextLayout::PreferredWidth("ab\n中文字", *font, st), 60, 1e-3f);
    // Six ideographs are 120 wide, so a limit of 60 gives two lines of 20.
    EXPECT_NEAR(TextLayout::PreferredHeight("中文字中文字", *font, st, 60), 40, 1e-3f);
    // A width of 0 means no wrapping, so the same text stays on one line.
    EXPECT_NEAR(TextLayout::PreferredHeight("中文字中文字", *font, st, 0), 20, 1e-3f);
    st.lineSpacing = 1.5f;
    // Spacing applies to the last line too: 2 x 20 x 1.5 is 60.
    EXPECT_NEAR(TextLayout::PreferredHeight("a\nb", *font, st, 0), 60, 1e-3f);
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters) {
    // The sequence breaks off after two of its three bytes, and each of those bytes yields its own
    // U+FFFD.
    EXPECT_EQ(DecodeUtf8("a\xE4\xBD"), (std::u32string{U'a', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xE4\xBD\xA0x"), (std::u32string{U'你', U'x'}));
}

TEST(Text, MeshesGlyphsAndHonoursTheVisibleLimit) {
    UIFrame f;
    // The Text below is given no font of its own, so it draws with this default.
    Font::SetDefaultFont(Font::CreateFixed());
    auto& rt = UIFrame::Rect("Label", *f.canvas, {0, 0}, {200, 100});
    Text* t = rt.sceneObject().AddComponent<Text>();
    t->SetFontSize(20);
    t->SetText("Hi 你好");
    f.Step();
    EXPECT_EQ(t->lastVertices().currentVertCount(), 4 * 4) << "no quad for the space";
    // H, i and the space take 10 each and the two ideographs 20 each. The space has width although
    // it has no quad.
    EXPECT_NEAR(t->preferredWidth(), 10 + 10 + 10 + 40, 1e-3f);

    auto* limit = rt.sceneObject().AddComponent<VisibleCharacterLimit>();
    limit->SetVisibleCharacterCount(3);  // "Hi " : the space counts
    f.Step();
    EXPECT_EQ(t->lastVertices().currentVertCount(), 2 * 4);
    // A negative count lifts the limit.
    limit->SetVisibleCharacterCount(-1);
    f.Step();
    EXPECT_EQ(t->lastVertices().currentVertCount(), 4 * 4);
    // Left in place, this font would still be the default for later tests in the same process.
    Font::SetDefaultFont(nullptr);
}

TEST(Font, CjkGlyphsInTheAtlasAndTheRebuildEvent) {
    auto font = LoadCjkFont();
    if (!font) GTEST_SKIP() << "the CJK font is not installed";
    ASSERT_TRUE(font->HasCharacter(U'停'));
    const GlyphInfo& g = font->GetGlyph(U'停', 32);
    EXPECT_GT(g.advance, 20);
    ASSERT_TRUE(font->texture());
    // The glyph's pixels are in the atlas where its uv says.
    const auto& tex = *font->texture();
    int inked = 0;
    // The uv is a fraction of the atlas, so multiplying by the atlas size gives the pixel where
    // the glyph starts.
    const int x0 = int(g.uv.x * float(tex.width())), y0 = int(g.uv.y * float(tex.height()));
    for (int y = 0; y < int(g.box.height); ++y)
        for (int x = 0; x < int(g.box.width); ++x)
            inked += tex.GetPixel32(x0 + x, y0 + y).a > 128;
    EXPECT_GT(inked, 50);

    // A tiny atlas fills up: it is cleared, the event says so, and texts listening re-mesh.
    auto small = LoadCjkFont();
    // At size 30, five different glyphs need more room than 64 x 64 pixels give.
    small->SetAtlasSize(64);
    UIFrame f;
    auto& rt = UIFrame::Rect("Label", *f.canvas, {0, 0}, {2000, 100});
    Text* t = rt.sceneObject().AddComponent<Text>();
    t->SetFont(small);
    t->SetFontSize(30);
    int heard = 0;
    // The event is shared by all fonts, so the listener counts just the rebuilds of this one.
    auto token =
        Font::textureRebuilt().Add([&](const Font* which) { heard += which == small.get(); });
    t->SetText("停车场游戏");
    f.Step();
    EXPECT_GT(small->rebuildCount(), 0);
    EXPECT_EQ(heard, small->rebuildCount());
    // The atlas was cleared while the text was being meshed, so uvs taken earlier may be stale and
    // the text must stay dirty after the step.
    EXPECT_TRUE(t->verticesDirty()) << "the text re-meshes at the next rebuild";
    // The listener holds references to locals of this test, so it must be gone before they are.
    Font::textureRebuilt().Remove(token);
}

TEST(Font, TheCjkFontIsReadOnceWhenTheFirstTextNeedsIt) {
    auto font = LoadCjkFont();
    if (!font) GTEST_SKIP() << "the CJK font is not installed";
    EXPECT_FALSE(font->isLoaded());
    UIFrame f;
    Font::SetDefaultFont(font);
    // A frame of pictures only needs no font.
    auto& pic = UIFrame::Rect("Picture", *f.canvas, {0, 0}, {100, 100});
    pic.sceneObject().AddComponent<Image>();
    f.Step();
    EXPECT_FALSE(font->isLoaded());
    EXPECT_EQ(font->fileReads(), 0);

    auto& label = UIFrame::Rect("Label", *f.canvas, {0, -200}, {400, 100});
    Text* t = label.sceneObject().AddComponent<Text>();
    t->SetText("停车");
    f.Step();
    EXPECT_TRUE(font->isLoaded());
    // Fixed metrics are the fallback for a file that fails to load, so this shows that the real
    // font is in use.
    EXPECT_FALSE(font->isFixed());
    EXPECT_GT(t->lastVertices().currentVertCount(), 0);
    // New characters need new glyphs, which must come from the data already in memory.
    t->SetText("场游戏");
    f.Step();
    EXPECT_EQ(font->fileReads(), 1) << "one read, whole, for the font's life";
    Font::SetDefaultFont(nullptr);
}

TEST(Font, FontFilesThatCannotBeRead) {
    FrameworkTest::TempDir dir;
    // What is plainly no font is refused when the font is made.
    for (const char* bytes : {"", "ttc", "hello, world", "\x89PNG\r\n\x1a\n"}) {
        // The four contents are an empty file, one shorter than a four-byte tag, plain text, and
        // the PNG signature.
        FileSystem::WriteAllBytes(dir / "bad.ttf", bytes);
        EXPECT_THROW(Font::FromFile((dir / "bad.ttf").string(), "Bad"), std::invalid_argument)
            << bytes;
    }
    EXPECT_THROW(Font::FromFile((dir / "missing.ttf").string(), "Gone"), std::invalid_argument);

    // A file that starts as a font but breaks off, or is gone by the time it is first needed:
    // logged once, fixed metrics from then on, never read again.
    FileSystem::WriteAllBytes(dir / "cut.ttc", std::string("ttcf\0\x01\0\0", 8));
    // The explicit length keeps the zero bytes; taken as a C string, this one would be empty.
    FileSystem::WriteAllBytes(dir / "moved.ttf", std::string("\0\x01\0\0", 4));
    for (const char* name : {"cut.ttc", "moved.ttf"}) {
        auto font = Font::FromFile((dir / name).string(), name);
        // Removed after FromFile has accepted it, so the failure falls on the first use instead.
        if (std::string(name) == "moved.ttf") std::filesystem::remove(dir / name);
        // Capturing must begin before the font is first queried, since that is when the file is
        // read and the error logged.
        Log::Capture log;
        EXPECT_TRUE(font->isFixed()) << name;
        EXPECT_EQ(font->GetGlyph(U'A', 20).advance, 10.0f) << name;
        EXPECT_EQ(font->LineHeight(20), 20.0f) << name;
        // The failed attempt counts as one read, and the queries above did not trigger another.
        EXPECT_EQ(font->fileReads(), 1) << name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << name;
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "font \"" + std::string(name) + "\" cannot be read"))
            << log.Text();
    }
}

}  // namespace
}  // namespace Engine::UI
