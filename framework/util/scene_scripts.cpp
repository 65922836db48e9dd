#include "framework/util/scene_scripts.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/reflect/reflect.h"
#include "engine/render/graphics.h"
#include "engine/scene/instantiate.h"
#include "framework/resources/u_resources.h"

namespace BraeUtility {

void AutoDestroy::Start() {
    Behaviour::Start();
    StartRoutine(DestroyLater(delay, ignoreTimeScale));
}

Engine::Routine AutoDestroy::DestroyLater(float seconds, bool realTime) {
    if (realTime) {
        co_await Engine::WaitForSecondsRealtime(seconds);
    } else {
        co_await Engine::WaitForSeconds(seconds);
    }
    Engine::Destroy(&sceneObject());
}

void CommonPlayerSetting::Awake() {
    Behaviour::Awake();
    Engine::Screen::SetTargetFrameRate(targetFrameRate);
    if (neverSleep) Engine::Screen::SetNeverSleep(true);
}

void DestroyOnCreate::Awake() {
    Behaviour::Awake();
    Engine::Destroy(&sceneObject());
}

void LoadPrefabOnCreate::Awake() {
    Behaviour::Awake();
    for (const auto& prefab : Prefabs) {
        if (prefab) Place(*prefab);
    }
    for (const std::string& path : PrefabsInRes) {
        if (auto prefab = ZPlugin::Update::UResources::Load<Engine::SceneTemplate>(path)) {
            Place(*prefab);
        } else {
            Engine::Log::Warning("LoadPrefabOnCreate: no template at \"" + path + "\"", this);
        }
    }
}

void LoadPrefabOnCreate::Place(const Engine::SceneTemplate& prefab) {
    if (_asParent) {
        Engine::Instantiate(prefab, &transform(), false);
    } else {
        Engine::Instantiate(prefab);
    }
}

void StaticBatchThis::Start() {
    Behaviour::Start();
    Engine::Graphics::CombineForStaticBatching(sceneObject());
}

ENGINE_REFLECT(SceneScripts) {
    Engine::Class<AutoDestroy, Engine::Behaviour>("BraeUtility.AutoDestroy")
        .Field("delay", &AutoDestroy::delay)
        .Field("ignoreTimeScale", &AutoDestroy::ignoreTimeScale);
    Engine::Class<CommonPlayerSetting, Engine::Behaviour>("BraeUtility.CommonPlayerSetting")
        .Field("targetFrameRate", &CommonPlayerSetting::targetFrameRate)
        .Field("neverSleep", &CommonPlayerSetting::neverSleep);
    Engine::Class<DestroyOnCreate, Engine::Behaviour>("BraeUtility.DestroyOnCreate");
    Engine::Class<LoadPrefabOnCreate, Engine::Behaviour>("BraeUtility.LoadPrefabOnCreate")
        .Field("Prefabs", &LoadPrefabOnCreate::Prefabs)
        .Field("PrefabsInRes", &LoadPrefabOnCreate::PrefabsInRes)
        .Field("_asParent", &LoadPrefabOnCreate::_asParent);
    Engine::Class<StaticBatchThis, Engine::Behaviour>("BraeUtility.StaticBatchThis");
    Engine::Class<CubeGizmos, Engine::Behaviour>("BraeUtility.CubeGizmos");
    Engine::Class<SphereGizmos, Engine::Behaviour>("BraeUtility.SphereGizmos");
}

}  // namespace BraeUtility
