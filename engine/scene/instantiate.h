// Instantiate: a copy of any object tree (a template's dormant root, or a live object), with the
// references inside the copy moved to the copy's own objects and components. References to
// anything outside the copied tree stay as they are.
//
// What is copied: every object's name, tag, layer, own active flag and local placement (rect
// values included), and every component with its enabled flag and its registered fields. State a
// component keeps outside its registered fields starts at the component's defaults. A component
// whose type is not registered cannot be copied: it is left out and logged as an error.
//
// By the time Instantiate returns, the copy's create and enable steps have run (when it lands
// active in a scene), in tree order, depth first; its Start comes in a later start pass. Copies
// keep the original's names.
#pragma once

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/scene_object.h"
#include "engine/scene/scene_template.h"

namespace Engine {

/// A dormant copy of a tree: built, fields set, references remapped, nothing run.
SceneObject* CloneDormant(const SceneObject& original);

/// A copy at the root of the active scene, with the original's world position and rotation.
SceneObject* Instantiate(const SceneObject& original);
/// A copy at the root of the active scene, at a world position and rotation.
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation);
/// A copy under `parent` (null: the active scene's root) at a world position and rotation.
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent);
/// A copy under `parent` (null: the active scene's root). It keeps its local values
/// (`worldPositionStays` false) or the original's world placement (true).
SceneObject* Instantiate(const SceneObject& original, Transform* parent,
                         bool worldPositionStays = false);

inline SceneObject* Instantiate(const SceneTemplate& t) {
    return Instantiate(t.root());
}
inline SceneObject* Instantiate(const SceneTemplate& t, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr) {
    return Instantiate(t.root(), position, rotation, parent);
}
inline SceneObject* Instantiate(const SceneTemplate& t, Transform* parent,
                                bool worldPositionStays = false) {
    return Instantiate(t.root(), parent, worldPositionStays);
}

/// The copy's counterpart of a component of the original: the copy's component at the same
/// position in the same place of the tree.
template <class T, class... Args>
T* InstantiateComponent(const T& component, Args&&... args) {
    const Component& c = component;
    const auto all = c.sceneObject().GetAllComponents();
    size_t index = 0;
    while (index < all.size() && all[index] != &c)
        ++index;
    SceneObject* copy = Instantiate(c.sceneObject(), std::forward<Args>(args)...);
    const auto mine = copy->GetAllComponents();
    return index < mine.size() ? dynamic_cast<T*>(mine[index]) : nullptr;
}

}  // namespace Engine
