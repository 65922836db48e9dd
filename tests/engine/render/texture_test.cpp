// Textures keep their pixels bottom row first; PNG round trips keep that order (the top of the
// picture is the last row); decoding refuses bad bytes and pictures over the caps; packing
// places every texture apart from the others inside the limit and copies its pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/texture.h"

namespace Engine {
namespace {

// Exercises textures on pictures small enough to check by hand, covering pixel access, PNG
// encoding and decoding, and packing. Marked supplies the pictures: a plain fill with a red bottom
// left and a half transparent blue top right pixel, so a flip, a shift or a lost alpha shows up at
// a corner. The packing tests find those corners again inside the atlas and use Apart to compare
// the returned rectangles, which are fractions of the atlas size rather than pixels.
std::shared_ptr<Texture2D> Marked(int w, int h) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->Fill(Color32(10, 20, 30, 255));
    t->SetPixel32(0, 0, Color32(255, 0, 0, 255));          // bottom left
    t->SetPixel32(w - 1, h - 1, Color32(0, 0, 255, 128));  // top right
    return t;
}

TEST(TextureTest, PixelsAreAddressedFromTheBottomAndChecked) {
    Texture2D t(3, 2);
    EXPECT_EQ(t.GetPixel32(1, 1), Color32(0, 0, 0, 0));
    t.SetPixel32(2, 1, Color32(1, 2, 3, 4));
    // The index is y * width + x, here 1 * 3 + 2 = 5.
    EXPECT_EQ(t.GetPixels32()[5], Color32(1, 2, 3, 4)) << "row 1 follows row 0";
    t.SetPixel32(7, 7, Color32(9, 9, 9, 9));  // ignored
    // (7, 7) clamps to (2, 1), the pixel set above; it also shows that the write outside changed
    // nothing there.
    EXPECT_EQ(t.GetPixel32(7, 7), Color32(1, 2, 3, 4)) << "reads clamp to the edge";
    EXPECT_THROW(t.SetPixels32(std::vector<Color32>(5)), std::invalid_argument);
    // Two pixels are the right number for a 2 x 1 block, but starting at x = 2 it would end at 4
    // in a texture 3 wide.
    EXPECT_THROW(t.SetPixels32(2, 0, 2, 1, std::vector<Color32>(2)), std::out_of_range);
    // The version is a change counter, so it is compared with its earlier value and not with a
    // fixed number.
    const auto v = t.version();
    t.Apply();
    EXPECT_GT(t.version(), v);
    auto copy = t.Copy();
    copy->SetPixel32(0, 0, Color32(5, 5, 5, 5));
    EXPECT_EQ(t.GetPixel32(0, 0), Color32(0, 0, 0, 0)) << "a copy has its own pixels";
    EXPECT_NE(copy->id(), t.id());
    EXPECT_THROW(Texture2D(-1, 2), std::invalid_argument);
}

TEST(TextureTest, PngRoundTripKeepsRowOrderAndAlpha) {
    auto t = Marked(5, 3);
    const std::string png = t->EncodeToPNG();
    int w = 0, h = 0;
    ASSERT_TRUE(PeekImageSize(png, w, h));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    auto back = Texture2D::Decode(png);
    EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
    EXPECT_EQ(back->GetPixel32(4, 2), Color32(0, 0, 255, 128));

    // Starts at another size to show that LoadImage takes on the picture's size and raises the
    // version.
    Texture2D into(1, 1);
    const auto v = into.version();
    into.LoadImage(png);
    EXPECT_EQ(into.width(), 5);
    EXPECT_GT(into.version(), v);
}

TEST(TextureTest, DecodeRefusesBadBytesAndOversizedPicturesAndLoadImageKeepsTheTexture) {
    const std::string png = Marked(64, 32)->EncodeToPNG();
    struct Case {
        const char* what;
        std::string bytes;
        int maxSide;
    };
    std::string truncated = png.substr(0, png.size() / 2);
    std::string lying = png;
    lying[18] = '\x7f';  // the header claims a width of about 8 million
    std::string changed = png;
    // One flipped bit leaves the length and the header as they were, so the damage can be noticed
    // only by checking the data itself, as with the checksum PNG keeps for each chunk.
    changed[45] ^= 0x10;  // inside the picture data, which starts at byte 41
    // A maxSide of 0 sets no cap of the caller's own; 32 refuses the intact 64 x 32 picture. The
    // jpeg bytes are given with their length because a plain C string would end at the zero after
    // four bytes.
    const Case cases[] = {
        {"empty", "", 0},
        {"text", "not a picture at all", 0},
        {"truncated", truncated, 0},
        {"over the caller's cap", png, 32},
        {"header over the limit", lying, 0},
        {"a changed byte in the picture data", changed, 0},
        {"jpeg marker soup", std::string("\xFF\xD8\xFF\xE0\x00\x02", 6), 0},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Texture2D::Decode(c.bytes, c.maxSide), TextureDecodeError) << c.what;
    }
    Texture2D keep(2, 2);
    keep.Fill(Color32(1, 1, 1, 1));
    EXPECT_THROW(keep.LoadImage(truncated), TextureDecodeError);
    EXPECT_EQ(keep.width(), 2);
    EXPECT_EQ(keep.GetPixel32(1, 1), Color32(1, 1, 1, 1));
}

// A gap along one axis is enough, on either side. The padding is a fraction of the atlas, like the
// rectangles, and the small tolerance absorbs float rounding.
bool Apart(const Rect& a, const Rect& b, float padX, float padY) {
    return a.xMax() + padX <= b.xMin() + 1e-6f || b.xMax() + padX <= a.xMin() + 1e-6f ||
           a.yMax() + padY <= b.yMin() + 1e-6f || b.yMax() + padY <= a.yMin() + 1e-6f;
}

TEST(TextureTest, PackTexturesPlacesEachApartAndCopiesItsPixels) {
    auto a = Marked(300, 200), b = Marked(100, 400), c = Marked(50, 50), d = Marked(512, 128);
    std::vector<const Texture2D*> list{a.get(), b.get(), nullptr, c.get(), d.get()};
    Texture2D atlas(1024, 1024);
    // The result runs parallel to the list, null entry included, so index i means the same texture
    // in both.
    auto rects = atlas.PackTextures(list, 10, 1024);
    ASSERT_EQ(rects.size(), 5u);
    EXPECT_EQ(rects[2], Rect()) << "a null entry gets an empty rectangle";
    EXPECT_LE(atlas.width(), 1024);
    EXPECT_LE(atlas.height(), 1024);
    // Must follow PackTextures, which may resize the atlas; 10 pixels are a different fraction at
    // each size.
    const float padX = 10.0f / atlas.width(), padY = 10.0f / atlas.height();
    const Texture2D* src[] = {a.get(), b.get(), nullptr, c.get(), d.get()};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (!src[i]) continue;
        const Rect& r = rects[i];
        // Multiplying back to pixels gives the source size, so this set was packed without
        // shrinking.
        EXPECT_NEAR(r.width * atlas.width(), src[i]->width(), 1e-3f) << i;
        EXPECT_NEAR(r.height * atlas.height(), src[i]->height(), 1e-3f) << i;
        EXPECT_GE(r.xMin(), 0);
        EXPECT_LE(r.xMax(), 1.0f + 1e-6f);
        // The marked corners land at the rectangle's corners.
        const int x0 = int(std::lround(r.x * atlas.width())),
                  y0 = int(std::lround(r.y * atlas.height()));
        EXPECT_EQ(atlas.GetPixel32(x0, y0), Color32(255, 0, 0, 255)) << i;
        EXPECT_EQ(atlas.GetPixel32(x0 + src[i]->width() - 1, y0 + src[i]->height() - 1),
                  Color32(0, 0, 255, 128))
            << i;
        // Starting at i + 1 checks each pair once, which suffices because Apart is symmetric.
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            if (src[j]) {
                EXPECT_TRUE(Apart(r, rects[j], padX, padY)) << i << " and " << j;
            }
    }
}

TEST(TextureTest, PackTexturesShrinksASetThatDoesNotFit) {
    auto big = Marked(900, 900), other = Marked(900, 900);
    // Side by side or stacked, two 900 pixel squares with padding need at least 1810 pixels, well
    // over 1024.
    std::vector<const Texture2D*> list{big.get(), other.get()};
    Texture2D atlas(1, 1);
    auto rects = atlas.PackTextures(list, 10, 1024);
    EXPECT_LE(atlas.width(), 1024);
    EXPECT_LE(atlas.height(), 1024);
    // The full 10 pixels of padding must remain even though the pictures were scaled down.
    EXPECT_TRUE(Apart(rects[0], rects[1], 10.0f / atlas.width(), 10.0f / atlas.height()));
    EXPECT_LT(rects[0].width * atlas.width(), 900);
}

}  // namespace
}  // namespace Engine
