// Graphics: the drawable, hittable parts of a canvas. A graphic has a colour, a material (null:
// the UI default, "UI/Default"), a raycast-target flag and a mesh built from its rect. The
// rebuild fills a vertex helper through `OnPopulateMesh`, lets every enabled mesh modifier on the
// object rewrite it in component order, multiplies in the alpha of the canvas groups above it,
// and turns the result into the graphic's mesh, which its canvas draws.
//
// A disabled graphic (or one on an inactive object) is neither drawn nor hit. Hit testing is
// geometry: the rect (closed edges), then every raycast filter on the object (the graphic's own
// `IsRaycastLocationValid` included), then the canvas groups and filters on the ancestors.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/rect.h"
#include "engine/ui/layout_controller.h"
#include "engine/ui/vertex_helper.h"

namespace Engine {
class Camera;
class Material;
class Mesh;
class Texture;
class RectTransform;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class Graphic;

/// Rewrites a graphic's mesh before it is drawn (components on the graphic's object).
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

/// Says whether a screen point may hit (components on a graphic's object or its ancestors).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) = 0;
};

/// A mesh modifier behaviour: marks its graphic dirty when switched on or off. Subclasses
/// override `ModifyMesh`, or `ModifyStream` to work on the vertex-stream form.
class BaseMeshEffect : public Behaviour, public IMeshModifier {
public:
    void ModifyMesh(VertexHelper& vh) override;
    /// The vertex-stream form: six vertices a quad (see vertex_helper.h).
    virtual void ModifyStream(std::vector<UIVertex>& /*stream*/) {}
    Graphic* graphic() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<UIVertex> stream_;
};

class Graphic : public Behaviour, public ILayoutElement {
public:
    Graphic();
    ~Graphic() override;

    // --- look ----------------------------------------------------------------------------------
    Color color() const { return color_; }
    void SetColor(Color c);
    /// A colour multiplied into the mesh on top of `color` (selectable state tints use it).
    Color tint() const { return tint_; }
    void SetTint(Color c);
    /// Whether the graphic takes part in hit testing.
    bool raycastTarget = true;

    /// The material drawn with: the one set, else the default.
    std::shared_ptr<const Material> material() const;
    /// Sets the material; null goes back to the default.
    void SetMaterial(std::shared_ptr<const Material> m);
    /// Whether a material of its own was set (the default is not).
    bool hasCustomMaterial() const { return material_ != nullptr; }
    /// The shared UI default material ("UI/Default"); one object for the whole process.
    static const std::shared_ptr<const Material>& defaultGraphicMaterial();
    /// The texture the mesh samples (null: plain white).
    virtual std::shared_ptr<const Texture> mainTexture() const { return nullptr; }

    RectTransform& rectTransform() const;
    /// The nearest canvas above (or on) the object, or null.
    Canvas* canvas() const;
    /// Place in the root canvas's drawing order (-1 until drawn once).
    int depth() const { return depth_; }

    // --- rebuild ---------------------------------------------------------------------------------
    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetMaterialDirty() { materialDirty_ = true; }
    void SetAllDirty() { verticesDirty_ = materialDirty_ = true; }
    bool verticesDirty() const { return verticesDirty_; }
    /// Rebuilds the mesh now (with the given inherited alpha of canvas groups).
    void Rebuild(float inheritedAlpha = 1.0f);
    /// The drawn mesh (null before the first rebuild).
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    /// The vertices of the last rebuild, after modifiers and alpha.
    const VertexHelper& lastVertices() const { return vh_; }
    float inheritedAlpha() const { return inheritedAlpha_; }
    /// Whether rect masks above cut the mesh, and their rect in the graphic's own space.
    bool isClipped() const { return clipped_; }
    const Rect& clipRect() const { return clipRect_; }

    // --- hit testing -----------------------------------------------------------------------------
    /// Whether the screen point hits this graphic: active, enabled, raycast target, inside the
    /// rect, accepted by the filters on the object and its ancestors, and no canvas group above
    /// stops ray casts.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera);
    /// The graphic's own location test (subclasses with shapes override it).
    virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/, const Camera* /*eventCamera*/) {
        return true;
    }

    // --- layout (preferred sizes through ILayoutElement)
    // ------------------------------------------
    virtual void SetNativeSize() {}

    std::string TypeName() const override { return "Graphic"; }

protected:
    /// Fills the mesh; the base draws the rect as one quad in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }
    void OnTransformParentChanged() override { SetAllDirty(); }

private:
    friend class Canvas;
    friend class UISystem;
    Color color_ = Color::White();
    Color tint_ = Color::White();
    std::shared_ptr<const Material> material_;
    std::shared_ptr<Mesh> mesh_;
    VertexHelper vh_;
    float inheritedAlpha_ = 1.0f;
    int depth_ = -1;
    bool clipped_ = false;
    Rect clipRect_;
    bool hasScreenBounds_ = false;
    Rect screenBounds_;  // of the last rebuild
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
};

/// Adds a quad of the rect to a helper, colour `c`, texture coordinates over `uv`.
void AddRectQuad(VertexHelper& vh, const Rect& r, Color c, const Rect& uv = Rect(0, 0, 1, 1));

}  // namespace Engine::UI
