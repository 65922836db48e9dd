// An object pool keyed by template: Spawn hands out a parked copy of the
// template (or makes a new one), Despawn parks it again, inactive. No size
// limit, no pre-warming. Copies destroyed by other code are skipped (with an
// error log) when their turn comes; an object the pool did not hand out is
// destroyed on Despawn. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace BraeUtility {

/// Optional messages to pooled objects (sent when the pool's _sendPoolMsg is on).
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual void OnPoolSpawn() = 0;
    virtual void OnPoolDespawn() = 0;
};

/// The copies of one template: handed out, and parked for reuse.
class PoolObjList {
public:
    /// A parked copy moved to the placement (skipping destroyed ones), else a new copy.
    Engine::SceneObject* Spawn(const Engine::SceneObject& prefab, Engine::Vector3 position,
                               Engine::Quaternion rotation);
    /// Parks a handed-out copy: inactive, ready for reuse.
    void Despawn(Engine::SceneObject& instance);
    /// Destroys every copy when `destroy`; forgets them either way.
    void Clean(bool destroy);

    /// Handed out and parked copies, oldest first (the first parked one is reused first).
    std::vector<Engine::Ref<Engine::SceneObject>> Spawned;
    std::vector<Engine::Ref<Engine::SceneObject>> Despawned;
};

class Pool : public Engine::Behaviour {
public:
    bool _asParentWhenSpawn = true;
    bool _asParentAfterDespawn = true;
    bool _sendPoolMsg = false;

    Engine::SceneObject* Spawn(const Engine::SceneObject& prefab) {
        return Spawn(prefab, Engine::Vector3::Zero());
    }
    Engine::SceneObject* Spawn(const Engine::SceneObject& prefab, Engine::Vector3 position) {
        return Spawn(prefab, position, Engine::Quaternion::Identity());
    }
    /// A copy of the template at the placement, active, under this pool's object
    /// when _asParentWhenSpawn.
    Engine::SceneObject* Spawn(const Engine::SceneObject& prefab, Engine::Vector3 position,
                               Engine::Quaternion rotation);
    /// Parks a copy this pool handed out; anything else is logged and destroyed.
    /// A null or destroyed instance raises std::invalid_argument.
    void Despawn(Engine::SceneObject* instance);
    /// Parks every live handed-out copy of the template; a template the pool
    /// has never seen raises std::invalid_argument.
    void DespawnAll(const Engine::SceneObject& prefab);
    /// Forgets every copy (destroying them all when `destroy`).
    void Clean(bool destroy);

    /// The list of a template, or null.
    PoolObjList* ListOf(const Engine::SceneObject& prefab) const;

private:
    struct Entry {
        Engine::InstanceId prefabId = 0;
        std::unique_ptr<PoolObjList> list;
    };
    // Templates in the order first seen; copies by instance id while handed out.
    std::vector<Entry> _prefabToList;
    std::unordered_map<Engine::InstanceId, PoolObjList*> _insToList;
};

/// A pool subclass with a global access point to its last-created instance.
template <class T>
class PoolOf : public Pool {
public:
    static T* Ins() { return instance_.Get(); }

protected:
    void Awake() override {
        static_assert(std::is_base_of_v<PoolOf<T>, T>, "PoolOf<T> must be a base of T");
        instance_ = static_cast<T*>(this);
        Pool::Awake();
    }
    void OnDestroy() override {
        Pool::OnDestroy();
        instance_ = nullptr;
    }

private:
    static inline Engine::Ref<T> instance_;
};

}  // namespace BraeUtility
