// Small engine scripts that scene data places: frame rate and sleep
// settings, timed and immediate self-destruction, templates instantiated
// when an object is created, static batching and layout markers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/scene/scene_template.h"

namespace BraeUtility {

/// Destroys its object `delay` seconds after its first frame (real time when
/// `ignoreTimeScale`, game time otherwise).
class AutoDestroy : public Engine::Behaviour {
public:
    float delay = 5;
    bool ignoreTimeScale = false;

protected:
    void Start() override;

private:
    Engine::Routine DestroyLater(float seconds, bool realTime);
};

/// Sets the target frame rate and, when `neverSleep`, keeps the screen awake.
class CommonPlayerSetting : public Engine::Behaviour {
public:
    int targetFrameRate = 60;
    bool neverSleep = true;

protected:
    void Awake() override;
};

/// Destroys its own object as soon as it is created.
class DestroyOnCreate : public Engine::Behaviour {
protected:
    void Awake() override;
};

/// Instantiates `Prefabs`, then every template found under `PrefabsInRes`
/// (through UResources), in list order, when created; with `_asParent` each
/// copy goes under this object keeping its local placement.
class LoadPrefabOnCreate : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<const Engine::SceneTemplate>> Prefabs;
    std::vector<std::string> PrefabsInRes;
    bool _asParent = false;

protected:
    void Awake() override;

private:
    void Place(const Engine::SceneTemplate& prefab);
};

/// Marks its object and descendants as static geometry at its first frame.
class StaticBatchThis : public Engine::Behaviour {
protected:
    void Start() override;
};

/// Markers for whoever lays out scenes; nothing in the game reads them.
class CubeGizmos : public Engine::Behaviour {};
class SphereGizmos : public Engine::Behaviour {};

}  // namespace BraeUtility
