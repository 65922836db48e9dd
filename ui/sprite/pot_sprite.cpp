/*
 * Keeps a four-vertex quad in step with its fields. Setters only raise `_needUpdate`; LateUpdate
 * sees it and has Rebuild refill the mesh and material that Start made.
 */
#include "ui/sprite/pot_sprite.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace ZPlugin {

void PotSprite::SetSize(Engine::Vector2 size) {
    // An unchanged value leaves the mark alone, so calling a setter every frame costs no rebuild.
    if (size == _size) return;
    _size = size;
    _needUpdate = true;
}

void PotSprite::SetTexture(std::shared_ptr<const Engine::Texture> texture) {
    if (texture == _texture) return;
    _texture = std::move(texture);
    _needUpdate = true;
}

void PotSprite::SetTransparent(bool transparent) {
    if (transparent == _transparent) return;
    _transparent = transparent;
    _needUpdate = true;
}

void PotSprite::Start() {
    _material = std::make_shared<Engine::Material>(Engine::Shader::Find(ShaderName(_transparent)));
    auto* renderer = sceneObject().GetOrAddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(_material);
    auto* filter = sceneObject().GetOrAddComponent<Engine::MeshFilter>();
    mesh = std::make_shared<Engine::Mesh>();
    filter->SetMesh(mesh);
    SetSize(_size);

    vertices.assign(4, Engine::Vector3::Zero());
    // Two triangles share the diagonal from corner 0 to 2. Corners run bottom left, top left, top
    // right, bottom right; `uv` and Rebuild's vertices must keep that order.
    triangles = {0, 1, 2, 2, 3, 0};
    uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    colors.assign(4, Color);
    // Forces the first rebuild, since values from scene data arrive without a setter call.
    _needUpdate = true;
}

void PotSprite::LateUpdate() {
    if (_needUpdate) Rebuild();
}

void PotSprite::Rebuild() {
    // Half of the size at 100 pixels a unit: 100 pixels give 0.5 either side of the centre.
    const float hw = _size.x / 200.0f;
    const float hh = _size.y / 200.0f;
    vertices = {{-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}};
    // `Color` has no setter to mark the sprite, so a new value shows at the next rebuild.
    colors.assign(4, Color);

    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->SetUVs(uv);
    mesh->SetColors(colors);

    _material->SetShader(Engine::Shader::Find(ShaderName(_transparent)));
    _material->SetMainTexture(_texture);
    _needUpdate = false;
}

ENGINE_REFLECT(PotSprite) {
    Engine::Class<PotSprite, Engine::Behaviour>("ZPlugin.PotSprite")
        .Field("_texture", &PotSprite::_texture)
        .Field("Color", &PotSprite::Color)
        .Field("_size", &PotSprite::_size)
        .Field("_transparent", &PotSprite::_transparent);
}

}  // namespace ZPlugin
