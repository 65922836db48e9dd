/*
 * Resolves an asset path to a downloaded patch bundle first and to the built-in store otherwise,
 * for blocking and queued loads alike. ReadDownloadDir lists the download folder into
 * DownloadedFiles, which the asset, scene and streaming lookups consult, so it has to run before
 * them; Awake sees to that. Queued loads hold the State weakly and remember the generation they
 * began in, so a result from before a rescan still reaches its callers but not the new caches.
 * Scenes take their own route: ReqScene keeps a bundle, the scene manager reads its text through
 * SceneText, and OnSceneLoaded then unloads it.
 */
#include "framework/resources/res_manager.h"

#include <set>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/text/text_util.h"
#include "engine/platform/asset_bundle.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_request.h"
#include "engine/platform/file_system.h"
#include "engine/platform/load_queue.h"
#include "engine/scene/scene_manager.h"

namespace ZPlugin::Update {

namespace {

ResManager* gInstance = nullptr;
// Not owned. BuiltIn() hands out a reference to it, so a store set here must outlive every load
// that uses it.
const Engine::AssetStore* gStore = nullptr;
std::function<bool(std::string_view)> gSceneProbe;

const Engine::AssetStore& BuiltIn() {
    return gStore ? *gStore : Engine::AssetStore::Main();
}

std::string_view LastPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Cuts the folder and the last extension: "Scenes/Bonus.json" gives "Bonus" and "a.b.txt" gives
// "a.b". A dot in first place is no extension, so ".cfg" stays ".cfg" instead of becoming empty.
std::string StemOf(std::string_view path) {
    std::string_view name = LastPart(path);
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

// Every callback is isolated: one that throws is logged and the rest still run.
template <class Callback, class Value>
void CallAll(const std::vector<Callback>& callbacks, const Value& value) {
    // Walks the caller's own vector, so nothing may be appended to it while callbacks run. The
    // finish steps therefore take a load out of its queue before they call this. Empty callbacks
    // are legal entries and are skipped.
    for (const Callback& cb : callbacks) {
        if (!cb) continue;
        try {
            cb(value);
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    }
}

}  // namespace

// One running load and everyone waiting for it. The queue and the pending engine callbacks share
// ownership, so it survives a rescan that empties the queue.
struct ResManager::AssetLoad {
    std::string path;
    // Kept by address after LoadAsync returns, so the type passed in must live at least as long as
    // the load.
    const Engine::AssetType* type = nullptr;
    std::uint64_t generation = 0;
    bool fromBundle = false;
    std::string fileName;  // the patch file it is read from, when fromBundle
    std::vector<AssetCallback> callbacks;
};

struct ResManager::SceneLoad {
    std::string name;
    std::uint64_t generation = 0;
    std::vector<SceneCallback> callbacks;
};

// Lives behind a shared_ptr apart from the component, so a late completion can find out through a
// weak_ptr that the manager is gone. The maps use std::less<> so that a string_view can be looked
// up without building a string.
struct ResManager::State {
    std::map<std::string, std::filesystem::path, std::less<>> DownloadedFiles;
    std::map<std::string, std::shared_ptr<const Engine::Asset>, std::less<>> CachedObjects;
    std::map<std::string, std::shared_ptr<Engine::AssetBundle>, std::less<>> CachedSceneBundles;
    std::map<std::string, std::shared_ptr<AssetLoad>, std::less<>> AsyncLoadingQueue;
    std::map<std::string, std::shared_ptr<SceneLoad>, std::less<>> AsyncLoadingSceneQueue;
    // Patch files (with the type asked for) that failed to load in this scan.
    std::set<std::pair<std::string, const Engine::AssetType*>> FailedPatches;
    // Bumped by every rescan: a load started before it must not fill the new caches.
    std::uint64_t generation = 0;
};

ResManager::ResManager() : state_(std::make_shared<State>()) {}

// Covers an instance destroyed without OnDestroy. The scene source set in Awake captures no
// pointer and asks Existing() each time, so it then simply finds no instance.
ResManager::~ResManager() {
    if (gInstance == this) gInstance = nullptr;
}

void ResManager::Awake() {
    Behaviour::Awake();
    gInstance = this;
    ReadDownloadDir();
    sceneLoadedToken_ = Engine::SceneManager::Get().sceneLoaded.Add(
        [this](Engine::Scene& scene) { OnSceneLoaded(scene); });
    // Scenes made loadable by ReqScene come from their bundles, ahead of the built-in ones.
    Engine::SceneManager::Get().SetSceneSource(
        [](std::string_view name) -> std::optional<std::string> {
            const ResManager* live = Existing();
            return live ? live->SceneText(name) : std::nullopt;
        });
}

// The scene source is dropped only by the current instance, since a later Awake may have installed
// its own. The sceneLoaded handler captures this, so it is removed in either case.
void ResManager::OnDestroy() {
    Behaviour::OnDestroy();
    if (gInstance == this) {
        gInstance = nullptr;
        Engine::SceneManager::Get().SetSceneSource({});
    }
    Engine::SceneManager::Get().sceneLoaded.Remove(sceneLoadedToken_);
}

ResManager& ResManager::Ins() {
    if (Existing() == nullptr) {
        Engine::SceneObject* carrier = Engine::SceneObject::Create(std::string(AUTO_NAME));
        Engine::DontDestroyOnLoad(*carrier);
        // Relies on AddComponent running Awake before it returns: Awake is what sets gInstance,
        // which is dereferenced below.
        carrier->AddComponent<ResManager>();
    }
    return *gInstance;
}

// An instance that is no longer alive counts as none even while gInstance still points at it, so
// Ins() makes a fresh one.
ResManager* ResManager::Existing() {
    return gInstance != nullptr && gInstance->alive() ? gInstance : nullptr;
}

std::filesystem::path ResManager::FullDownloadDir() {
    // Appended without a leading slash, because an absolute right-hand side would replace the
    // persistent path instead of extending it.
    return Engine::DataPaths::PersistentDataPath() / "Update";
}

std::string ResManager::DownloadName(std::string_view path) {
    return Engine::Text::ReplaceAll(path, "/", DIR_SPLIT);
}

// Loads in flight are not cancelled. Emptying the queues lets a new request for the same path
// start afresh from the new file list, while the old load still answers the callers it collected.
void ResManager::ReadDownloadDir() {
    State& s = *state_;
    s.DownloadedFiles.clear();
    s.CachedObjects.clear();
    s.CachedSceneBundles.clear();
    s.AsyncLoadingQueue.clear();
    s.AsyncLoadingSceneQueue.clear();
    s.FailedPatches.clear();
    // A load that began in generation 4 finds 5 here when it ends, and so leaves the caches alone.
    ++s.generation;
    const std::filesystem::path dir = FullDownloadDir();
    try {
        if (!Engine::FileSystem::IsDirectory(dir)) {
            Engine::FileSystem::CreateDirectories(dir);
            // A folder just made has no patches, so the file map stays empty and loads go to the
            // built-in store.
            return;
        }
        for (const std::filesystem::path& file : Engine::FileSystem::ListFiles(dir)) {
            s.DownloadedFiles.emplace(file.filename().string(), file);
        }
    } catch (const std::exception& e) {
        // A folder that cannot be made or listed is not fatal: files not entered in the map are
        // treated as not downloaded.
        Engine::Log::Exception(e);
    }
}

namespace {

std::string NoAssetReason(std::string_view path, const Engine::AssetType& type) {
    return "it holds no " + std::string(type.Name()) + " \"" + std::string(LastPart(path)) + "\"";
}

}  // namespace

// Keyed by file and type together, so a bundle that failed as one type may still be tried as
// another. Types are told apart by address.
bool ResManager::PatchFailed(const State& s, const std::string& fileName,
                             const Engine::AssetType& type) {
    return s.FailedPatches.contains({fileName, &type});
}

void ResManager::ReportFailedPatch(State& s, std::string_view path, const Engine::AssetType& type,
                                   const std::string& fileName, const std::string& why) {
    // Remembered until the next rescan: the updater rescans after replacing a file, and until then
    // the same file would fail the same way at every load.
    s.FailedPatches.insert({fileName, &type});
    // Looked up only to word the warning; the callers go to the built-in store whatever the
    // answer.
    const bool builtIn = BuiltIn().Contains(path);
    Engine::Log::Warning("ResManager: cannot load \"" + std::string(path) + "\" from " + fileName +
                         ": " + why +
                         (builtIn ? "; the built-in asset is used" : "; nothing is loaded"));
}

std::shared_ptr<const Engine::Asset> ResManager::Load(std::string_view path,
                                                      const Engine::AssetType& type) {
    State& s = *state_;
    if (auto it = s.CachedObjects.find(path); it != s.CachedObjects.end()) return it->second;
    const auto file = s.DownloadedFiles.find(DownloadName(path));
    // A patch that already failed for this type goes straight to the built-in store, which avoids
    // reading the file and logging the warning again.
    if (file == s.DownloadedFiles.end() || PatchFailed(s, file->first, type))
        return BuiltIn().Load(path, type);
    std::shared_ptr<const Engine::Asset> asset;
    std::string why;
    try {
        const std::string bytes = Engine::FileSystem::ReadAllText(file->second);
        const auto bundle = Engine::AssetBundle::LoadFromMemory(bytes);
        asset = bundle->LoadAsset(LastPart(path), type);
        bundle->Unload();
        // A bundle that opens but lacks the asset raises nothing, so the reason is made here.
        // Read, open and loader errors arrive through the catch, and both kinds meet at the null
        // check below.
        if (!asset) why = NoAssetReason(path, type);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!asset) {
        // A damaged patch gives nothing of its own: the game goes on with what it shipped, and
        // the updater replaces the file on its next check.
        ReportFailedPatch(s, path, type, file->first, why);
        return BuiltIn().Load(path, type);
    }
    s.CachedObjects.emplace(std::string(path), asset);
    return asset;
}

void ResManager::LoadAsync(std::string_view path, const Engine::AssetType& type,
                           AssetCallback onDone) {
    State& s = *state_;
    if (auto it = s.CachedObjects.find(path); it != s.CachedObjects.end()) {
        // A cached asset is delivered before LoadAsync returns, so callers must be ready for
        // onDone to run inside the call. It goes through CallAll so that a throwing callback is
        // logged here as well.
        if (onDone) CallAll(std::vector<AssetCallback>{std::move(onDone)}, it->second);
        return;
    }
    if (auto it = s.AsyncLoadingQueue.find(path); it != s.AsyncLoadingQueue.end()) {
        // Joins the running load. An empty onDone is stored too and skipped at the end.
        it->second->callbacks.push_back(std::move(onDone));
        return;
    }
    auto load = std::make_shared<AssetLoad>();
    load->path = std::string(path);
    load->type = &type;
    load->generation = s.generation;
    load->callbacks.push_back(std::move(onDone));
    // Queued before any work starts, so a request made while the bundle is pending joins this load
    // instead of reading the file twice.
    s.AsyncLoadingQueue.emplace(load->path, load);

    // The loads may outlive this object: they hold its state weakly.
    std::weak_ptr<State> weak = state_;
    const auto file = s.DownloadedFiles.find(DownloadName(path));
    if (file == s.DownloadedFiles.end() || PatchFailed(s, file->first, type)) {
        LoadBuiltInAsync(weak, load);
        return;
    }
    load->fromBundle = true;
    // Copied, because a rescan can clear the map entry before a late failure has to name the file.
    load->fileName = file->first;
    std::string bytes;
    try {
        bytes = Engine::FileSystem::ReadAllText(file->second);
    } catch (const std::exception& e) {
        // The read happens during the call, but its failure still ends in the store's LoadAsync,
        // so the callers get the built-in asset through the same finish step.
        FallBackAsync(weak, load, e.what());
        return;
    }
    // The bundle opens at the next poll and the asset is read at the one after, as the
    // engine's own asynchronous bundle loads do.
    Engine::AssetBundle::LoadFromMemoryAsync(
        std::move(bytes), [weak, load](std::shared_ptr<Engine::AssetBundle> bundle) {
            if (!bundle) {
                FallBackAsync(weak, load, "not a valid bundle");
                return;
            }
            // The closure owns the bundle until the asset has been read, and the shared load keeps
            // the path and type valid for that long.
            Engine::LoadQueue::Main().Enqueue([weak, load, bundle] {
                std::shared_ptr<const Engine::Asset> asset;
                std::string why;
                try {
                    asset = bundle->LoadAsset(LastPart(load->path), *load->type);
                    if (!asset) why = NoAssetReason(load->path, *load->type);
                } catch (const std::exception& e) {
                    why = e.what();
                }
                bundle->Unload();
                if (!asset) {
                    FallBackAsync(weak, load, why);
                    return;
                }
                // The temporary shared_ptr from lock() lives until this call returns, so the raw
                // pointer stays valid even if a callback destroys the manager. It is null when the
                // manager is already gone.
                FinishAssetLoad(weak.lock().get(), load, std::move(asset));
            });
        });
}

void ResManager::LoadBuiltInAsync(const std::weak_ptr<State>& weak,
                                  const std::shared_ptr<AssetLoad>& load) {
    // A fallback arrives here with the flag still true from its bundle attempt. Left set,
    // FinishAssetLoad would cache the built-in asset as if it came from the patch.
    load->fromBundle = false;  // built-in results are never cached here
    BuiltIn().LoadAsync(load->path, *load->type,
                        [weak, load](std::shared_ptr<const Engine::Asset> asset) {
                            FinishAssetLoad(weak.lock().get(), load, std::move(asset));
                        });
}

// The failure is remembered only when no rescan came in between. After one, the same file name may
// stand for a new download that deserves its own attempt, so the old failure is just logged.
void ResManager::FallBackAsync(const std::weak_ptr<State>& weak,
                               const std::shared_ptr<AssetLoad>& load, const std::string& why) {
    if (const std::shared_ptr<State> s = weak.lock(); s && s->generation == load->generation) {
        ReportFailedPatch(*s, load->path, *load->type, load->fileName, why);
    } else {
        Engine::Log::Warning("ResManager: cannot load \"" + load->path + "\" from " +
                             load->fileName + ": " + why);
    }
    LoadBuiltInAsync(weak, load);
}

void ResManager::FinishAssetLoad(State* s, const std::shared_ptr<AssetLoad>& load,
                                 std::shared_ptr<const Engine::Asset> asset) {
    if (s != nullptr) {
        // After a rescan the queue may hold a newer load for the same path, so the entry is erased
        // only if it is this very load. Erasing before the callbacks run lets a callback request
        // the path again without joining a load that is already finishing.
        if (auto it = s->AsyncLoadingQueue.find(load->path);
            it != s->AsyncLoadingQueue.end() && it->second == load) {
            s->AsyncLoadingQueue.erase(it);
        }
        // Only bundle results are cached, and only into the caches of the scan
        // the load began in: a rescan may have replaced the file meanwhile.
        if (asset && load->fromBundle && load->generation == s->generation &&
            !s->CachedObjects.contains(load->path)) {
            s->CachedObjects.emplace(load->path, asset);
        }
    }
    // Everyone who joined this load gets its result, also after a rescan.
    CallAll(load->callbacks, asset);
}

std::optional<std::filesystem::path> ResManager::ReqFile(std::string_view name) const {
    const auto it = state_->DownloadedFiles.find(name);
    if (it == state_->DownloadedFiles.end()) return std::nullopt;
    return it->second;
}

std::string ResManager::GetUpdatedStreamingAssetPath(std::string_view path) const {
    // Only the stem is looked up, so the folder plays no part: "cfg/language.txt" and
    // "language.txt" are both overridden by a downloaded file named "language".
    if (const auto file = ReqFile(StemOf(path))) return "file://" + file->string();
    const std::string full = (Engine::DataPaths::StreamingAssetsPath() / path).string();
    // A streaming folder that is itself a URL already carries a scheme and must not get a second
    // one.
    if (full.find("://") != std::string::npos) return full;
    return "file://" + full;
}

std::shared_ptr<Engine::FileRequest> ResManager::LoadStreamingAsset(std::string_view path) const {
    return Engine::ReadFileUrl(GetUpdatedStreamingAssetPath(path));
}

void ResManager::LoadStreamingAssetAsync(std::string_view path, FileRequestCallback onDone) const {
    Engine::ReadFileUrlAsync(GetUpdatedStreamingAssetPath(path), std::move(onDone));
}

// A probe, when set, decides alone, ahead of both the kept bundles and the scene manager.
bool ResManager::CanLoadScene(const State& s, std::string_view name) {
    if (gSceneProbe) return gSceneProbe(name);
    if (s.CachedSceneBundles.contains(name)) return true;
    return Engine::SceneManager::Get().CanLoad(name);
}

std::shared_ptr<Engine::AssetBundle> ResManager::SceneBundle(std::string_view sceneName) const {
    const auto it = state_->CachedSceneBundles.find(sceneName);
    return it == state_->CachedSceneBundles.end() ? nullptr : it->second;
}

namespace {

// Compares stems, because bundles list scenes by path while callers ask by bare name:
// "Scenes/Bonus.json" matches "Bonus".
bool HoldsScene(const Engine::AssetBundle& bundle, std::string_view name) {
    for (const std::string& scenePath : bundle.GetAllScenePaths()) {
        if (StemOf(scenePath) == name) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> ResManager::SceneText(std::string_view sceneName) const {
    const std::shared_ptr<Engine::AssetBundle> bundle = SceneBundle(sceneName);
    // An unloaded bundle stays in the map until the caches are cleared a frame later, so being
    // found there does not mean it can still be read.
    if (!bundle || bundle->IsUnloaded()) return std::nullopt;
    // The bundle's scene records carry paths ("Scenes/Bonus.json"); the name is the file stem.
    for (const Engine::AssetBundle::Record& r : bundle->Records()) {
        if (r.kind == Engine::BundleFormat::Kind::Scene && StemOf(r.name) == sceneName) {
            return std::string(bundle->Content(r));
        }
    }
    return std::nullopt;
}

bool ResManager::ReqScene(std::string_view path) {
    State& s = *state_;
    // Looked up as given, without the DownloadName conversion: a scene bundle is a file named
    // exactly like the scene.
    const auto file = s.DownloadedFiles.find(path);
    if (!s.CachedSceneBundles.contains(path) && file != s.DownloadedFiles.end()) {
        try {
            auto bundle =
                Engine::AssetBundle::LoadFromMemory(Engine::FileSystem::ReadAllText(file->second));
            // A bundle that lacks the scene is not kept, since CanLoadScene takes presence in this
            // map as proof that the scene is there.
            if (HoldsScene(*bundle, path)) s.CachedSceneBundles.emplace(std::string(path), bundle);
        } catch (const std::exception& e) {
            Engine::Log::Warning("ResManager: cannot open the scene bundle " + file->first + ": " +
                                 e.what());
        }
    }
    // Asked even when the bundle failed to open, so a scene the scene manager can load by itself
    // still gives true.
    return CanLoadScene(s, path);
}

void ResManager::ReqSceneAsync(std::string_view path, SceneCallback onDone) {
    State& s = *state_;
    const auto file = s.DownloadedFiles.find(path);
    if (s.CachedSceneBundles.contains(path) || file == s.DownloadedFiles.end()) {
        // With nothing to open, the answer is given before the call returns.
        if (onDone) CallAll(std::vector<SceneCallback>{std::move(onDone)}, CanLoadScene(s, path));
        return;
    }
    if (auto it = s.AsyncLoadingSceneQueue.find(path); it != s.AsyncLoadingSceneQueue.end()) {
        it->second->callbacks.push_back(std::move(onDone));
        return;
    }
    auto load = std::make_shared<SceneLoad>();
    load->name = std::string(path);
    load->generation = s.generation;
    load->callbacks.push_back(std::move(onDone));
    s.AsyncLoadingSceneQueue.emplace(load->name, load);
    std::weak_ptr<State> weak = state_;
    // Shared by the failed read, which passes null, and the bundle load, so every caller is
    // answered in either case. The load leaves the queue first, and the bundle is kept only if no
    // rescan came in between and it really holds the scene.
    auto finish = [weak, load](std::shared_ptr<Engine::AssetBundle> bundle) {
        const std::shared_ptr<State> st = weak.lock();
        if (st) {
            if (auto it = st->AsyncLoadingSceneQueue.find(load->name);
                it != st->AsyncLoadingSceneQueue.end() && it->second == load) {
                st->AsyncLoadingSceneQueue.erase(it);
            }
            if (bundle && load->generation == st->generation && HoldsScene(*bundle, load->name) &&
                !st->CachedSceneBundles.contains(load->name)) {
                st->CachedSceneBundles.emplace(load->name, bundle);
            }
        }
        // Asks for the state of things now, not whether this bundle was kept, so the result can be
        // true after a failed read. With the manager gone it is false.
        CallAll(load->callbacks, st != nullptr && CanLoadScene(*st, load->name));
    };
    std::string bytes;
    try {
        bytes = Engine::FileSystem::ReadAllText(file->second);
    } catch (const std::exception& e) {
        Engine::Log::Warning("ResManager: cannot read " + file->first + ": " + e.what());
        finish(nullptr);
        return;
    }
    Engine::AssetBundle::LoadFromMemoryAsync(std::move(bytes), finish);
}

void ResManager::OnSceneLoaded(Engine::Scene&) {
    for (auto& [name, bundle] : state_->CachedSceneBundles)
        bundle->Unload();
    // The wait lets the new scene's objects share cached assets during their first frame.
    StartRoutine(ClearCachesNextFrame());
}

Engine::Routine ResManager::ClearCachesNextFrame() {
    co_await Engine::NextFrame();
    ClearSceneCaches();
}

void ResManager::ClearSceneCaches() {
    state_->CachedObjects.clear();
    state_->CachedSceneBundles.clear();
}

std::size_t ResManager::CachedCount() const {
    return state_->CachedObjects.size();
}

std::shared_ptr<const Engine::Asset> ResManager::LoadBuiltIn(std::string_view path,
                                                             const Engine::AssetType& type) {
    return BuiltIn().Load(path, type);
}

void ResManager::UseBuiltInStore(const Engine::AssetStore* store) {
    gStore = store;
}

void ResManager::UseSceneProbe(std::function<bool(std::string_view)> probe) {
    gSceneProbe = std::move(probe);
}

}  // namespace ZPlugin::Update
