// Where a car's or a prop's effects are placed: at and under `mountEffect`.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace FX {

class EffectMountPoint : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> mountEffect;
};

/// A marker of effect templates; it has no behaviour.
class EffectObject : public Engine::Behaviour {};

}  // namespace FX
