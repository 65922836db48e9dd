// Pictures decode to the pixels SDL2_image gives, whichever way they go: plain PNG files (8-bit
// RGB or RGBA) through libpng straight into the texture, the rest (palettes, keyed colours, grey,
// JPEG) through SDL2_image. Every shipped PNG is checked, and a picture of each kind made here.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/file_system.h"
#include "engine/render/texture.h"

namespace Engine {
namespace {

// SDL2_image's reading of the bytes, bottom row first as textures keep them.
std::vector<Color32> SdlPixels(const std::string& bytes, int& w, int& h) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    w = rgba->w;
    h = rgba->h;
    std::vector<Color32> out;
    for (int row = h - 1; row >= 0; --row) {
        const auto* line = reinterpret_cast<const Color32*>(
            static_cast<const unsigned char*>(rgba->pixels) + std::size_t(row) * rgba->pitch);
        out.insert(out.end(), line, line + w);
    }
    SDL_FreeSurface(rgba);
    return out;
}

// A 7 x 5 picture of the format with varied pixels, saved by SDL2_image.
std::string Saved(Uint32 format, bool jpeg = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, format);
    if (s->format->palette) {
        SDL_Color colours[4] = {
            {255, 0, 0, 255}, {0, 200, 0, 255}, {10, 20, 250, 255}, {90, 90, 90, 255}};
        SDL_SetPaletteColors(s->format->palette, colours, 0, 4);
    }
    SDL_LockSurface(s);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const Uint32 v = s->format->palette
                                 ? Uint32((x + y) % 4)
                                 : SDL_MapRGBA(s->format, Uint8(x * 36), Uint8(y * 50),
                                               Uint8(255 - x * 20), Uint8(40 * y + 10));
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
            SDL_memcpy(p, &v, s->format->BytesPerPixel);
        }
    SDL_UnlockSurface(s);
    if (s->format->palette) SDL_SetColorKey(s, SDL_TRUE, 3);
    std::vector<char> buffer(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const int failed = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 90) : IMG_SavePNG_RW(s, rw, 0);
    const auto size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return failed ? std::string() : std::string(buffer.data(), std::size_t(size));
}

void ExpectSamePixels(const std::string& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    int w = 0, h = 0;
    const std::vector<Color32> expected = SdlPixels(bytes, w, h);
    ASSERT_FALSE(expected.empty()) << "SDL2_image cannot read it";
    const auto tex = Texture2D::Decode(bytes, 8192);
    ASSERT_EQ(tex->width(), w);
    ASSERT_EQ(tex->height(), h);
    EXPECT_TRUE(tex->GetPixels32() == expected);
}

TEST(PictureDecode, EveryShippedPngAsSdlImageReadsIt) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("assets")) {
        if (entry.path().extension() != ".png") continue;
        ExpectSamePixels(FileSystem::ReadAllText(entry.path()), entry.path().string());
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(PictureDecode, EachKindOfPictureAsSdlImageReadsIt) {
    const struct {
        const char* what;
        Uint32 format;
        bool jpeg;
    } kinds[] = {
        {"RGBA", SDL_PIXELFORMAT_RGBA32, false},
        {"RGB", SDL_PIXELFORMAT_RGB24, false},
        {"palette with a keyed colour", SDL_PIXELFORMAT_INDEX8, false},
        {"JPEG", SDL_PIXELFORMAT_RGB24, true},
    };
    for (const auto& k : kinds) {
        const std::string bytes = Saved(k.format, k.jpeg);
        ASSERT_FALSE(bytes.empty()) << k.what;
        ExpectSamePixels(bytes, k.what);
    }
    // Our own writer's output, as the art tool writes the shipped pictures.
    Texture2D t(3, 2);
    t.SetPixel32(0, 0, Color32(1, 2, 3, 4));
    t.SetPixel32(2, 1, Color32(250, 0, 9, 255));
    ExpectSamePixels(t.EncodeToPNG(), "EncodeToPNG");
}

}  // namespace
}  // namespace Engine
