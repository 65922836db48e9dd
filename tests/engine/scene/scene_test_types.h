// Small components for the scene tests: a probe that records its lifecycle steps in a shared
// journal and holds one field of every kind a scene file sets, and a keeper that survives loads.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/scene/scene_template.h"

namespace SceneTest {

/// Lifecycle steps in the order they happened ("Awake A", "Start B", ...).
std::vector<std::string>& Journal();

enum class Mood { Calm = 0, Angry = 3 };

struct Cull {
    int Layer = 0;
    float Distance = 1;
};

class Probe : public Engine::Behaviour {
public:
    std::string label = "?";
    int count = 1;
    float speed = 0;
    bool flag = false;
    Mood mood = Mood::Calm;
    Engine::Vector3 offset;
    Engine::Color tint{1, 1, 1, 1};
    std::vector<int> numbers;
    std::map<std::string, int> table;
    std::optional<float> maybe;
    Cull cull;
    Engine::Ref<Engine::SceneObject> target;
    Engine::Ref<Probe> buddy;
    Engine::Ref<Engine::Transform> place;
    std::vector<Engine::Ref<Probe>> others;
    std::shared_ptr<const Engine::SceneTemplate> prefab;

protected:
    void Awake() override { Journal().push_back("Awake " + label); }
    void OnEnable() override { Journal().push_back("OnEnable " + label); }
    void Start() override { Journal().push_back("Start " + label); }
    void OnDisable() override { Journal().push_back("OnDisable " + label); }
    void OnDestroy() override { Journal().push_back("OnDestroy " + label); }
};

/// Marks its object to survive scene loads when the engine creates it.
class Keeper : public Engine::Behaviour {
protected:
    void Awake() override;
};

/// A component the registry does not know.
class Unregistered : public Engine::Behaviour {};

/// A headless application with the journal emptied; scene files from tests/fixtures/scene.
class SceneFixture {
public:
    SceneFixture();
    Engine::HeadlessRunner runner;
};

}  // namespace SceneTest
