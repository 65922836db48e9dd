// The game's start until the start scene exists: the persistent objects and their seams, which
// level is played, and the keys that stand in for the HUD's undo and the dialog's continue.
#include "screens/game_boot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/client.h"
#include "client/game_module.h"
#include "engine/core/scene.h"
#include "engine/gui/gui.h"
#include "engine/native/desktop_native_side.h"
#include "engine/platform/data_paths.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/fx/effect_manager.h"
#include "services/analytics/orbit_center.h"
#include "services/native/native_module.h"
#include "tests/game/game_fixture.h"
#include "ui/sprite/pot_sprite.h"

namespace Screens {
namespace {

using Game::Testing::Harness;

/// The harness with the shipped resources and scenes, and the game started.
struct Booted : Harness {
    // A member rather than a local of the constructor, because the resource manager is handed its
    // address and loads from it while the test runs.
    Engine::AssetStore shipped{"assets/Resources"};

    // The app side as the app has it: the desktop stand-in with its default settings.
    std::shared_ptr<Engine::DesktopNativeSide> native = std::make_shared<Engine::DesktopNativeSide>(
        std::string(Engine::DataPaths::kApplicationId), Engine::DesktopNativeSettings{});

    Booted() {
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
        Engine::SceneManager::Get().SetSceneFolder("assets/Scenes");
        GameClient::NativeModule::ResetForTests();
        ZPlugin::OrbitCenter::OrbitCenter::ResetForTests();
        Engine::NativeSide::Install(native);
        runner.app().AddToSlot(Engine::FrameSlot::Poll, "NativeSide", [this] { native->Tick(); });
    }
    // The client goes first, and one frame runs after its `Destroy` while the native side is still
    // installed; only then is that side removed and the shared state reset for the next test. The
    // client may be null here if a test stopped early.
    ~Booted() {
        Engine::SceneManager::Get().SetSceneFolder({});
        if (GameClient::Client* c = GameClient::Client::Ins()) c->Destroy();
        Frames(1);
        Engine::NativeSide::Install(nullptr);
        GameClient::NativeModule::ResetForTests();
        ZPlugin::OrbitCenter::OrbitCenter::ResetForTests();
    }
    // Returns the persistent root, or null when there is no root, the level fails to load or the
    // step limit of 10 runs out, so callers need a single null check.
    Engine::SceneObject* Start(int level) {
        bool loaded = false;
        // `loaded` is captured by reference because the callback may run during the stepping
        // below, while this call is still on the stack; `level` is copied.
        Engine::SceneObject* root =
            GameBoot::CreatePersistent([&loaded, level] { loaded = GameBoot::LoadLevel(level); });
        if (root == nullptr) return nullptr;
        // The client starts once the app side has answered "init".
        if (!runner.StepUntil([&loaded] { return loaded; }, 10)) return nullptr;
        Frames(2);
        return root;
    }
    static std::string LoadedScene() { return Engine::SceneManager::GetActiveScene().name(); }
};

TEST(GameBoot, MakesThePersistentObjectsOnceAndJoinsTheWinSeam) {
    Booted h;
    Engine::SceneObject* root = h.Start(1);
    ASSERT_NE(root, nullptr);
    // A second call, even without a callback, must hand back the existing root instead of building
    // another.
    EXPECT_EQ(GameBoot::CreatePersistent(), root);
    EXPECT_TRUE(GameClient::Client::IsInited());
    ASSERT_NE(FX::EffectManager::Ins(), nullptr);
    ASSERT_NE(LevelKeys::Ins(), nullptr);
    EXPECT_EQ(Booted::LoadedScene(), "Level_1");

    // A level load keeps them.
    ASSERT_TRUE(GameBoot::LoadLevel(2));
    h.Frames(2);
    EXPECT_EQ(Booted::LoadedScene(), "Level_2");
    EXPECT_NE(FX::EffectManager::Ins(), nullptr);
    EXPECT_EQ(LevelKeys::Ins()->level, 2);

    // Calling the seam directly stands in for solving a level; `won` turns true only if the boot
    // has joined `LevelKeys` to it.
    Game::GameSeams::Call(Game::GameSeams::ShowGamePassDialog);
    EXPECT_TRUE(LevelKeys::Ins()->won);
}

TEST(GameBoot, ChoosesTheStoredOrRequestedLevelAmongTheShippedOnes) {
    Booted h;
    ASSERT_NE(h.Start(1), nullptr);
    const int shipped = GameBoot::ShippedLevels();
    // The table requests level 3 as a shipped one, so fewer than three levels would make that row
    // meaningless.
    ASSERT_GE(shipped, 3);
    const int at200 = shipped >= 200 ? 200 : 1;  // level 200 is played once it ships
    // A request of 0 leaves the choice to the stored level. A shipped request beats the stored
    // level: stored 1, requested 3 gives 3. A number past the last level gives 1, whichever side
    // it comes from: stored 2 with `shipped + 1` requested gives 1, not 2.
    const struct {
        int stored, requested, expected;
    } cases[] = {
        {1, 0, 1},       {2, 0, 2}, {shipped, 0, shipped}, {shipped + 1, 0, 1},
        {200, 0, at200}, {1, 3, 3}, {2, shipped + 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " requested " << c.requested);
        GameClient::Client::Ins()->Game->SetLevel(c.stored);
        EXPECT_EQ(GameBoot::StartLevel(c.requested), c.expected);
    }
    EXPECT_EQ(GameBoot::NextLevel(1), 2);
    EXPECT_EQ(GameBoot::NextLevel(shipped), 1);
}

TEST(GameBoot, EnterAfterAWinPlaysTheNextLevelAndStoresNothing) {
    Booted h;
    // Starting on the last shipped level makes the first win below test the wrap to level 1.
    ASSERT_NE(h.Start(GameBoot::ShippedLevels()), nullptr);
    GameClient::Client::Ins()->Game->SetLevel(1);
    LevelKeys* keys = LevelKeys::Ins();

    // Without a win the key does nothing.
    h.input->KeyPress(Engine::KeyCode::Return);
    h.Frames(3);
    EXPECT_EQ(keys->level, GameBoot::ShippedLevels());

    // The screen tells which keys do what.
    Engine::Gui::Install(h.runner.app());
    // Searches the text of the current draw list, so a frame must run after a state change before
    // the answer reflects it.
    auto shows = [](std::string_view part) {
        for (const auto& c : Engine::Gui::DrawList())
            if (c.text.find(part) != std::string::npos) return true;
        return false;
    };
    h.Frames(1);
    EXPECT_TRUE(shows("U: undo"));
    EXPECT_FALSE(shows("Enter"));

    keys->OnWin();
    h.Frames(1);
    EXPECT_TRUE(shows("Enter: next level"));
    h.input->KeyPress(Engine::KeyCode::Return);
    h.Frames(3);
    EXPECT_FALSE(shows("Enter"));
    // After the last shipped level comes level 1.
    EXPECT_EQ(keys->level, 1);
    // Loading the next level has to clear the win, or another Enter would skip a level that was
    // not won.
    EXPECT_FALSE(keys->won);
    EXPECT_EQ(Booted::LoadedScene(), "Level_1");
    EXPECT_EQ(GameClient::Client::Ins()->Game->Level(), 1);

    keys->OnWin();
    h.input->KeyPress(Engine::KeyCode::N);
    h.Frames(3);
    EXPECT_EQ(Booted::LoadedScene(), "Level_2");
    // This is the check that proves nothing is stored: after the wrap, the level played and the
    // stored level were both 1, whereas now level 2 is played and the stored one is still 1.
    EXPECT_EQ(GameClient::Client::Ins()->Game->Level(), 1);
}

TEST(GameBoot, EachLevelShowsTheChosenBackgroundAndParkSkins) {
    Booted h;
    ASSERT_NE(h.Start(1), nullptr);
    GameClient::GameModule* game = GameClient::Client::Ins()->Game;
    // Both choices are made after level 1 has loaded, so the load of level 2 has to apply them.
    game->SetVariableSkinPath("Skin2");
    game->SetVariableEndPath("Park3");
    ASSERT_TRUE(GameBoot::LoadLevel(2));
    h.Frames(2);
    // `ADD_FAILURE` does not stop the test, so every unexpected error gets reported, not just the
    // first.
    for (const std::string& e : h.rec.errors) {
        // The desktop build ships no analytics address: its uploads wait, logged.
        if (e != "[OrbitCenter] Report failed: No service address") ADD_FAILURE() << e;
    }

    Engine::SceneObject* bg = Engine::SceneObject::FindWithTag("VariableBG");
    ASSERT_NE(bg, nullptr);
    auto* quad = bg->GetComponent<ZPlugin::PotSprite>();
    ASSERT_NE(quad, nullptr);
    ASSERT_TRUE(quad->Texture());
    EXPECT_EQ(quad->Texture()->Name(), "Skin2");

    Engine::SceneObject* ends = Engine::SceneObject::FindWithTag("VariableEnd");
    ASSERT_NE(ends, nullptr);
    // Without this, a level with no ends would pass the loop below unchecked.
    ASSERT_GT(ends->transform().childCount(), 0);
    for (int i = 0; i < ends->transform().childCount(); ++i) {
        Engine::Transform& end = ends->transform().GetChild(i);
        SCOPED_TRACE(end.sceneObject().name());
        // The park skin sits on the first child of each end. Its darkest colour channel must stay
        // below 0.5, so a mark reset to plain white (1, 1, 1) fails while a saturated colour such
        // as (1, 0, 0) passes.
        auto* mark = end.GetChild(0).sceneObject().GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(mark, nullptr);
        ASSERT_TRUE(mark->sprite);
        EXPECT_EQ(mark->sprite->Name(), "Park3");
        // The end keeps its own colour.
        EXPECT_LT(std::min({mark->color.r, mark->color.g, mark->color.b}), 0.5f);
    }
}

}  // namespace
}  // namespace Screens
