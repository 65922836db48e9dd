// The engine's own object types as the registry knows them ("Engine.Component",
// "Engine.Behaviour", "Engine.Transform", "Engine.RectTransform", "Engine.SceneObject"), and how a
// resolved reference target is fitted to the type a field wants.
#pragma once

#include "engine/reflect/type_registry.h"

namespace Engine {

class Object;

/// The registered type of Engine::Component, the base every data component must derive from.
const TypeInfo& ComponentTypeInfo();

/// The object a reference field takes for a target: the target when accepted, else the first
/// accepted component of a target scene object, else the scene object of a target component when
/// that is accepted; null when none fits.
Object* AdaptTarget(Object* target, bool (*accepts)(Object*));

class SceneObject;
/// Destroys a dormant tree that is no longer wanted: at once, or at the end of the frame when
/// the engine is dispatching (a dormant tree runs no steps either way).
void DisposeDormant(SceneObject* root);

}  // namespace Engine
