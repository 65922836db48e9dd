/*
 * Records which instances are out and which are parked, with one list per template and a table
 * from instance id to list. Spawn takes an instance from the template's list, records its id, then
 * activates and notifies it. Despawn starts from the id, drops both records, then notifies the
 * instance and destroys or parks it. Callbacks may re-enter the pool, so the records are updated
 * before they run.
 */
#include "ui/stack/ui_pool.h"

#include <algorithm>

#include "engine/core/dispatch.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/instantiate.h"
#include "ui/stack/ui_behaviour.h"

namespace ZUI {

namespace {

// The pool behaviours of an instance's root, asked afresh each time, by handle: a callback may
// destroy a later one.
void SendPool(Engine::SceneObject& ins, bool spawned) {
    std::vector<Engine::Ref<Engine::Component>> targets;
    for (IUIPoolBehaviour* b : ins.GetComponents<IUIPoolBehaviour>())
        targets.emplace_back(dynamic_cast<Engine::Component*>(b));
    for (const auto& ref : targets) {
        Engine::Component* c = ref.Get();
        // A handle whose object is gone yields null, the cast of null is null again, and the entry
        // is skipped.
        auto* b = dynamic_cast<IUIPoolBehaviour*>(c);
        if (!b) continue;
        Engine::Guarded(
            [&] {
                if (spawned) {
                    b->OnUISpawned();
                } else {
                    b->OnUIDespawn();
                }
            },
            c);
    }
}

bool Erase(std::vector<Engine::Ref<Engine::SceneObject>>& list, Engine::InstanceId id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.id() == id; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

Engine::SceneObject* UIPoolObjList::Spawn(const UITemplate& prefab, Engine::Transform& parent) {
    // Works from the front, so the longest parked instance is reused first. With a destroyed A
    // parked ahead of B, A is dropped with an error and B is returned.
    while (!_despawned.empty()) {
        Engine::Ref<Engine::SceneObject> parked = _despawned.front();
        _despawned.erase(_despawned.begin());
        if (Engine::SceneObject* ins = parked.Get()) {
            _spawned.push_back(parked);
            return ins;
        }
        Engine::Log::Error("生成物体:" + prefab->root().name() +
                           "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
    }
    Engine::SceneObject* ins = Engine::Instantiate(*prefab, &parent, false);
    _spawned.emplace_back(ins);
    return ins;
}

bool UIPoolObjList::Despawn(Engine::SceneObject& ins, bool destroy) {
    if (!Erase(_spawned, ins.GetInstanceID())) return false;
    if (!destroy) _despawned.emplace_back(&ins);
    return true;
}

void UIPoolObjList::Clean(bool destroy) {
    // Instances destroyed here get no OnUIDespawn; only UIPool::Despawn sends it.
    if (destroy) {
        for (const auto& r : _spawned)
            Engine::Destroy(r);
        for (const auto& r : _despawned)
            Engine::Destroy(r);
    }
    _spawned.clear();
    _despawned.clear();
}

Engine::SceneObject* UIPool::Spawn(const UITemplate& prefab) {
    if (!prefab) {
        Engine::Log::Error("UIPool.Spawn: no template given", this);
        return nullptr;
    }
    UIPoolObjList* list = ListOf(prefab);
    if (!list) {
        // The list lives behind a unique_ptr so that its address survives growth of this vector;
        // the id table keeps raw pointers to it.
        _templateToList.push_back({prefab, std::make_unique<UIPoolObjList>()});
        list = _templateToList.back().list.get();
    }
    Engine::SceneObject* ins = list->Spawn(prefab, transform());
    if (!ins) return nullptr;
    // Recorded before activation and OnUISpawned, so a callback can already give the instance
    // back.
    _insToList.push_back({ins->GetInstanceID(), list});
    ins->SetActive(true);
    SendPool(*ins, true);
    return ins;
}

void UIPool::Despawn(Engine::SceneObject* ins, bool destroy) {
    if (!ins || !ins->alive()) return;
    const Engine::InstanceId id = ins->GetInstanceID();
    auto it = std::find_if(_insToList.begin(), _insToList.end(),
                           [&](const InstanceEntry& e) { return e.id == id; });
    if (it == _insToList.end()) return;
    UIPoolObjList* list = it->list;
    // With the entry gone before the callbacks, a nested Despawn of the same instance returns at
    // the lookup. The list pointer was copied first because erasing invalidates `it`.
    _insToList.erase(it);
    list->Despawn(*ins, destroy);
    Engine::Ref<Engine::SceneObject> alive(ins);
    SendPool(*ins, false);
    // If the instance was to be parked, its dead handle stays in the list until a later Spawn
    // drops it.
    if (!alive) return;  // a despawn callback destroyed it
    if (destroy) {
        Engine::Destroy(ins);
    } else {
        ins->SetActive(false);
        // Leaving the group's object matters: UIGroup::Despawn destroys that object next, and a
        // parked child would go with it.
        ins->transform().SetParent(&transform(), true);
    }
}

void UIPool::Clean(bool destroy) {
    for (auto& e : _templateToList)
        e.list->Clean(destroy);
    _templateToList.clear();
    // Must be cleared together with the lists, since its entries point into them.
    _insToList.clear();
}

UIPoolObjList* UIPool::ListOf(const UITemplate& prefab) const {
    for (const auto& e : _templateToList) {
        // Compares the shared pointers, not the contents: two separately loaded templates that
        // look alike get separate lists.
        if (e.prefab == prefab) return e.list.get();
    }
    return nullptr;
}

bool UIPool::IsSpawned(const Engine::SceneObject& ins) const {
    const Engine::InstanceId id = ins.GetInstanceID();
    return std::any_of(_insToList.begin(), _insToList.end(),
                       [&](const InstanceEntry& e) { return e.id == id; });
}

ENGINE_REFLECT(UIPool) {
    Engine::Class<UIPool, Engine::Behaviour>("ZUI.UIPool");
}

}  // namespace ZUI
