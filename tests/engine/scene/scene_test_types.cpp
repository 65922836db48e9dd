/*
 * Supplies what the scene tests share: a journal of callbacks, a fixture that puts the scene
 * manager into a known state, and the reflection entries that let scene files name the test types.
 * A fixture must exist before a test loads by name, since it sets the folder.
 */
#include "tests/engine/scene/scene_test_types.h"

#include "engine/core/scene.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/scene_manager.h"

namespace SceneTest {

// Created on first use and returned by reference, so probes and tests write to one list.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Keeper::Awake() {
    Engine::DontDestroyOnLoad(sceneObject());
}

SceneFixture::SceneFixture() {
    Journal().clear();
    Engine::SceneManager::Get().SetSceneFolder(std::string(PARKING_SOURCE_DIR) +
                                               "/tests/fixtures/scene");
    // The manager is shared, so the setting is restored for each test.
    Engine::SceneManager::Get().SetDataSource(Engine::DataSource::Shipped);
}

ENGINE_REFLECT(SceneTestTypes) {
    Engine::Enum<Mood>("SceneTest.Mood").Value("Calm", Mood::Calm).Value("Angry", Mood::Angry);
    Engine::Class<Cull>("SceneTest.Cull")
        .Field("Layer", &Cull::Layer)
        .Field("Distance", &Cull::Distance);
    Engine::Class<Probe, Engine::Behaviour>("SceneTest.Probe")
        .Field("label", &Probe::label)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("mood", &Probe::mood)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("numbers", &Probe::numbers)
        .Field("table", &Probe::table)
        .Field("maybe", &Probe::maybe)
        .Field("cull", &Probe::cull)
        .Field("target", &Probe::target)
        .Field("buddy", &Probe::buddy)
        .Field("place", &Probe::place)
        .Field("others", &Probe::others)
        .Field("prefab", &Probe::prefab);
    // Has no fields; registration alone lets data attach it.
    Engine::Class<Keeper, Engine::Behaviour>("SceneTest.Keeper");
}

}  // namespace SceneTest
