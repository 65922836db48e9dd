/*
 * Keeps a graphic's look, refills its mesh and decides whether a screen point hits it. Setters
 * only raise dirty flags. `Rebuild` lowers both, fills the vertex helper, runs the modifiers,
 * multiplies in tint and alpha, clips, and writes the mesh, in that order. `Raycast` works from
 * the rect and the filters, not from the triangles, so pixels a modifier pushes outside the rect
 * cannot be hit.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_mask.h"

namespace Engine::UI {

// --- mesh effects
// ---------------------------------------------------------------------------------

void BaseMeshEffect::ModifyMesh(VertexHelper& vh) {
    // The stream holds its own vertices, so `ModifyStream` may add, drop or reorder them before
    // they replace the helper's contents.
    vh.GetUIVertexStream(stream_);
    ModifyStream(stream_);
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream_);
}

Graphic* BaseMeshEffect::graphic() const {
    return GetComponent<Graphic>();
}

void BaseMeshEffect::OnEnable() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
    // `Rebuild` skips a disabled modifier, so one more refill is what removes the effect from the
    // mesh.
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

// --- graphic
// --------------------------------------------------------------------------------------

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetTint(Color c) {
    if (c == tint_) return;
    tint_ = c;
    // The tint is baked into the vertex colours by `Rebuild`, hence a vertex change and not a
    // material one.
    SetVerticesDirty();
}

std::shared_ptr<const Material> Graphic::material() const {
    return material_ ? material_ : defaultGraphicMaterial();
}

void Graphic::SetMaterial(std::shared_ptr<const Material> m) {
    // The default is stored as null, so passing it explicitly leaves `hasCustomMaterial()` false.
    if (m == defaultGraphicMaterial()) m = nullptr;
    if (m == material_) return;
    material_ = std::move(m);
    SetMaterialDirty();
}

const std::shared_ptr<const Material>& Graphic::defaultGraphicMaterial() {
    static const std::shared_ptr<const Material> def = [] {
        auto m = std::make_shared<Material>(Shader::Find("UI/Default"));
        m->SetName("Default UI Material");
        return std::shared_ptr<const Material>(std::move(m));
    }();
    return def;
}

RectTransform& Graphic::rectTransform() const {
    RectTransform* rt = sceneObject().rectTransform();
    if (!rt) throw std::logic_error("a UI graphic needs a rect transform: " + ToString());
    return *rt;
}

Canvas* Graphic::canvas() const {
    // A disabled canvas is passed over and the search goes on upwards, so the graphic then belongs
    // to the next enabled canvas above.
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (auto* c = t->sceneObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            return c;
    }
    return nullptr;
}

void AddRectQuad(VertexHelper& vh, const Rect& r, Color c, const Rect& uv) {
    // Corners run bottom left, top left, top right, bottom right, and each texture corner is
    // paired with the same corner of the rect.
    const UIVertex quad[4] = {
        {Vector3(r.xMin(), r.yMin(), 0), c, Vector2(uv.xMin(), uv.yMin())},
        {Vector3(r.xMin(), r.yMax(), 0), c, Vector2(uv.xMin(), uv.yMax())},
        {Vector3(r.xMax(), r.yMax(), 0), c, Vector2(uv.xMax(), uv.yMax())},
        {Vector3(r.xMax(), r.yMin(), 0), c, Vector2(uv.xMax(), uv.yMin())},
    };
    vh.AddUIVertexQuad(quad);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    // Uses `color_` alone. `Rebuild` multiplies in the tint afterwards, so an override that
    // applied it here would apply it twice.
    vh.Clear();
    AddRectQuad(vh, rectTransform().rect(), color_);
}

void Graphic::Rebuild(float inheritedAlpha) {
    inheritedAlpha_ = inheritedAlpha;
    // Cleared first: a change made while filling (a font atlas starting over) stays marked.
    verticesDirty_ = false;
    materialDirty_ = false;
    vh_.Clear();
    OnPopulateMesh(vh_);
    // Modifiers in component order; a modifier switched off is skipped.
    for (IMeshModifier* m : sceneObject().GetComponents<IMeshModifier>()) {
        auto* asComponent = dynamic_cast<Component*>(m);
        if (asComponent && !asComponent->isActiveAndEnabled()) continue;
        m->ModifyMesh(vh_);
    }
    // Runs after the modifiers so that vertices they added fade too. A tint alpha of 0.5 under an
    // inherited 0.5 scales vertex alpha by 0.25; a white tint at full alpha would change nothing
    // and is skipped.
    if (inheritedAlpha < 1.0f || !(tint_ == Color::White())) {
        Color k = tint_;
        k.a *= inheritedAlpha;
        for (int i = 0; i < vh_.currentVertCount(); ++i) {
            UIVertex v = vh_.PopulateUIVertex(i);
            v.color = v.color * k;
            vh_.SetUIVertex(v, i);
        }
    }
    // Clipping comes last, so geometry that modifiers moved past the mask is cut as well.
    if (clipped_) ClipToRect(vh_, clipRect_);
    // The mesh object is made once and refilled later, so a pointer taken from `mesh()` stays
    // current across rebuilds.
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->SetName(sceneObject().name());
    }
    vh_.FillMesh(*mesh_);
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) {
    if (!isActiveAndEnabled() || !raycastTarget) return false;
    // Quick rejection by last rebuild's screen bounds (a pixel of slack for rounding).
    if (hasScreenBounds_ && depth_ >= 0) {
        const Rect& b = screenBounds_;
        if (screenPoint.x < b.xMin() - 1 || screenPoint.x > b.xMax() + 1 ||
            screenPoint.y < b.yMin() - 1 || screenPoint.y > b.yMax() + 1)
            return false;
    }
    RectTransform& rt = rectTransform();
    if (!RectLayout::RectangleContainsScreenPoint(rt, screenPoint, eventCamera)) return false;
    if (!IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    // Filters on the object and its ancestors; a canvas group that ignores its parents ends the
    // groups' say, but not the other filters'.
    bool groupsDone = false;
    for (Transform* t = &transform(); t; t = t->parent()) {
        for (ICanvasRaycastFilter* f : t->sceneObject().GetComponents<ICanvasRaycastFilter>()) {
            auto* c = dynamic_cast<Component*>(f);
            // The graphic's own test has already run above.
            if (c == this) continue;
            if (c && !c->isActiveAndEnabled()) continue;
            if (auto* g = dynamic_cast<CanvasGroup*>(f)) {
                if (groupsDone) continue;
                // A group is asked before its `ignoreParentGroups` is read, so it can still refuse
                // the hit itself; only groups later in the walk lose their say.
                if (!g->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
                if (g->ignoreParentGroups) groupsDone = true;
                continue;
            }
            if (!f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
    }
    return true;
}

void Graphic::OnEnable() {
    SetAllDirty();
}
void Graphic::OnDisable() {
    // A depth of -1 also switches off the bounds shortcut in `Raycast`, so bounds kept from before
    // the disable cannot reject a point until a new depth is assigned.
    depth_ = -1;
}

}  // namespace Engine::UI
