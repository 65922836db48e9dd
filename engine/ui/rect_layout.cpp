/*
 * Converts layout fields into local positions, and screen points into points on a rect's plane.
 * PivotPosition does the anchor arithmetic, Apply stores its result, and ApplyChain repeats that
 * from the topmost rect down. World corners and screen-to-plane conversions run the chain first,
 * because they read world transforms that would otherwise lag behind changed layout fields. Hit
 * testing builds on this in steps: screen to world, world to local, then a comparison with the
 * rect.
 */
#include "engine/ui/rect_layout.h"

#include <cmath>
#include <vector>

#include "engine/render/camera.h"

namespace Engine::UI {

namespace {
const RectTransform* RectParent(const RectTransform& rt) {
    // Null for a missing parent as well as for one that is a plain transform, so both count as
    // having no rect parent.
    return dynamic_cast<const RectTransform*>(rt.parent());
}
}  // namespace

Vector2 RectLayout::ParentSize(const RectTransform& rt) {
    const RectTransform* p = RectParent(rt);
    return p ? p->rect().size() : Vector2::Zero();
}

Vector2 RectLayout::PivotPosition(const RectTransform& rt) {
    const RectTransform* p = RectParent(rt);
    if (!p) return rt.anchoredPosition;
    const Rect pr = p->rect();
    // The reference point lies between the anchors in proportion to the pivot. With a parent rect
    // starting at x -200 and 400 wide, anchors 0.25 to 0.75 and pivot 0, it is at -100; an
    // anchored x of 10 then gives -90.
    const Vector2 anchor = rt.anchorMin + Vector2::Scale(rt.anchorMax - rt.anchorMin, rt.pivot);
    return pr.position() + Vector2::Scale(pr.size(), anchor) + rt.anchoredPosition;
}

bool RectLayout::Apply(RectTransform& rt) {
    if (!RectParent(rt)) return false;
    const Vector2 p = PivotPosition(rt);
    const Vector3 old = rt.localPosition();
    // Compared exactly, so a rect already in place is not written again.
    if (old.x == p.x && old.y == p.y) return false;
    rt.SetLocalPosition({p.x, p.y, old.z});
    return true;
}

void RectLayout::ApplyChain(RectTransform& rt) {
    // Short chains: collect upwards, apply downwards so every parent is placed first.
    RectTransform* chain[64];
    int n = 0;
    // Stops at the first ancestor that is not a rect, and takes at most 64 rects counted upwards
    // from `rt`.
    for (RectTransform* t = &rt; t && n < 64; t = dynamic_cast<RectTransform*>(t->parent()))
        chain[n++] = t;
    for (int i = n - 1; i >= 0; --i)
        Apply(*chain[i]);
}

std::array<Vector3, 4> RectLayout::LocalCorners(const RectTransform& rt) {
    const Rect r = rt.rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectLayout::WorldCorners(RectTransform& rt) {
    // Must come before the matrix is read. This writes local positions, which is why the rect is
    // not const.
    ApplyChain(rt);
    auto c = LocalCorners(rt);
    const Matrix4x4 m = rt.localToWorldMatrix();
    for (auto& v : c)
        v = m.MultiplyPoint3x4(v);
    return c;
}

void RectLayout::SetSizeWithCurrentAnchors(RectTransform& rt, RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    const Vector2 parent = ParentSize(rt);
    const float anchorSpan = i == 0 ? (rt.anchorMax.x - rt.anchorMin.x) * parent.x
                                    : (rt.anchorMax.y - rt.anchorMin.y) * parent.y;
    // The width is the anchor span plus the size delta: in a parent 400 wide, anchors 0.25 to 0.75
    // span 200, so a width of 150 stores -50. Without a rect parent the span is 0 and the size is
    // stored as it is.
    if (i == 0)
        rt.sizeDelta.x = size - anchorSpan;
    else
        rt.sizeDelta.y = size - anchorSpan;
}

void RectLayout::SetInsetAndSizeFromParentEdge(RectTransform& rt, RectEdge edge, float inset,
                                               float size) {
    const bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
    const bool fromMax = edge == RectEdge::Right || edge == RectEdge::Top;
    const float anchor = fromMax ? 1.0f : 0.0f;
    if (horizontal) {
        // Only the edge's own axis is changed. With both anchors on the edge the size delta equals
        // the size.
        rt.anchorMin.x = rt.anchorMax.x = anchor;
        rt.sizeDelta.x = size;
        // Measures from the edge to the pivot, negative from the right: inset 10, size 100 and
        // pivot 0.5 give -60 from the right edge and 60 from the left.
        rt.anchoredPosition.x =
            fromMax ? -inset - size * (1.0f - rt.pivot.x) : inset + size * rt.pivot.x;
    } else {
        rt.anchorMin.y = rt.anchorMax.y = anchor;
        rt.sizeDelta.y = size;
        rt.anchoredPosition.y =
            fromMax ? -inset - size * (1.0f - rt.pivot.y) : inset + size * rt.pivot.y;
    }
}

bool RectLayout::ScreenPointToWorldPointInRectangle(RectTransform& rt, Vector2 screen,
                                                    const Camera* camera, Vector3& world) {
    ApplyChain(rt);
    const Vector3 origin = rt.position();
    // Which side the normal faces does not matter, since its sign cancels in the division below.
    const Vector3 normal = rt.rotation() * Vector3::Back();
    Vector3 from, dir;
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
        from = ray.origin;
        dir = ray.direction;
    } else {
        // Overlay rays run straight along z from 1000 units before the pivot, so an unrotated rect
        // is met at t = 1000.
        from = Vector3(screen.x, screen.y, origin.z - 1000.0f);
        dir = Vector3::Forward();
    }
    const float denom = Vector3::Dot(dir, normal);
    // A ray nearly parallel to the plane has no usable meeting point; `world` is left unwritten on
    // failure.
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = Vector3::Dot(origin - from, normal) / denom;
    // Applies to camera rays only: an overlay ray's start is arbitrary, and a tilted plane may
    // cross its line before that start.
    if (camera && t < 0) return false;
    world = from + dir * t;
    return true;
}

bool RectLayout::ScreenPointToLocalPointInRectangle(RectTransform& rt, Vector2 screen,
                                                    const Camera* camera, Vector2& local) {
    Vector3 w;
    if (!ScreenPointToWorldPointInRectangle(rt, screen, camera, w)) return false;
    const Vector3 l = rt.InverseTransformPoint(w);
    local = Vector2(l.x, l.y);
    return true;
}

bool RectLayout::RectangleContainsScreenPoint(RectTransform& rt, Vector2 screen,
                                              const Camera* camera) {
    Vector2 local;
    // A point that cannot be projected onto the plane counts as outside.
    if (!ScreenPointToLocalPointInRectangle(rt, screen, camera, local)) return false;
    const Rect r = rt.rect();
    // Closed on every edge: a touch on the border of a button counts.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectLayout::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return Vector2(world.x, world.y);
    const Vector3 s = camera->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
}

}  // namespace Engine::UI
