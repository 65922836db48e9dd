// The world: the engine's shared bookkeeping of objects, scenes and the lifecycle. It keeps the
// loaded scenes, the dormant roots, the enabled behaviours in creation order (the dispatch order),
// the start queue and the deferred destroy queue, and runs the create / enable / disable / destroy
// steps. The frame (application.h) drives it; game code reaches it through SceneObject, Scene and
// the functions below. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

class Behaviour;
class Component;
class Scene;
class SceneObject;
class Transform;

/// Destroys an object or a component at the end of the frame; at the call it is dead (its
/// handles test null) and gone from every query. Destroying the transform is refused (destroy the
/// object instead). Null and already destroyed objects are ignored.
void Destroy(Object* object);
template <class T>
void Destroy(const Ref<T>& ref) {
    Destroy(static_cast<Object*>(ref.Get()));
}
/// Destroys at once, with the disable and destroy steps. For tools and tests: while the engine is
/// dispatching it is refused with an error and falls back to `Destroy`.
void DestroyImmediate(Object* object);

class World {
public:
    static World& Get();

    /// Destroys everything (running disable and destroy steps) and starts afresh with one empty
    /// active scene.
    void Reset();

    // --- frame steps -----------------------------------------------------------------------------
    /// Starts every behaviour that is enabled and not yet started, in the order they were enabled.
    void RunStartPass();
    void DispatchFixedUpdate();
    void DispatchUpdate();
    void DispatchLateUpdate();
    void DispatchGUI();
    void DispatchApplicationPause(bool paused);
    void DispatchApplicationQuit();
    /// Runs the disable passes and then the destroy passes of everything destroyed so far.
    void ProcessDestroys();

    std::size_t enabledBehaviourCount() const { return behaviours_.size(); }

    /// Changes whenever what is drawn, or its hierarchy order, may have changed: a component
    /// turned active and enabled or back, an object created, destroyed, moved in the hierarchy
    /// or between scenes, a scene made or unloaded. Caches of the hierarchy compare it.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void StructureChanged() { ++structureVersion_; }
    std::size_t pendingDestroyCount() const { return pending_.size(); }

    // --- used by the object model -------------------------------------------------------------
    std::uint64_t NextCreationOrder() { return ++creationCounter_; }
    void Refresh(Component& c);
    /// Recomputes active-in-hierarchy below `o` and runs the steps that follow from it.
    void HierarchyChanged(SceneObject& o);
    void DestroyObject(SceneObject& o);
    void DestroyComponent(Component& c);
    void DestroyImmediateObject(Object& o);
    void AddDormantRoot(SceneObject& o);
    void RemoveDormantRoot(SceneObject& o);
    Scene& ActiveScene();
    void SetActiveScene(Scene& s) { active_ = &s; }
    Scene& PersistentScene();
    Scene& CreateScene(std::string name);
    void UnloadScene(Scene& s);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    /// Removes a component's traces (start queue, dispatch list) before it is freed.
    void Forget(Component& c);

private:
    World();
    void Register(Component& c);
    void Unregister(Component& c);
    static void RecomputeActive(SceneObject& o);
    void RefreshTree(SceneObject& o);
    template <class F>
    void DispatchStarted(std::vector<Behaviour*>& buffer, F&& call);
    void DeleteTree(SceneObject& root);

    std::uint64_t creationCounter_ = 0;
    std::uint64_t structureVersion_ = 0;
    int sceneCounter_ = 0;
    std::vector<std::unique_ptr<Scene>> scenes_;  // load order
    std::unique_ptr<Scene> persistent_;
    // Kept (small) so that references to an unloaded scene stay valid until the world resets.
    std::vector<std::unique_ptr<Scene>> unloaded_;
    Scene* active_ = nullptr;
    std::vector<SceneObject*> dormantRoots_;
    std::vector<Behaviour*> behaviours_;  // enabled, by creation order
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> startBuffer_, fixedBuffer_, updateBuffer_, lateBuffer_, guiBuffer_,
        eventBuffer_;
    struct Pending {
        SceneObject* object = nullptr;
        std::unique_ptr<Component> component;
    };
    std::vector<Pending> pending_;
    std::vector<Pending*> processing_;  // the batch ProcessDestroys is working on
};

}  // namespace Engine
