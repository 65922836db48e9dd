// Renderers: the components that put meshes into the draw list. Every renderer has its shared
// materials (one per sub-mesh), a sorting layer and an order in that layer, and world bounds for
// culling. `material()` gives the renderer its own instance, cloned from the shared material on
// first access and used from then on. Subclasses (mesh, sprite, thick line, and the UI's
// canvases) say what they draw through `Collect`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/rect.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

/// What a renderer adds to the list; the front end fills in sorting and hierarchy order.
class DrawSink {
public:
    virtual ~DrawSink() = default;
    /// One sub-mesh with a material; `textureOverride` replaces the main texture for this draw.
    virtual void Add(const std::shared_ptr<const Mesh>& mesh, int subMesh,
                     const std::shared_ptr<const Material>& material, const Matrix4x4& matrix,
                     const std::shared_ptr<const Texture>& textureOverride = nullptr) = 0;
    /// The same, drawn only inside `clip` (pixels of the target, origin at the bottom left), as
    /// UI masks need.
    virtual void AddClipped(const std::shared_ptr<const Mesh>& mesh, int subMesh,
                            const std::shared_ptr<const Material>& material,
                            const Matrix4x4& matrix,
                            const std::shared_ptr<const Texture>& textureOverride,
                            const Rect& clip) = 0;
};

class Renderer : public Component {
public:
    Renderer() { SetDrawable(); }
    // --- fields (scene data) -------------------------------------------------------------------
    /// One material per sub-mesh; sub-meshes past the list reuse the last material.
    std::vector<std::shared_ptr<const Material>> sharedMaterials;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    /// The first shared material, or null.
    std::shared_ptr<const Material> sharedMaterial() const {
        return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
    }
    void SetSharedMaterial(std::shared_ptr<const Material> m);
    /// The renderer's own first material: a copy of the shared one made on first access (a new
    /// material with the default shader when there is none). Null only when that copy cannot be
    /// made.
    Material* material();
    /// Gives the renderer its own material (it becomes the shared one as well).
    void SetMaterial(std::shared_ptr<Material> m);
    /// The first shared material itself, to change in place for every renderer that draws with
    /// it (a scrolling texture on all users of a material); null without one. Everywhere else
    /// materials stay read-only.
    Material* EditSharedMaterial();

    /// The sorting layer's place in the project's order.
    int sortingLayerValue() const;

    /// Whether the renderer draws at all (enabled, active, with something to draw).
    virtual bool HasContent() const { return true; }
    /// Screen overlays (UI canvases without a camera) are drawn by no camera: they go into one
    /// last pass over the whole screen whose units are pixels (origin at the bottom left).
    virtual bool IsScreenOverlay() const { return false; }
    /// World bounds, for culling.
    virtual Bounds worldBounds() const = 0;
    /// Adds this frame's draws (the front end calls it for renderers that pass culling).
    virtual void Collect(DrawSink& sink) = 0;

protected:
    /// The material for sub-mesh i.
    std::shared_ptr<const Material> MaterialFor(int subMesh) const;
    /// The shader a renderer falls back on when it has no material.
    virtual const char* DefaultShaderName() const { return "Unlit/Texture"; }

private:
    std::shared_ptr<Material> instance_;
};

/// The mesh a mesh renderer on the same object draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<const Mesh> sharedMesh;

    /// The object's own mesh: a copy of the shared mesh made on first access (an empty mesh when
    /// there is none) and kept as the shared one from then on.
    Mesh* mesh();
    /// Gives the filter its own mesh.
    void SetMesh(std::shared_ptr<Mesh> m);

    std::string TypeName() const override { return "MeshFilter"; }

private:
    std::shared_ptr<Mesh> instance_;
};

class MeshRenderer : public Renderer {
public:
    bool HasContent() const override;
    Bounds worldBounds() const override;
    void Collect(DrawSink& sink) override;
    /// What `Collect` adds, for a caller that already holds the object's filter and world matrix.
    void CollectWith(const MeshFilter* filter, const Matrix4x4& localToWorld, DrawSink& sink);
    std::string TypeName() const override { return "MeshRenderer"; }
};

/// Sorting layers: "Default" unless the project settings list "sortingLayers" (names in drawing
/// order). An unknown name counts as "Default".
namespace SortingLayer {
int NameToValue(std::string_view name);
std::vector<std::string> Names();
}  // namespace SortingLayer

}  // namespace Engine
