// Sends an effect instance back when its particles have died: checked every 0.5 s, then returned
// to the effect pool (`UseMyPool`), deactivated (`OnlyDeactivate`) or destroyed. An instance that
// is disabled before that (its parent went away) still goes back to the pool.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace FX {

class EffectAutoDespawn : public Engine::Behaviour {
public:
    bool OnlyDeactivate = false;
    bool UseMyPool = false;
    bool deSpawned = false;

    /// Whether the particle systems of an effect (children included) are still alive; filled by
    /// the particle module. Empty: an effect counts as finished at its first check.
    static inline std::function<bool(const Engine::SceneObject& effect)> ParticlesAlive;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine CheckIfAlive();
    void ReturnToPool();
};

}  // namespace FX
