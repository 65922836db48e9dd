// Components: the pieces of behaviour and data attached to a scene object.
//
// `Component` is the base of everything attached to an object (the transform, colliders,
// renderers, game scripts). It gets the create and enable steps (`Awake`, `OnEnable`,
// `OnDisable`, `OnDestroy`) and carries an enabled flag. `Behaviour` adds the frame callbacks
// (`Start`, `FixedUpdate`, `Update`, `LateUpdate`, `OnGUI`), application pause and quit, contact
// and trigger events, routines and timed calls.
//
// Timing (all on the main thread, each call under the dispatch guard):
// - `Awake` runs once, at once when the component is added to (or its object becomes) active in
//   the hierarchy, and is followed at once by `OnEnable` when the component is enabled. For an
//   inactive object it waits until the first activation. Overrides call the base step first.
// - `OnEnable`/`OnDisable` pair up whenever "object active in hierarchy and component enabled"
//   turns on or off; `OnDisable` also runs before `OnDestroy`.
// - `Start` runs once, before the first `FixedUpdate`/`Update`/`LateUpdate`, in one of the
//   frame's start passes (see application.h).
// - `OnDestroy` runs at the end of the frame of `Destroy`, only if `Awake` ran.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

class SceneObject;
class Transform;
class World;
class Routine;
class RoutineHandle;
// Physics event payloads, defined by the physics module.
struct Collision;
class Collider;

class Component : public Object {
public:
    ~Component() override;

    /// The object this component is attached to (valid while the component's memory is).
    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    /// The enabled flag (always true for the transform).
    bool enabled() const { return enabled_; }
    /// Enables or disables this component alone; `OnEnable`/`OnDisable` follow when the object is
    /// active in the hierarchy. Disabling does not stop routines.
    void SetEnabled(bool enabled);
    /// Enabled, object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return registered_; }

    /// Order of creation across the whole process; dispatch follows it.
    std::uint64_t creationOrder() const { return order_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::string& name() const override;
    std::string TypeName() const override;

    /// Whether the graphics front end draws components of this kind (renderers and particle
    /// systems say so when made), so that its walks over every component test no types for the
    /// rest.
    bool drawable() const { return drawable_; }

protected:
    Component();
    void SetDrawable() { drawable_ = true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The object's parent (or an ancestor's) changed.
    virtual void OnTransformParentChanged() {}
    /// The rect of the object's rect transform changed (raised by the UI rebuild).
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class World;
    friend class SceneObject;
    friend class Behaviour;
    friend class Transform;
    friend class RectTransform;

    SceneObject* owner_ = nullptr;
    std::uint64_t order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;      // Awake ran
    bool registered_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;   // Destroy was called
    bool tearing_ = false;     // in its end-of-frame disable step
    bool isBehaviour_ = false;
    bool canDisable_ = true;
    bool drawable_ = false;
};

/// A component with frame callbacks, routines and timed calls.
class Behaviour : public Component {
public:
    /// Starts a routine made by calling a routine function (`StartRoutine(Blink(3))`). It runs at
    /// once up to its first wait. Starting one on an object that is not active, or on a destroyed
    /// component, is refused with an error and gives an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    /// Calls `fn` once after `delay` seconds of game time. Returns a handle for CancelInvoke.
    std::uint64_t Invoke(std::function<void()> fn, float delay);
    /// Calls `fn` after `delay` seconds and then every `interval` seconds of game time (an
    /// interval of 0 or less calls it once).
    std::uint64_t InvokeRepeating(std::function<void()> fn, float delay, float interval);
    void CancelInvoke(std::uint64_t id);
    void CancelInvoke();
    bool IsInvoking() const;

    bool started() const { return started_; }

protected:
    Behaviour();

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    friend class World;
    friend struct BehaviourEvents;
    bool started_ = false;
    bool inStartQueue_ = false;
};

/// Calls for the physics module (and tests): contact and trigger events to every active and
/// enabled behaviour of an object, in component order, each under the guard.
struct BehaviourEvents {
    static void SendCollisionEnter(SceneObject& target, const Collision& collision);
    static void SendTriggerEnter(SceneObject& target, Collider& other);
    static void SendTriggerExit(SceneObject& target, Collider& other);
};

}  // namespace Engine

#include "engine/core/scene_object.h"
