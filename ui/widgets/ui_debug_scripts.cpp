/*
 * Two debugging scripts that copy the state of UI masking into reflected fields every frame. One
 * shows a rect mask's area in root canvas space. The other shows the stencil settings of the
 * graphic's material and counts the rect masks above its object. The second also affects what it
 * watches, since it marks the graphic dirty on each update.
 */
#include "ui/widgets/ui_debug_scripts.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_layout.h"

void DebugRectMask2D::Update() {
    // An assigned mask is kept, even one on another object; an empty reference is looked up again
    // each frame until a mask is found.
    if (!Mask) Mask = GetComponent<Engine::UI::RectMask2D>();
    Engine::UI::RectMask2D* mask = Mask.Get();
    if (!mask) return;
    Engine::RectTransform* rt = mask->sceneObject().rectTransform();
    Engine::UI::Canvas* canvas = mask->sceneObject().GetComponentInParent<Engine::UI::Canvas>();
    if (!rt || !canvas) return;
    Engine::UI::Canvas* root = canvas->rootCanvas();
    const auto corners = Engine::UI::RectLayout::WorldCorners(*rt);
    // Going through world space into the root canvas's local space makes the result independent of
    // the transforms and nested canvases in between.
    const Engine::Vector3 a = root->transform().InverseTransformPoint(corners[0]);
    const Engine::Vector3 b = root->transform().InverseTransformPoint(corners[2]);
    // A flip between the mask and the root can swap the two corners, so each axis is sorted.
    // Corners (100, 50) and (-100, -50) give a rect from (-100, -50) to (100, 50), never a
    // negative size.
    MaskRect = Engine::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                    std::max(a.y, b.y));
}

void DebugStencilInfo::Update() {
    if (auto* graphic = GetComponent<Engine::UI::Graphic>()) {
        mat = graphic->material();
        // With no material the stencil fields keep their last values, although `mat` itself
        // becomes null.
        if (mat) {
            matName = mat->Name();
            stencil = mat->GetFloat("_Stencil");
            compF = mat->GetFloat("_StencilComp");
            // The material stores the setting as a float, so it is truncated and held to the
            // enum's range before the cast. A raw 12 shows here as 8, while `compF` still holds
            // 12.
            comp = static_cast<CompareFunction>(std::clamp(static_cast<int>(compF), 0, 8));
            passF = mat->GetFloat("_StencilOp");
            // The same conversion with a top of 7, as this enum has one value fewer.
            pass = static_cast<StencilOp>(std::clamp(static_cast<int>(passF), 0, 7));
            w = mat->GetFloat("_StencilWriteMask");
            r = mat->GetFloat("_StencilReadMask");
        }
        // Forces a rebuild every frame, with or without a material, so the graphic costs more
        // while this script is enabled.
        graphic->SetAllDirty();
    }
    // Masks from the object up to the canvas that starts its own sort.
    int depth = 0;
    // The walk starts at the object itself, so its own mask counts. Masks are tested before the
    // canvas, so one on the same object as the stopping canvas is included. With active masks on
    // the object and its grandparent, both below that canvas, the count is 2.
    for (Engine::Transform* t = &transform(); t; t = t->parent()) {
        if (auto* m = t->sceneObject().GetComponent<Engine::UI::RectMask2D>();
            m && m->isActiveAndEnabled())
            ++depth;
        auto* c = t->sceneObject().GetComponent<Engine::UI::Canvas>();
        // A nested canvas that does not override sorting is passed over, as is an inactive one;
        // with no stopping canvas the walk runs to the top of the hierarchy.
        if (c && c->isActiveAndEnabled() && (c->overrideSorting || c->isRootCanvas())) break;
    }
    stencil_Calc = depth;
}

ENGINE_REFLECT(UIDebugScripts) {
    Engine::Enum<CompareFunction>("CompareFunction")
        .Value("Disabled", CompareFunction::Disabled)
        .Value("Never", CompareFunction::Never)
        .Value("Less", CompareFunction::Less)
        .Value("Equal", CompareFunction::Equal)
        .Value("LessEqual", CompareFunction::LessEqual)
        .Value("Greater", CompareFunction::Greater)
        .Value("NotEqual", CompareFunction::NotEqual)
        .Value("GreaterEqual", CompareFunction::GreaterEqual)
        .Value("Always", CompareFunction::Always);
    Engine::Enum<StencilOp>("StencilOp")
        .Value("Keep", StencilOp::Keep)
        .Value("Zero", StencilOp::Zero)
        .Value("Replace", StencilOp::Replace)
        .Value("IncrementSaturate", StencilOp::IncrementSaturate)
        .Value("DecrementSaturate", StencilOp::DecrementSaturate)
        .Value("Invert", StencilOp::Invert)
        .Value("IncrementWrap", StencilOp::IncrementWrap)
        .Value("DecrementWrap", StencilOp::DecrementWrap);
    Engine::Class<DebugRectMask2D, Engine::Behaviour>("DebugRectMask2D")
        .Field("Mask", &DebugRectMask2D::Mask)
        .Field("MaskRect", &DebugRectMask2D::MaskRect);
    // The clamped enums and their raw floats are both registered, so an out-of-range setting can
    // be told from a real one.
    Engine::Class<DebugStencilInfo, Engine::Behaviour>("DebugStencilInfo")
        .Field("mat", &DebugStencilInfo::mat)
        .Field("comp", &DebugStencilInfo::comp)
        .Field("compF", &DebugStencilInfo::compF)
        .Field("matName", &DebugStencilInfo::matName)
        .Field("stencil", &DebugStencilInfo::stencil)
        .Field("pass", &DebugStencilInfo::pass)
        .Field("passF", &DebugStencilInfo::passF)
        .Field("w", &DebugStencilInfo::w)
        .Field("r", &DebugStencilInfo::r)
        .Field("stencil_Calc", &DebugStencilInfo::stencil_Calc);
}
