/*
 * Hands renderers and mesh filters their own editable copies of shared assets on demand, and turns
 * a filter's mesh plus a renderer's material list into one draw per sub-mesh. A private copy is
 * put back into the shared slot as soon as it is made, because drawing reads only the shared
 * fields. Sorting layer names are resolved to numbers against the project settings, through a
 * cache kept in function statics that has no locking.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "json/jtoken.h"

namespace Engine {

// Replaces slot 0 only; the materials of later sub-meshes stay as they are.
void Renderer::SetSharedMaterial(std::shared_ptr<const Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
}

Material* Renderer::material() {
    auto shared = sharedMaterial();
    // The private copy counts only while it still sits in slot 0. If another material was put
    // there since, a new clone is made from that one, so edits reach what is drawn.
    if (instance_ && shared.get() == instance_.get()) return instance_.get();
    instance_ = shared ? std::make_shared<Material>(*shared)
                       : std::make_shared<Material>(Shader::Find(DefaultShaderName()));
    if (shared) instance_->SetName(shared->Name() + " (Instance)");
    SetSharedMaterial(instance_);
    return instance_.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    // Remembered before the move, so that a later material() returns this very object instead of
    // cloning it.
    instance_ = m;
    SetSharedMaterial(std::move(m));
}

std::shared_ptr<const Material> Renderer::MaterialFor(int subMesh) const {
    if (sharedMaterials.empty()) return nullptr;
    // The cast turns a negative index into a huge one, which then clamps to the last material like
    // any index past the end.
    return sharedMaterials[std::min<std::size_t>(std::size_t(subMesh), sharedMaterials.size() - 1)];
}

int Renderer::sortingLayerValue() const {
    return SortingLayer::NameToValue(sortingLayerName);
}

Mesh* MeshFilter::mesh() {
    if (instance_ && sharedMesh.get() == instance_.get()) return instance_.get();
    instance_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    if (sharedMesh) instance_->SetName(sharedMesh->Name() + " Instance");
    sharedMesh = instance_;
    return instance_.get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    instance_ = m;
    sharedMesh = std::move(m);
}

bool MeshRenderer::HasContent() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter && filter->sharedMesh && filter->sharedMesh->vertexCount() > 0;
}

Bounds MeshRenderer::worldBounds() const {
    auto* filter = GetComponent<MeshFilter>();
    // Without a mesh the bounds shrink to a point at the object's position.
    if (!filter || !filter->sharedMesh) return Bounds(transform().position(), Vector3::Zero());
    return filter->sharedMesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::Collect(DrawSink& sink) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return;
    CollectWith(filter, transform().localToWorldMatrix(), sink);
}

void MeshRenderer::CollectWith(const MeshFilter* filter, const Matrix4x4& localToWorld,
                               DrawSink& sink) {
    // An empty material list has to stop here, as it would make `last` -1 and the lookup below
    // would leave the list.
    if (!filter || !filter->sharedMesh || sharedMaterials.empty()) return;
    const auto& mesh = filter->sharedMesh;
    const int last = static_cast<int>(sharedMaterials.size()) - 1;
    for (int i = 0; i < mesh->subMeshCount(); ++i) {
        // With 2 materials and 4 sub-meshes `last` is 1, so the sub-meshes take materials 0, 1, 1,
        // 1.
        const auto& mat = sharedMaterials[static_cast<std::size_t>(std::min(i, last))];
        // An empty slot drops only its own sub-mesh; the others still draw.
        if (!mat) continue;
        sink.Add(mesh, i, mat, localToWorld);
    }
}

namespace SortingLayer {

std::vector<std::string> Names() {
    std::vector<std::string> names;
    auto doc = ProjectSettings::Get().document();
    auto list = (*doc)["sortingLayers"];
    if (list && list->Type() == ZPlugin::Data::Json::JType::Array) {
        for (int i = 0; i < list->Count(); ++i)
            names.push_back((*list)[i]->OptString());
    }
    // NameToValue relies on "Default" being present. When the list lacks it, it goes first and
    // every listed layer gets a positive value.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    return names;
}

int NameToValue(std::string_view name) {
    // Read once per settings document: sorting happens every frame, and nearly every renderer
    // asks for the same name as the one before it.
    // The document is held, so a new one can never reuse the old one's address.
    static ZPlugin::Data::Json::JObjectPtr cachedDoc;
    static std::vector<std::string> cached;
    static std::string lastName;
    static int lastValue = 0;
    static bool lastValid = false;
    const auto& doc = ProjectSettings::Get().document();
    // Compares document objects, not contents: a document changed in place keeps the names read
    // earlier.
    if (doc.get() != cachedDoc.get()) {
        cached = Names();
        cachedDoc = doc;
        lastValid = false;
    }
    if (lastValid && name == lastName) return lastValue;
    auto it = std::find(cached.begin(), cached.end(), name);
    if (it == cached.end()) it = std::find(cached.begin(), cached.end(), "Default");
    // "Default" sits at its listed place; layers before it draw first (negative values).
    const auto def = std::find(cached.begin(), cached.end(), "Default") - cached.begin();
    lastName.assign(name);
    // For the list Back, Default, Front the values are -1, 0 and 1; an unknown name was mapped to
    // "Default" above and gives 0.
    lastValue = int(it - cached.begin()) - int(def);
    lastValid = true;
    return lastValue;
}

}  // namespace SortingLayer

}  // namespace Engine
