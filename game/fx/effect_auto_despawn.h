// Sends an effect instance back when its particles have died: checked every 0.5 s, then returned
// to the effect pool (`UseMyPool`), deactivated (`OnlyDeactivate`) or destroyed. An instance that
// is disabled before that (its parent went away) still goes back to the pool.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace FX {

class EffectAutoDespawn : public Engine::Behaviour {
public:
    bool OnlyDeactivate = false;
    bool UseMyPool = false;
    bool deSpawned = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Whether the instance's particle system (children included) still emits or shows particles.
    bool ParticlesAlive() const;
    Engine::Routine CheckIfAlive();
    void ReturnToPool();
};

}  // namespace FX
