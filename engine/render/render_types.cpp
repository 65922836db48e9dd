// Registration of the render module's components for scene data, and of its asset loaders
// (textures and sprites from PNG or JPEG, sprite atlases, meshes, materials) in the main registry.
// Textures named inside atlas and material files are found through the same resolver as any
// asset named in data, so a downloaded patch can replace them.
#include <stdexcept>

#include "engine/platform/asset_loader_registry.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/reflect.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/thick_line_renderer.h"
#include "json/jtoken.h"

namespace Engine {

using namespace ZPlugin::Data::Json;

namespace {

Color ColorFrom(const JTokenPtr& tok, Color def, const std::string& where) {
    if (!tok || tok->IsNone()) return def;
    if (tok->Type() != JType::Array || tok->Count() < 3 || tok->Count() > 4)
        throw std::invalid_argument(where + ": a colour is three or four numbers");
    float v[4] = {0, 0, 0, 1};
    for (int i = 0; i < tok->Count(); ++i)
        v[i] = (*tok)[i]->OptFloat(0);
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace

/// A material file: {"shader": name, "color": [r, g, b, a], "mainTexture": resource path,
/// "mainTextureOffset": [x, y], "mainTextureScale": [x, y], "floats": {name: number},
/// "colors": {name: [r, g, b, a]}, "renderQueue": n}. An unknown shader leaves the material
/// without one (drawn with nothing), as a missing shader does at run time; it is logged by the
/// caller that cares.
std::shared_ptr<Material> MaterialFromJson(std::string_view text, const std::string& name) {
    JTokenPtr doc;
    try {
        doc = JToken::Parse(text);
    } catch (const std::exception& e) {
        throw std::invalid_argument("material " + name + ": " + e.what());
    }
    // Empty or blank text parses to nothing: as much "not an object" as any other text.
    if (!doc || doc->Type() != JType::Object)
        throw std::invalid_argument("material " + name + ": not an object");
    auto m = std::make_shared<Material>(Shader::Find((*doc)["shader"]->OptString()));
    m->SetColor(ColorFrom((*doc)["color"], Color::White(), "material " + name + " color"));
    const std::string tex = (*doc)["mainTexture"]->OptString();
    if (!tex.empty()) {
        auto t = AssetCast<Texture2D>(ResolveAsset(tex, AssetTypeOf<Texture2D>()));
        if (!t) throw std::invalid_argument("material " + name + ": no texture \"" + tex + "\"");
        m->SetMainTexture(t);
    }
    auto vec2 = [&](const char* key, Vector2 def) {
        auto t = (*doc)[key];
        if (t->IsNone()) return def;
        if (t->Type() != JType::Array || t->Count() != 2)
            throw std::invalid_argument("material " + name + ": " + key + " is two numbers");
        return Vector2((*t)[0]->OptFloat(0), (*t)[1]->OptFloat(0));
    };
    m->SetMainTextureOffset(vec2("mainTextureOffset", {0, 0}));
    m->SetMainTextureScale(vec2("mainTextureScale", {1, 1}));
    if (auto floats = (*doc)["floats"]; floats->Type() == JType::Object) {
        auto obj = floats->AsObject();
        for (auto it = obj->begin(); it != obj->end(); ++it)
            m->SetFloat(it.key(), (*it)->OptFloat(0));
    }
    if (auto colors = (*doc)["colors"]; colors->Type() == JType::Object) {
        auto obj = colors->AsObject();
        for (auto it = obj->begin(); it != obj->end(); ++it)
            m->SetColor(it.key(),
                        ColorFrom(*it, Color::Clear(), "material " + name + " " + it.key()));
    }
    if (int q = (*doc)["renderQueue"]->OptInt(-1); q >= 0) m->SetRenderQueue(q);
    return m;
}

ENGINE_REFLECT(RenderLoaders) {
    auto& registry = AssetLoaderRegistry::Main();
    registry.Register<Texture2D>(
        {"png", "jpg", "jpeg"}, [](const AssetSource& s) { return Texture2D::Decode(s.bytes); },
        true);
    // The same files as whole-texture sprites, for fields that hold a sprite.
    registry.Register<Sprite>({"png", "jpg", "jpeg"}, [](const AssetSource& s) {
        auto tex = Texture2D::Decode(s.bytes);
        tex->SetName(std::string(s.name));
        return Sprite::Create(tex, Rect(0, 0, float(tex->width()), float(tex->height())));
    });
    registry.Register<SpriteAtlas>({"atlas"}, [](const AssetSource& s) {
        return SpriteAtlas::FromJson(s.bytes, std::string(s.path), [](const std::string& path) {
            return AssetCast<Texture2D>(ResolveAsset(path, AssetTypeOf<Texture2D>()));
        });
    });
    registry.Register<Mesh>({"mesh"}, [](const AssetSource& s) {
        return Mesh::FromJson(s.bytes, std::string(s.path));
    });
    registry.Register<Material>({"mat"}, [](const AssetSource& s) {
        return MaterialFromJson(s.bytes, std::string(s.path));
    });
    registry.Register<RenderTexture>({"rendertexture"}, [](const AssetSource& s) {
        return RenderTexture::FromJson(s.bytes, std::string(s.path));
    });
}

ENGINE_REFLECT(RenderComponents) {
    Class<Renderer, Component>("Engine.Renderer")
        .Field("sharedMaterials", &Renderer::sharedMaterials)
        .Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder);
    Class<MeshFilter, Component>("Engine.MeshFilter").Field("sharedMesh", &MeshFilter::sharedMesh);
    Class<MeshRenderer, Renderer>("Engine.MeshRenderer");
    Class<SpriteRenderer, Renderer>("Engine.SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    Class<LinePoint>("Engine.LinePoint")
        .Field("position", &LinePoint::position)
        .Field("width", &LinePoint::width)
        .Field("color", &LinePoint::color)
        .Field("rounded", &LinePoint::rounded);
    // Lines drawn from data (the hint roads) give their points here; lines built by code call
    // SetPoints. Setting them asks for a rebuild.
    Class<ThickLineRenderer, Renderer>("Engine.ThickLineRenderer")
        .Field("planeNormal", &ThickLineRenderer::planeNormal)
        .Field("useLocalSpace", &ThickLineRenderer::useLocalSpace)
        .Property(
            "points", [](const ThickLineRenderer& r) { return r.points(); },
            [](ThickLineRenderer& r, std::vector<LinePoint> points) {
                r.SetPoints(std::move(points));
                r.SetDirty();
            });
    Class<Light, Component>("Engine.Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
}

}  // namespace Engine
