// Sprites: a rectangle of a texture (in pixels, origin bottom left) with a pivot and a pixels-
// per-unit scale, so a sprite of w x h pixels is w/ppu x h/ppu world units. Atlases hold named
// sprites over one texture, in the order they were added; a name that repeats resolves to its
// first sprite. A sprite's native size is its rectangle's size in pixels.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector4.h"
#include "engine/platform/asset.h"
#include "engine/render/texture.h"

namespace Engine {

class Sprite : public AssetOf<Sprite> {
public:
    static constexpr std::string_view kAssetTypeName = "Sprite";

    /// A sprite over `rect` (pixels) of `texture`; the pivot is normalised over the rectangle.
    /// A rectangle outside the texture raises std::invalid_argument.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, Vector4 border = {});

    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    /// The rectangle in texture pixels.
    const Rect& rect() const { return rect_; }
    const Rect& textureRect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Left, bottom, right, top border in pixels (for sliced drawing).
    Vector4 border() const { return border_; }
    /// The outer texture coordinates: bottom left, top left, top right, bottom right.
    const std::array<Vector2, 4>& uv() const { return uv_; }
    /// The rectangle's size in pixels.
    Vector2 nativeSize() const { return {rect_.width, rect_.height}; }
    /// The size in world units.
    Vector2 worldSize() const { return nativeSize() / pixelsPerUnit_; }

private:
    Sprite() = default;
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_;
    std::array<Vector2, 4> uv_{};
};

class SpriteAtlas : public AssetOf<SpriteAtlas> {
public:
    static constexpr std::string_view kAssetTypeName = "SpriteAtlas";
    explicit SpriteAtlas(std::shared_ptr<const Texture> texture) : texture_(std::move(texture)) {}

    /// Appends a sprite under its name; a name already taken keeps its first sprite for
    /// `GetSprite`, and the later one is reached by its position only.
    void Add(std::string name, std::shared_ptr<const Sprite> sprite);
    /// The first sprite of that name, or null.
    std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
    /// The sprite at `index` in the order of adding (a description's order); null outside.
    std::shared_ptr<const Sprite> SpriteAt(int index) const;
    /// The number of sprites added, repeated names included.
    int spriteCount() const { return static_cast<int>(ordered_.size()); }
    /// Every sprite name, sorted.
    std::vector<std::string> Names() const;
    const std::shared_ptr<const Texture>& texture() const { return texture_; }

    /// Reads an atlas description: {"texture": resource path, "pixelsPerUnit": 100, "sprites":
    /// [{"name", "rect": [x, y, w, h], "pivot": [x, y], "border": [l, b, r, t]}]}; the texture
    /// comes through `loadTexture`. Malformed text raises std::invalid_argument naming the atlas.
    static std::shared_ptr<SpriteAtlas> FromJson(
        std::string_view text, const std::string& name,
        const std::function<std::shared_ptr<const Texture2D>(const std::string&)>& loadTexture);

private:
    std::shared_ptr<const Texture> texture_;
    std::vector<std::shared_ptr<const Sprite>> ordered_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

}  // namespace Engine

// Sprite fields in data also name sprites inside atlases.
#include "engine/render/sprite_field.h"
