/*
 * Tracks pointer, selection and interactable flags for a widget and tints its graphic to match.
 * The event handlers change a flag and call UpdateVisuals, which derives one state from all the
 * flags; Update compares that state with the last one shown to catch changes that came without an
 * event. Button adds a click that runs only while the widget is interactable.
 */
#include "engine/ui/selectable.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

void Selectable::SetInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    if (!v && selected_) {
        // Clears the selection only if this object still holds it, so another widget's selection
        // is left alone.
        if (auto* es = EventSystem::current();
            es && es->currentSelectedGameObject() == &sceneObject())
            es->SetSelectedGameObject(nullptr);
    }
    UpdateVisuals();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() &&
           CanvasGroup::GroupsAllowInteraction(sceneObject());
}

SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: a selected widget under the pointer shows Selected, not
    // Highlighted, and a disabled one ignores the other flags.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (auto* es = EventSystem::current(); es && !es->alreadySelecting())
        es->SetSelectedGameObject(&sceneObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    Select();
    pointerDown_ = true;
    UpdateVisuals();
}
void Selectable::OnPointerUp(PointerEventData&) {
    // Not tied to IsInteractable, so a widget disabled during a press doesn't stay pressed.
    pointerDown_ = false;
    UpdateVisuals();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateVisuals();
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateVisuals();
}
void Selectable::OnSelect() {
    selected_ = true;
    UpdateVisuals();
}
void Selectable::OnDeselect() {
    selected_ = false;
    UpdateVisuals();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateVisuals();
}

void Selectable::OnDisable() {
    // An up or exit event may not arrive while disabled, so both pointer flags are reset;
    // selected_ is left as it is.
    pointerInside_ = pointerDown_ = false;
    if (auto* g = targetGraphic.Get(); g && transition == Transition::ColorTint)
        g->SetTint(colors.normalColor);
}

void Selectable::Update() {
    // Canvas groups can change interactability without telling anyone.
    if (currentSelectionState() != shown_) UpdateVisuals();
}

void Selectable::UpdateVisuals() {
    // Recorded before the early returns, otherwise Update would call this every frame for a widget
    // without a tint or graphic. Changing colors alone doesn't alter the state, so Update won't
    // reapply them.
    shown_ = currentSelectionState();
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (shown_) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->SetTint(c * colors.colorMultiplier);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    // Checked once for both steps: a bound call that turns the button off doesn't hold back the
    // onClick listeners.
    if (!IsInteractable()) return;
    InvokeBoundCalls(onClickBound, *this, "onClick");
    onClick.Invoke();
}

}  // namespace Engine::UI
