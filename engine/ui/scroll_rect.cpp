/*
 * Moves a content rect within a viewport from drag events and, once released, from its own
 * velocity. OnBeginDrag records where pointer and content started, OnDrag places the content
 * relative to that, and LateUpdate samples the speed during the drag and uses it for the glide or
 * the pull back afterwards. Those moves and the normalised setters end in
 * SetContentAnchoredPosition, which applies the axis locks and raises onValueChanged. Edge checks
 * compare contentBounds with viewBounds, both in the viewport's space.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_layout.h"

namespace Engine::UI {

namespace {

// A pull that grows ever slower past the edge.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but never reaches it. A pull of 100 in a view of 500 gives 1
    // - 1/1.11, about 0.099, times 500: roughly 50.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target, where e approximates exp(-x). The velocity is carried
// between calls through the reference, and dt must be above zero because it is a divisor.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Catches a step past the target: going from 0 to 10 and landing on 10.4, it stops at 10 with
    // no speed left.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

}  // namespace

RectTransform& ScrollRect::viewRect() {
    if (RectTransform* v = viewport.Get()) return *v;
    return *sceneObject().rectTransform();
}

Rect ScrollRect::viewBounds() {
    RectLayout::ApplyChain(viewRect());
    return viewRect().rect();
}

Rect ScrollRect::contentBounds() {
    RectTransform* c = content.Get();
    if (!c) return Rect();
    const auto w = RectLayout::WorldCorners(*c);
    RectTransform& v = viewRect();
    Vector3 lo = v.InverseTransformPoint(w[0]), hi = lo;
    for (const Vector3& p : w) {
        const Vector3 l = v.InverseTransformPoint(p);
        lo = Vector3::Min(lo, l), hi = Vector3::Max(hi, l);
    }
    Rect b = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
    // Content smaller than the view counts as the view's size, grown about its pivot.
    const Rect view = v.rect();
    if (b.width < view.width) {
        // Content 100 wide with a centred pivot in a view of 300 grows by 200 and its left edge
        // moves by -100. With a pivot at the top, short content therefore rests against the view's
        // top edge.
        const float grow = view.width - b.width;
        b.x -= grow * c->pivot.x;
        b.width = view.width;
    }
    if (b.height < view.height) {
        const float grow = view.height - b.height;
        b.y -= grow * c->pivot.y;
        b.height = view.height;
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Rect view = viewBounds();
    const Rect cb = contentBounds();
    const auto axis = [](float cMin, float cMax, float vMin, float vMax) {
        // The bounds are at least as large as the view, so only one side can show a gap. Content
        // from 20 to 520 in a view from 0 to 300 gives -20.
        if (cMin > vMin) return vMin - cMin;
        if (cMax < vMax) return vMax - cMax;
        return 0.0f;
    };
    if (horizontal)
        offset.x = axis(cb.xMin() + delta.x, cb.xMax() + delta.x, view.xMin(), view.xMax());
    if (vertical)
        offset.y = axis(cb.yMin() + delta.y, cb.yMax() + delta.y, view.yMin(), view.yMax());
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    // An unchanged position returns here, so listeners hear only of real moves.
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    // Must come before normalizedPosition, which measures the content's corners, so that listeners
    // get the new value.
    RectLayout::ApplyChain(*c);
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() {
    const Rect view = viewBounds();
    const Rect cb = contentBounds();
    Vector2 n;
    n.x = cb.width > view.width ? (view.xMin() - cb.xMin()) / (cb.width - view.width) : 0.0f;
    // Content that fits the view reports 0, which also avoids dividing by zero. With the view's
    // bottom at 0, its height 300, and content 800 high starting at -200, the result is 200 / 500
    // = 0.4.
    n.y = cb.height > view.height ? (view.yMin() - cb.yMin()) / (cb.height - view.height) : 0.0f;
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect view = viewBounds();
    const Rect cb = contentBounds();
    Vector2 pos = c->anchoredPosition;
    // Shifts the content by the gap between the wanted and the present edge. An axis on which the
    // content fits stays where it is.
    if (cb.width > view.width) pos.x += (view.xMin() - p.x * (cb.width - view.width)) - cb.xMin();
    if (cb.height > view.height)
        pos.y += (view.yMin() - p.y * (cb.height - view.height)) - cb.yMin();
    SetContentAnchoredPosition(pos);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    // Passing the other axis's current value back in keeps that axis in place.
    SetNormalizedPosition({normalizedPosition().x, y});
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    RectLayout::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera,
                                                   pointerStart_);
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vector2 local;
    if (!RectLayout::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera,
                                                        local))
        return;
    // Measured from the start of the drag, not from the last event, so edge corrections don't add
    // up and the content returns with the pointer.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    const Vector2 offset = CalculateOffset(pos - content->anchoredPosition);
    pos += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = viewBounds();
        // Adding offset put the content exactly on the edge; this lets it out again by the damped
        // amount. Pulled 100 too far, offset is -100 and the content ends about 50 past the edge
        // of a 500 view.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::Zero();
    // Forgets the last position, so a move made while disabled isn't taken for drag speed.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // A paused frame has to stop here, as the steps below divide by dt.
    if (dt <= 0) return;
    const Vector2 offset = CalculateOffset(Vector2::Zero());
    if (!dragging_ && (!(offset == Vector2::Zero()) || !(velocity_ == Vector2::Zero()))) {
        Vector2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            const float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0) {
                // Takes over the speed of the glide, so content thrown past the edge slows down
                // there before it comes back.
                p = SmoothDamp(p, p + off, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 is 135 after one second. Speeds under 1 are cut to 0 so the glide ends.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            pos += CalculateOffset(pos - c->anchoredPosition);
        SetContentAnchoredPosition(pos);
    }
    if (dragging_ && inertia && hasPrev_) {
        const Vector2 now = (c->anchoredPosition - prevPosition_) / dt;
        // Blends in the newest speed to smooth out jitter: a frame of 0.02 s counts for 20%, and
        // frames of 0.1 s or longer replace the old value.
        velocity_ = Vector2::Lerp(velocity_, now, std::min(dt * 10.0f, 1.0f));
    }
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
}

}  // namespace Engine::UI
