// Selectables: widgets that take input (buttons, toggles, sliders, input fields, scroll bars).
// A selectable is interactable when its own flag is on and no canvas group above it says
// otherwise; a pointer down selects it in the event system. Its target graphic is tinted by
// state (normal, highlighted, pressed, selected, disabled), at once.
//
// A button raises `onClick` on a click while it is active and interactable: first the calls bound
// in data ("onClick": a list of method bindings, see method_binding.h), then the listeners added in
// code.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/scene/method_binding.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

namespace Engine::UI {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    /// Own flag, active and enabled, and every canvas group above allows it.
    bool IsInteractable() const;

    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return selected_; }

    /// Makes this the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    std::string TypeName() const override { return "Selectable"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Applies the state's tint to the target graphic.
    void UpdateVisuals();

private:
    bool interactable_ = true;
    bool pointerInside_ = false, pointerDown_ = false, selected_ = false;
    SelectionState shown_ = SelectionState::Normal;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    /// Calls bound in data, run before onClick's listeners.
    std::vector<MethodBinding> onClickBound;

    void OnPointerClick(PointerEventData& e) override;
    /// Clicks in code (as a remote's Enter does): the same checks, then onClick.
    void Press();

    std::string TypeName() const override { return "Button"; }
};

}  // namespace Engine::UI
