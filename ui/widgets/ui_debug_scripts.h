// Inspection scripts that copy masking and stencil state of a UI object into visible fields,
// every frame.
//
// `DebugRectMask2D`: the rect mask (its own when unset) and its rectangle in canvas space.
// `DebugStencilInfo`: the graphic's material and its stencil properties (our UI materials carry
// none, so they read 0) and `stencil_Calc`, the number of rect masks from the object up to the
// nearest canvas that overrides sorting (or the root canvas).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math/rect.h"
#include "engine/render/material.h"
#include "engine/ui/rect_mask.h"

/// Stencil comparisons, in the usual graphics terms.
enum class CompareFunction {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};

/// Stencil operations, in the usual graphics terms.
enum class StencilOp {
    Keep = 0,
    Zero = 1,
    Replace = 2,
    IncrementSaturate = 3,
    DecrementSaturate = 4,
    Invert = 5,
    IncrementWrap = 6,
    DecrementWrap = 7
};

class DebugRectMask2D : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::RectMask2D> Mask;
    Engine::Rect MaskRect;
    std::string TypeName() const override { return "DebugRectMask2D"; }

protected:
    void Update() override;
};

class DebugStencilInfo : public Engine::Behaviour {
public:
    std::shared_ptr<const Engine::Material> mat;
    CompareFunction comp = CompareFunction::Disabled;
    float compF = 0;
    std::string matName;
    float stencil = 0;
    StencilOp pass = StencilOp::Keep;
    float passF = 0;
    float w = 0;
    float r = 0;
    std::int32_t stencil_Calc = 0;
    std::string TypeName() const override { return "DebugStencilInfo"; }

protected:
    void Update() override;
};
