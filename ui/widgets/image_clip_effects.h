// Mesh effects for simple images (a six-vertex stream: bottom left, top left, top right, top
// right, bottom right, bottom left). On any other stream they log an error and change nothing.
//
// `ClipImageByMoveVert` moves the four corners by fixed offsets (a skewed banner);
// `SoulStoneClipEffect` cuts off the bottom-left and top-right corners of the rectangle, along
// the lines from (0, 0.25) to (0.25, 0) and from (0.75, 1) to (1, 0.75) of its size. It keeps
// only positions, colours and the first texture coordinates.
#pragma once

#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/ui/graphic.h"

class ClipImageByMoveVert : public Engine::UI::BaseMeshEffect {
public:
    Engine::Vector2 LT, LB, RT, RB;
    std::vector<Engine::UI::UIVertex> list;

    void ModifyMesh(Engine::UI::VertexHelper& vh) override;
    std::string TypeName() const override { return "ClipImageByMoveVert"; }
};

class SoulStoneClipEffect : public Engine::UI::BaseMeshEffect {
public:
    static constexpr float half = 2.0f;
    static constexpr float sort = 0.25f;
    static constexpr float longer = 0.75f;
    std::vector<Engine::UI::UIVertex> list;

    void ModifyMesh(Engine::UI::VertexHelper& vh) override;
    std::string TypeName() const override { return "SoulStoneClipEffect"; }
};

/// Draws nothing and still takes hits on its rect: an invisible click area.
class Empty4Raycast : public Engine::UI::Graphic {
public:
    std::string TypeName() const override { return "Empty4Raycast"; }

protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vh) override { vh.Clear(); }
};
