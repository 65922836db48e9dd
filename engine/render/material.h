// Materials: a shader by name plus the values it draws with. The main colour ("_Color") and main
// texture ("_MainTex", with offset and scale) have their own accessors; any other float, vector,
// colour or texture is kept by name. Materials compare by identity: a copy looks the same but is
// another material. Renderers share one material until code asks for their own instance.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector4.h"
#include "engine/platform/asset.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace Engine {

class Material : public AssetOf<Material> {
public:
    static constexpr std::string_view kAssetTypeName = "Material";

    /// A material drawn with `shader` (null: drawn with nothing until one is set).
    explicit Material(std::shared_ptr<const Shader> shader);
    /// A copy of every value (a new identity).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<const Shader> shader) {
        shader_ = std::move(shader);
        Changed();
    }
    /// The shader's queue unless one was set (-1 goes back to the shader's).
    int renderQueue() const;
    void SetRenderQueue(int queue) {
        renderQueue_ = queue;
        Changed();
    }
    /// A number renewed by every setter, never the same for two materials or two states of one:
    /// what was read from the material at one version still holds while it answers the same.
    std::uint64_t version() const { return version_; }

    // --- the main colour and texture ------------------------------------------------------------
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<const Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<const Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 v) { SetTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 v) { SetTextureScale("_MainTex", v); }
    /// The main colour, texture, offset and scale at once (one look-up of each name), as the
    /// draw list takes them for every item.
    void GetMainValues(Color& color, std::shared_ptr<const Texture>& texture, Vector2& offset,
                       Vector2& scale) const;

    // --- named properties -----------------------------------------------------------------------
    /// Unset colours read white ("_Color") or the global of that name, else clear; unset floats and
    /// vectors read the global or zero; unset textures read null.
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, Vector4 v);
    Vector4 GetVector(std::string_view name) const;
    void SetColor(std::string_view name, Color c);
    Color GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> t);
    std::shared_ptr<const Texture> GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 v);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 v);
    Vector2 GetTextureScale(std::string_view name) const;
    /// Whether the material itself sets the property (globals do not count).
    bool HasProperty(std::string_view name) const;

    /// Takes every value of another material (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);

private:
    void Changed();

    struct TextureSlot {
        std::shared_ptr<const Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    std::shared_ptr<const Shader> shader_;
    int renderQueue_ = -1;
    std::map<std::string, float, std::less<>> floats_;
    // Colours and vectors share one map: a colour is four numbers.
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    // Where "_Color" and "_MainTex" sit in the maps (null: not set), found on first use after any
    // setter ran. Map nodes never move, and nothing is ever erased from these maps.
    mutable const Vector4* mainColor_ = nullptr;
    mutable const TextureSlot* mainSlot_ = nullptr;
    mutable bool mainFound_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace Engine
