/*
 * Draws a sprite as a quad of four vertices. The mesh is cached and refilled only when the sprite,
 * colour or a flip differs from what it was built with. Collect passes the sprite's texture as an
 * override, so renderers with different pictures can share one material.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace Engine {

namespace {

std::shared_ptr<const Material> DefaultSpriteMaterial() {
    static auto* m = new std::shared_ptr<const Material>(
        std::make_shared<Material>(Shader::Find("Unlit/Sprite/Transparent")));
    return *m;
}

}  // namespace

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite) return Bounds();
    Vector2 size = sprite->worldSize();
    Vector2 pivot = sprite->pivot();
    // Places the pivot at the local origin: 100 x 50 pixels at 100 per unit with a centred pivot
    // span -0.5 to 0.5 and -0.25 to 0.25.
    Vector3 lo{-pivot.x * size.x, -pivot.y * size.y, 0};
    Bounds b;
    b.SetMinMax(lo, lo + Vector3(size.x, size.y, 0));
    return b;
}

Bounds SpriteRenderer::worldBounds() const {
    return LocalBounds().Transformed(transform().localToWorldMatrix());
}

std::shared_ptr<const Mesh> SpriteRenderer::quad() {
    if (!sprite) return nullptr;
    if (mesh_ && builtSprite_ == sprite && builtColor_ == color && builtFlipX_ == flipX &&
        builtFlipY_ == flipY)
        return mesh_;
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    Bounds b = LocalBounds();
    Vector3 lo = b.min(), hi = b.max();
    // A flip swaps corner positions while the texture coordinates stay put, so the picture mirrors
    // inside the same rectangle and LocalBounds needs no flip case.
    float x0 = flipX ? hi.x : lo.x, x1 = flipX ? lo.x : hi.x;
    float y0 = flipY ? hi.y : lo.y, y1 = flipY ? lo.y : hi.y;
    const auto& uv = sprite->uv();
    mesh_->Clear();
    // The corner order must match Sprite::uv(): bottom left, top left, top right, bottom right.
    mesh_->SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    mesh_->SetUVs({uv[0], uv[1], uv[2], uv[3]});
    mesh_->SetColors(std::vector<Color>(4, color));
    mesh_->SetNormals(std::vector<Vector3>(4, Vector3::Back()));
    mesh_->SetTriangles({0, 1, 2, 2, 3, 0});
    builtSprite_ = sprite;
    builtColor_ = color;
    builtFlipX_ = flipX;
    builtFlipY_ = flipY;
    return mesh_;
}

void SpriteRenderer::Collect(DrawSink& sink) {
    auto mesh = quad();
    if (!mesh) return;
    auto mat = sharedMaterial();
    if (!mat) mat = DefaultSpriteMaterial();
    sink.Add(mesh, 0, mat, transform().localToWorldMatrix(), sprite->texture());
}

}  // namespace Engine
