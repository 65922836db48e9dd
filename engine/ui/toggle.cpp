/*
 * Keeps toggle and slider state in step with what is drawn and with listeners. Every toggle change
 * goes through Toggle::Set, which also applies the group's rules to the other members; every
 * slider change goes through Slider::Set, which limits the value and moves the anchors. Toggles
 * and groups hold raw pointers to each other, and each destructor clears the other side's.
 */
#include "engine/ui/toggle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_layout.h"

namespace Engine::UI {

// --- toggle
// ---------------------------------------------------------------------------------------

Toggle::~Toggle() {
    SetGroup(nullptr);
}

// Leaving the old group first means that joining the same group again adds no duplicate. A toggle
// that joins while on turns the others off, and they notify.
void Toggle::SetGroup(ToggleGroup* g) {
    if (group_) {
        auto& t = group_->toggles_;
        t.erase(std::remove(t.begin(), t.end(), this), t.end());
    }
    group_ = g;
    if (g) {
        // Must come before the others are switched off: in a group that keeps one on, their Set
        // looks for another lit member and finds this one.
        g->toggles_.push_back(this);
        if (isOn_) {
            for (Toggle* other : g->toggles_)
                if (other != this && other->isOn_) other->Set(false, true);
        }
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

// Switching on turns the other members off first, so their listeners run before this toggle's. The
// keep-one-on check applies only when notifying; a silent switch-off can leave the group with none
// on.
void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    if (!on && group_ && !group_->allowSwitchOff && notify) {
        // The last toggle on in a group that must keep one stays on.
        bool another = false;
        for (Toggle* t : group_->toggles_)
            another |= t != this && t->isOn_;
        if (!another) return;
    }
    // Stored before the others are turned off. If A is on and B is clicked, A may go off only
    // because it already sees B on.
    isOn_ = on;
    if (on && group_) {
        for (Toggle* t : group_->toggles_)
            if (t != this && t->isOn_) t->Set(false, notify);
    }
    // The graphic is updated before any callback, so listeners find the new state already in
    // place.
    ShowGraphic();
    if (notify) {
        InvokeBoundCalls(onValueChangedBound, *this, "onValueChanged", {std::any(on)});
        onValueChanged.Invoke(on);
    }
}

void Toggle::ShowGraphic() {
    // Off is shown by zero tint alpha; the graphic itself stays enabled.
    if (Graphic* g = graphic.Get()) g->SetTint(Color(1, 1, 1, isOn_ ? 1.0f : 0.0f));
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

// Members outlive the group as ungrouped toggles and keep their values.
ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_)
        t->group_ = nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

// --- slider
// ---------------------------------------------------------------------------------------

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

// With whole numbers on 0 to 10, 3.6 becomes 4 and 12 becomes 10. The limits are sorted first
// because std::clamp needs low before high, so minValue may exceed maxValue.
void Slider::Set(float v, bool notify) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after limiting, so dragging past an end raises no repeated events, yet the visuals
    // still follow a changed range or direction.
    if (v == value_) {
        UpdateVisualRects();
        return;
    }
    value_ = v;
    UpdateVisualRects();
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero when the range is empty.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Applies limits set while the slider was disabled, without telling listeners.
    Set(value_, false);
}

// Only anchors along the slider's axis vary; the other axis spans the parent. At 0.25 left to
// right the fill covers 0 to 0.25 and the handle sits at 0.25; right to left they become 0.75 to 1
// and 0.75.
void Slider::UpdateVisualRects() {
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float n = normalizedValue();
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* f = fillRect.Get()) {
        Vector2 mn = Vector2::Zero(), mx = Vector2::One();
        if (reversed)
            (axis == 0 ? mn.x : mn.y) = 1.0f - n;
        else
            (axis == 0 ? mx.x : mx.y) = n;
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (RectTransform* h = handleRect.Get()) {
        Vector2 mn = Vector2::Zero(), mx = Vector2::One();
        const float at = reversed ? 1.0f - n : n;
        (axis == 0 ? mn.x : mn.y) = at;
        (axis == 0 ? mx.x : mx.y) = at;
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

// Measures along the handle's parent, or the fill's if there is none; with neither, or if the
// point can't be converted, the value stays. Right to left, x = 30 in a rect from 0 to 100 gives
// 0.3, flipped to 0.7, which is 7 on a 0 to 10 range.
void Slider::FromPointer(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area) return;
    Vector2 local;
    if (!RectLayout::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera,
                                                        local))
        return;
    const Rect r = area->rect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float n = horizontal ? (r.width > 0 ? (local.x - r.xMin()) / r.width : 0)
                         : (r.height > 0 ? (local.y - r.yMin()) / r.height : 0);
    n = std::clamp(n, 0.0f, 1.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e);
}

}  // namespace Engine::UI
