#include "game/board/combine_mesh.h"

#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace Game {

namespace {

// A wheel, or a part of one: it keeps turning on its own.
bool InWheel(const Engine::SceneObject& o, const Engine::SceneObject& root) {
    for (const Engine::Transform* t = &o.transform(); t != nullptr && t != &root.transform();
         t = t->parent()) {
        if (t->sceneObject().name().starts_with("Wheel")) return true;
    }
    return false;
}

// One child that is merged: its mesh and its material, taken from the same object.
struct Part {
    Engine::MeshFilter* filter;
    Engine::MeshRenderer* renderer;
    std::shared_ptr<const Engine::Texture2D> texture;  // a copy of the main texture, or null
};

std::shared_ptr<const Engine::Texture2D> CopyOfMainTexture(const Engine::Renderer& r) {
    const auto material = r.sharedMaterial();
    if (!material) return nullptr;
    const auto tex = std::dynamic_pointer_cast<const Engine::Texture2D>(material->mainTexture());
    return tex ? tex->Copy() : nullptr;
}

}  // namespace

void CombineMesh::Start() {
    Engine::SceneObject& self = sceneObject();

    // Filters and renderers are paired by their object, so a child with only one of them, or
    // with them in another order than its siblings, cannot take another child's texture.
    std::vector<Part> parts;
    for (Engine::MeshFilter* filter : self.GetComponentsInChildren<Engine::MeshFilter>()) {
        Engine::SceneObject& child = filter->sceneObject();
        if (&child == &self || InWheel(child, self) || !filter->sharedMesh) continue;
        auto* renderer = child.GetComponent<Engine::MeshRenderer>();
        if (renderer == nullptr) continue;
        parts.push_back({filter, renderer, CopyOfMainTexture(*renderer)});
    }
    if (parts.empty()) return;

    auto* ownRenderer = self.GetOrAddComponent<Engine::MeshRenderer>();
    auto* ownFilter = self.GetOrAddComponent<Engine::MeshFilter>();

    const auto first = parts.front().renderer->sharedMaterial();
    auto material = std::make_shared<Engine::Material>(first ? first->shader() : nullptr);
    if (first) material->CopyPropertiesFromMaterial(*first);
    auto atlas = std::make_shared<Engine::Texture2D>(kAtlasSize, kAtlasSize);
    std::vector<const Engine::Texture2D*> textures;
    textures.reserve(parts.size());
    for (const Part& p : parts)
        textures.push_back(p.texture.get());
    const std::vector<Engine::Rect> rects =
        atlas->PackTextures(textures, kAtlasPadding, kAtlasSize);
    material->SetMainTexture(atlas);
    ownRenderer->SetSharedMaterial(material);

    const Engine::Matrix4x4 toLocal = transform().worldToLocalMatrix();
    std::vector<Engine::CombineInstance> combine;
    combine.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The child's own copy: the shared mesh may be drawn elsewhere with its own UVs.
        auto mesh = std::make_shared<Engine::Mesh>(*parts[i].filter->sharedMesh);
        const Engine::Rect& r = rects[i];
        std::vector<Engine::Vector2> uv = mesh->uv();
        for (Engine::Vector2& t : uv)
            t = {r.x + t.x * r.width, r.y + t.y * r.height};
        mesh->SetUVs(std::move(uv));
        combine.push_back({mesh, -1, toLocal * parts[i].filter->transform().localToWorldMatrix()});
        parts[i].filter->sceneObject().SetActive(false);
    }

    auto merged = std::make_shared<Engine::Mesh>();
    merged->CombineMeshes(combine, true, true);
    ownFilter->SetMesh(std::move(merged));
}

ENGINE_REFLECT(CombineMesh) {
    Engine::Class<CombineMesh, Engine::Behaviour>("Game.CombineMesh");
}

}  // namespace Game
