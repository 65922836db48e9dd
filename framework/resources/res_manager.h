// The asset loader under UResources: files downloaded by the patch updater
// override the built-in store. A downloaded file named after an asset path
// ("UI/Shop" -> "UI_!_Shop", the download folder is flat) is a bundle that
// holds that asset. A patch that cannot give its asset (not a bundle, no such
// asset, content its loader refuses) logs a warning and the built-in asset of
// that name is used, so a damaged download never stops the game. Assets taken from bundles are
// cached by path until the next scene load (plus one frame); built-in results are never cached
// here. Concurrent async loads of one path are merged into one. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/platform/asset.h"
#include "framework/resources/typed_loads.h"

namespace Engine {
class Scene;
class AssetBundle;
class AssetStore;
class FileRequest;
}  // namespace Engine

namespace ZPlugin::Update {

using SceneCallback = std::function<void(bool)>;
using FileRequestCallback = std::function<void(std::shared_ptr<Engine::FileRequest>)>;

class ResManager : public Engine::Behaviour {
public:
    static constexpr std::string_view DOWNLOAD_DIR_NAME = "/Update/";
    static constexpr std::string_view DIR_SPLIT = "_!_";
    /// The object made when Ins() finds no instance.
    static constexpr std::string_view AUTO_NAME = "ResManager(AUTO)";

    ResManager();
    ~ResManager() override;

    /// The live instance; on first use a persistent object "ResManager(AUTO)"
    /// (kept across scene loads) is made to carry it.
    static ResManager& Ins();
    /// The instance if one exists, else null (never makes one).
    static ResManager* Existing();
    /// The download folder: the persistent data folder + "/Update/".
    static std::filesystem::path FullDownloadDir();
    /// The download-folder file name of an asset path ("/" -> "_!_").
    static std::string DownloadName(std::string_view path);

    /// Forgets every cache and queue and lists the download folder again
    /// (creating it when missing). The updater calls it after changing files.
    void ReadDownloadDir();

    /// The asset at `path` of `type`: cached, else from the downloaded file,
    /// else (no such file, or one that cannot give the asset) built-in.
    std::shared_ptr<const Engine::Asset> Load(std::string_view path, const Engine::AssetType& type);
    /// The same, completed on the load queue; requests for one path merge.
    void LoadAsync(std::string_view path, const Engine::AssetType& type, AssetCallback onDone);

    /// The downloaded file named exactly `name`, if any.
    std::optional<std::filesystem::path> ReqFile(std::string_view name) const;

    /// The URL of a streaming asset: a downloaded file named after its stem
    /// wins ("language.txt" -> "language"), else the streaming-assets folder.
    std::string GetUpdatedStreamingAssetPath(std::string_view path) const;

    /// Reads a streaming asset (through GetUpdatedStreamingAssetPath) now;
    /// the request is done, with an error text when the file cannot be read.
    std::shared_ptr<Engine::FileRequest> LoadStreamingAsset(std::string_view path) const;
    /// The same at the next load-queue poll; `onDone` (if any) gets the request.
    void LoadStreamingAssetAsync(std::string_view path, FileRequestCallback onDone) const;

    /// Makes a scene from a downloaded bundle named `path` loadable; true when
    /// the scene can be loaded now.
    bool ReqScene(std::string_view path);
    void ReqSceneAsync(std::string_view path, SceneCallback onDone);
    /// The bundle that made a scene loadable, or null.
    std::shared_ptr<Engine::AssetBundle> SceneBundle(std::string_view sceneName) const;
    /// The text of a scene made loadable by ReqScene, until the next scene load unloads its
    /// bundle; the scene manager reads scenes through it before its scene folder.
    std::optional<std::string> SceneText(std::string_view sceneName) const;

    /// After a scene load: scene bundles are unloaded now, and the caches are
    /// emptied one frame later, so a scene's objects share what they loaded.
    void OnSceneLoaded(Engine::Scene& scene);
    /// Empties the object and scene-bundle caches.
    void ClearSceneCaches();

    /// Number of assets cached from bundles (tests and diagnostics).
    std::size_t CachedCount() const;

    /// The built-in asset only, never a patch's (the flying coin of the boards); null when none.
    static std::shared_ptr<const Engine::Asset> LoadBuiltIn(std::string_view path,
                                                            const Engine::AssetType& type);

    /// Test seam: the built-in store to read (null: the main one).
    static void UseBuiltInStore(const Engine::AssetStore* store);
    /// Test seam: whether a scene of that name can be loaded (null: a kept
    /// scene bundle holds it, or the scene manager can load it).
    static void UseSceneProbe(std::function<bool(std::string_view)> probe);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct State;
    struct AssetLoad;
    struct SceneLoad;

    static bool CanLoadScene(const State& s, std::string_view name);
    static void FinishAssetLoad(State* s, const std::shared_ptr<AssetLoad>& load,
                                std::shared_ptr<const Engine::Asset> asset);
    static bool PatchFailed(const State& s, const std::string& fileName,
                            const Engine::AssetType& type);
    static void ReportFailedPatch(State& s, std::string_view path, const Engine::AssetType& type,
                                  const std::string& fileName, const std::string& why);
    static void LoadBuiltInAsync(const std::weak_ptr<State>& weak,
                                 const std::shared_ptr<AssetLoad>& load);
    static void FallBackAsync(const std::weak_ptr<State>& weak,
                              const std::shared_ptr<AssetLoad>& load, const std::string& why);
    Engine::Routine ClearCachesNextFrame();

    std::shared_ptr<State> state_;
    std::uint64_t sceneLoadedToken_ = 0;
};

}  // namespace ZPlugin::Update
