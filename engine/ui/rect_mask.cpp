/*
 * Cuts triangle meshes to a rectangle and answers a mask's questions about nesting and pointer
 * hits. ClipToRect sends each triangle through up to four ClipPass calls, one per side of the
 * rect, and rebuilds the mesh from what is left. The mask itself stores nothing: depth is counted
 * afresh from the parents on each call, and enabling or disabling a mask reports a structure
 * change to UISystem.
 */
#include "engine/ui/rect_mask.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"

namespace Engine::UI {

void RectMask2D::OnEnable() {
    UISystem::MarkStructureChanged();
}
void RectMask2D::OnDisable() {
    UISystem::MarkStructureChanged();
}

int RectMask2D::depth() const {
    int d = 0;
    // The walk starts at the parent, so a mask never counts itself, and disabled masks add
    // nothing.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        auto* m = t->sceneObject().GetComponent<RectMask2D>();
        if (m && m->isActiveAndEnabled()) ++d;
    }
    return d;
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) {
    RectTransform* rt = sceneObject().rectTransform();
    // Without a rect transform there is nothing to test against, so the point is accepted.
    return !rt || RectLayout::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

namespace {

UIVertex Lerp(const UIVertex& a, const UIVertex& b, float t) {
    UIVertex v;
    v.position = Vector3::LerpUnclamped(a.position, b.position, t);
    v.color = Color::LerpUnclamped(a.color, b.color, t);
    v.uv0 = Vector2::LerpUnclamped(a.uv0, b.uv0, t);
    return v;
}

// One Sutherland-Hodgman pass against the half plane where value(v) >= 0.
template <class F>
void ClipPass(std::vector<UIVertex>& poly, F value) {
    std::vector<UIVertex> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const UIVertex& a = poly[i];
        const UIVertex& b = poly[(i + 1) % n];
        const float va = value(a), vb = value(b);
        if (va >= 0) out.push_back(a);
        // The signs differ here, so the divisor cannot be zero. With va = 2 and vb = -6, t is
        // 0.25, a quarter of the way from a to b.
        if ((va >= 0) != (vb >= 0)) out.push_back(Lerp(a, b, va / (va - vb)));
    }
    poly.swap(out);
}

}  // namespace

void ClipToRect(VertexHelper& vh, const Rect& clip) {
    // Nothing to cut when every vertex is inside.
    bool inside = true;
    for (const auto& v : vh.vertices()) {
        if (v.position.x < clip.xMin() || v.position.x > clip.xMax() ||
            v.position.y < clip.yMin() || v.position.y > clip.yMax()) {
            inside = false;
            break;
        }
    }
    if (inside) return;
    // Copies, not references: Clear empties the helper before the loop reads them.
    const std::vector<UIVertex> verts = vh.vertices();
    const std::vector<std::uint32_t> idx = vh.indices();
    vh.Clear();
    std::vector<UIVertex> poly;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        poly = {verts[idx[i]], verts[idx[i + 1]], verts[idx[i + 2]]};
        ClipPass(poly, [&](const UIVertex& v) { return v.position.x - clip.xMin(); });
        if (poly.size() >= 3)
            ClipPass(poly, [&](const UIVertex& v) { return clip.xMax() - v.position.x; });
        if (poly.size() >= 3)
            ClipPass(poly, [&](const UIVertex& v) { return v.position.y - clip.yMin(); });
        if (poly.size() >= 3)
            ClipPass(poly, [&](const UIVertex& v) { return clip.yMax() - v.position.y; });
        if (poly.size() < 3) continue;
        const int start = vh.currentVertCount();
        for (const auto& v : poly)
            vh.AddVert(v);
        // The cut triangle is still convex, so a fan from its first point covers it: five points
        // give three triangles.
        for (int k = 1; k + 1 < int(poly.size()); ++k)
            vh.AddTriangle(start, start + k, start + k + 1);
    }
}

}  // namespace Engine::UI
