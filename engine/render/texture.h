// Textures. Every 2D texture keeps its pixels on the CPU (RGBA, 8 bits a channel, row 0 at the
// bottom, so v = 0 is the bottom edge as well); `Apply` marks the pixels as changed so the back
// end uploads them before the next draw that uses them. Pictures decoded from PNG or JPEG bytes
// arrive top-down and are flipped here, in one place, so every user sees the same row order.
//
// Render textures are draw targets for a camera; a raw image or a material can show them. Their
// pixels live with the back end (the null back end keeps none). In data a render texture is a
// ".rendertexture" file, {"width": 512, "height": 512, "depth": 24} (depth: the depth buffer's
// bits, 0 for none); every field naming its path shares the one texture the store loads, so a
// camera and the raw image that shows its picture name the same file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/rect.h"
#include "engine/platform/asset.h"

namespace Engine {

enum class FilterMode : std::uint8_t { Point, Bilinear };
/// Formats callers may ask for; every texture stores RGBA with 8 bits a channel.
enum class TextureFormat : std::uint8_t { RGBA32, ARGB32 };
enum class TextureWrapMode : std::uint8_t { Clamp, Repeat };

/// A picture could not be decoded or exceeds the size caps.
class TextureDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Texture : public AssetOf<Texture> {
public:
    static constexpr std::string_view kAssetTypeName = "Texture";
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Unique for the process; back ends key their caches on it.
    std::uint64_t id() const { return id_; }
    /// Counts the changes that need an upload (Apply, resize).
    std::uint64_t version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

protected:
    Texture(int width, int height);
    int width_ = 0, height_ = 0;
    std::uint64_t version_ = 1;

private:
    std::uint64_t id_;
};

class Texture2D : public AssetOf<Texture2D, Texture> {
public:
    static constexpr std::string_view kAssetTypeName = "Texture2D";
    /// A texture of the given size, every pixel transparent black. A negative size raises
    /// std::invalid_argument.
    Texture2D(int width, int height);
    /// The same: every format is stored as RGBA32, and textures never have mipmaps.
    Texture2D(int width, int height, TextureFormat /*format*/, bool /*mipChain*/ = false)
        : Texture2D(width, height) {}

    // --- pixels (x to the right, y up from the bottom row) ---------------------------------------
    /// Out-of-range coordinates are clamped to the edge.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return static_cast<Color>(GetPixel32(x, y)); }
    /// Out-of-range coordinates are ignored.
    void SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32(color)); }
    void SetPixel32(int x, int y, Color32 color);
    /// Every pixel, row by row from the bottom.
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    /// Replaces every pixel; the count must be width x height (else std::invalid_argument).
    void SetPixels32(std::span<const Color32> pixels);
    /// Writes a block of `w` x `h` pixels (row by row from its bottom) at (x, y); the block must
    /// lie inside the texture (else std::out_of_range).
    void SetPixels32(int x, int y, int w, int h, std::span<const Color32> pixels);
    /// Fills the whole texture with one colour.
    void Fill(Color32 color);
    /// Changes the size; the pixels become transparent black.
    void Reinitialize(int width, int height);
    /// Marks the pixels as changed: the back end uploads them before the next draw.
    void Apply() { ++version_; }

    /// A readable copy with its own pixels.
    std::shared_ptr<Texture2D> Copy() const;

    // --- encoding ------------------------------------------------------------------------------
    /// Replaces size and pixels with a decoded PNG or JPEG and applies them. Bad data or a
    /// picture over the caps raises TextureDecodeError and leaves the texture as it was.
    void LoadImage(std::string_view bytes);
    /// Decodes PNG or JPEG bytes into a new texture (see LoadImage). `maxSide` caps width and
    /// height (0: the maximum texture size).
    static std::shared_ptr<Texture2D> Decode(std::string_view bytes, int maxSide = 0);
    /// The texture as PNG bytes (top row first in the file, as viewers expect).
    std::string EncodeToPNG() const;

    // --- atlases -------------------------------------------------------------------------------
    /// Packs the textures into this one, `padding` pixels apart, at most `maxSize` on a side
    /// (textures are scaled down together when they do not fit). This texture takes the packed
    /// size; the result holds one normalised rectangle per texture, in input order. Null entries
    /// get an empty rectangle.
    std::vector<Rect> PackTextures(std::span<const Texture2D* const> textures, int padding,
                                   int maxSize = 1024);

private:
    std::vector<Color32> pixels_;
};

class RenderTexture : public AssetOf<RenderTexture, Texture> {
public:
    static constexpr std::string_view kAssetTypeName = "RenderTexture";
    RenderTexture(int width, int height, bool depth = true);
    bool hasDepth() const { return depth_; }

    /// Reads a ".rendertexture" file; bad text or values raise std::invalid_argument naming
    /// `name`. The sides are whole numbers from 1 to MaxTextureSize(); depth is 0, 16, 24 or 32.
    static std::shared_ptr<RenderTexture> FromJson(std::string_view text, const std::string& name);

private:
    bool depth_;
};

/// The largest side a texture may have: the back end's limit (4096 until one reports its own).
int MaxTextureSize();
void SetMaxTextureSize(int size);

/// Width and height from a PNG or JPEG header without decoding; false when unknown.
bool PeekImageSize(std::string_view bytes, int& width, int& height);

}  // namespace Engine
