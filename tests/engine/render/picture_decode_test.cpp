// Pictures decode to the pixels SDL2_image gives, whichever way they go: plain PNG files (8-bit
// RGB or RGBA) by our own reader straight into the texture, the rest (palettes, keyed colours,
// grey, JPEG) through SDL2_image. Every shipped PNG is checked, a picture of each kind made here,
// and plain pictures with every row filter and their data split over chunks.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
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
    // The 1 hands the stream to SDL2_image, which closes it on success and failure alike, so it is
    // not closed here. The stream only borrows the bytes, which must outlive the call.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return {};
    // RGBA32 means the byte order R, G, B, A on every platform, which is what lets a row be read
    // as Color32 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    w = rgba->w;
    h = rgba->h;
    std::vector<Color32> out;
    // SDL keeps the top row first, so the walk runs from the last row up. Rows are found by pitch,
    // which may include padding beyond w pixels, and only w are taken.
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
            // Palette pixels cycle through the four entries set above. The others stay within a
            // byte: at x = 6, y = 4 they are 216, 200, 135 and 170, so alpha varies too where the
            // format has it.
            const Uint32 v = s->format->palette
                                 ? Uint32((x + y) % 4)
                                 : SDL_MapRGBA(s->format, Uint8(x * 36), Uint8(y * 50),
                                               Uint8(255 - x * 20), Uint8(40 * y + 10));
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
            // Writes only the pixel's own 1, 3 or 4 bytes; a full Uint32 would spill into the next
            // pixel or past the row.
            SDL_memcpy(p, &v, s->format->BytesPerPixel);
        }
    SDL_UnlockSurface(s);
    // Entry 3, the grey, becomes the transparent key, so the saved palette picture has see-through
    // pixels.
    if (s->format->palette) SDL_SetColorKey(s, SDL_TRUE, 3);
    std::vector<char> buffer(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 keeps the stream open after saving, because its position is then the length of the
    // file. The stream cannot grow past the buffer.
    const int failed = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 90) : IMG_SavePNG_RW(s, rw, 0);
    const auto size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return failed ? std::string() : std::string(buffer.data(), std::size_t(size));
}

void PutBE32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(v >> shift));
}

// Writes length, type, data and CRC. The length counts the data alone while the CRC covers type
// and data, so an empty chunk still takes 12 bytes.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBE32(out, std::uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBE32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                      uInt(body.size()))));
}

// A plain PNG (8-bit, `bpp` 3 for RGB or 4 for RGBA) of varied pixels, row y filtered with
// filters[y % filters.size()], its compressed data cut into IDAT chunks of `chunk` bytes.
std::string Filtered(int w, int h, int bpp, const std::vector<int>& filters, std::size_t chunk) {
    const std::size_t rowBytes = std::size_t(w) * bpp;
    std::vector<unsigned char> pixels(rowBytes * h);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 37 + (i / rowBytes) * 11) ^ (i >> 3));
    std::string raw;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = &pixels[rowBytes * y];
        const unsigned char* up = y > 0 ? row - rowBytes : nullptr;
        const int f = filters[std::size_t(y) % filters.size()];
        raw.push_back(char(f));
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // The same channel of the pixel to the left (a), above (b) and above left (c).
            // Neighbours outside the picture count as 0, which is why the first row and first
            // pixel need no special case.
            const int a = i >= std::size_t(bpp) ? row[i - bpp] : 0, b = up ? up[i] : 0,
                      c = up && i >= std::size_t(bpp) ? up[i - bpp] : 0;
            // Filter 0 keeps this zero, and so does an unknown code, which gives a picture that is
            // sound except for its filter number.
            int predictor = 0;
            if (f == 1) predictor = a;
            if (f == 2) predictor = b;
            if (f == 3) predictor = (a + b) / 2;
            if (f == 4) {
                // Paeth takes the neighbour nearest to a + b - c, ties going to a, then b. With a
                // = 10, b = 20, c = 12 the estimate is 18 and the distances are 8, 2 and 6, so b
                // is chosen.
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            // The difference is kept modulo 256: 5 - 10 is stored as 251, and a reader adding 10
            // back gets 261, which wraps to 5.
            raw.push_back(char(row[i] - predictor));
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    // packedSize goes in as the buffer's capacity and comes out as the bytes used, hence the
    // resize after it.
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 6);
    packed.resize(packedSize);

    std::string out("\x89PNG\r\n\x1a\n", 8), ihdr;
    PutBE32(ihdr, std::uint32_t(w));
    PutBE32(ihdr, std::uint32_t(h));
    // Bit depth 8, colour type 6 for RGBA or 2 for RGB, then zeros for compression, filter method
    // and no interlacing.
    ihdr += std::string{8, char(bpp == 4 ? 6 : 2), 0, 0, 0};
    PutChunk(out, "IHDR", ihdr);
    // The cuts ignore the structure of the compressed stream, and the last piece may be shorter.
    // The chunk size must be above 0 or the loop would not advance.
    for (std::size_t at = 0; at < packed.size(); at += chunk)
        PutChunk(out, "IDAT", packed.substr(at, chunk));
    PutChunk(out, "IEND", "");
    return out;
}

void ExpectSamePixels(const std::string& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    int w = 0, h = 0;
    const std::vector<Color32> expected = SdlPixels(bytes, w, h);
    // A failed ASSERT leaves only this helper; the caller goes on to its next picture, and the
    // trace above says which one failed.
    ASSERT_FALSE(expected.empty()) << "SDL2_image cannot read it";
    const auto tex = Texture2D::Decode(bytes, 8192);
    ASSERT_EQ(tex->width(), w);
    ASSERT_EQ(tex->height(), h);
    EXPECT_TRUE(tex->GetPixels32() == expected);
}

TEST(PictureDecode, EveryShippedPngAsSdlImageReadsIt) {
    int checked = 0;
    // The path is relative, so the test must run from the directory that holds assets. The count
    // at the end keeps a folder without PNGs from passing unnoticed.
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
    // Opposite corners with different colours, so a flipped row or column order would show, and a
    // low alpha that must survive the round trip.
    t.SetPixel32(0, 0, Color32(1, 2, 3, 4));
    t.SetPixel32(2, 1, Color32(250, 0, 9, 255));
    ExpectSamePixels(t.EncodeToPNG(), "EncodeToPNG");
}

TEST(PictureDecode, EveryRowFilterAndChunkedDataAsSdlImageReadsIt) {
    const struct {
        const char* what;
        std::vector<int> filters;
    } cases[] = {
        {"none", {0}}, {"sub", {1}}, {"up", {2}}, {"average", {3}}, {"paeth", {4}},
        {"all mixed", {4, 0, 3, 1, 2, 4, 4}},
    };
    for (const auto& c : cases) {
        for (int bpp : {3, 4}) {
            const std::string what = std::string(c.what) + (bpp == 4 ? ", RGBA" : ", RGB");
            // A chunk size far above the packed data gives a single IDAT; the 7-byte cut on the
            // next line makes the reader join many.
            ExpectSamePixels(Filtered(13, 9, bpp, c.filters, 1 << 20), what);
            ExpectSamePixels(Filtered(13, 9, bpp, c.filters, 7), what + ", 7-byte chunks");
        }
    }
}

TEST(PictureDecode, DamagedPlainPicturesAreRefused) {
    const std::string good = Filtered(13, 9, 4, {4, 1}, 40);
    ASSERT_NO_THROW(Texture2D::Decode(good, 64));
    // The first IDAT starts at 33 and its data at 41, after four bytes of length and four of type.
    // The flip below hits byte 44 and leaves the chunk's CRC as it was.
    const std::size_t firstData = 8 + 25 + 8;  // after the signature, the header and a length
    std::string damagedData = good;
    damagedData[firstData + 3] ^= 0x01;
    std::string unknownFilter = Filtered(13, 9, 4, {5}, 1 << 20);
    // The end chunk has no data, so its 12 bytes are length, type and CRC.
    const std::string noEnd = good.substr(0, good.size() - 12);
    // The header's height changed, its CRC left or made anew.
    const auto withHeight = [&](char height, bool newCrc) {
        std::string s = good;
        // The height is big-endian in bytes 20 to 23, so a small one is set by the last byte
        // alone.
        s[23] = height;
        if (newCrc) {
            std::string crc;
            // Covers the type and 13 header bytes, 17 from offset 12, and is stored right behind
            // them at 29.
            PutBE32(crc, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data() + 12), 17)));
            s.replace(29, 4, crc);
        }
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a changed byte in the data", damagedData, "damaged (its CRC differs)"},
        {"an unknown row filter", unknownFilter, "unknown filter"},
        {"no end chunk", noEnd, "ends early"},
        {"a header changed without its CRC", withHeight(8, false), "damaged (its CRC differs)"},
        {"more data than the header's rows", withHeight(8, true), "more data than its size"},
        {"fewer data than the header's rows", withHeight(10, true), "ends early"},
    };
    // With nine rows of 53 raw bytes, a height of 8 leaves one row too many and 10 lacks one.
    // Matching the message as well as the type shows that each picture was refused for its own
    // damage.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Texture2D::Decode(c.bytes, 64);
            ADD_FAILURE() << "decoded";
        } catch (const TextureDecodeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Engine
