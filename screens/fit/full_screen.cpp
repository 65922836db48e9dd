/*
 * Makes an element cover the rectangle that `ScreenFit` has worked out, wherever the element sits
 * in the hierarchy. `Fit` builds the target in the game area's space, swaps in the safe area's
 * edge on the sides that do not extend, and carries centre and size through world space into the
 * element's own terms.
 */
#include "screens/fit/full_screen.h"

#include "engine/core/math/rect.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/rect_layout.h"
#include "screens/fit/screen_fit.h"

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectAxis;
using Engine::UI::RectLayout;

void FullScreen::OnEnable() {
    Behaviour::OnEnable();
    Fit();
}

void FullScreen::Fit() {
    ScreenFit* fit = ScreenFit::Ins();
    Engine::RectTransform* self = sceneObject().rectTransform();
    Engine::Transform* parent = transform().parent();
    if (!fit || !self || !parent || !fit->GameArea) return;
    Engine::RectTransform& area = *fit->GameArea;
    // Placement reads world matrices: bring the layout positions up to date first.
    RectLayout::ApplyChain(area);
    // The parent's matrix converts the centre below, so its layout must be current as well.
    if (auto* parentRect = dynamic_cast<Engine::RectTransform*>(parent))
        RectLayout::ApplyChain(*parentRect);

    Rect r = area.rect();
    if (Engine::RectTransform* safeArea = fit->SafeArea.Get()) {
        // The safe area in the game area's space: its rect at its own scale, around its place.
        const Vector3 scale = safeArea->localScale();
        const Rect local = safeArea->rect();
        const Vector2 size(local.width * scale.x, local.height * scale.y);
        // Takes `anchoredPosition` as the rectangle's centre, which is what `ScreenFit::Resize`
        // stores there. At (0, -20) with a scaled size of 1000 x 2000, y runs from -1020 to 980.
        const Rect safe(safeArea->anchoredPosition - size * 0.5f, size);
        r = Rect::MinMax(
            ExtendToLeft ? r.xMin() : safe.xMin(), ExtendToBottom ? r.yMin() : safe.yMin(),
            ExtendToRight ? r.xMax() : safe.xMax(), ExtendToTop ? r.yMax() : safe.yMax());
    }

    const Vector2 c = r.center();
    const Vector3 centre = parent->InverseTransformPoint(area.TransformPoint(Vector3(c.x, c.y, 0)));
    self->anchoredPosition = Vector2(centre.x, centre.y);
    // Going through the element's own space divides out its scale: a width of 1000 in an unscaled
    // area becomes 2000 for an element at world scale 0.5.
    const Vector3 size =
        self->InverseTransformVector(area.TransformVector(Vector3(r.width, r.height, 0)));
    RectLayout::SetSizeWithCurrentAnchors(*self, RectAxis::Horizontal, size.x);
    RectLayout::SetSizeWithCurrentAnchors(*self, RectAxis::Vertical, size.y);
}

ENGINE_REFLECT(FullScreen) {
    Engine::Class<FullScreen, Engine::Behaviour>("FullScreen")
        .Field("ExtendToTop", &FullScreen::ExtendToTop)
        .Field("ExtendToBottom", &FullScreen::ExtendToBottom)
        .Field("ExtendToLeft", &FullScreen::ExtendToLeft)
        .Field("ExtendToRight", &FullScreen::ExtendToRight);
}
