// Scroll rects: a content rect moved inside a viewport by dragging, horizontally and/or
// vertically. Released with speed, the content glides on and slows down (inertia, keeping
// `decelerationRate` of its speed per second); past its edges it is pulled back elastically or
// held at the edge (clamped). Positions are normalised 0-1 (0 = left or bottom edge shown).
// A rect mask on the viewport clips what lies outside it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/vector2.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    /// Null: the scroll rect's own rect.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds (roughly) the elastic pull takes back to the edge.
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::Zero(); }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);

    /// The viewport's rect in its own space and the content's bounds in the viewport's space.
    Rect viewBounds();
    Rect contentBounds();
    RectTransform& viewRect();
    /// Moves the content (only along the enabled axes) and reports the change.
    void SetContentAnchoredPosition(Vector2 p);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    std::string TypeName() const override { return "ScrollRect"; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    /// How far the content must move along each axis to be back in bounds after moving by delta.
    Vector2 CalculateOffset(Vector2 delta);

    Vector2 velocity_;
    Vector2 pointerStart_, contentStart_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
    bool dragging_ = false;
};

}  // namespace Engine::UI
