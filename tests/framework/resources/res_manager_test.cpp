/*
 * Checks how resources are looked up when a downloaded patch file may replace a built-in asset.
 * Each test writes bundles into the download folder, lets the shared manager scan it, then loads
 * by resource path and compares the text or object that comes back. A load tries the patch first
 * and falls back to the built-in store, and only patched results enter the cache. Files written
 * after a scan count only after ReadDownloadDir, and asynchronous answers arrive while the load
 * queue is polled. Since the manager outlives a single call, tests undo the stores, probes and
 * folders they install.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/audio/audio_clip.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/bundle_writer.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/load_queue.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_template.h"
#include "framework/crypto/key_asset.h"
#include "framework/resources/atlas.h"
#include "framework/resources/patch_writer.h"
#include "framework/resources/res_manager.h"
#include "framework/resources/u_resources.h"
#include "tests/framework/support/temp_dir.h"

using namespace ZPlugin::Update;
using Engine::TextAsset;

namespace {

// A built-in store and a download folder in a fresh temporary folder.
class ResManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.Path();
        Engine::FileSystem::CreateDirectories(root_ / "res" / "UI");
        Engine::FileSystem::WriteAllText(root_ / "res" / "UI" / "Shop.txt", "built-in shop");
        Engine::FileSystem::WriteAllText(root_ / "res" / "UI" / "Tip.txt", "built-in tip");
        Engine::DataPaths::SetPersistentDataPath(root_ / "data");
        store_ = std::make_unique<Engine::AssetStore>(root_ / "res");
        // The manager gets a bare pointer while the fixture keeps ownership, so TearDown must take
        // it back before store_ is destroyed.
        ResManager::UseBuiltInStore(store_.get());
    }
    void TearDown() override { ResManager::UseBuiltInStore(nullptr); }

    ResManager& Manager() { return ResManager::Ins(); }
    // A patch file in the download folder holding one text asset.
    void WritePatch(std::string_view fileName, std::string_view assetName, std::string_view text) {
        // File name and asset name are separate arguments, so a test can write a file whose name
        // fits a resource path while the asset inside does not.
        Engine::BundleWriter writer;
        writer.AddAsset(assetName, "txt", text);
        Engine::FileSystem::CreateDirectories(ResManager::FullDownloadDir());
        Engine::FileSystem::WriteAllText(ResManager::FullDownloadDir() / fileName, writer.Build());
    }
    // A patch made the way the patch tool makes them.
    void WriteToolPatch(std::string_view resourcePath, std::string_view text) {
        Engine::FileSystem::WriteAllText(root_ / "source.txt", text);
        PatchWriter::Write(ResManager::FullDownloadDir(), resourcePath, root_ / "source.txt");
    }
    static std::string TextOf(const std::shared_ptr<const Engine::Asset>& asset) {
        auto text = Engine::AssetCast<TextAsset>(asset);
        return text ? text->Text() : "<none>";
    }
    static void Poll(int times = 4) {
        for (int i = 0; i < times; ++i)
            Engine::LoadQueue::Main().Poll();
    }

    // Declared first and so destroyed last: the folder outlives the store that reads from it.
    FrameworkTest::TempDir temp_;
    Engine::HeadlessRunner runner_;
    std::filesystem::path root_;
    std::unique_ptr<Engine::AssetStore> store_;
};

}  // namespace

TEST_F(ResManagerTest, FirstUseCreatesTheDownloadFolderAndLoadsBuiltIn) {
    // Must come before the first Manager() call, since that first use creates the folder.
    EXPECT_FALSE(std::filesystem::exists(ResManager::FullDownloadDir()));
    EXPECT_EQ(TextOf(Manager().Load("UI/Shop", Engine::AssetTypeOf<TextAsset>())), "built-in shop");
    EXPECT_TRUE(std::filesystem::is_directory(ResManager::FullDownloadDir()));
    EXPECT_EQ(Manager().CachedCount(), 0u);  // built-in results are never cached here
    EXPECT_EQ(Manager().Load("UI/Missing", Engine::AssetTypeOf<TextAsset>()), nullptr);
}

TEST_F(ResManagerTest, PatchFileWinsAndIsCachedUntilAfterTheNextScene) {
    // Written before the manager is first used, so its first scan already finds the file and no
    // rescan is needed.
    WriteToolPatch("UI/Shop", "patched shop");
    ResManager& m = Manager();
    const auto first = m.Load("UI/Shop", Engine::AssetTypeOf<TextAsset>());
    EXPECT_EQ(TextOf(first), "patched shop");
    EXPECT_EQ(TextOf(m.Load("UI/Tip", Engine::AssetTypeOf<TextAsset>())), "built-in tip");
    // The cache key is the path alone: another type gets the same object.
    EXPECT_EQ(m.Load("UI/Shop", Engine::AssetTypeOf<Engine::Asset>()), first);

    WriteToolPatch("UI/Shop", "second patch");  // not read while cached
    EXPECT_EQ(m.Load("UI/Shop", Engine::AssetTypeOf<TextAsset>()), first);

    // A real scene load: the cache survives the loading frame and is emptied
    // in the next one; the manager itself survives the load.
    auto& scenes = Engine::SceneManager::Get();
    // The scene folder belongs to the shared scene manager, so the old value is kept and put back
    // at the end of the test.
    const auto folder = scenes.sceneFolder();
    scenes.SetSceneFolder(root_ / "Scenes");
    Engine::FileSystem::CreateDirectories(root_ / "Scenes");
    Engine::FileSystem::WriteAllText(root_ / "Scenes" / "Level_1.json",
                                     R"({"schema": 1, "objects": []})");
    scenes.LoadScene("Level_1");
    runner_.Step();
    // The first frame runs the scene load and still has the entry; the second empties the cache,
    // and only then does the load further down read the second patch.
    EXPECT_EQ(m.CachedCount(), 1u);
    runner_.Step();
    EXPECT_EQ(m.CachedCount(), 0u);
    EXPECT_EQ(&ResManager::Ins(), &m);
    EXPECT_EQ(m.sceneObject().name(), "ResManager(AUTO)");
    EXPECT_EQ(TextOf(m.Load("UI/Shop", Engine::AssetTypeOf<TextAsset>())), "second patch");
    scenes.SetSceneFolder(folder);
}

TEST_F(ResManagerTest, BadOrIncompletePatchesFallBackToTheBuiltInAsset) {
    // The file name matches "UI/Shop" and the bundle opens, but its only asset is called "Other".
    // This is a different failure from the garbage files below, which do not open at all.
    WritePatch("UI_!_Shop", "Other", "wrong asset");
    Engine::FileSystem::CreateDirectories(ResManager::FullDownloadDir());
    Engine::FileSystem::WriteAllText(ResManager::FullDownloadDir() / "UI_!_Tip", "garbage bytes");
    Engine::FileSystem::WriteAllText(ResManager::FullDownloadDir() / "UI_!_New", "garbage bytes");
    Engine::Log::Capture log;
    ResManager& m = Manager();
    EXPECT_EQ(TextOf(m.Load("UI/Shop", Engine::AssetTypeOf<TextAsset>())), "built-in shop");
    EXPECT_EQ(TextOf(m.Load("UI/Tip", Engine::AssetTypeOf<TextAsset>())), "built-in tip");
    EXPECT_EQ(m.Load("UI/New", Engine::AssetTypeOf<TextAsset>()), nullptr);  // nothing built in
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "UI_!_Tip"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "holds no TextAsset \"Shop\""));
    // Fallback results are not cached, so a later good patch is not hidden behind a built-in
    // asset.
    EXPECT_EQ(m.CachedCount(), 0u);
    // A failed file is not read again until the next rescan: one warning, not one per load.
    const std::size_t warnings = log.Count(Engine::LogLevel::Warning);
    EXPECT_EQ(TextOf(m.Load("UI/Tip", Engine::AssetTypeOf<TextAsset>())), "built-in tip");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), warnings);

    // The rescan forgets which files failed, so the asynchronous loads below really try the bad
    // files again instead of going straight to the store.
    m.ReadDownloadDir();
    // Keyed by path, so the check does not depend on the order in which the three answers arrive.
    std::map<std::string, std::string> got;
    for (const char* path : {"UI/Tip", "UI/Shop", "UI/New"})
        m.LoadAsync(path, Engine::AssetTypeOf<TextAsset>(),
                    [&got, path](auto asset) { got[path] = TextOf(asset); });
    Poll();
    EXPECT_EQ(got,
              (std::map<std::string, std::string>{
                  {"UI/New", "<none>"}, {"UI/Shop", "built-in shop"}, {"UI/Tip", "built-in tip"}}));
    EXPECT_EQ(m.CachedCount(), 0u);
}

// An empty record of every asset type in a patch: the loader's error is a warning and the game
// goes on with the asset it shipped, synchronously and asynchronously.
TEST_F(ResManagerTest, EmptyPatchRecordsOfEveryLoaderFallBackToTheShippedAsset) {
    // With no store installed the manager falls back to the main store, the same one that the
    // expected assets are loaded from below.
    ResManager::UseBuiltInStore(nullptr);  // the shipped assets
    const struct {
        const char* path;
        const char* type;  // the record's type (its file extension)
        const Engine::AssetType& asked;
    } cases[] = {
        {"Art/Materials/Trim", "mat", Engine::AssetTypeOf<Engine::Material>()},
        {"Art/Meshes/Wheel_r12_w10", "mesh", Engine::AssetTypeOf<Engine::Mesh>()},
        {"UI", "atlas", Engine::AssetTypeOf<Atlas>()},
        {"UI", "atlas", Engine::AssetTypeOf<Engine::SpriteAtlas>()},
        {"Art/Parks/Park1", "png", Engine::AssetTypeOf<Engine::Texture2D>()},
        {"Art/Parks/Park1", "png", Engine::AssetTypeOf<Engine::Sprite>()},
        {"Audio/BigRewardGet", "wav", Engine::AssetTypeOf<Engine::AudioClip>()},
        {"Prefabs/Board/Coin", "json", Engine::AssetTypeOf<Engine::SceneTemplate>()},
        {"DESKey", "json", Engine::AssetTypeOf<ZPlugin::Security::DESKeyAsset>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " as " + std::string(c.asked.Name()));
        const std::string_view path = c.path;
        Engine::BundleWriter writer;
        // Keeps the part after the last slash: "Art/Parks/Park1" gives "Park1". For "UI" there is
        // no slash, rfind returns npos, and npos + 1 wraps to 0, so the whole name is kept.
        writer.AddAsset(path.substr(path.rfind('/') + 1), c.type, "");
        Engine::FileSystem::CreateDirectories(ResManager::FullDownloadDir());
        Engine::FileSystem::WriteAllText(
            ResManager::FullDownloadDir() / ResManager::DownloadName(path), writer.Build());
        // Each case puts a new file into the folder, and the manager sees it only after a rescan.
        Manager().ReadDownloadDir();
        const auto shipped = Engine::AssetStore::Main().Load(path, c.asked);
        ASSERT_NE(shipped, nullptr);

        Engine::Log::Capture log;
        // Compares pointers, not contents: the fallback has to hand out the very object the store
        // gave for this path and type.
        EXPECT_EQ(Manager().Load(path, c.asked), shipped);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "the built-in asset is used"));
        // The synchronous load has just marked the file as failed; without this rescan the
        // asynchronous load would not open the record at all.
        Manager().ReadDownloadDir();
        std::shared_ptr<const Engine::Asset> later;
        Manager().LoadAsync(path, c.asked, [&](auto asset) { later = asset; });
        Poll();
        EXPECT_EQ(later, shipped);
        EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0u);
        // Two pairs of cases share a path, so each one removes its file and the next starts from
        // an empty folder.
        Engine::FileSystem::DeleteFile(ResManager::FullDownloadDir() /
                                       ResManager::DownloadName(path));
    }
}

TEST_F(ResManagerTest, ConcurrentAsyncLoadsOfOnePathMerge) {
    WritePatch("UI_!_Shop", "Shop", "patched shop");
    ResManager& m = Manager();
    std::vector<std::pair<int, std::shared_ptr<const Engine::Asset>>> got;
    m.LoadAsync("UI/Shop", Engine::AssetTypeOf<TextAsset>(),
                [&](auto a) { got.emplace_back(1, a); });
    m.LoadAsync("UI/Shop", Engine::AssetTypeOf<Engine::Asset>(),
                [&](auto a) { got.emplace_back(2, a); });
    m.LoadAsync("UI/Shop", Engine::AssetTypeOf<TextAsset>(), {});  // an empty callback is skipped
    // Nothing is cached yet, so no callback may run inside LoadAsync itself; answers come only
    // from polling.
    EXPECT_TRUE(got.empty());
    Poll();
    // Three requests but two answers, given in the order of the requests. The second asked for
    // another type and still receives the same object.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 1);
    EXPECT_EQ(got[1].first, 2);
    EXPECT_EQ(got[0].second, got[1].second);
    EXPECT_EQ(TextOf(got[0].second), "patched shop");
    EXPECT_EQ(m.CachedCount(), 1u);
    // Cached now: answered at once.
    bool immediate = false;
    m.LoadAsync("UI/Shop", Engine::AssetTypeOf<TextAsset>(),
                [&](auto a) { immediate = a == got[0].second; });
    // Checked without another Poll: on a cache hit the callback runs before LoadAsync returns.
    EXPECT_TRUE(immediate);
}

TEST_F(ResManagerTest, RescanDuringAnAsyncLoad) {
    WritePatch("UI_!_Shop", "Shop", "old patch");
    ResManager& m = Manager();
    std::string before, after;
    m.LoadAsync("UI/Shop", Engine::AssetTypeOf<TextAsset>(), [&](auto a) { before = TextOf(a); });
    // Replaces the file while the first load is still waiting for its answer. The rescan then
    // keeps the second request from joining that load, which would give it the old text.
    WritePatch("UI_!_Shop", "Shop", "new patch");
    m.ReadDownloadDir();
    m.LoadAsync("UI/Shop", Engine::AssetTypeOf<TextAsset>(), [&](auto a) { after = TextOf(a); });
    Poll();
    EXPECT_EQ(before, "old patch");  // the overtaken load still answers its caller
    EXPECT_EQ(after, "new patch");   // a request after the rescan loads the new file
    // The overtaken load finishes as well but must not leave its old asset in the cache, or this
    // load would return it.
    EXPECT_EQ(TextOf(m.Load("UI/Shop", Engine::AssetTypeOf<TextAsset>())), "new patch");
}

TEST_F(ResManagerTest, UResourcesTypedLoadsAndNames) {
    WritePatch("UI_!_Shop", "Shop", "patched shop");
    EXPECT_EQ(UResources::Load<TextAsset>("UI/Shop")->Text(), "patched shop");
    EXPECT_EQ(UResources::Load<TextAsset>("UI/Nothing"), nullptr);
    // Each slash becomes "_!_", so a nested resource path turns into one flat file name in the
    // download folder.
    EXPECT_EQ(ResManager::DownloadName("Effects/Boom"), "Effects_!_Boom");
    // ReqFile expects the name of the downloaded file; the resource path of the same asset finds
    // nothing.
    EXPECT_TRUE(UResources::ReqFile("UI_!_Shop").has_value());
    EXPECT_FALSE(UResources::ReqFile("UI/Shop").has_value());

    std::string got;
    UResources::LoadAsync<TextAsset>(
        "UI/Tip", std::function<void(std::shared_ptr<const TextAsset>)>(
                      [&](std::shared_ptr<const TextAsset> t) { got = t->Text(); }));
    Poll();
    EXPECT_EQ(got, "built-in tip");
}

TEST_F(ResManagerTest, StreamingAssetPathPrefersADownloadedStem) {
    ResManager& m = Manager();
    // Nothing has been downloaded yet, so the answer is the shipped file. The Manager() call above
    // also created the download folder that the next write needs.
    EXPECT_EQ(m.GetUpdatedStreamingAssetPath("language.txt"),
              "file://" + (Engine::DataPaths::StreamingAssetsPath() / "language.txt").string());
    // The downloaded file carries the stem only: "language.txt" is looked up as "language", and
    // the returned path has no extension either.
    Engine::FileSystem::WriteAllText(ResManager::FullDownloadDir() / "language", "en");
    m.ReadDownloadDir();
    EXPECT_EQ(m.GetUpdatedStreamingAssetPath("language.txt"),
              "file://" + (ResManager::FullDownloadDir() / "language").string());
}

TEST_F(ResManagerTest, ScenesFromDownloadedBundles) {
    Engine::BundleWriter writer;
    // The scene is stored by its full path but requested as "Bonus", the file name without folder
    // and extension.
    writer.AddScene("Scenes/Bonus.json", "json", "{}");
    Engine::FileSystem::CreateDirectories(ResManager::FullDownloadDir());
    Engine::FileSystem::WriteAllText(ResManager::FullDownloadDir() / "Bonus", writer.Build());
    Engine::FileSystem::WriteAllText(ResManager::FullDownloadDir() / "Broken", "not a bundle");
    ResManager& m = Manager();
    EXPECT_TRUE(m.ReqScene("Bonus"));
    EXPECT_NE(m.SceneBundle("Bonus"), nullptr);
    // Two ways to fail: "Broken" exists but is not a bundle, while "Nowhere" has no file at all.
    // Both answer false instead of throwing.
    EXPECT_FALSE(m.ReqScene("Broken"));
    EXPECT_FALSE(m.ReqScene("Nowhere"));
    // The probe tells the manager which scenes are built in. It is shared state, so it is removed
    // again right after the check.
    ResManager::UseSceneProbe([](std::string_view name) { return name == "Menu"; });
    EXPECT_TRUE(m.ReqScene("Menu"));  // a built-in scene
    ResManager::UseSceneProbe(nullptr);
    // The synchronous request above left the bundle held; clearing it makes the asynchronous
    // requests start from the file again.
    m.ClearSceneCaches();
    std::vector<bool> answers;
    m.ReqSceneAsync("Bonus", [&](bool ok) { answers.push_back(ok); });
    m.ReqSceneAsync("Bonus", [&](bool ok) { answers.push_back(ok); });
    Poll();
    // Requests for the same scene that overlap must each get their own answer, even if they share
    // one load.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(ResManagerTest, PatchWriterNamesAndRefusals) {
    // The "out" folder does not exist beforehand, so Write has to create it; it returns the path
    // of the file it wrote.
    const auto file = PatchWriter::Write(root_ / "out", "Effects/Boom", root_ / "res/UI/Tip.txt");
    EXPECT_EQ(file, root_ / "out" / "Effects_!_Boom");
    EXPECT_THROW(PatchWriter::Write(root_ / "out", "../up", root_ / "res/UI/Tip.txt"),
                 std::invalid_argument);
    // A path ending in a slash has no asset name after it, so it is refused just like one that
    // climbs out of the folder.
    EXPECT_THROW(PatchWriter::Write(root_ / "out", "UI/", root_ / "res/UI/Tip.txt"),
                 std::invalid_argument);
    // Here the resource path is fine and only the source file is missing, which is reported as a
    // file error and not as a bad argument.
    EXPECT_THROW(PatchWriter::Write(root_ / "out", "UI/X", root_ / "missing.txt"),
                 Engine::FileError);
}
