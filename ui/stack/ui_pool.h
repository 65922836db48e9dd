// The pool under the screen stack: hands out instances of templates (a parked one first, the one
// parked first reused first; else a new one) and takes them back by destroying or parking them
// inactive under its own object. Both events reach the instance's root through
// `IUIPoolBehaviour`, looked up afresh each time (root components only, in component order).
//
// Instances are kept by handle and keyed by instance id (never reused), templates by their asset,
// whose shared pointer the pool holds, so neither key can be taken by a newcomer. Giving back what
// the pool does not hold (twice, foreign, destroyed, forgotten by Clean) is silently ignored.
// The callbacks run under the dispatch guard. Main thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/scene/scene_template.h"

namespace ZUI {

using UITemplate = std::shared_ptr<const Engine::SceneTemplate>;

/// The instances of one template.
class UIPoolObjList {
public:
    /// A parked instance (destroyed ones dropped with an error), else a new one under `parent`
    /// placed by the template's local values. Parked ones come back still inactive.
    Engine::SceneObject* Spawn(const UITemplate& prefab, Engine::Transform& parent);
    /// Takes a handed-out instance back (parked unless `destroy`); false when it was not out.
    bool Despawn(Engine::SceneObject& ins, bool destroy);
    /// Destroys every instance when `destroy`; forgets them either way.
    void Clean(bool destroy);

    std::vector<Engine::Ref<Engine::SceneObject>> _spawned;
    std::vector<Engine::Ref<Engine::SceneObject>> _despawned;
};

class UIPool : public Engine::Behaviour {
public:
    /// An instance of the template, active, under this object, told `OnUISpawned`. Null (with an
    /// error) without a template.
    Engine::SceneObject* Spawn(const UITemplate& prefab);
    /// Takes an instance back: destroyed when `destroy`, else deactivated and parked under this
    /// object keeping its world position. `OnUIDespawn` runs first, when the instance has already
    /// left both maps.
    void Despawn(Engine::SceneObject* ins, bool destroy);
    /// Forgets every instance of every template (destroying them first when `destroy`).
    void Clean(bool destroy);

    /// The list of a template, or null.
    UIPoolObjList* ListOf(const UITemplate& prefab) const;
    /// Whether an instance is handed out by this pool.
    bool IsSpawned(const Engine::SceneObject& ins) const;

protected:
    struct TemplateEntry {
        UITemplate prefab;
        std::unique_ptr<UIPoolObjList> list;
    };
    struct InstanceEntry {
        Engine::InstanceId id = 0;
        UIPoolObjList* list = nullptr;
    };
    // Both in insertion order.
    std::vector<TemplateEntry> _templateToList;
    std::vector<InstanceEntry> _insToList;
};

}  // namespace ZUI
