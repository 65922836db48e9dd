// Where the UI lives beside a level: the start scene's UI 10,000 units above the board, seen by
// its own camera only, so the level camera draws no UI item and the UI camera none of the board;
// and an effect played at a screen's anchor draws above that screen.
#include <gtest/gtest.h>

#include "engine/render/graphics.h"
#include "game/fx/effect_manager.h"
#include "screens/dialogs/game_pass_dialog.h"
#include "tests/screens/play_fixture.h"

namespace ScreensTest {
namespace {

bool UnderUiRoot(const Engine::DrawItem& item) {
    const Engine::Component* c = item.source.Get();
    return c != nullptr && c->transform().root().sceneObject().name() == "UIRoot";
}

TEST(Place, TheLevelAndTheUiDrawInTheirOwnCamerasAndEffectsAboveScreens) {
    PlayedGame g;
    g.NoVideoReady();
    ASSERT_NE(g.Start(1), nullptr);
    Engine::Camera* level = g.camera;
    ASSERT_NE(level, nullptr);
    Engine::SceneObject* uiCamera = nullptr;
    for (Engine::Camera* c : Engine::SceneObject::FindObjectsOfType<Engine::Camera>())
        if (c->sceneObject().name() == "UICamera") uiCamera = &c->sceneObject();
    ASSERT_NE(uiCamera, nullptr);

    GamePassDialog::Show();
    g.Frames(2);
    auto dialogs = Engine::SceneObject::FindObjectsOfType<GamePassDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    Engine::SceneObject* effect = FX::EffectManager::Ins()->PlayEffect(
        "Effect_GameWin", dialogs[0]->transform().position(), nullptr);
    ASSERT_NE(effect, nullptr);
    g.Frames(3);

    Engine::DrawList list;
    Engine::Graphics::BuildDrawList(list);
    int levelItems = 0, uiItems = 0;
    int lastDialog = -1, firstEffect = -1;
    for (const Engine::CameraPass& pass : list.passes) {
        const Engine::Camera* cam = pass.camera.Get();
        for (std::size_t i = 0; i < pass.items.size(); ++i) {
            const Engine::DrawItem& item = pass.items[i];
            const Engine::Component* source = item.source.Get();
            ASSERT_NE(source, nullptr);
            const std::string name = source->sceneObject().name();
            if (cam == level) {
                ++levelItems;
                EXPECT_FALSE(UnderUiRoot(item)) << name << " drawn by the level camera";
            } else if (cam != nullptr && &cam->sceneObject() == uiCamera) {
                ++uiItems;
                EXPECT_TRUE(UnderUiRoot(item)) << name << " drawn by the UI camera";
                // The dialog's own graphics (its fireworks are particles, null renderer).
                if (item.renderer &&
                    source->sceneObject().GetComponentInParent<GamePassDialog>() != nullptr)
                    lastDialog = static_cast<int>(i);
                if (&source->sceneObject() == effect ||
                    source->transform().IsChildOf(effect->transform()))
                    if (firstEffect < 0) firstEffect = static_cast<int>(i);
            }
        }
    }
    EXPECT_GT(levelItems, 0);
    EXPECT_GT(uiItems, 0);
    ASSERT_GE(lastDialog, 0);
    ASSERT_GE(firstEffect, 0);
    EXPECT_GT(firstEffect, lastDialog);
}

}  // namespace
}  // namespace ScreensTest
