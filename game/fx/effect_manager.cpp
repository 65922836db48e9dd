/*
 * Turns an effect name or prefab into a pooled instance placed in the world. The name overload of
 * PlayEffect only finds or loads the template and hands its root to the prefab overload, which
 * does the spawning. Awake has to build the pool first: without one, PlayEffect returns null and
 * DeSpawn destroys the object instead of pooling it.
 */
#include "game/fx/effect_manager.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/scene_template.h"
#include "framework/resources/u_resources.h"

namespace FX {

void EffectManager::Awake() {
    Singleton::Awake();
    // A child, so the pool goes wherever the manager goes (it survives level loads with a
    // persistent manager) and dies with it.
    Engine::SceneObject* holder = Engine::SceneObject::Create("EffectPool", transform());
    effectPool = holder->AddComponent<BraeUtility::Pool>();
}

void EffectManager::OnDestroy() {
    Singleton::OnDestroy();
    // The holder may already have gone with its parent, which leaves this handle empty.
    if (effectPool) Engine::Destroy(&effectPool->sceneObject());
}

Engine::SceneObject* EffectManager::PlayEffect(const std::string& effectName,
                                               Engine::Vector3 position,
                                               Engine::Transform* parent) {
    auto it = effectPrefabs.find(effectName);
    if (it == effectPrefabs.end()) {
        it = effectPrefabs
                 .emplace(effectName,
                          ZPlugin::Update::UResources::Load<Engine::SceneTemplate>(effectName))
                 .first;
    }
    if (!it->second) return nullptr;
    return PlayEffect(it->second->root(), position, parent);
}

Engine::SceneObject* EffectManager::PlayEffect(const Engine::SceneObject& prefab,
                                               Engine::Vector3 position,
                                               Engine::Transform* parent) {
    if (!effectPool) return nullptr;
    Engine::SceneObject* effect = effectPool->Spawn(prefab);
    if (effect == nullptr) return nullptr;
    effect->transform().SetPosition(position);
    if (parent != nullptr) {
        // The world position is set before parenting, and `true` keeps it. The rotation is reset
        // afterwards because it is relative to the new parent.
        effect->transform().SetParent(parent, true);
        effect->transform().SetLocalRotation(Engine::Quaternion::Identity());
    }
    return effect;
}

void EffectManager::DeSpawn(Engine::SceneObject* effect) {
    // An effect may be gone by the time it is returned, so null and dead objects are ignored.
    if (effect == nullptr || !effect->alive()) return;
    if (effectPool) {
        effectPool->Despawn(effect);
    } else {
        Engine::Destroy(effect);
    }
}

ENGINE_REFLECT(EffectManager) {
    Engine::Class<EffectManager, Engine::Behaviour>("FX.EffectManager");
}

}  // namespace FX
