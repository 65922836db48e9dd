/*
 * Carries a scene load from request to swap. A request makes an operation and queues it unless it
 * has already failed; ProcessLoads later builds what is not yet built and swaps good results in
 * for the loaded scenes. The operation holds the state between these steps: built_ says that
 * building was tried, done_ that the load has ended, well or badly, and roots_ the dormant trees
 * waiting in between.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/path_safety.h"

namespace Engine {

namespace {
constexpr const char* kSlotName = "SceneManager";
}

SceneManager& SceneManager::Get() {
    static SceneManager manager;
    return manager;
}

void SceneManager::SetSceneFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
}

std::filesystem::path SceneManager::sceneFolder() const {
    return folder_.empty() ? DataPaths::AssetsPath() / "Scenes" : folder_;
}

std::optional<std::string> SceneManager::FromSource(std::string_view name) const {
    if (!sceneSource_) return std::nullopt;
    return sceneSource_(name);
}

bool SceneManager::CanLoad(std::string_view name) const {
    // The name is checked before the source is asked or a path is formed from it.
    if (!PathSafety::IsSafeFileName(std::string(name) + ".json")) return false;
    return FromSource(name) || InFolder(name);
}

bool SceneManager::InFolder(std::string_view name) const {
    // With an error code, a missing folder or an unreadable path counts as false instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(sceneFolder() / (std::string(name) + ".json"), ec);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(std::string name) {
    auto op = std::make_shared<SceneLoadOperation>(std::move(name));
    Build(*op);
    // A failed build is already done and is not queued; a good one waits for ProcessLoads to swap
    // it in.
    if (!op->done_) pending_.push_back(op);
    EnsureFrameSlot();
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string name) {
    auto op = std::make_shared<SceneLoadOperation>(std::move(name));
    pending_.push_back(op);
    EnsureFrameSlot();
    return op;
}

int SceneManager::sceneCount() {
    return static_cast<int>(Scene::Loaded().size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto scenes = Scene::Loaded();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(index)];
}

Scene& SceneManager::GetActiveScene() {
    return Scene::Active();
}

void SceneManager::EnsureFrameSlot() {
    Application* app = Application::Current();
    if (!app) return;  // without a running frame the owner calls ProcessLoads itself
    auto names = app->SlotNames(FrameSlot::SceneLoads);
    // The slot is looked up by name on the current application, so repeated loads add it once and
    // a new application gets its own.
    if (std::find(names.begin(), names.end(), kSlotName) != names.end()) return;
    app->AddToSlot(FrameSlot::SceneLoads, kSlotName, [] { SceneManager::Get().ProcessLoads(); });
}

void SceneManager::Fail(SceneLoadOperation& op, const std::string& error) {
    op.error_ = error;
    op.done_ = true;
    Log::Error("Scene \"" + op.name_ + "\" cannot load: " + error);
}

void SceneManager::Build(SceneLoadOperation& op) {
    // Set before the first return, so ProcessLoads does not build an operation again. Success
    // leaves done_ false, which Swap then sets.
    op.built_ = true;
    if (!PathSafety::IsSafeFileName(op.name_ + ".json")) return Fail(op, "no such scene");
    try {
        // Text from the scene source is downloaded content: checked as patched data.
        std::optional<std::string> text = FromSource(op.name_);
        DataSource source = DataSource::Patched;
        if (!text) {
            if (!InFolder(op.name_)) return Fail(op, "no such scene");
            text = FileSystem::ReadAllText(sceneFolder() / (op.name_ + ".json"));
            source = source_;
        }
        SceneData data = SceneData::FromText(*text, op.name_);
        if (data.isTemplate) return Fail(op, "the file is a template, not a scene");
        // The loop keeps the returned BuiltTrees alive while it runs. Its problems are not needed
        // here, as the loader has logged them.
        for (SceneObject* r : SceneLoader::Build(data, source, op.name_).roots) {
            op.roots_.emplace_back(r);
        }
    } catch (const std::exception& e) {
        Fail(op, e.what());
    }
}

void SceneManager::Swap(SceneLoadOperation& op) {
    // The built trees wait as handles: a world reset in between (a test that ended mid-frame)
    // leaves nothing to wake, and the load fails instead of touching freed objects.
    for (const Ref<SceneObject>& r : op.roots_) {
        if (!r) {
            op.roots_.clear();
            return Fail(op, "its objects were destroyed before the load took effect");
        }
    }
    Scene& scene = Scene::Create(op.name_);
    Scene::SetActive(scene);
    for (Scene* s : Scene::Loaded()) {
        if (s != &scene) Scene::Unload(*s);
    }
    // The old scenes' disable and destroy steps run before the new scene wakes up.
    World::Get().ProcessDestroys();
    for (const Ref<SceneObject>& root : op.roots_)
        scene.AddRoot(*root);
    op.roots_.clear();
    op.scene_ = &scene;
    // The operation is finished before listeners run, so they see it as done with its scene set.
    op.done_ = true;
    sceneLoaded.Invoke(scene);
}

void SceneManager::ProcessLoads() {
    // Loads requested while these run (from a scene-loaded listener, say) wait for the next frame.
    auto batch = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before new
    // requests can arrive.
    pending_.clear();
    for (auto& op : batch) {
        if (!op->built_) Build(*op);
        if (op->done_) continue;  // failed
        // Operations are swapped in the order of their requests, so with two good loads in one
        // batch the second replaces the first.
        Swap(*op);
    }
}

}  // namespace Engine
