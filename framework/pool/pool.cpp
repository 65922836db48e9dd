/*
 * Reuses scene objects, with one list of copies per template. Pool finds the list by the
 * template's instance id, the list picks or makes a copy, and _insToList records which list each
 * handed-out copy belongs to, so Despawn needs only the instance. The map's raw pointers refer to
 * lists owned by _prefabToList, which is why Clean empties both together.
 */
#include "framework/pool/pool.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"

namespace BraeUtility {

namespace {

// Matches by id, not by liveness, so an entry whose object is already destroyed can still be
// removed.
void Erase(std::vector<Engine::Ref<Engine::SceneObject>>& set, Engine::InstanceId id) {
    set.erase(std::remove_if(set.begin(), set.end(), [id](const auto& r) { return r.id() == id; }),
              set.end());
}

}  // namespace

Engine::SceneObject* PoolObjList::Spawn(const Engine::SceneObject& prefab, Engine::Vector3 position,
                                        Engine::Quaternion rotation) {
    while (!Despawned.empty()) {
        const Engine::Ref<Engine::SceneObject> first = Despawned.front();
        // Taken off before the liveness check, so a dead entry is dropped for good and the loop
        // must end. With a dead copy and then B parked, the first pass logs and the second returns
        // B.
        Despawned.erase(Despawned.begin());
        Engine::SceneObject* object = first.Get();
        if (object == nullptr) {
            Engine::Log::Error("生成物体:" + prefab.name() +
                               "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
            continue;
        }
        object->transform().SetPositionAndRotation(position, rotation);
        Spawned.push_back(first);
        return object;
    }
    Engine::SceneObject* copy = Engine::Instantiate(prefab, position, rotation);
    Spawned.emplace_back(copy);
    return copy;
}

void PoolObjList::Despawn(Engine::SceneObject& instance) {
    Erase(Spawned, instance.GetInstanceID());
    Despawned.emplace_back(&instance);
    instance.SetActive(false);
}

void PoolObjList::Clean(bool destroy) {
    if (destroy) {
        for (const auto& r : Spawned) {
            if (r) Engine::Destroy(r.Get());
        }
        for (const auto& r : Despawned) {
            if (r) Engine::Destroy(r.Get());
        }
    }
    Spawned.clear();
    Despawned.clear();
}

PoolObjList* Pool::ListOf(const Engine::SceneObject& prefab) const {
    const Engine::InstanceId id = prefab.GetInstanceID();
    for (const Entry& e : _prefabToList) {
        if (e.prefabId == id) return e.list.get();
    }
    return nullptr;
}

Engine::SceneObject* Pool::Spawn(const Engine::SceneObject& prefab, Engine::Vector3 position,
                                 Engine::Quaternion rotation) {
    PoolObjList* list = ListOf(prefab);
    if (list == nullptr) {
        // The list sits behind a unique_ptr, so the pointers kept in _insToList stay valid when
        // this vector grows and moves its entries.
        _prefabToList.push_back(Entry{prefab.GetInstanceID(), std::make_unique<PoolObjList>()});
        list = _prefabToList.back().list.get();
    }
    Engine::SceneObject* object = list->Spawn(prefab, position, rotation);
    _insToList[object->GetInstanceID()] = list;
    if (_asParentWhenSpawn) object->transform().SetParent(&transform(), true);
    // A parked copy is still inactive here, so it becomes active only once it has its new
    // placement and parent; the spawn message follows after that.
    object->SetActive(true);
    if (_sendPoolMsg) {
        if (auto* message = object->GetComponent<IPoolObject>()) message->OnPoolSpawn();
    }
    return object;
}

void Pool::Despawn(Engine::SceneObject* instance) {
    if (instance == nullptr || !instance->alive())
        throw std::invalid_argument("ins回收实例不能为空");
    const auto it = _insToList.find(instance->GetInstanceID());
    // A copy despawned twice also ends here, because the first call erased its map entry. It is
    // destroyed, and the entry left in the parked list is skipped by a later Spawn.
    if (it == _insToList.end()) {
        Engine::Log::Error(instance->ToString() + " 没有找到回收实例对应的列表,将会直接销毁该物体" +
                           std::to_string(instance->GetInstanceID()));
        Engine::Destroy(instance);
        return;
    }
    it->second->Despawn(*instance);
    if (_sendPoolMsg) {
        if (auto* message = instance->GetComponent<IPoolObject>()) message->OnPoolDespawn();
    }
    _insToList.erase(instance->GetInstanceID());
    if (_asParentAfterDespawn) instance->transform().SetParent(&transform(), true);
}

void Pool::DespawnAll(const Engine::SceneObject& prefab) {
    PoolObjList* list = ListOf(prefab);
    if (list == nullptr) {
        throw std::invalid_argument("没有找到prefab对应的实例池" + prefab.ToString());
    }
    // A copy, since Despawn changes the list. Copies destroyed by other code
    // while handed out are dropped here rather than failing the whole call.
    const auto spawned = list->Spawned;
    for (const auto& r : spawned) {
        if (Engine::SceneObject* object = r.Get()) {
            Despawn(object);
        } else {
            Erase(list->Spawned, r.id());
            _insToList.erase(r.id());
        }
    }
}

// Without destroy, copies in the scene live on but lose their map entry, so a later Despawn of one
// logs an error and destroys it.
void Pool::Clean(bool destroy) {
    for (Entry& e : _prefabToList)
        e.list->Clean(destroy);
    _prefabToList.clear();
    _insToList.clear();
}

}  // namespace BraeUtility
