// The event system: turns the primary pointer into UI events on the objects under it.
//
// Each frame (slot UIEvents, against last frame's layout) the pointer is hit-tested against
// every canvas that has a graphic raycaster (on itself or on a canvas above it). Hits are
// ordered top first: overlay canvases above camera canvases, then by sorting layer and order,
// then the later graphic in the hierarchy; only the top hit receives events, so an upper dialog
// blocks everything below it, buttons included.
//
// Routing:
// - enter and exit go to the hovered hierarchy: moving from A to B exits the objects from A up
//   to (not including) the first common ancestor and enters those from B up to it;
// - down goes to the first object, the hit one or an ancestor, that handles it (else to the
//   first that handles clicks): that is the pressed object;
// - up goes to the pressed object; click too, when the pointer is released over the same
//   handler and no drag took the press over;
// - a drag starts when the pointer has moved `pixelDragThreshold` pixels from where it went
//   down (begin drag, drag per move, end drag at release) on the first object handling drags;
//   when the dragged object is not the pressed one, the press gets its up and no click.
// With `touchMode` (phones) there is no hover: the press enters and the release exits, so
// touch emulates hover; with a mouse the pointer hovers between presses.
//
// Pointer events can be built in code and sent with ExecuteEvents. Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/dispatch.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class Canvas;
class Graphic;

struct RaycastResult {
    Ref<Graphic> graphic;
    Ref<SceneObject> gameObject;
    Ref<Canvas> canvas;
    int depth = -1;
    Vector2 screenPosition;
    bool isValid() const { return gameObject.alive(); }
};

class PointerEventData {
public:
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    /// The object the pointer is over (the hovered hierarchy's lowest member).
    Ref<SceneObject> pointerEnter;
    /// The object that received the down (the pressed object).
    Ref<SceneObject> pointerPress;
    /// The object hit when the pointer went down, handler or not.
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<SceneObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    /// The camera of the canvas hit at the press (null for overlay canvases).
    const Camera* pressEventCamera = nullptr;
    const Camera* enterEventCamera = nullptr;
    bool used = false;
    void Use() { used = true; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

/// Sending events to objects in code.
namespace ExecuteEvents {

/// Calls `method` on every active, enabled component of `target` implementing H, in component
/// order, each under the dispatch guard; true when there was one.
template <class H, class... A>
bool Execute(SceneObject* target, void (H::*method)(A&...), A&... args);
/// The first object from `target` up its ancestors with an enabled H, or null.
template <class H>
SceneObject* GetEventHandler(SceneObject* target);
/// Execute on GetEventHandler<H>(target); returns the object that handled it, or null.
template <class H, class... A>
SceneObject* ExecuteHierarchy(SceneObject* target, void (H::*method)(A&...), A&... args);

}  // namespace ExecuteEvents

/// Hit tests a canvas (and nested canvases without a raycaster of their own) for the event
/// system. Lives on the canvas's object.
class GraphicRaycaster : public Behaviour {
public:
    std::string TypeName() const override { return "GraphicRaycaster"; }
};

class EventSystem : public Behaviour {
public:
    ~EventSystem() override;

    /// The event system in charge: the last one enabled that is still enabled, or null.
    static EventSystem* current();

    /// Pixels the pointer must move from its press before a drag begins.
    int pixelDragThreshold = 10;
    /// Touch: no hover between presses (see above).
    bool touchMode = false;

    SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
    /// Selects an object (null clears the selection): the old one gets its deselect, the new one
    /// its select.
    void SetSelectedGameObject(SceneObject* object);
    bool alreadySelecting() const { return selecting_; }

    /// Every hit at the event's position, top first.
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const;
    /// Whether the pointer is over a graphic that takes hits.
    bool IsPointerOverGameObject() const;
    /// The pointer's event data (for widgets and tests).
    const PointerEventData& pointerData() const { return data_; }

    /// One frame of input (what the UIEvents slot runs).
    void Process();
    /// The same from explicit pointer state (tests and replays).
    void ProcessPointer(Vector2 position, bool pressed, bool released);

    std::string TypeName() const override { return "EventSystem"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEnter(SceneObject* newEnter);
    void ReleasePointer(SceneObject* over);

    PointerEventData data_;
    Vector2 lastPosition_;
    bool hasLast_ = false;
    bool held_ = false;
    Ref<SceneObject> selected_;
    bool selecting_ = false;
    mutable std::vector<RaycastResult> hits_;
};

// --- templates ---------------------------------------------------------------------------------

namespace ExecuteEvents {

template <class H>
bool HasHandler(const SceneObject& o) {
    for (H* h : o.GetComponents<H>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (!c || c->isActiveAndEnabled()) return true;
    }
    return false;
}

template <class H, class... A>
bool Execute(SceneObject* target, void (H::*method)(A&...), A&... args) {
    if (!target || !target->alive() || !target->activeInHierarchy()) return false;
    bool any = false;
    for (H* h : target->GetComponents<H>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (c && !c->isActiveAndEnabled()) continue;
        any = true;
        Guarded([&] { (h->*method)(args...); });
    }
    return any;
}

template <class H>
SceneObject* GetEventHandler(SceneObject* target) {
    for (SceneObject* o = target; o;) {
        if (!o->alive()) return nullptr;
        if (HasHandler<H>(*o)) return o;
        Transform* p = o->transform().parent();
        o = p ? &p->sceneObject() : nullptr;
    }
    return nullptr;
}

template <class H, class... A>
SceneObject* ExecuteHierarchy(SceneObject* target, void (H::*method)(A&...), A&... args) {
    SceneObject* h = GetEventHandler<H>(target);
    if (h) Execute<H>(h, method, args...);
    return h;
}

}  // namespace ExecuteEvents

}  // namespace Engine::UI
