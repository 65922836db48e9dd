// The scene manager: loads scene files by name ("Menu", "Level_12") in single mode, which replaces
// every loaded scene; objects marked to survive loads (DontDestroyOnLoad) stay.
//
// Loads always take effect at the end of the frame (the frame's SceneLoads slot): the old scenes
// are unloaded (their disable and destroy steps run), the new scene's objects run their create and
// enable steps in file order, then `sceneLoaded` is raised; their Start follows in the next
// frame's start pass. The synchronous form reads and builds the file at once (so its errors are
// known when it returns) and swaps at the end of the frame; the asynchronous form does both at the
// end of the frame. A load that fails (no such scene, a bad file) completes with an error text,
// logs it and leaves the loaded scenes as they are; it never hangs.
//
// Scene files live in assets/Scenes/<name>.json (SetSceneFolder moves them, for tests). A scene
// source (SetSceneSource) is asked first: a text it gives is patched data (problems are logged
// and the rest loads), while the folder's files are checked as set by SetDataSource. A scene
// name is one plain file name; anything else cannot load, and the source is never asked.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/delegate.h"
#include "engine/core/object.h"
#include "engine/scene/scene_loader.h"

namespace Engine {

class Scene;
class SceneObject;

/// One requested load, as routines and callers follow it.
class SceneLoadOperation : public AsyncOperation {
public:
    explicit SceneLoadOperation(std::string name) : name_(std::move(name)) {}
    const std::string& sceneName() const { return name_; }
    bool isDone() const override { return done_; }
    float progress() const override { return done_ ? 1.0f : (built_ ? 0.9f : 0.0f); }
    /// Empty unless the load failed.
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    /// The loaded scene once done (null on failure).
    Scene* scene() const { return scene_; }

private:
    friend class SceneManager;
    std::string name_;
    std::string error_;
    bool done_ = false;
    bool built_ = false;
    std::vector<Ref<SceneObject>> roots_;  // dormant until the swap
    Scene* scene_ = nullptr;
};

class SceneManager {
public:
    /// Gives the text of a scene it holds, or nothing to leave the name to the scene folder.
    using SceneSource = std::function<std::optional<std::string>(std::string_view name)>;

    static SceneManager& Get();

    /// Where scene files are read from (default, or when set empty: assets/Scenes/).
    void SetSceneFolder(std::filesystem::path folder);
    std::filesystem::path sceneFolder() const;
    /// How strictly scene files are checked (default: shipped, any problem fails the load).
    void SetDataSource(DataSource source) { source_ = source; }
    /// Where scenes are looked for before the folder (downloaded content); empty: none.
    void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }

    /// Whether a scene of that name can be loaded now (a safe name that the scene source
    /// holds or whose file exists).
    bool CanLoad(std::string_view name) const;

    /// Loads in single mode at the end of this frame; the file is read at once.
    std::shared_ptr<SceneLoadOperation> LoadScene(std::string name);
    /// Loads in single mode at the end of this frame; the file is read then.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string name);

    /// The loaded scenes in load order (objects that survive loads are in none of them).
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene& GetActiveScene();

    /// Raised after a loaded scene's create and enable steps, before its starts.
    Delegate<Scene&> sceneLoaded;

    /// Carries out the loads requested so far (the frame calls it at the end of each frame).
    void ProcessLoads();
    /// Number of loads waiting for the end of the frame.
    std::size_t pendingCount() const { return pending_.size(); }

private:
    SceneManager() = default;
    void Build(SceneLoadOperation& op);
    void Swap(SceneLoadOperation& op);
    void Fail(SceneLoadOperation& op, const std::string& error);
    void EnsureFrameSlot();
    std::optional<std::string> FromSource(std::string_view name) const;
    bool InFolder(std::string_view name) const;

    std::filesystem::path folder_;  // empty: the assets folder's Scenes/
    DataSource source_ = DataSource::Shipped;
    SceneSource sceneSource_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
};

}  // namespace Engine
