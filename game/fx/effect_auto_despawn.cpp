/*
 * Polls the particles every half second and retires the effect once none are alive: back to the
 * pool, switched off or destroyed, with UseMyPool taking precedence over OnlyDeactivate. Each
 * OnEnable clears deSpawned and starts a new poll, so a pooled object can be used again.
 */
#include "game/fx/effect_auto_despawn.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "engine/render/particles/particle_system.h"
#include "game/fx/effect_manager.h"

namespace FX {

void EffectAutoDespawn::OnEnable() {
    Behaviour::OnEnable();
    deSpawned = false;
    StartRoutine(CheckIfAlive());
}

void EffectAutoDespawn::OnDisable() {
    StopAllRoutines();
    // The effect was switched off before its own poll retired it, so it still has to go back to
    // the pool.
    if (!deSpawned && UseMyPool) ReturnToPool();
    Behaviour::OnDisable();
}

bool EffectAutoDespawn::ParticlesAlive() const {
    const auto* ps = GetComponent<Engine::ParticleSystem>();
    if (ps == nullptr) ps = GetComponentInChildren<Engine::ParticleSystem>();
    // Having no particle system counts as finished, so such an effect goes at the first check,
    // after 0.5 s.
    return ps != nullptr && ps->IsAlive(true);
}

Engine::Routine EffectAutoDespawn::CheckIfAlive() {
    while (true) {
        co_await Engine::WaitForSeconds(0.5);
        if (ParticlesAlive()) continue;
        if (UseMyPool) {
            ReturnToPool();
        } else if (OnlyDeactivate) {
            sceneObject().SetActive(false);
        } else {
            Engine::Destroy(&sceneObject());
        }
        co_return;
    }
}

void EffectAutoDespawn::ReturnToPool() {
    // Set before DeSpawn, so that a disable caused by that call does not return the object a
    // second time.
    deSpawned = true;
    if (EffectManager* fx = EffectManager::Ins()) {
        fx->DeSpawn(&sceneObject());
        return;
    }
    // No pool to go back to: the manager is gone with its pool.
    Engine::Destroy(&sceneObject());
}

ENGINE_REFLECT(EffectAutoDespawn) {
    Engine::Class<EffectAutoDespawn, Engine::Behaviour>("FX.EffectAutoDespawn")
        .Field("OnlyDeactivate", &EffectAutoDespawn::OnlyDeactivate)
        .Field("UseMyPool", &EffectAutoDespawn::UseMyPool);
}

}  // namespace FX
