// Scenes from downloaded bundles: once ReqScene made one loadable the scene manager loads it from
// the bundle, checked as patched data; every other name still comes from the scene folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/bundle_writer.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/load_queue.h"
#include "engine/scene/scene_manager.h"
#include "framework/resources/res_manager.h"
#include "tests/framework/support/temp_dir.h"

using namespace ZPlugin::Update;
using Engine::SceneManager;
using Engine::SceneObject;

namespace {

// Used by two tests as the text of a bundled scene; finding BonusRoot after a load therefore shows
// that the scene came from a bundle and not from the folder, whose one scene holds FolderMenu.
const char* const kBonus = R"({"schema": 1, "objects": [{"name": "BonusRoot"}]})";

class BundleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DataPaths::SetPersistentDataPath(temp_.Path() / "data");
        const auto scenes = temp_.Path() / "scenes";
        Engine::FileSystem::CreateDirectories(scenes);
        Engine::FileSystem::WriteAllText(scenes / "Menu.json",
                                         R"({"schema": 1, "objects": [{"name": "FolderMenu"}]})");
        // The scene manager is one shared object, so this setting would outlast the test; TearDown
        // puts an empty folder back.
        manager_.SetSceneFolder(scenes);
        Engine::FileSystem::CreateDirectories(ResManager::FullDownloadDir());
    }
    void TearDown() override { manager_.SetSceneFolder({}); }

    // A downloaded bundle file holding scenes by path.
    static void WriteBundle(std::string_view file,
                            std::initializer_list<std::pair<const char*, const char*>> scenes) {
        Engine::BundleWriter writer;
        for (const auto& [path, text] : scenes)
            writer.AddScene(path, "json", text);
        Engine::FileSystem::WriteAllText(ResManager::FullDownloadDir() / file, writer.Build());
    }
    // Starts a load and runs one frame, which is enough for both kinds to finish: the tests read
    // the result straight from the returned operation without stepping again.
    std::shared_ptr<Engine::SceneLoadOperation> Load(std::string name, bool async) {
        auto op = async ? manager_.LoadSceneAsync(std::move(name)) : manager_.LoadScene(name);
        runner_.Step();
        return op;
    }
    // Asynchronous requests are answered through the load queue, not by frames, so a test has to
    // poll it before it looks at the answers.
    static void Poll() {
        for (int i = 0; i < 4; ++i)
            Engine::LoadQueue::Main().Poll();
    }

    FrameworkTest::TempDir temp_;
    Engine::HeadlessRunner runner_;
    SceneManager& manager_ = SceneManager::Get();
};

}  // namespace

TEST_F(BundleSceneTest, ASceneHeldOnlyByABundleLoadsOnceRequested) {
    WriteBundle("Bonus", {{"Scenes/Bonus.json", kBonus}});
    ResManager& m = ResManager::Ins();
    // Both rounds share the same managers and the same file. The second round works only because
    // the first load gave the bundle up, which the CanLoad check at the end of the round confirms.
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        m.ReadDownloadDir();
        EXPECT_FALSE(manager_.CanLoad("Bonus"));  // not requested yet
        if (async) {
            std::vector<bool> answers;
            m.ReqSceneAsync("Bonus", [&](bool ok) { answers.push_back(ok); });
            Poll();
            // Comparing the whole list catches a callback that never ran as well as one that ran
            // twice.
            EXPECT_EQ(answers, std::vector<bool>{true});
        } else {
            EXPECT_TRUE(m.ReqScene("Bonus"));
        }
        EXPECT_TRUE(manager_.CanLoad("Bonus"));
        auto op = Load("Bonus", async);
        ASSERT_TRUE(op->succeeded()) << op->error();
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Bonus");
        EXPECT_NE(SceneObject::Find("BonusRoot"), nullptr);
        // The load unloaded the bundle: loading it again takes a new request.
        EXPECT_FALSE(manager_.CanLoad("Bonus"));
        runner_.Step();  // the caches empty one frame after a load
    }
}

TEST_F(BundleSceneTest, BadScenesInABundleLogAndLoadTheRestOrFailCleanly) {
    // The first object names a component type that is not registered. The load must still succeed,
    // keep that object and go on to the next one, with a warning that names the type.
    WriteBundle("Odd", {{"Scenes/Odd.json", R"({"schema": 1, "objects": [
        {"name": "Shell", "components": [{"type": "Game.NoSuchController"}]},
        {"name": "Kept"}]})"}});
    // The bundle itself is well formed and only the scene text inside is not JSON, so the request
    // below succeeds and the failure appears at the load.
    WriteBundle("Junk", {{"Scenes/Junk.json", "{not json"}});
    ResManager& m = ResManager::Ins();
    m.ReadDownloadDir();
    ASSERT_TRUE(m.ReqScene("Odd"));
    {
        Engine::Log::Capture log;
        auto op = Load("Odd", false);
        ASSERT_TRUE(op->succeeded()) << op->error();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Game.NoSuchController")) << log.Text();
        EXPECT_NE(SceneObject::Find("Shell"), nullptr);
        EXPECT_NE(SceneObject::Find("Kept"), nullptr);
    }
    runner_.Step();  // the caches empty one frame after a load
    ASSERT_TRUE(m.ReqScene("Junk"));
    {
        Engine::Log::Capture log;
        auto op = Load("Junk", false);
        // Finished and succeeded are separate answers: a failed load must still end, or its caller
        // would wait forever.
        ASSERT_TRUE(op->isDone());
        EXPECT_FALSE(op->succeeded());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Junk")) << log.Text();
        // A failed load leaves the previous scene active with its objects, so Odd and Kept are
        // still there.
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Odd");
        EXPECT_NE(SceneObject::Find("Kept"), nullptr);
    }
}

TEST_F(BundleSceneTest, NamesABundleDoesNotHoldComeFromTheFolder) {
    // "Menu" is a downloaded file, but its bundle holds another scene; "Bonus" is held, but
    // under another name the folder answers for.
    WriteBundle("Menu", {{"Scenes/Other.json", kBonus}});
    WriteBundle("Bonus", {{"Scenes/Bonus.json", kBonus}});
    ResManager& m = ResManager::Ins();
    m.ReadDownloadDir();
    EXPECT_TRUE(m.ReqScene("Bonus"));
    // True here does not mean that a bundle was found; the null SceneBundle on the next line shows
    // that the downloaded file of the same name was not taken.
    EXPECT_TRUE(m.ReqScene("Menu"));  // the folder has it
    EXPECT_EQ(m.SceneBundle("Menu"), nullptr);
    // Requesting "Menu" does not make the other scene inside that file loadable as a side effect.
    EXPECT_FALSE(manager_.CanLoad("Other"));
    auto op = Load("Menu", false);
    ASSERT_TRUE(op->succeeded()) << op->error();
    EXPECT_NE(SceneObject::Find("FolderMenu"), nullptr);
    EXPECT_EQ(SceneObject::Find("BonusRoot"), nullptr);
}
