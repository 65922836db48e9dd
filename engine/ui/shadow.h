// Text weight and depth for the UI's one font: mesh effects over a graphic's vertex stream.
//
// A shadow draws a copy of the graphic's triangles beneath it, moved by `effectDistance` (canvas
// units; x right, y up) and coloured `effectColor`. An outline draws four such copies, moved
// diagonally by the distance each way (+x+y, +x-y, -x+y, -x-y), so white type on a coloured
// button gets a dark edge all round. The copies come first in the stream, so the original draws
// on top. With `useGraphicAlpha`, each copy's alpha is the effect's times the vertex's own, so a
// fading label takes its shadow with it. The fields are read at the graphic's rebuild: code that
// changes them later marks the graphic's vertices dirty.
#pragma once

#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

class Shadow : public BaseMeshEffect {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;

    void ModifyStream(std::vector<UIVertex>& stream) override;
    std::string TypeName() const override { return "Shadow"; }

protected:
    /// Appends a copy of `source`'s vertices moved by (x, y) in the effect's colour.
    void AppendCopy(std::vector<UIVertex>& out, const std::vector<UIVertex>& source, float x,
                    float y) const;
    std::vector<UIVertex> original_;
};

class Outline : public Shadow {
public:
    void ModifyStream(std::vector<UIVertex>& stream) override;
    std::string TypeName() const override { return "Outline"; }
};

}  // namespace Engine::UI
