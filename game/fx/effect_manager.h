// The pooled effect player: every particle effect of the game is played by name through it.
// Templates are loaded by resource name on first use (a failed load is remembered and not
// retried) and their instances come from one pool, on a child object "EffectPool" that lives as
// long as the manager. Effects return themselves through `EffectAutoDespawn`.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "framework/pool/pool.h"
#include "framework/pool/singleton.h"

namespace Engine {
class SceneObject;
class SceneTemplate;
class Transform;
}  // namespace Engine

namespace FX {

class EffectManager : public BraeUtility::Singleton<EffectManager> {
public:
    Engine::Ref<BraeUtility::Pool> effectPool;
    /// Effect name -> template (null for a name that failed to load).
    std::map<std::string, std::shared_ptr<const Engine::SceneTemplate>> effectPrefabs;

    /// Plays the template named `effectName` at `position`, under `parent` when given (world
    /// position kept, local rotation reset). A name without a template plays nothing. Returns
    /// the instance, or null.
    Engine::SceneObject* PlayEffect(const std::string& effectName, Engine::Vector3 position,
                                    Engine::Transform* parent);
    Engine::SceneObject* PlayEffect(const Engine::SceneObject& prefab, Engine::Vector3 position,
                                    Engine::Transform* parent);
    /// Returns an instance to the pool.
    void DeSpawn(Engine::SceneObject* effect);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace FX
