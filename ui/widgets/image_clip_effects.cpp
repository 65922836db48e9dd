/*
 * Both effects rewrite the mesh of a plain image quad. Each reads the helper's triangle stream
 * into its own `list`, and `ReadSimple` lets only a six-vertex stream through. The helper is
 * cleared after that check, so a rejected or disabled effect leaves the mesh as it was. The new
 * geometry is then built from the copy in `list`.
 */
#include "ui/widgets/image_clip_effects.h"

#include "engine/core/log.h"
#include "engine/reflect/reflect.h"

using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::UIVertex;

namespace {

/// Reads the stream into `list`; false (with the error) when it is not a simple image's.
bool ReadSimple(Engine::UI::VertexHelper& vh, std::vector<UIVertex>& list,
                const Engine::Component& owner) {
    vh.GetUIVertexStream(list);
    if (list.size() == 6) return true;
    Engine::Log::Error("这个组件只能用在simple的image上", &owner);
    return false;
}

}  // namespace

void ClipImageByMoveVert::ModifyMesh(Engine::UI::VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    if (!ReadSimple(vh, list, *this)) return;
    auto move = [&](int i, Vector2 d) {
        list[i].position = list[i].position + Vector3(d.x, d.y, 0);
    };
    // The two triangles repeat the bottom-left corner (0 and 5) and the top-right corner (2 and
    // 3). Both copies need the same offset, or the quad would tear open along its diagonal.
    move(0, LB);
    move(5, LB);
    move(1, LT);
    move(2, RT);
    move(3, RT);
    move(4, RB);
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
}

// Builds a hexagon from two quads that meet along the line from (0.25, 0) to (0.75, 1) of the
// rectangle. The corners on that line are added once for each quad.
void SoulStoneClipEffect::ModifyMesh(Engine::UI::VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    if (!ReadSimple(vh, list, *this)) return;
    const Vector3 o = list[0].position;
    const Vector3 s = list[2].position - o;
    const Vector2 t0 = list[0].uv0;
    // The texture's half extent around its centre, as the quad's corners give it.
    const Vector2 halfUV = (list[2].uv0 - t0) / half;
    const Vector2 centreUV = t0 + halfUV;
    // The bottom-left colour is used for every vertex, so a gradient across the quad's corners is
    // not kept.
    const Engine::Color c = list[0].color;
    auto vertex = [&](float a, float b) {
        UIVertex v;
        v.position = o + Vector3(a * s.x, b * s.y, 0);
        v.color = c;
        // Maps 0..1 to -1..1 around the texture centre. With u running from 0.2 to 0.6, the half
        // extent is 0.2 and the centre 0.4, so `a` = 0.25 gives 0.4 - 0.5 * 0.2 = 0.3, a quarter
        // of the way along, matching the position.
        v.uv0 = centreUV + Vector2((a * 2 - 1) * halfUV.x, (b * 2 - 1) * halfUV.y);
        return v;
    };
    vh.Clear();
    vh.AddVert(vertex(0, sort));
    vh.AddVert(vertex(0, 1));
    vh.AddVert(vertex(longer, 1));
    vh.AddVert(vertex(sort, 0));
    vh.AddVert(vertex(longer, 1));
    vh.AddVert(vertex(1, longer));
    vh.AddVert(vertex(1, 0));
    vh.AddVert(vertex(sort, 0));
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
    vh.AddTriangle(4, 5, 6);
    vh.AddTriangle(6, 7, 4);
}

ENGINE_REFLECT(ImageClipEffects) {
    Engine::Class<ClipImageByMoveVert, Engine::UI::BaseMeshEffect>("ClipImageByMoveVert")
        .Field("LT", &ClipImageByMoveVert::LT)
        .Field("LB", &ClipImageByMoveVert::LB)
        .Field("RT", &ClipImageByMoveVert::RT)
        .Field("RB", &ClipImageByMoveVert::RB);
    Engine::Class<SoulStoneClipEffect, Engine::UI::BaseMeshEffect>("SoulStoneClipEffect");
    Engine::Class<Empty4Raycast, Engine::UI::Graphic>("Empty4Raycast");
}
