// Toggles and sliders.
//
// A toggle flips `isOn` on a click while interactable and raises `onValueChanged` with the new
// value (first to the calls bound in data, "onValueChanged", which get the value when they name no
// parameters of their own, then to the listeners added in code); its graphic (a check mark) shows
// only while it is on. In a toggle group with switch-off disallowed, turning one on turns the
// others off and a click on the one that is on does nothing.
//
// A slider holds a value between `minValue` and `maxValue` (whole numbers when asked); a press
// or drag sets it from where the pointer lies along the fill's or handle's parent rect. The
// fill rect stretches from the start to the value and the handle sits at it.
#pragma once

#include <vector>

#include "engine/ui/selectable.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;
    /// Calls bound in data, run before onValueChanged's listeners.
    std::vector<MethodBinding> onValueChangedBound;

    bool isOn() const { return isOn_; }
    /// Sets the value; listeners hear of a change.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    std::string TypeName() const override { return "Toggle"; }

protected:
    void OnEnable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = true;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Behaviour {
public:
    ~ToggleGroup() override;
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    std::string TypeName() const override { return "ToggleGroup"; }

private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Clamped (and rounded for whole numbers); listeners hear of a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    std::string TypeName() const override { return "Slider"; }

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisualRects();
    void FromPointer(const PointerEventData& e);
    float value_ = 0.0f;
};

}  // namespace Engine::UI
