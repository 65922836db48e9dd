// The sprite renderer: draws a sprite as a quad of its world size around its pivot, tinted by a
// colour (multiplied into the vertex colours) and optionally flipped. Its default material is
// the blended sprite shader; the sprite's texture is the draw's main texture.
#pragma once

#include <memory>

#include "engine/core/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    bool HasContent() const override { return sprite != nullptr; }
    Bounds worldBounds() const override;
    void Collect(DrawSink& sink) override;
    std::string TypeName() const override { return "SpriteRenderer"; }

    /// The quad as it is drawn now (rebuilt when the sprite, tint or flips change).
    std::shared_ptr<const Mesh> quad();

protected:
    const char* DefaultShaderName() const override { return "Unlit/Sprite/Transparent"; }

private:
    Bounds LocalBounds() const;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<const Sprite> builtSprite_;
    Color builtColor_;
    bool builtFlipX_ = false, builtFlipY_ = false;
};

}  // namespace Engine
