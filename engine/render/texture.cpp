/*
 * Holds the pixels of 2D textures on the CPU and moves them between picture files, atlases and
 * callers. Decoding peeks at the size and applies the caps before it takes pixel memory, then
 * sends plain PNGs through libdeflate and other pictures through SDL2_image; both paths leave the
 * bottom row first. The pixel setters change only the CPU copy, so a caller finishes with `Apply`,
 * while a resize raises the version by itself. The largest allowed side is shared by the whole
 * process and is read anew by decoding, atlas packing and the render texture loader. Render
 * textures get only a checked size and a depth flag here, no pixels.
 */
#include "engine/render/texture.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "engine/platform/sdl_library.h"
#include "engine/reflect/json_io.h"

namespace Engine {

namespace {

// Atomic, so textures constructed on different threads still get different ids. Counting starts at
// 1.
std::atomic<std::uint64_t> g_nextTextureId{1};
int g_maxTextureSize = 4096;
// Decoding refuses pictures above this many pixels whatever the side cap says (64 MiB of RGBA).
constexpr std::int64_t kMaxDecodedPixels = 16 * 1024 * 1024;

// Must run before a size is cast to std::size_t, where -1 would become a huge count. The base
// constructor calls it before Texture2D allocates its pixels.
void CheckSize(int width, int height) {
    if (width < 0 || height < 0) throw std::invalid_argument("texture size must not be negative");
}

std::uint32_t ReadBE32(const unsigned char* p) {
    // Each byte is widened to unsigned before the shift; a plain unsigned char would promote to
    // int, and a top byte of 0x80 or more would shift into the sign bit.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

void PutBE32(std::string& out, std::uint32_t v) {
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
// An empty IEND is therefore 12 bytes: a zero length, four type bytes and the CRC.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), body.size());
    PutBE32(out, static_cast<std::uint32_t>(crc));
}

// --- plain PNG pictures --------------------------------------------------------------------------
// 8-bit RGB or RGBA, not interlaced, without a transparent colour: what the art tool writes and
// what almost every picture is. They are read here straight into the texture, so the game needs
// SDL2_image (and SDL2 with it) only for the rest. The pixels are the same either way: neither
// applies gamma or colour profiles.

bool IsPlainPng(const unsigned char* p, std::size_t n) {
    // The signature (8 bytes) and the whole IHDR chunk (25 bytes) make 33, so the fixed offsets
    // below are in range: 24 is the bit depth, 25 the colour type (2 RGB, 6 RGBA), 26 compression,
    // 27 filter method, 28 interlace.
    if (n < 33 || p[24] != 8 || (p[25] != 2 && p[25] != 6) || p[26] != 0 || p[27] != 0 ||
        p[28] != 0)
        return false;
    // Chunks up to the first picture data: a "tRNS" makes it keyed.
    std::size_t at = 8;
    while (at + 8 <= n) {
        const std::uint32_t length = ReadBE32(p + at);
        if (std::memcmp(p + at + 4, "IDAT", 4) == 0) return true;
        if (std::memcmp(p + at + 4, "tRNS", 4) == 0) return false;
        // Compared by subtraction so that a huge length cannot wrap the sum. The loop condition
        // keeps `n - at - 8` from going below zero.
        if (length > n - at - 8) return true;  // cut short: the reader says so
        at += std::size_t(length) + 12;
    }
    // No picture data was found; the answer is still true so that ReadPlainPng reports the error.
    return true;
}

std::uint32_t ChunkCrc(const unsigned char* typeAndData, std::size_t size) {
    return std::uint32_t(libdeflate_crc32(0, typeAndData, size));
}

// Undoes one row's filter: `dst` gets the row's bytes from the filtered `src`. `prev` is the row
// above, already undone (zeros for the first row); `bpp` is the bytes per pixel, the distance to
// the byte on the left. `dst` may lie on `src` or before it in the same buffer: each byte is read
// before anything at or after it is written.
bool Unfilter(unsigned filter, unsigned char* dst, const unsigned char* src,
              const unsigned char* prev, std::size_t size, std::size_t bpp) {
    switch (filter) {
        case 0:
            std::memmove(dst, src, size);
            return true;
        // Sub: adds the byte one pixel to the left. The first pixel has no left neighbour, which
        // counts as 0. Sums wrap at 256, so 250 + 10 gives 4, as the format requires.
        case 1:
            for (std::size_t i = 0; i < bpp; ++i)
                dst[i] = src[i];
            for (std::size_t i = bpp; i < size; ++i)
                dst[i] = static_cast<unsigned char>(src[i] + dst[i - bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < size; ++i)
                dst[i] = static_cast<unsigned char>(src[i] + prev[i]);
            return true;
        // Average: half the sum of left and above, rounded down. The sum is taken as int, so 200
        // and 100 give 150 instead of wrapping first.
        case 3:
            for (std::size_t i = 0; i < bpp; ++i)
                dst[i] = static_cast<unsigned char>(src[i] + (prev[i] >> 1));
            for (std::size_t i = bpp; i < size; ++i)
                dst[i] = static_cast<unsigned char>(src[i] + ((dst[i - bpp] + prev[i]) >> 1));
            return true;
        case 4:
            // With left and upper-left both 0, the Paeth predictor always comes out as the byte
            // above, so the first pixel needs no choice.
            for (std::size_t i = 0; i < bpp; ++i)
                dst[i] = static_cast<unsigned char>(src[i] + prev[i]);
            for (std::size_t i = bpp; i < size; ++i) {
                // Paeth: picks whichever of left (a), above (b) and upper-left (c) is nearest to a
                // + b - c, ties going to a, then b. For a = 10, b = 20, c = 12 the distances are
                // 8, 2 and 6, so b is used. The order of the ties is part of the format.
                const int a = dst[i - bpp], b = prev[i], c = prev[i - bpp];
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                const int predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                dst[i] = static_cast<unsigned char>(src[i] + predictor);
            }
            return true;
        default:
            return false;
    }
}

// Decodes a plain PNG of `width` x `height` into `out` (bottom row first); false with `error`
// set on bad data. The picture data is inflated whole, which libdeflate does several times faster
// than zlib's stream, then unfiltered row by row.
bool ReadPlainPng(const unsigned char* p, std::size_t n, int width, int height,
                  std::vector<Color32>& out, std::string& error) {
    // The caller must have passed the data through IsPlainPng: that leaves only colour types 6 and
    // 2 here, and at least 33 bytes.
    const std::size_t bpp = p[25] == 6 ? 4 : 3;
    const std::size_t rowBytes = std::size_t(width) * bpp;
    std::vector<unsigned char> packed;
    const unsigned char* onlyIdat = nullptr;  // the data of a picture held in one chunk
    std::size_t onlyIdatSize = 0;
    int idatChunks = 0;
    bool ended = false;
    for (std::size_t at = 8; !ended;) {
        // `at` never passes `n`, because each step is checked against what remains, so the
        // subtraction cannot wrap. Twelve bytes are the smallest chunk. A file that stops without
        // an IEND also ends here.
        if (n - at < 12) {
            error = "the picture's data ends early";
            return false;
        }
        const std::uint32_t length = ReadBE32(p + at);
        if (length > n - at - 12) {
            error = "the picture's data ends early";
            return false;
        }
        const unsigned char* type = p + at + 4;
        const unsigned char* data = type + 4;
        const bool idat = std::memcmp(type, "IDAT", 4) == 0;
        ended = std::memcmp(type, "IEND", 4) == 0;
        // Only the chunks whose contents are used have their CRC checked; others are stepped over
        // by length. The stored CRC follows the data directly.
        if ((idat || std::memcmp(type, "IHDR", 4) == 0) &&
            ChunkCrc(type, std::size_t(length) + 4) != ReadBE32(data + length)) {
            error = "a chunk of the picture is damaged (its CRC differs)";
            return false;
        }
        if (idat) {
            // A single IDAT is inflated from the caller's bytes without a copy. Only when a second
            // one turns up are the first and all later ones joined in `packed`, since the
            // compressed stream runs on across chunks.
            if (++idatChunks == 1) {
                onlyIdat = data;
                onlyIdatSize = length;
            } else {
                if (idatChunks == 2) packed.assign(onlyIdat, onlyIdat + onlyIdatSize);
                packed.insert(packed.end(), data, data + length);
            }
        }
        at += std::size_t(length) + 12;
    }
    if (idatChunks == 0) {
        error = "the picture has no picture data";
        return false;
    }
    const unsigned char* in = idatChunks == 1 ? onlyIdat : packed.data();
    const std::size_t inSize = idatChunks == 1 ? onlyIdatSize : packed.size();

    // RGBA inflates straight into the texture's pixels, with room for each row's filter byte;
    // the rows are then undone in place, each moved down over the filter bytes before it, and
    // turned bottom first. RGB inflates into a buffer of its own and widens from there.
    static_assert(sizeof(Color32) == 4);
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    const std::size_t filteredSize = (rowBytes + 1) * std::size_t(height);
    std::unique_ptr<unsigned char[]> rgb;
    unsigned char* filtered = nullptr;
    if (bpp == 4) {
        // The extra elements hold one filter byte per row, rounded up to whole pixels. A 2 x 3
        // picture needs 3 * 9 = 27 bytes; 6 pixels plus 1 extra give 28.
        out.resize(pixels + (std::size_t(height) + 3) / 4);
        filtered = reinterpret_cast<unsigned char*>(out.data());
    } else {
        rgb.reset(new unsigned char[filteredSize]);
        filtered = rgb.get();
    }
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) throw std::bad_alloc();
    std::size_t inflated = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(inflater, in, inSize, filtered, filteredSize, &inflated);
    libdeflate_free_decompressor(inflater);
    // The output buffer is exactly the filtered size, so running out of space means the stream
    // holds more rows than the header promised. Too little data still counts as success and is
    // caught by the length check below.
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE) {
        error = "the picture holds more data than its size";
        return false;
    }
    if (result != LIBDEFLATE_SUCCESS) {
        error = "the picture's data is damaged";
        return false;
    }
    if (inflated != filteredSize) {
        error = "the picture's data ends early";
        return false;
    }

    // The row above the first one counts as all zeros, so row 0 goes through the same code as the
    // rest.
    const std::vector<unsigned char> zeros(rowBytes, 0);
    const unsigned char* prev = zeros.data();
    for (int y = 0; y < height; ++y) {
        unsigned char* src = filtered + std::size_t(y) * (rowBytes + 1);
        // For RGBA, row y moves down by y + 1 bytes, closing the gaps left by the filter bytes. It
        // starts where the finished row above ends, and stops before the next row's source, so
        // neither is overwritten. For RGB each row stays in place behind its filter byte.
        unsigned char* dst = bpp == 4 ? filtered + std::size_t(y) * rowBytes : src + 1;
        if (!Unfilter(src[0], dst, src + 1, prev, rowBytes, bpp)) {
            error = "a row of the picture has an unknown filter";
            return false;
        }
        prev = dst;
    }
    if (bpp == 4) {
        // Drops the room for the filter bytes. Shrinking a vector does not reallocate, so
        // `filtered` still points at its pixels.
        out.resize(pixels);
        // File row 0 is the top; ours is the bottom.
        std::vector<unsigned char> spare(rowBytes);
        // Swaps rows from the outside in; with five rows, 0 and 4 then 1 and 3 change places and
        // row 2 stays.
        for (int y = 0; y < height / 2; ++y) {
            unsigned char* top = filtered + std::size_t(y) * rowBytes;
            unsigned char* bottom = filtered + std::size_t(height - 1 - y) * rowBytes;
            std::memcpy(spare.data(), top, rowBytes);
            std::memcpy(top, bottom, rowBytes);
            std::memcpy(bottom, spare.data(), rowBytes);
        }
        return true;
    }
    out.resize(pixels);
    // Here the flip happens while widening: file row y lands in row height - 1 - y, and each pixel
    // becomes opaque.
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = filtered + std::size_t(y) * (rowBytes + 1) + 1;
        Color32* target = &out[std::size_t(height - 1 - y) * std::size_t(width)];
        for (int x = 0; x < width; ++x)
            target[x] = Color32(row[3 * x], row[3 * x + 1], row[3 * x + 2], 255);
    }
    return true;
}

}  // namespace

// --- Texture -------------------------------------------------------------------------------------

Texture::Texture(int width, int height) : width_(width), height_(height), id_(g_nextTextureId++) {
    CheckSize(width, height);
}

int MaxTextureSize() {
    return g_maxTextureSize;
}
void SetMaxTextureSize(int size) {
    // Zero and negative sizes are ignored, which keeps the limit at 1 or more. PackTextures relies
    // on that when it clamps to the range from 1 to this limit.
    if (size > 0) g_maxTextureSize = size;
}

// --- Texture2D -----------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height)
    : AssetOf(width, height),
      pixels_(std::size_t(width) * std::size_t(height), Color32(0, 0, 0, 0)) {}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // An empty texture has no edge to clamp to: the upper bound would be -1, below the lower one,
    // which std::clamp does not allow. Otherwise (-1, 9) on a 4 x 4 texture reads (0, 3).
    if (width_ == 0 || height_ == 0) return Color32(0, 0, 0, 0);
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[std::size_t(y) * width_ + x];
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    // Unlike reading, writing does not clamp, so a shape drawn partly outside leaves no smear
    // along the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[std::size_t(y) * width_ + x] = color;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument("SetPixels32: " + std::to_string(pixels.size()) +
                                    " pixels for a texture of " + std::to_string(pixels_.size()));
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
}

void Texture2D::SetPixels32(int x, int y, int w, int h, std::span<const Color32> pixels) {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_)
        throw std::out_of_range("SetPixels32: block outside the texture");
    if (pixels.size() != std::size_t(w) * std::size_t(h))
        throw std::invalid_argument("SetPixels32: pixel count does not match the block");
    // The source rows are packed tightly, `w` apart, while the target rows are `width_` apart. For
    // a block at (2, 1) in a texture 8 wide, its second row starts at index (1 + 1) * 8 + 2 = 18.
    for (int row = 0; row < h; ++row) {
        std::copy_n(pixels.begin() + std::size_t(row) * w, w,
                    pixels_.begin() + std::size_t(y + row) * width_ + x);
    }
}

void Texture2D::Fill(Color32 color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
}

void Texture2D::Reinitialize(int width, int height) {
    // Checked before the members change, so a negative size throws with the texture untouched.
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    pixels_.assign(std::size_t(width) * std::size_t(height), Color32(0, 0, 0, 0));
    ++version_;
}

std::shared_ptr<Texture2D> Texture2D::Copy() const {
    // The copy is built by the constructor and so has its own id and a fresh version; neither is
    // taken from the source.
    auto copy = std::make_shared<Texture2D>(width_, height_);
    copy->pixels_ = pixels_;
    copy->filterMode = filterMode;
    copy->wrapMode = wrapMode;
    copy->SetName(Name());
    return copy;
}

// Reads only the header, so a true result does not mean the picture will decode. On false, `width`
// and `height` are left untouched. A PNG may report a zero side; Decode refuses it.
bool PeekImageSize(std::string_view bytes, int& width, int& height) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 24 && std::memcmp(p, kPng, 8) == 0 && std::memcmp(p + 12, "IHDR", 4) == 0) {
        std::uint32_t w = ReadBE32(p + 16), h = ReadBE32(p + 20);
        // The sides are unsigned 32-bit in the file; larger values would not fit the int results.
        if (w > 0x7fffffffu || h > 0x7fffffffu) return false;
        width = int(w);
        height = int(h);
        return true;
    }
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
        // Walk the JPEG markers up to the first start-of-frame.
        std::size_t i = 2;
        while (i + 4 <= n) {
            if (p[i] != 0xFF) return false;
            unsigned char marker = p[i + 1];
            // A marker may be preceded by any number of 0xFF fill bytes, so step by one and look
            // again.
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            // Start of image, the restart markers and 0x01 stand alone, without a length field to
            // skip by.
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
                i += 2;
                continue;
            }
            std::size_t len = (std::size_t(p[i + 2]) << 8) | p[i + 3];
            // The length includes its own two bytes, so less than 2 is malformed. With the two
            // marker bytes, a segment of length 16 at offset 2 is followed by the next marker at
            // 20.
            if (len < 2) return false;
            // 0xC0 to 0xCF are frame headers except C4 (Huffman tables), C8 (reserved) and CC
            // (arithmetic coding conditions), whose bytes would be misread as a size.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
            if (sof) {
                if (i + 9 > n) return false;
                // The frame header holds one byte of sample precision after its length, then the
                // height before the width.
                height = (int(p[i + 5]) << 8) | p[i + 6];
                width = (int(p[i + 7]) << 8) | p[i + 8];
                return true;
            }
            i += 2 + len;
        }
    }
    return false;
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::string_view bytes, int maxSide) {
    if (maxSide <= 0) maxSide = MaxTextureSize();
    int w = 0, h = 0;
    if (!PeekImageSize(bytes, w, h)) throw TextureDecodeError("not a PNG or JPEG picture");
    // The product is taken in 64 bits, as two large sides could overflow an int. 4096 x 4096 is
    // exactly the pixel limit and passes; 8192 x 4096 is refused even when `maxSide` allows it.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide ||
        std::int64_t(w) * std::int64_t(h) > kMaxDecodedPixels)
        throw TextureDecodeError("picture of " + std::to_string(w) + "x" + std::to_string(h) +
                                 " exceeds the limit of " + std::to_string(maxSide));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto tex = std::make_shared<Texture2D>(0, 0);
    if (IsPlainPng(data, bytes.size())) {
        std::string error;
        if (!ReadPlainPng(data, bytes.size(), w, h, tex->pixels_, error))
            throw TextureDecodeError("cannot decode picture: " + error);
        tex->width_ = w;
        tex->height_ = h;
        return tex;
    }

    const Sdl::CoreFunctions* sdl = nullptr;
    const Sdl::ImageFunctions* image = nullptr;
    // A failure to get the SDL functions is turned into TextureDecodeError, so callers handle one
    // kind of error for every picture that cannot be read.
    try {
        image = &Sdl::Image();
        sdl = &Sdl::Core();
    } catch (const std::runtime_error& e) {
        throw TextureDecodeError(std::string("cannot decode picture: ") + e.what());
    }
    SDL_RWops* rw = sdl->RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw TextureDecodeError(sdl->GetError());
    // The 1 hands `rw` over to the loader, which closes it even when loading fails. The stream
    // reads the caller's bytes in place, and they are no longer needed after this call.
    SDL_Surface* loaded = image->Load_RW(rw, 1);
    if (!loaded) throw TextureDecodeError(std::string("cannot decode picture: ") + sdl->GetError());
    // A picture that decodes as RGBA already is read as it is, without a converted copy.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = sdl->ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // Freed before the result is checked, so the original surface is released whether or not
        // the conversion worked.
        sdl->FreeSurface(loaded);
        if (!rgba) throw TextureDecodeError(sdl->GetError());
    }
    tex->width_ = rgba->w;
    tex->height_ = rgba->h;
    // Filled by copying rows, not zeroed first and then overwritten.
    tex->pixels_.reserve(std::size_t(rgba->w) * std::size_t(rgba->h));
    sdl->LockSurface(rgba);
    const auto* src = static_cast<const unsigned char*>(rgba->pixels);
    // Rows are found by `pitch`, not by width * 4, because a surface may pad its rows. Appending
    // in order works because the rows are visited from the file's last to its first.
    for (int row = 0; row < rgba->h; ++row) {
        // File row 0 is the top; ours is the bottom.
        const auto* line =
            reinterpret_cast<const Color32*>(src + std::size_t(rgba->h - 1 - row) * rgba->pitch);
        tex->pixels_.insert(tex->pixels_.end(), line, line + rgba->w);
    }
    sdl->UnlockSurface(rgba);
    sdl->FreeSurface(rgba);
    return tex;
}

void Texture2D::LoadImage(std::string_view bytes) {
    // Decoded into a separate texture first: if this throws, nothing here has changed. This
    // texture keeps its id, so the new version is what tells a back end to upload again.
    auto decoded = Decode(bytes);
    width_ = decoded->width_;
    height_ = decoded->height_;
    pixels_ = std::move(decoded->pixels_);
    Apply();
}

std::string Texture2D::EncodeToPNG() const {
    std::string raw;
    // Each row takes one filter byte and four bytes a pixel, so a 2 x 2 texture gives 18 bytes
    // before compression.
    raw.reserve((std::size_t(width_) * 4 + 1) * height_);
    for (int row = height_ - 1; row >= 0; --row) {
        raw.push_back('\0');  // filter: none
        raw.append(reinterpret_cast<const char*>(&pixels_[std::size_t(row) * width_]),
                   std::size_t(width_) * 4);
    }
    // compressBound gives the worst-case size; compress2 then overwrites `packedSize` with the
    // real one, and the buffer is cut to it.
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 6) != Z_OK)
        throw std::runtime_error("PNG compression failed");
    packed.resize(packedSize);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    PutBE32(ihdr, std::uint32_t(width_));
    PutBE32(ihdr, std::uint32_t(height_));
    // The length is given because the text contains zero bytes, at which the plain constructor
    // would stop.
    ihdr +=
        std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", "");
    return out;
}

namespace {

// One texture to place. `index` is its position in the caller's list, which differs from its
// position among the items once null or empty textures are skipped; PackShelves fills in `x` and
// `y`.
struct PackItem {
    int index, w, h, x = 0, y = 0;
};

// Shelf packing, tallest first: returns false when the items do not fit into size x size.
bool PackShelves(std::vector<PackItem>& items, int padding, int size, int& usedW, int& usedH) {
    // Sorts pointers, so the items keep their order, and equal heights stay in input order. With
    // size 64 and padding 2, items of 30 x 20, 30 x 10 and 10 x 10 go to (0, 0), (32, 0) and, on a
    // new shelf, (0, 22); the used size is 62 x 32, without trailing padding.
    std::vector<PackItem*> order;
    for (auto& it : items)
        order.push_back(&it);
    std::stable_sort(order.begin(), order.end(),
                     [](const PackItem* a, const PackItem* b) { return a->h > b->h; });
    int x = 0, y = 0, shelf = 0;
    usedW = usedH = 0;
    for (PackItem* it : order) {
        if (it->w > size || it->h > size) return false;
        // The first item of a shelf never wraps, as its width was checked above; without `x > 0`
        // it could start an empty shelf.
        if (x > 0 && x + it->w > size) {
            y += shelf + padding;
            x = 0;
            shelf = 0;
        }
        if (y + it->h > size) return false;
        it->x = x;
        it->y = y;
        x += it->w + padding;
        shelf = std::max(shelf, it->h);
        usedW = std::max(usedW, it->x + it->w);
        usedH = std::max(usedH, it->y + it->h);
    }
    return true;
}

int NextPowerOfTwo(int v) {
    // Returns `v` itself when it is a power of two: 62 and 64 both give 64, 65 gives 128. Anything
    // up to 1 gives 1.
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

}  // namespace

std::vector<Rect> Texture2D::PackTextures(std::span<const Texture2D* const> textures, int padding,
                                          int maxSize) {
    padding = std::max(padding, 0);
    maxSize = std::clamp(maxSize, 1, MaxTextureSize());
    std::vector<Rect> rects(textures.size());
    // Shrink every texture by the same factor until the set fits at the maximum size.
    for (int shrink = 1;; shrink *= 2) {
        std::vector<PackItem> items;
        for (std::size_t i = 0; i < textures.size(); ++i) {
            const Texture2D* t = textures[i];
            // Skipped entries keep the default rectangle in their slot, so results still line up
            // with the input.
            if (!t || t->width_ == 0 || t->height_ == 0) continue;
            items.push_back(
                {int(i), std::max(1, t->width_ / shrink), std::max(1, t->height_ / shrink)});
        }
        int usedW = 0, usedH = 0;
        if (!PackShelves(items, padding, maxSize, usedW, usedH)) {
            // Ends the search: with a maximum of 4 the factors 1, 2, 4 and 8 are tried, and
            // failing at 8 throws. This texture is still unchanged then, as it is resized only
            // after a successful packing.
            if (shrink >= maxSize * 2)
                throw std::runtime_error("PackTextures: cannot fit textures");
            continue;
        }
        // The smallest power-of-two square-ish size that holds what was placed.
        int atlasW = std::min(maxSize, NextPowerOfTwo(std::max(usedW, 1)));
        int atlasH = std::min(maxSize, NextPowerOfTwo(std::max(usedH, 1)));
        Reinitialize(atlasW, atlasH);
        for (const PackItem& it : items) {
            const Texture2D& src = *textures[it.index];
            for (int row = 0; row < it.h; ++row) {
                for (int col = 0; col < it.w; ++col) {
                    // Shrinking takes one source pixel for each atlas pixel, at every `shrink`-th
                    // column and row, without averaging.
                    Color32 c = shrink == 1 ? src.pixels_[std::size_t(row) * src.width_ + col]
                                            : src.GetPixel32(col * shrink, row * shrink);
                    pixels_[std::size_t(it.y + row) * width_ + it.x + col] = c;
                }
            }
            // The rectangle covers the item without its padding. In a 64 x 32 atlas, a 30 x 10
            // item at (32, 0) gives (0.5, 0, 0.46875, 0.3125).
            rects[it.index] = Rect(float(it.x) / atlasW, float(it.y) / atlasH, float(it.w) / atlasW,
                                   float(it.h) / atlasH);
        }
        Apply();
        return rects;
    }
}

// --- RenderTexture -------------------------------------------------------------------------------

RenderTexture::RenderTexture(int width, int height, bool depth)
    : AssetOf(width, height), depth_(depth) {}

std::shared_ptr<RenderTexture> RenderTexture::FromJson(std::string_view text,
                                                       const std::string& name) {
    const std::string what = "render texture " + name;
    JsonPtr doc;
    try {
        doc = JsonIO::Parse(text);
    } catch (const std::exception& e) {
        // Parser errors are rethrown as std::invalid_argument with the texture's name, so every
        // failure here has one type and says which file caused it.
        throw std::invalid_argument(what + ": " + e.what());
    }
    if (!doc || JsonIO::KindOf(*doc) != JsonIO::Kind::Object)
        throw std::invalid_argument(what + ": not an object");
    // The fallback applies only when the key is absent; a key that is present with something other
    // than a whole number is an error, even for the optional depth.
    auto whole = [&](const char* key, bool required, std::int64_t fallback) {
        const Json::JToken* t = JsonIO::Member(*doc, key);
        if (!t) {
            if (required) throw std::invalid_argument(what + ": no \"" + key + "\"");
            return fallback;
        }
        std::int64_t v = 0;
        if (!JsonIO::GetInt64(*t, v))
            throw std::invalid_argument(what + ": \"" + key + "\" must be a whole number");
        return v;
    };
    const std::int64_t width = whole("width", true, 0), height = whole("height", true, 0);
    const std::int64_t depth = whole("depth", false, 24);
    // Checked while still 64-bit, so an oversized value is refused before the casts to int below
    // could change it. The limit is the one in force at load time.
    for (const std::int64_t side : {width, height}) {
        if (side < 1 || side > MaxTextureSize())
            throw std::invalid_argument(what + ": " + std::to_string(width) + " x " +
                                        std::to_string(height) + " is not from 1 to " +
                                        std::to_string(MaxTextureSize()) + " a side");
    }
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
        throw std::invalid_argument(what + ": \"depth\" is 0, 16, 24 or 32");
    // The number of depth bits is checked but not kept: 16, 24 and 32 all become just "has depth".
    auto rt = std::make_shared<RenderTexture>(int(width), int(height), depth > 0);
    rt->SetName(name);
    return rt;
}

}  // namespace Engine
