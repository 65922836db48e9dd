/*
 * Builds scene objects, attaches their components and moves root objects between scenes, while the
 * World singleton holds the scenes and the dormant roots. Structural edits are written to the
 * objects first and then reported with World::HierarchyChanged, or World::Refresh for a single new
 * component, so the world reacts to finished state. A scene pointer is kept on roots only, and
 * everything below a root finds its scene by climbing. The tag and name lookups share one walk,
 * VisitLoaded over VisitDepthFirst, which a visitor ends by returning false.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/project_settings.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace Engine {
namespace {

SceneObject::ComponentFactory& Factory() {
    // A function-local static is built on first use, so installing a factory does not depend on
    // the initialisation order of globals in other source files. It stays empty until
    // SetComponentFactory runs.
    static SceneObject::ComponentFactory f;
    return f;
}

}  // namespace

SceneObject::SceneObject(std::string name, bool withRect) : Object(std::move(name)) {
    std::unique_ptr<Transform> t(withRect ? new RectTransform() : new Transform());
    // The transform is wired by hand rather than through AttachComponent, which would call
    // World::Refresh on an object that has no place in a scene yet. Pushing it here first is what
    // keeps it at the front of the component order.
    t->owner_ = this;
    t->order_ = World::Get().NextCreationOrder();
    t->canDisable_ = false;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, bool withRect) {
    auto* o = new SceneObject(std::move(name), withRect);
    Scene& s = World::Get().ActiveScene();
    o->scene_ = &s;
    s.roots_.push_back(o);
    // Reported last, once scene_ and the scene's root list agree about the new object.
    World::Get().HierarchyChanged(*o);
    return o;
}

SceneObject* SceneObject::Create(std::string name, Transform& parent, bool withRect) {
    SceneObject* o = CreateDormant(std::move(name), withRect);
    // Until this call the object sits among the dormant roots. Under a dormant parent it remains
    // dormant, because scene() looks at the topmost object.
    o->transform_->SetParent(&parent, false);
    return o;
}

SceneObject* SceneObject::CreateDormant(std::string name, bool withRect) {
    auto* o = new SceneObject(std::move(name), withRect);
    World::Get().AddDormantRoot(*o);
    return o;
}

RectTransform* SceneObject::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform_);
}

void SceneObject::SetTag(std::string tag) {
    if (!ProjectSettings::Get().HasTag(tag)) {
        throw std::invalid_argument("The tag \"" + tag + "\" is not defined in the project.");
    }
    tag_ = std::move(tag);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("A layer lies in 0-31, not " + std::to_string(layer) + ".");
    }
    layer_ = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
    // The first call checks the range before anything is written, so a bad layer throws with the
    // whole tree unchanged. Inactive descendants are changed too.
    SetLayer(layer);
    for (Transform* child : transform_->children_)
        child->owner_->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    // Setting the same value again reports nothing, so it triggers no enable or disable steps.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::Get().HierarchyChanged(*this);
}

Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->transform_->parent_ != nullptr)
        o = o->transform_->parent_->owner_;
    return o->scene_;
}

SceneObject* SceneObject::ParentObject() const {
    return transform_->parent_ != nullptr ? transform_->parent_->owner_ : nullptr;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("AttachComponent needs a component.");
    if (component->owner_ != nullptr) {
        throw std::invalid_argument("The component is attached to an object already.");
    }
    if (destroyed_) {
        throw std::logic_error("Cannot add a component to the destroyed object \"" + name() +
                               "\".");
    }
    // The raw pointer is taken before the move empties `component`. Owner, order and list entry
    // must all be in place before Refresh: the create and enable steps may run there, and
    // Component::GetComponent goes through owner_.
    Component* c = component.get();
    c->owner_ = this;
    c->order_ = World::Get().NextCreationOrder();
    components_.push_back(std::move(component));
    World::Get().Refresh(*c);
    return c;
}

Component* SceneObject::AddComponent(std::string_view typeName) {
    std::unique_ptr<Component> c;
    // Calling an empty std::function would throw std::bad_function_call, so a missing factory
    // takes the same path as an unknown name and ends in the exception below.
    if (Factory()) c = Factory()(typeName);
    if (!c) {
        throw std::invalid_argument("No component type is registered as \"" +
                                    std::string(typeName) + "\".");
    }
    return AttachComponent(std::move(c));
}

void SceneObject::SetComponentFactory(ComponentFactory factory) {
    Factory() = std::move(factory);
}

std::vector<Component*> SceneObject::GetAllComponents() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_)
        out.push_back(c.get());
    return out;
}

bool SceneObject::VisitDepthFirst(bool includeInactive,
                                  const std::function<bool(const SceneObject&)>& visit) const {
    // Skips the whole subtree but returns true, so the walk goes on with the siblings. False is
    // reserved for a visitor that asked to stop.
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    // Copied so that a visitor may change the child list without invalidating the loop. The copy
    // is made after this object's own visit, so children added during that visit are still walked.
    auto children = transform_->children_;
    for (Transform* child : children) {
        if (!child->owner_->VisitDepthFirst(includeInactive, visit)) return false;
    }
    return true;
}

void SceneObject::VisitLoaded(const std::function<bool(const SceneObject&)>& visit) {
    World& w = World::Get();
    auto visitScene = [&](const Scene& s) {
        auto roots = s.roots_;
        for (SceneObject* r : roots) {
            if (!r->VisitDepthFirst(false, visit)) return false;
        }
        return true;
    };
    // The persistent scene goes first, so when a persistent object and a scene object share a
    // name, Find returns the persistent one.
    if (!visitScene(w.PersistentScene())) return;
    for (const auto& s : w.scenes()) {
        if (!visitScene(*s)) return;
    }
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    const SceneObject* found = nullptr;
    VisitLoaded([&](const SceneObject& o) {
        if (o.tag_ == tag) found = &o;
        return found == nullptr;
    });
    // The walk hands out const references, but the objects are created non-const, so casting the
    // const away is legal.
    return const_cast<SceneObject*>(found);
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    VisitLoaded([&](const SceneObject& o) {
        if (o.tag_ == tag) out.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    return out;
}

SceneObject* SceneObject::Find(std::string_view name) {
    const SceneObject* found = nullptr;
    VisitLoaded([&](const SceneObject& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    });
    return const_cast<SceneObject*>(found);
}

// --- scenes -------------------------------------------------------------------------------------

void Scene::AddRoot(SceneObject& root) {
    if (root.transform().parent() != nullptr) {
        throw std::invalid_argument("Only a root object can be added to a scene: \"" + root.name() +
                                    "\".");
    }
    if (!loaded_) {
        throw std::logic_error("The scene \"" + name_ + "\" is unloaded; \"" + root.name() +
                               "\" cannot join it.");
    }
    // Objects being destroyed are no longer listed as roots, so the erase below would find nothing
    // to remove.
    if (root.destroyed_) return;
    // A root that is already here keeps its position, and no change is reported.
    if (root.scene_ == this) return;
    World& w = World::Get();
    if (root.scene_ != nullptr) {
        auto& old = root.scene_->roots_;
        // Relies on the rule that a root with a scene_ is listed in that scene, since erase needs
        // an iterator to a real element.
        old.erase(std::find(old.begin(), old.end(), &root));
    } else {
        w.RemoveDormantRoot(root);
    }
    root.scene_ = this;
    roots_.push_back(&root);
    w.HierarchyChanged(root);
}

Scene& Scene::Create(std::string name) {
    return World::Get().CreateScene(std::move(name));
}
Scene& Scene::Active() {
    return World::Get().ActiveScene();
}
void Scene::SetActive(Scene& scene) {
    // Unloaded scenes and the persistent set are ignored without an error, so this call cannot
    // make new objects land in either.
    if (scene.loaded_ && !scene.persistent_) World::Get().SetActiveScene(scene);
}
std::vector<Scene*> Scene::Loaded() {
    std::vector<Scene*> out;
    for (const auto& s : World::Get().scenes())
        out.push_back(s.get());
    return out;
}
Scene& Scene::Persistent() {
    return World::Get().PersistentScene();
}
Scene* Scene::Find(std::string_view name) {
    for (const auto& s : World::Get().scenes()) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}
void Scene::Unload(Scene& scene) {
    World::Get().UnloadScene(scene);
}

void DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->transform().parent() != nullptr)
        root = &root->transform().parent()->sceneObject();
    // AddRoot would wake a dormant tree, so templates and trees still being built are left alone.
    if (root->isDormant()) return;
    Scene::Persistent().AddRoot(*root);
}

}  // namespace Engine
