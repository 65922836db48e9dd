// Scenes held by a scene source (downloaded content) load ahead of the scene folder, are checked
// as patched data, and leave every other name to the folder's strictly checked files.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/scene_test_types.h"

namespace {

using namespace Engine;

class SceneSourceTest : public ::testing::Test {
protected:
    SceneTest::SceneFixture fixture;
    SceneManager& manager = SceneManager::Get();
    // std::less<> lets find take the string_view directly, without building a std::string for the
    // lookup.
    std::map<std::string, std::string, std::less<>> held;  // what the source holds
    // Each name the manager passes to the source, so a test can also prove that it was not asked.
    std::vector<std::string> asked;

    void SetUp() override {
        // The lambda refers to this fixture's members. An empty optional means the source lacks
        // the scene, and the manager then looks in the folder.
        manager.SetSceneSource([this](std::string_view name) -> std::optional<std::string> {
            asked.emplace_back(name);
            const auto it = held.find(name);
            if (it == held.end()) return std::nullopt;
            return it->second;
        });
    }
    // The manager outlives the fixture, so the source has to be taken out before the members it
    // captured are destroyed.
    void TearDown() override { manager.SetSceneSource({}); }

    std::string ActiveName() const { return SceneManager::GetActiveScene().name(); }
};

// Has a BonusCar but no Car, while the folder's Level_1 has a Car. The objects found after a load
// tell which text was used.
const char* const kBonus = R"({"schema": 1, "objects": [
  {"name": "BonusCar", "components": [{"type": "SceneTest.Probe", "fields": {"label": "bonus"}}]}
]})";

TEST_F(SceneSourceTest, ASceneOnlyTheSourceHoldsLoadsAndWinsOverTheFolder) {
    held["Bonus"] = kBonus;
    held["Level_1"] = kBonus;  // the source's text replaces the folder's file
    // Four loads in a row, each replacing the scene before it. "Bonus" shows that the source alone
    // is enough, "Level_1" that it goes first when both have the name.
    for (const char* name : {"Bonus", "Level_1"}) {
        for (bool async : {false, true}) {
            SCOPED_TRACE(std::string(name) + (async ? " async" : " sync"));
            EXPECT_TRUE(manager.CanLoad(name));
            auto op = async ? manager.LoadSceneAsync(name) : manager.LoadScene(name);
            fixture.runner.Step();
            ASSERT_TRUE(op->succeeded()) << op->error();
            EXPECT_EQ(ActiveName(), name);
            EXPECT_NE(SceneObject::Find("BonusCar"), nullptr);
            // This is the check that matters for "Level_1": a Car here would mean that the
            // folder's file had been loaded.
            EXPECT_EQ(SceneObject::Find("Car"), nullptr);
        }
    }
}

TEST_F(SceneSourceTest, SourceTextIsPatchedDataWhileTheFolderStaysStrict) {
    // The folder's Broken.json, strict, fails; the same kind of problem from the source is
    // logged and the rest of the scene loads.
    held["Patched"] = R"({"schema": 1, "objects": [
      {"name": "GameManager", "components": [{"type": "Game.NoSuchController"}]},
      {"name": "Kept", "components": [{"type": "SceneTest.Probe", "fields": {"label": "kept"}}]}
    ]})";
    {
        Log::Capture log;
        auto op = manager.LoadScene("Patched");
        fixture.runner.Step();
        ASSERT_TRUE(op->succeeded()) << op->error();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Game.NoSuchController")) << log.Text();
        // The object stays even though the type of its one component is unknown; what is lost is
        // the component, not its owner.
        EXPECT_NE(SceneObject::Find("GameManager"), nullptr);
        EXPECT_NE(SceneObject::Find("Kept"), nullptr);
    }
    {
        Log::Capture log;
        // The source does not hold this name, so the folder's file is read and checked strictly,
        // even while a source is set.
        auto op = manager.LoadScene("Broken");
        fixture.runner.Step();
        EXPECT_FALSE(op->succeeded());
        // The failed load leaves the scene from the block above active.
        EXPECT_EQ(ActiveName(), "Patched");
    }
}

TEST_F(SceneSourceTest, UnreadableSourceTextFailsCleanly) {
    // Held by the folder, not the source. It is the scene that must still be active after each
    // failure.
    manager.LoadScene("Level_1");
    fixture.runner.Step();
    struct Case {
        const char* text;
        const char* error;  // a part of the error text
    };
    const Case cases[] = {
        {"not json", ""},
        {"", ""},
        {R"({"schema": 1, "root": {"name": "T"}})", "a template, not a scene"},
    };
    for (const Case& c : cases) {
        for (bool async : {false, true}) {
            SCOPED_TRACE(std::string("\"") + c.text + (async ? "\" async" : "\" sync"));
            // The same name gets a new text for each row. Only the text differs between attempts,
            // not the way the load is requested.
            held["Bad"] = c.text;
            Log::Capture log;
            auto op = async ? manager.LoadSceneAsync("Bad") : manager.LoadScene("Bad");
            fixture.runner.Step();
            // Text that cannot be read must still finish the operation within the frame, in sync
            // and async mode alike.
            ASSERT_TRUE(op->isDone());
            EXPECT_FALSE(op->succeeded());
            EXPECT_NE(op->error().find(c.error), std::string::npos) << op->error();
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad")) << log.Text();
            EXPECT_EQ(ActiveName(), "Level_1");
            EXPECT_NE(SceneObject::Find("Car"), nullptr);
        }
    }
}

TEST_F(SceneSourceTest, NamesTheSourceLacksGoToTheFolderAndUnsafeNamesAskNobody) {
    // Nothing is held here, so both answers come from the folder.
    EXPECT_TRUE(manager.CanLoad("Level_1"));
    EXPECT_FALSE(manager.CanLoad("Nowhere"));
    auto op = manager.LoadScene("Level_1");
    fixture.runner.Step();
    ASSERT_TRUE(op->succeeded()) << op->error();
    EXPECT_NE(SceneObject::Find("Car"), nullptr);

    // Drops the lookups made above, so the final check covers the unsafe names alone.
    asked.clear();
    // The source really holds these two names. Their refusal must therefore come from the form of
    // the name, not from a failed lookup.
    held["../Bonus"] = kBonus;
    held["sub/Bonus"] = kBonus;
    Log::Capture log;
    for (const char* name : {"../Bonus", "sub/Bonus", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(manager.CanLoad(name));
        auto bad = manager.LoadScene(name);
        // Read without stepping a frame: such a name is refused in the call itself.
        EXPECT_NE(bad->error().find("no such scene"), std::string::npos) << bad->error();
    }
    // Neither CanLoad nor LoadScene passed one of these names on to the source.
    EXPECT_TRUE(asked.empty());
}

}  // namespace
