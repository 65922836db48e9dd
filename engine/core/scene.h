// Scenes: named, ordered sets of root objects, kept in load order, plus the persistent set of
// objects that survive scene loads. The scene manager (engine/scene/) decides what to load; this
// is the bookkeeping every query and the frame share.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    /// A number unique for the life of the process.
    int handle() const { return handle_; }
    /// False once unloaded. A scene object stays valid after its unload (until the world resets),
    /// so code holding it can ask.
    bool isLoaded() const { return loaded_; }
    bool isPersistent() const { return persistent_; }

    /// The roots in order (objects being destroyed are no longer listed).
    const std::vector<SceneObject*>& GetRootObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

    /// Places a root object at the end of this scene's roots: a dormant tree wakes up (create and
    /// enable steps depth first, in component order); a root of another scene moves here. A
    /// child object raises std::invalid_argument.
    void AddRoot(SceneObject& root);

    // --- the registry --------------------------------------------------------------------------
    /// A new, empty scene at the end of the load order.
    static Scene& Create(std::string name);
    /// The scene that objects made in code join.
    static Scene& Active();
    static void SetActive(Scene& scene);
    /// The loaded scenes in load order (the persistent set not included).
    static std::vector<Scene*> Loaded();
    /// The set of objects that survive scene loads.
    static Scene& Persistent();
    /// The first loaded scene with the name, or null.
    static Scene* Find(std::string_view name);
    /// Destroys every root of the scene (as `Destroy` does, so children may rescue themselves in
    /// their disable step) and takes it out of the load order at once. When it was active, the
    /// first remaining loaded scene becomes active (a fresh one when none is left).
    static void Unload(Scene& scene);

private:
    friend class World;
    friend class SceneObject;
    friend class Transform;

    Scene(std::string name, int handle, bool persistent)
        : name_(std::move(name)), handle_(handle), persistent_(persistent) {}

    std::string name_;
    int handle_ = 0;
    bool loaded_ = true;
    bool persistent_ = false;
    std::vector<SceneObject*> roots_;
};

/// Moves the root of `object` into the persistent set, so it survives scene loads.
void DontDestroyOnLoad(SceneObject& object);

}  // namespace Engine
