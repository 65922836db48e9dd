// Scene objects: a name, a tag, a layer (0-31), an own active flag and the derived active-in-
// hierarchy state, an ordered list of components (the transform first), and a place in a scene.
//
// An object belongs to the scene of its root. A root in no scene is dormant: a template or a tree
// being built by the scene loader. Dormant trees get no callbacks and appear in no query; placing
// one into a scene (`Scene::AddRoot`) or under a live parent runs its create and enable steps
// depth first, in component order.
//
// `Destroy(x)` (world.h) kills every handle to x and its components at
// once and takes x out of its parent's children and of every query; the disable pass and the
// destroy pass follow at the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

namespace Engine {

class Scene;
class Transform;
class RectTransform;

class SceneObject final : public Object {
public:
    /// A new, active object at the root of the active scene, with a plain transform or, when
    /// `withRect`, a rect transform (anchors 0-1, pivot 0.5, offsets 0).
    static SceneObject* Create(std::string name = "New Object", bool withRect = false);
    /// The same, parented under `parent` (local placement reset).
    static SceneObject* Create(std::string name, Transform& parent, bool withRect = false);
    /// A dormant object in no scene (for templates and the scene loader).
    static SceneObject* CreateDormant(std::string name = "New Object", bool withRect = false);

    ~SceneObject() override;

    Transform& transform() const { return *transform_; }
    /// The rect transform, or null when the object has a plain one.
    RectTransform* rectTransform() const;

    const std::string& tag() const { return tag_; }
    /// Sets the tag; a tag the project does not define raises std::invalid_argument.
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    int layer() const { return layer_; }
    /// Sets the layer; outside 0-31 raises std::out_of_range.
    void SetLayer(int layer);
    /// Sets the layer of the object and, depth first, every descendant.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    /// Active itself, every ancestor active, in a scene and not being torn down.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own active flag; enable or disable steps run at once down the hierarchy. May be
    /// called from inside the object's own callbacks.
    void SetActive(bool active);

    /// The scene of the object's root, or null for dormant trees.
    Scene* scene() const;
    bool isDormant() const { return scene() == nullptr; }

    // --- components --------------------------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Attaches a component made elsewhere; runs its create and enable steps when the object is
    /// active in the hierarchy.
    Component* AttachComponent(std::unique_ptr<Component> component);
    /// Adds a component by its registered type name ("Game.Car.NormalCar"); an unknown name
    /// raises std::invalid_argument.
    Component* AddComponent(std::string_view typeName);
    /// How names become components: installed by the reflection registry.
    using ComponentFactory = std::function<std::unique_ptr<Component>(std::string_view)>;
    static void SetComponentFactory(ComponentFactory factory);

    /// The first component of type T (or implementing interface T), in component order.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    /// Every component of type T (or implementing interface T), in component order.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// The first T on this object or a descendant, depth first, self first; only objects active in
    /// the hierarchy unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
            for (const auto& c : o.components_) {
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
            return true;
        });
        return out;
    }
    /// The first T on this object or an ancestor, self first.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->ParentObject()) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    /// The components in order (the transform first).
    std::vector<Component*> GetAllComponents() const;
    /// Calls `visit(Component&)` for every component, in component order, without copying the
    /// list; `visit` must not add or remove components.
    template <class F>
    void ForEachComponent(F&& visit) const {
        for (const auto& c : components_)
            visit(*c);
    }
    std::size_t componentCount() const { return components_.size(); }

    // --- queries across the loaded scenes -----------------------------------------------------
    /// The first active object with the tag, in load order (persistent objects first, then each
    /// loaded scene; roots in order, depth first).
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
    /// The first active object with the name, in the same order.
    static SceneObject* Find(std::string_view name);
    /// The first component of type T on an active object, in the same order.
    template <class T>
    static T* FindObjectOfType() {
        T* found = nullptr;
        VisitLoaded([&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        VisitLoaded([&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }

    /// Visits this object and its descendants depth first, self first (children in order, on a
    /// snapshot); `visit` returns false to stop. Inactive subtrees are skipped unless asked.
    /// Returns false when stopped.
    bool VisitDepthFirst(bool includeInactive,
                         const std::function<bool(const SceneObject&)>& visit) const;
    /// Visits every active object of the loaded scenes in query order (see FindWithTag).
    static void VisitLoaded(const std::function<bool(const SceneObject&)>& visit);

    std::string TypeName() const override { return "SceneObject"; }

    /// Whether Destroy was called on this object.
    bool destroyCalled() const { return destroyed_; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend class Component;

    SceneObject(std::string name, bool withRect);
    SceneObject* ParentObject() const;

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool tearingDown_ = false;
    Scene* scene_ = nullptr;  // set on roots only
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace Engine

#include "engine/core/transform.h"
