// Shows or hides objects by a bool method of another script, once, when created: the method is
// one registered for the target's class (templates may come in patches, so nothing else can be
// reached), called without arguments; the objects are shown when its answer equals `Show`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

class ShowByFunc : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Behaviour> InvokeTarget;
    std::string FuncName;
    /// The answer that shows the objects.
    bool Show = true;
    /// Empty: this script's own object.
    std::vector<Engine::Ref<Engine::SceneObject>> Targets;

    std::string TypeName() const override { return "ShowByFunc"; }

protected:
    void Awake() override;
};
