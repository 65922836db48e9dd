// Scene loads by name: single mode at the end of the frame, the scene-loaded event between the
// create steps and the starts, objects that survive loads, failures that report and never hang.
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "tests/engine/scene/scene_test_types.h"

namespace {

using namespace Engine;
using SceneTest::Journal;

// The scene-loaded event is written into the same journal as the probes' callbacks, so a single
// list comparison checks the order between them.
class SceneManagerTest : public ::testing::Test {
protected:
    SceneTest::SceneFixture fixture;
    SceneManager& manager = SceneManager::Get();

    void SetUp() override {
        token_ =
            manager.sceneLoaded.Add([](Scene& s) { Journal().push_back("loaded " + s.name()); });
    }
    // The manager is shared between tests. A listener left behind would add its "loaded" entry
    // again for each load in later tests.
    void TearDown() override { manager.sceneLoaded.Remove(token_); }

    // Names of the loaded scenes in index order, which makes "exactly this scene is loaded" a
    // single comparison.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) {
            out.push_back(SceneManager::GetSceneAt(i)->name());
        }
        return out;
    }

private:
    std::uint64_t token_ = 0;
};

TEST_F(SceneManagerTest, LoadsTakeEffectAtTheEndOfTheFrameWithTheEventBeforeStarts) {
    // Both rounds use the same manager without a reset, so the async round starts with the Menu
    // scene of the sync round still loaded.
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        Journal().clear();
        auto op = async ? manager.LoadSceneAsync("Menu") : manager.LoadScene("Menu");
        // The request alone changes nothing that can be seen: the operation is pending and no
        // object has woken.
        EXPECT_FALSE(op->isDone());
        EXPECT_TRUE(Journal().empty());
        // The swap happens at the end of this frame, after its starts have run. The new objects
        // therefore get their Start in the second step below.
        fixture.runner.Step();
        ASSERT_TRUE(op->succeeded()) << op->error();
        EXPECT_EQ(Names(), std::vector<std::string>{"Menu"});
        EXPECT_EQ(&SceneManager::GetActiveScene(), op->scene());
        fixture.runner.Step();
        const std::vector<std::string> expected = {"Awake ui",      "OnEnable ui", "Awake menu",
                                                   "OnEnable menu", "loaded Menu", "Start ui",
                                                   "Start menu"};
        // The second round also tears down the first round's menu camera first.
        std::vector<std::string> got = Journal();
        // The first round's menu is torn down before the new one wakes, which puts two entries in
        // front. They are checked and then cut off, so one expected list serves both rounds; the
        // size check keeps the erase within range.
        if (async) {
            ASSERT_GE(got.size(), 2u);
            EXPECT_EQ(got[0], "OnDisable menu");
            EXPECT_EQ(got[1], "OnDestroy menu");
            got.erase(got.begin(), got.begin() + 2);
        }
        EXPECT_EQ(got, expected);
    }
}

TEST_F(SceneManagerTest, SingleModeReplacesScenesButKeepsSurvivors) {
    manager.LoadScene("Menu");
    // This step ends with the swap to Menu, so its objects are awake but not started. That is why
    // "Start ui" and "Start menu" open the journal of the next frame.
    fixture.runner.Step();
    SceneObject* ui = SceneObject::Find("UIRoot");
    ASSERT_NE(ui, nullptr);
    // The object sits in the persistent scene, which a single-mode load does not empty.
    EXPECT_EQ(ui->scene(), &Scene::Persistent());

    Journal().clear();
    manager.LoadScene("Level_1");
    fixture.runner.Step();
    EXPECT_EQ(Names(), std::vector<std::string>{"Level_1"});
    EXPECT_EQ(SceneObject::Find("MenuCamera"), nullptr);
    EXPECT_EQ(SceneObject::Find("UIRoot"), ui);  // survived
    // The menu's starts come first in that frame: the swap waits for the frame's end.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Start ui", "Start menu", "OnDisable menu",
                                        "OnDestroy menu", "Awake manager", "OnEnable manager",
                                        "Awake car", "OnEnable car", "loaded Level_1"}));
    // The reference was set while the trees were being built and must still point to the same Car
    // after they entered the scene.
    auto* controller = SceneObject::Find("GameManager")->GetComponent<SceneTest::Probe>();
    EXPECT_EQ(controller->target.Get(), SceneObject::Find("Car"));
}

TEST_F(SceneManagerTest, FailedLoadsReportAnErrorAndKeepTheLoadedScene) {
    // Gives the failures below something to leave untouched.
    manager.LoadScene("Level_1");
    fixture.runner.Step();

    struct Case {
        const char* name;
        const char* error;
    };
    // The first three names are refused before any scene is read. "Broken" and "NotAScene" exist,
    // and fail because of their content.
    const Case cases[] = {
        {"Level_999", "no such scene"},
        {"../fixtures/scene/Level_1", "no such scene"},
        {"", "no such scene"},
        {"Broken", "unknown type \"Game.NoSuchController\""},
        {"NotAScene", "a template, not a scene"},
    };
    for (const Case& c : cases) {
        for (bool async : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (async ? " async" : " sync"));
            if (std::string(c.error) == "no such scene") {
                EXPECT_FALSE(manager.CanLoad(c.name));
            }
            // A new capture for each attempt, so an error logged by an earlier one cannot satisfy
            // the check.
            Log::Capture log;
            auto op = async ? manager.LoadSceneAsync(c.name) : manager.LoadScene(c.name);
            fixture.runner.Step();
            ASSERT_TRUE(op->isDone());
            EXPECT_FALSE(op->succeeded());
            EXPECT_NE(op->error().find(c.error), std::string::npos) << op->error();
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.name)) << log.Text();
            // A failed load must not take the old scene down first: Level_1 is still the one
            // loaded scene, and its Car still exists.
            EXPECT_EQ(Names(), std::vector<std::string>{"Level_1"});
            EXPECT_NE(SceneObject::Find("Car"), nullptr);
        }
    }
    EXPECT_TRUE(manager.CanLoad("Level_1"));
    EXPECT_TRUE(manager.CanLoad("Broken"));  // it exists; loading it is what fails
}

// Loads and templates dropped from inside the frame's callbacks clean up without complaint.
class Loader : public Behaviour {
public:
    // Keeps the operation and also marks that the load was requested.
    std::shared_ptr<SceneLoadOperation> op;

protected:
    void Update() override {
        // Update runs again in the second frame. Without this return it would request another
        // load, and the count of one error would no longer hold.
        if (op) return;
        op = SceneManager::Get().LoadScene("Broken");
        // The template is built and dropped in one statement, so its cleanup happens in the middle
        // of an update.
        SceneTemplate::FromText(R"({"schema": 1, "root": {"name": "T"}})", "T").reset();
    }
};

TEST_F(SceneManagerTest, LoadsFromInsideCallbacksCleanUpQuietly) {
    SceneObject::Create("Loader")->AddComponent<Loader>();
    Log::Capture log;
    // The second frame gives anything left over from the failed load a chance to complain.
    fixture.runner.StepFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Text();  // the failed load only
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
}

TEST_F(SceneManagerTest, ALoadWhoseObjectsWereTornDownFailsCleanly) {
    auto op = manager.LoadScene("Level_1");  // built now, swapped at the frame's end
    World::Get().Reset();                    // everything goes, the built trees included
    Log::Capture log;
    // The swap finds that its trees are gone. It must finish the operation with an error instead
    // of leaving it pending.
    fixture.runner.Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_NE(op->error().find("destroyed before the load took effect"), std::string::npos);
    EXPECT_EQ(SceneObject::Find("Car"), nullptr);
}

}  // namespace
