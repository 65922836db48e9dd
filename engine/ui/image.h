// Images: a sprite drawn over the rect, simple (one quad over the sprite's outer texture
// coordinates, optionally keeping the sprite's aspect), sliced (nine patches from the sprite's
// border: corners keep their size, edges and centre stretch; borders shrink together when the
// rect is smaller than they are), or filled (a part of the simple quad given by `fillAmount`:
// horizontal and vertical from an edge, radial about a corner, an edge's middle or the centre).
// Tiled images are drawn as sliced. Sprite pixels map to rect units at 100 pixels per unit (the
// reference), so a sprite of 100 pixels per unit has a native size equal to its pixel size.
//
// Raw images draw a texture over the rect with a texture-coordinate rect.
#pragma once

#include <memory>

#include "engine/core/math/rect.h"
#include "engine/ui/graphic.h"

namespace Engine {
class Sprite;
class Texture;
}  // namespace Engine

namespace Engine::UI {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
/// Fill origins: horizontal Left/Right; vertical Bottom/Top; radial 90 the corners (bottom
/// left, top left, top right, bottom right); radial 180 and 360 the edges (bottom, left, top,
/// right).
enum class FillOrigin { Origin0 = 0, Origin1 = 1, Origin2 = 2, Origin3 = 3 };

class Image : public Graphic {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> s);
    /// A sprite shown instead of `sprite` while set (state transitions).
    const std::shared_ptr<const Sprite>& overrideSprite() const { return override_; }
    void SetOverrideSprite(std::shared_ptr<const Sprite> s);
    /// The sprite drawn: the override, else the sprite.
    const std::shared_ptr<const Sprite>& activeSprite() const {
        return override_ ? override_ : sprite_;
    }

    ImageType type() const { return type_; }
    void SetType(ImageType t);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o);
    float fillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1].
    void SetFillAmount(float v);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v);
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v);

    /// The drawn sprite's outer texture coordinates (0-1 without a sprite).
    Rect outerUV() const;
    /// Rect units per sprite pixel.
    float unitsPerPixel() const;

    std::shared_ptr<const Texture> mainTexture() const override;
    /// Sizes the rect to the sprite's native size (anchors collapsed to their minimum).
    void SetNativeSize() override;
    float preferredWidth() override;
    float preferredHeight() override;

    std::string TypeName() const override { return "Image"; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void Simple(VertexHelper& vh);
    void Sliced(VertexHelper& vh);
    void Filled(VertexHelper& vh);
    Rect DrawRect() const;

    std::shared_ptr<const Sprite> sprite_, override_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    float ppuMultiplier_ = 1.0f;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Texture> t);
    Rect uvRect() const { return uvRect_; }
    void SetUVRect(Rect r);

    std::shared_ptr<const Texture> mainTexture() const override { return texture_; }
    /// Sizes the rect to the texture's size times the uv rect's size.
    void SetNativeSize() override;

    std::string TypeName() const override { return "RawImage"; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<const Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Engine::UI
