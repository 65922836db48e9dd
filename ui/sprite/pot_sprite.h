// A texture drawn on a flat quad whose size is given in pixels (100 pixels a world unit, centred
// on the object). The level's background is one: its texture follows the chosen background skin
// and its width is fitted to the screen.
//
// The quad, its mesh renderer, mesh filter and material are made on the first frame; from then on
// a change of size, texture or transparency marks the sprite, and the mesh and material are
// rebuilt once, late in the frame, before it is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"

namespace Engine {
class Material;
class Mesh;
class Texture;
}  // namespace Engine

namespace ZPlugin {

class PotSprite : public Engine::Behaviour {
public:
    static constexpr const char* kTransparentShader = "Unlit/Sprite/Transparent";
    static constexpr const char* kOpaqueShader = "Unlit/Sprite/Opaque";

    // --- scene data ------------------------------------------------------------------------
    std::shared_ptr<const Engine::Texture> _texture;
    /// Given to all four vertices.
    Engine::Color Color = Engine::Color::White();
    /// Size in pixels.
    Engine::Vector2 _size{100, 100};
    bool _transparent = false;

    // --- properties: a write that changes the value marks the sprite for a rebuild ------------
    Engine::Vector2 Size() const { return _size; }
    void SetSize(Engine::Vector2 size);
    const std::shared_ptr<const Engine::Texture>& Texture() const { return _texture; }
    void SetTexture(std::shared_ptr<const Engine::Texture> texture);
    bool Transparent() const { return _transparent; }
    void SetTransparent(bool transparent);

    /// The shader name for a transparency setting.
    static const char* ShaderName(bool transparent) {
        return transparent ? kTransparentShader : kOpaqueShader;
    }

    // --- state (made on the first frame) ----------------------------------------------------
    bool _needUpdate = false;
    std::shared_ptr<Engine::Mesh> mesh;
    std::vector<Engine::Vector3> vertices;
    std::vector<std::uint32_t> triangles;
    std::vector<Engine::Color> colors;
    std::vector<Engine::Vector2> uv;
    std::shared_ptr<Engine::Material> _material;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Rebuild();
};

}  // namespace ZPlugin
