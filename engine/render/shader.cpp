/*
 * Keeps two process-wide tables, one of shaders by name and one of global property values by name,
 * and the static methods of Shader are thin lookups and updates on them. Both are created on first
 * use and never freed, so they can be used from static constructors and destructors alike. Neither
 * table is locked, so callers must not change one while another thread uses it.
 */
#include "engine/render/shader.h"

#include <variant>

namespace Engine {

namespace {

using Library = std::map<std::string, std::shared_ptr<const Shader>, std::less<>>;

Library& Shaders() {
    // Built-ins go in before the first caller gets the table, so a Register call with a built-in
    // name replaces that entry however early it runs.
    static Library* lib = [] {
        auto* l = new Library();
        // The three flags after the blend mode are zWrite, zTest and cullBack, in the field order
        // of ShaderInfo.
        auto add = [l](ShaderInfo i) { (*l)[i.name] = std::make_shared<const Shader>(i); };
        add({"Unlit/Texture", ShaderProgram::Unlit, BlendMode::Opaque, true, true, false,
             kRenderQueueGeometry});
        add({"Unlit/Sprite/Opaque", ShaderProgram::Unlit, BlendMode::Opaque, true, true, false,
             kRenderQueueGeometry});
        add({"Unlit/Sprite/Transparent", ShaderProgram::Unlit, BlendMode::Alpha, false, true, false,
             kRenderQueueTransparent});
        add({"UI/Default", ShaderProgram::Unlit, BlendMode::Alpha, false, false, false,
             kRenderQueueTransparent});
        add({"UI/Default-Grey", ShaderProgram::Grey, BlendMode::Alpha, false, false, false,
             kRenderQueueTransparent});
        add({"Particles/Blended", ShaderProgram::Unlit, BlendMode::Alpha, false, true, false,
             kRenderQueueTransparent});
        add({"Road/ThickLine", ShaderProgram::Unlit, BlendMode::Alpha, false, true, false,
             kRenderQueueTransparent});
        add({"Lit/Diffuse", ShaderProgram::Lit, BlendMode::Opaque, true, true, true,
             kRenderQueueGeometry});
        return l;
    }();
    return *lib;
}

// Colours and vectors share one slot per name, as a colour is four numbers.
using GlobalValue = std::variant<Vector4, float>;
std::map<std::string, GlobalValue, std::less<>>& Globals() {
    static auto* g = new std::map<std::string, GlobalValue, std::less<>>();
    return *g;
}

// A value stored as the other type counts as unset: after SetGlobalFloat, reading the same name as
// a vector returns the default, although HasGlobal answers true.
template <class T>
T GetGlobal(std::string_view name, T def) {
    auto it = Globals().find(name);
    if (it == Globals().end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

}  // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    auto& lib = Shaders();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : it->second;
}

void Shader::Register(ShaderInfo info) {
    auto name = info.name;
    // Only the table entry changes. Whoever already holds the earlier shader of this name keeps it
    // until looking it up again.
    Shaders()[name] = std::make_shared<const Shader>(std::move(info));
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> out;
    for (const auto& [name, s] : Shaders())
        out.push_back(name);
    return out;
}

void Shader::SetGlobalColor(std::string_view name, Color value) {
    // Stored as a vector, so GetGlobalVector can read it too. Assigning also replaces a float held
    // under the same name.
    Globals().insert_or_assign(std::string(name), static_cast<Vector4>(value));
}
void Shader::SetGlobalVector(std::string_view name, Vector4 value) {
    Globals().insert_or_assign(std::string(name), value);
}
void Shader::SetGlobalFloat(std::string_view name, float value) {
    Globals().insert_or_assign(std::string(name), value);
}
Color Shader::GetGlobalColor(std::string_view name, Color def) {
    Vector4 v = GetGlobal(name, static_cast<Vector4>(def));
    return {v.x, v.y, v.z, v.w};
}
Vector4 Shader::GetGlobalVector(std::string_view name, Vector4 def) {
    return GetGlobal(name, def);
}
float Shader::GetGlobalFloat(std::string_view name, float def) {
    return GetGlobal(name, def);
}
bool Shader::HasGlobal(std::string_view name) {
    return Globals().count(name) > 0;
}
void Shader::ClearGlobals() {
    Globals().clear();
}

}  // namespace Engine
