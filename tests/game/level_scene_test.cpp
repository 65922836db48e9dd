// A small level read from scene data: every gameplay type and field used by level files is
// registered, references resolve, the controller is created first, and the level plays through
// the real input loop to a win.
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "game/fx/camera_shake.h"
#include "game/obstacles/obstacle.h"
#include "game/props/props.h"
#include "tests/game/game_fixture.h"
#include "tests/game/level_replay.h"

namespace Game::Testing {
namespace {

TEST(LevelScene, AMiniLevelLoadsFromDataAndIsWonByDrawing) {
    Harness h;
    GameManager* gm = LoadLevelScene(h, "tests/fixtures/game/Scenes", "Level_Mini");
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(h.camera->orthographicSize, 12.0f);
    ASSERT_EQ(gm->carBases.size(), 2u);
    ASSERT_EQ(gm->roadEndPoint.size(), 1u);
    EXPECT_EQ(gm->propsBases.size(), 1u);
    EXPECT_EQ(gm->obstacles.size(), 1u);
    Car::CarBase* red = gm->carBases[0].Get();
    Car::CarBase* fork = gm->carBases[1].Get();
    EXPECT_EQ(red->name(), "RedCar");
    EXPECT_EQ(red->thiscolor, "R");
    ASSERT_TRUE(red->carPrefab);  // the chosen model, under the body
    EXPECT_EQ(red->carPrefab->transform().parent(), red->body.Get());
    EXPECT_EQ(fork->carType, Car::CarType::Forklift);
    EXPECT_NE(FX::CameraShake::Ins(), nullptr);

    // The forklift drives through the Limit block; the red car collects the coin and parks.
    h.Drag({{4, 0.5f, -6}, {4, 0, -3}, {4, 0, 0}, {4, 0, 4}, {4, 0, 8}});
    h.Drag({{-4, 0.5f, -6}, {-4, 0, -3}, {-4, 0, 0}, {-4, 0, 3}, {-4, 0.5f, 6}});
    h.Seconds(4);
    EXPECT_EQ(red->state, Car::CarState::End);
    EXPECT_EQ(h.rec.coins, 2);
    EXPECT_TRUE(gm->isWin);
    EXPECT_EQ(h.rec.passDialogs, 1);
    EXPECT_EQ(red->roadBase->lineRenderer->points().size(), 5u);

    gm->TipsAwake();
    EXPECT_TRUE(gm->isShowTips);
    EXPECT_TRUE(gm->RoadTips->activeSelf());
    EXPECT_TRUE(h.rec.errors.empty()) << h.rec.errors.front();
}

}  // namespace
}  // namespace Game::Testing
