// The game's start until the start scene exists: the persistent objects and their seams, which
// level is played, and the keys that stand in for the HUD's undo and the dialog's continue.
#include "screens/game_boot.h"

#include <gtest/gtest.h>

#include "client/client.h"
#include "client/game_module.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/fx/effect_manager.h"
#include "tests/game/game_fixture.h"

namespace Screens {
namespace {

using Game::Testing::Harness;

/// The harness with the shipped resources and scenes, and the game started.
struct Booted : Harness {
    Engine::AssetStore shipped{"assets/Resources"};

    Booted() {
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
        Engine::SceneManager::Get().SetSceneFolder("assets/Scenes");
    }
    ~Booted() {
        Engine::SceneManager::Get().SetSceneFolder({});
        if (GameClient::Client* c = GameClient::Client::Ins()) c->Destroy();
        Frames(1);
    }
    Engine::SceneObject* Start(int level) {
        Engine::SceneObject* root = GameBoot::CreatePersistent();
        if (root == nullptr) return nullptr;
        if (!GameBoot::LoadLevel(level)) return nullptr;
        Frames(2);
        return root;
    }
    static std::string LoadedScene() { return Engine::SceneManager::GetActiveScene().name(); }
};

TEST(GameBoot, MakesThePersistentObjectsOnceAndJoinsTheWinSeam) {
    Booted h;
    Engine::SceneObject* root = h.Start(1);
    ASSERT_NE(root, nullptr);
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

    Game::GameSeams::Call(Game::GameSeams::ShowGamePassDialog);
    EXPECT_TRUE(LevelKeys::Ins()->won);
}

TEST(GameBoot, ChoosesTheStoredOrRequestedLevelAmongTheShippedOnes) {
    Booted h;
    ASSERT_NE(h.Start(1), nullptr);
    const int shipped = GameBoot::ShippedLevels();
    ASSERT_GE(shipped, 3);
    const struct {
        int stored, requested, expected;
    } cases[] = {
        {1, 0, 1},   {2, 0, 2}, {shipped, 0, shipped}, {shipped + 1, 0, 1},
        {200, 0, 1}, {1, 3, 3}, {2, shipped + 1, 1},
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
    ASSERT_NE(h.Start(GameBoot::ShippedLevels()), nullptr);
    GameClient::Client::Ins()->Game->SetLevel(1);
    LevelKeys* keys = LevelKeys::Ins();

    // Without a win the key does nothing.
    h.input->KeyPress(Engine::KeyCode::Return);
    h.Frames(3);
    EXPECT_EQ(keys->level, GameBoot::ShippedLevels());

    keys->OnWin();
    h.input->KeyPress(Engine::KeyCode::Return);
    h.Frames(3);
    // After the last shipped level comes level 1.
    EXPECT_EQ(keys->level, 1);
    EXPECT_FALSE(keys->won);
    EXPECT_EQ(Booted::LoadedScene(), "Level_1");
    EXPECT_EQ(GameClient::Client::Ins()->Game->Level(), 1);

    keys->OnWin();
    h.input->KeyPress(Engine::KeyCode::N);
    h.Frames(3);
    EXPECT_EQ(Booted::LoadedScene(), "Level_2");
    EXPECT_EQ(GameClient::Client::Ins()->Game->Level(), 1);
}

}  // namespace
}  // namespace Screens
