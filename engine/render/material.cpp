/*
 * Keeps a material's named values in ordered maps and gives the material a fresh version number
 * whenever a setter runs. Getters look in the maps first, then fall back to shader globals or
 * fixed defaults. GetMainValues answers through cached pointers to two map entries, so code that
 * may add or replace such an entry has to reset mainFound_.
 */
#include "engine/render/material.h"

#include <atomic>

namespace Engine {

namespace {
// Shared by all materials, which is what keeps versions unique across them; the first one handed
// out is 1. Relaxed order is enough because only uniqueness matters.
std::atomic<std::uint64_t> nextVersion{0};
}  // namespace

Material::Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {
    Changed();
}

void Material::Changed() {
    version_ = nextVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The cached main pointers keep their defaults here: copied, they would point into the other
// material's maps.
Material::Material(const Material& other)
    : AssetOf(),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      floats_(other.floats_),
      vectors_(other.vectors_),
      textures_(other.textures_) {
    SetName(other.Name());
    Changed();
}

int Material::renderQueue() const {
    // Any negative value defers to the shader, while 0 counts as a queue of its own.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->info().renderQueue : kRenderQueueGeometry;
}

void Material::SetFloat(std::string_view name, float v) {
    floats_.insert_or_assign(std::string(name), v);
    Changed();
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : Shader::GetGlobalFloat(name);
}

void Material::SetVector(std::string_view name, Vector4 v) {
    vectors_.insert_or_assign(std::string(name), v);
    // The cache may hold null for a "_Color" that this call has just added.
    mainFound_ = false;
    Changed();
}

Vector4 Material::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it != vectors_.end() ? it->second : Shader::GetGlobalVector(name);
}

void Material::SetColor(std::string_view name, Color c) {
    SetVector(name, static_cast<Vector4>(c));
}

Color Material::GetColor(std::string_view name) const {
    auto it = vectors_.find(name);
    if (it != vectors_.end()) return {it->second.x, it->second.y, it->second.z, it->second.w};
    // Tested before the globals, so a global "_Color" is not used here, though GetVector would
    // return it.
    if (name == "_Color") return Color::White();
    return Shader::GetGlobalColor(name);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<const Texture> t) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        it = textures_.emplace(std::string(name), TextureSlot{}).first;
        // Only a new slot can outdate the cache; an existing one is written in place, where the
        // cached pointer sees the change.
        mainFound_ = false;
    }
    it->second.texture = std::move(t);
    Changed();
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second.texture : nullptr;
}

void Material::SetTextureOffset(std::string_view name, Vector2 v) {
    auto it = textures_.find(name);
    // An offset may arrive before its texture: the new slot holds a null texture and scale (1, 1),
    // and HasProperty then counts the name.
    if (it == textures_.end()) {
        it = textures_.emplace(std::string(name), TextureSlot{}).first;
        mainFound_ = false;
    }
    it->second.offset = v;
    Changed();
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second.offset : Vector2(0, 0);
}

void Material::SetTextureScale(std::string_view name, Vector2 v) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        it = textures_.emplace(std::string(name), TextureSlot{}).first;
        mainFound_ = false;
    }
    it->second.scale = v;
    Changed();
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second.scale : Vector2(1, 1);
}

void Material::GetMainValues(Color& color, std::shared_ptr<const Texture>& texture, Vector2& offset,
                             Vector2& scale) const {
    // A separate flag is needed because null is a valid cached answer, meaning that the name is
    // not set.
    if (!mainFound_) {
        auto c = vectors_.find(std::string_view("_Color"));
        mainColor_ = c != vectors_.end() ? &c->second : nullptr;
        auto t = textures_.find(std::string_view("_MainTex"));
        mainSlot_ = t != textures_.end() ? &t->second : nullptr;
        mainFound_ = true;
    }
    color = mainColor_ ? Color(mainColor_->x, mainColor_->y, mainColor_->z, mainColor_->w)
                       : Color::White();
    if (mainSlot_) {
        texture = mainSlot_->texture;
        offset = mainSlot_->offset;
        scale = mainSlot_->scale;
    } else {
        texture = nullptr;
        offset = Vector2(0, 0);
        scale = Vector2(1, 1);
    }
}

bool Material::HasProperty(std::string_view name) const {
    return floats_.count(name) || vectors_.count(name) || textures_.count(name);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    renderQueue_ = other.renderQueue_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    // Assigning the maps can free or reuse their nodes, so the old pointers must not be followed
    // again.
    mainFound_ = false;
    Changed();
}

}  // namespace Engine
