/*
 * Builds a disc, sector or ring as a triangle mesh around the local origin and answers click tests
 * against the same outline. OnPopulateMesh stores the rim points in innerVertices and
 * outterVertices while it emits them, and IsRaycastLocationValid later counts edge crossings over
 * those two lists. Until a mesh has been built both lists are empty, so with a sprite no point
 * hits.
 */
#include "ui/widgets/circle_image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_layout.h"

using Engine::Vector2;
using Engine::Vector3;

void CircleImage::Awake() {
    Image::Awake();
    innerVertices.clear();
    outterVertices.clear();
}

void CircleImage::Update() {
    const float clamped = std::clamp(thickness, 0.0f, rectTransform().rect().width * 0.5f);
    // The mesh is marked dirty only on a real change; otherwise it would be rebuilt every frame.
    if (clamped != thickness) {
        thickness = clamped;
        SetVerticesDirty();
    }
}

void CircleImage::OnPopulateMesh(Engine::UI::VertexHelper& vh) {
    vh.Clear();
    innerVertices.clear();
    outterVertices.clear();

    const Engine::RectTransform& rt = rectTransform();
    const Engine::Rect r = rt.rect();
    const float width = r.width, height = r.height;
    const float outer = width * rt.pivot.x;
    Engine::Rect uv(0, 0, 0, 0);
    if (activeSprite()) uv = outerUV();
    const Vector2 uvCentre((uv.xMin() + uv.xMax()) / 2, (uv.yMin() + uv.yMax()) / 2);
    // UV units per local unit, so the local origin lands on the centre of the sprite's UV
    // rectangle. A side of zero length gives scale 0 instead of a division by zero.
    const Vector2 uvScale(width != 0 ? (uv.xMax() - uv.xMin()) / width : 0.0f,
                          height != 0 ? (uv.yMax() - uv.yMin()) / height : 0.0f);
    const Engine::Color c = color();
    auto add = [&](Vector3 p) {
        vh.AddVert(p, c, Vector2(uvCentre.x + p.x * uvScale.x, uvCentre.y + p.y * uvScale.y));
    };

    // Scene data may give no segments at all: then there is no step, and nothing but the centre.
    const int g = segements > 0 ? static_cast<int>(fillPercent * static_cast<float>(segements)) : 0;
    // With 20 segments the step is 18 degrees; a fill of 0.5 gives g = 10 rim points, from 0 to
    // 162 degrees.
    const float step = segements > 0 ? 6.2831855f / static_cast<float>(segements) : 0.0f;
    const bool closed = fillPercent == 1.0f && g >= 1;
    auto at = [&](int k, float radius) {
        const float a = static_cast<float>(k) * step;
        return Vector3(radius * std::cos(a), radius * std::sin(a), 0);
    };

    if (fill) {
        // The centre is vertex 0, so rim point k becomes vertex k + 1 and the triangles below
        // start at 1.
        add(Vector3(0, 0, 0));
        for (int k = 0; k < g; ++k) {
            const Vector3 p = at(k, outer);
            add(p);
            outterVertices.push_back(p);
        }
        for (int k = 1; k <= g - 1; ++k)
            vh.AddTriangle(k, 0, k + 1);
        if (closed) vh.AddTriangle(g, 0, 1);
        return;
    }
    const float inner = outer - thickness;
    // Inner and outer points alternate: point k has its inner vertex at 2k and its outer one at 2k
    // + 1.
    for (int k = 0; k < g; ++k) {
        const Vector3 pi = at(k, inner), po = at(k, outer);
        add(pi);
        innerVertices.push_back(pi);
        add(po);
        outterVertices.push_back(po);
    }
    // Each pass joins two neighbouring pairs with two triangles; j = 0 gives (1, 0, 3) and (0, 2,
    // 3). For g = 0 the bound is -2 and nothing is added.
    for (int j = 0; j < 2 * g - 2; j += 2) {
        vh.AddTriangle(j + 1, j, j + 3);
        vh.AddTriangle(j, j + 2, j + 3);
    }
    if (closed) {
        vh.AddTriangle(2 * g - 1, 2 * g - 2, 1);
        vh.AddTriangle(2 * g - 2, 0, 1);
    }
}

bool CircleImage::IsRaycastLocationValid(Vector2 screenPoint, const Engine::Camera* eventCamera) {
    if (!activeSprite()) return true;
    Vector2 local;
    if (!Engine::UI::RectLayout::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint,
                                                                    eventCamera, local)) {
        return false;
    }
    return Contains(local, outterVertices, innerVertices);
}

bool CircleImage::Contains(Vector2 p, const std::vector<Vector3>& outer,
                           const std::vector<Vector3>& inner) {
    // A point in the ring's hole crosses both outlines once, 2 in total, and is outside; a point
    // in the band facing away from the hole crosses only the outer one. For a disc the inner list
    // is empty and adds nothing.
    int crossings = 0;
    RayCrossing(p, inner, crossings);
    RayCrossing(p, outer, crossings);
    return (crossings & 1) == 1;
}

void CircleImage::RayCrossing(Vector2 p, const std::vector<Vector3>& polygon, int& crossings) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo joins the last point to the first. An empty polygon never gets here, so n is
        // not zero.
        const Vector3 a = polygon[i], b = polygon[(i + 1) % n];
        // One end of the edge is included and the other is not, so a ray through a shared corner
        // is not counted twice where the outline passes it. Horizontal edges never span, which
        // keeps the division below from being by zero.
        const bool spans = (p.y >= a.y && p.y < b.y) || (p.y >= b.y && p.y < a.y);
        if (spans && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) ++crossings;
    }
}

ENGINE_REFLECT(CircleImage) {
    Engine::Class<CircleImage, Engine::UI::Image>("CircleImage")
        .Field("fillPercent", &CircleImage::fillPercent)
        .Field("fill", &CircleImage::fill)
        .Field("thickness", &CircleImage::thickness)
        .Field("segements", &CircleImage::segements)
        .Field("innerVertices", &CircleImage::innerVertices)
        .Field("outterVertices", &CircleImage::outterVertices);
}
