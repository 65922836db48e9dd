// Rect masks: clip the graphics below them to the mask's rect (geometry is cut on the CPU, so
// texture coordinates and colours are interpolated at the cut) and refuse hits outside it.
// Masks nest: the clip is the intersection of every mask above a graphic, and each mask reports
// its depth (0 for the outermost). Masks and what they clip are assumed unrotated relative to
// each other, as scroll views are.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/rect.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
public:
    /// Number of enabled rect masks above this one.
    int depth() const;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) override;
    std::string TypeName() const override { return "RectMask2D"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
};

/// Cuts every triangle of `vh` to `clip` (in the helper's space); what lies outside goes.
void ClipToRect(VertexHelper& vh, const Rect& clip);

}  // namespace Engine::UI
