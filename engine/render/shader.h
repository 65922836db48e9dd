// Shaders by name. A shader here is metadata that lives outside the graphics API: how its
// output blends, whether it writes depth, whether it is lit, which built-in program draws it and
// its default render queue. Materials name one; the GL back end maps the program onto its own
// GLSL. `Find` answers null for a name it does not know, as callers expect.
//
// Built in: "Unlit/Texture" (texture x colour x vertex colour, opaque), "Unlit/Sprite/Opaque" and
// "Unlit/Sprite/Transparent" (the same, opaque or blended), "UI/Default" (blended, no depth),
// "UI/Default-Grey" (the same drawn in grey), "Particles/Blended" (blended, no depth write),
// "Road/ThickLine" (blended line meshes) and "Lit/Diffuse" (one directional light, Lambert
// shading plus ambient).
//
// Global shader properties (vectors, colours, floats by name) are seen by every material that
// does not set the property itself.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector4.h"

namespace Engine {

enum class BlendMode : std::uint8_t { Opaque, Alpha, Additive };
enum class ShaderProgram : std::uint8_t { Unlit, Lit, Grey };

/// Queues: opaque geometry draws first, then everything transparent in sorting order.
inline constexpr int kRenderQueueGeometry = 2000;
inline constexpr int kRenderQueueTransparent = 3000;

struct ShaderInfo {
    std::string name;
    ShaderProgram program = ShaderProgram::Unlit;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    bool zTest = true;
    bool cullBack = false;
    int renderQueue = kRenderQueueGeometry;
};

class Shader {
public:
    explicit Shader(ShaderInfo info) : info_(std::move(info)) {}
    const std::string& name() const { return info_.name; }
    const ShaderInfo& info() const { return info_; }
    bool transparent() const { return info_.blend != BlendMode::Opaque; }

    /// The shader of that name, or null.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    /// Adds (or replaces) a shader by its name; built-in names are known from the start.
    static void Register(ShaderInfo info);
    /// Every known name, sorted.
    static std::vector<std::string> Names();

    // --- global properties ----------------------------------------------------------------------
    static void SetGlobalColor(std::string_view name, Color value);
    static void SetGlobalVector(std::string_view name, Vector4 value);
    static void SetGlobalFloat(std::string_view name, float value);
    /// The value, or the default when no global of that name was set.
    static Color GetGlobalColor(std::string_view name, Color def = Color::Clear());
    static Vector4 GetGlobalVector(std::string_view name, Vector4 def = {});
    static float GetGlobalFloat(std::string_view name, float def = 0.0f);
    static bool HasGlobal(std::string_view name);
    /// Forgets every global (tests).
    static void ClearGlobals();

private:
    ShaderInfo info_;
};

}  // namespace Engine
