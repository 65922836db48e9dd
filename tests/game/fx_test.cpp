// The effect pool and the camera shake: templates load once per name, instances come back to
// the pool by themselves or when their parent goes, the pool lives with its manager, and a shake
// ends exactly where it started.
#include <gtest/gtest.h>

#include "client/client_seams.h"
#include "engine/platform/device.h"
#include "engine/scene/scene_template.h"
#include "game/client_link.h"
#include "game/fx/camera_shake.h"
#include "game/fx/effect_auto_despawn.h"
#include "game/fx/effect_manager.h"
#include "tests/game/game_fixture.h"

namespace Game::Testing {
namespace {

struct FxBoard : Board {
    FX::EffectManager* fx =
        Engine::SceneObject::Create("Effects")->AddComponent<FX::EffectManager>();
    BraeUtility::PoolObjList* List(Engine::SceneObject* instance) {
        (void)instance;
        auto it = fx->effectPrefabs.find("Effect_Spark");
        return it == fx->effectPrefabs.end() ? nullptr : fx->effectPool->ListOf(it->second->root());
    }
};

TEST(EffectPool, PlaysByNameLoadsOnceAndRecyclesItsInstances) {
    FxBoard b;
    Engine::SceneObject* first = b.fx->PlayEffect("Effect_Spark", {1, 2, 3}, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), Vector3(1, 2, 3));
    const auto loaded = b.fx->effectPrefabs.at("Effect_Spark");
    Engine::SceneObject* second = b.fx->PlayEffect("Effect_Spark", {0, 0, 0}, nullptr);
    EXPECT_EQ(b.fx->effectPrefabs.at("Effect_Spark"), loaded);  // the same template
    EXPECT_NE(first, second);
    EXPECT_EQ(b.List(first)->Spawned.size(), 2u);

    // A missing name is remembered as missing and plays nothing.
    EXPECT_EQ(b.fx->PlayEffect("Effect_Nothing", {}, nullptr), nullptr);
    EXPECT_EQ(b.fx->effectPrefabs.count("Effect_Nothing"), 1u);

    // While its particles live (a 1 s cycle of 0.3 s particles) the instance waits; once they
    // die it goes back to the pool at the next check.
    b.Seconds(1.2);
    EXPECT_TRUE(first->activeSelf());
    b.Seconds(0.6);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(b.List(first)->Despawned.size(), 2u);
    // The next play reuses a parked instance.
    EXPECT_EQ(b.fx->PlayEffect("Effect_Spark", {}, nullptr), first);
    EXPECT_TRUE(b.rec.errors.empty()) << b.rec.errors.front();
}

TEST(EffectPool, ParentedEffectsFollowAndReturnWhenTheirParentGoes) {
    FxBoard b;
    Engine::SceneObject* car = Engine::SceneObject::Create("Car");
    car->transform().SetPosition({5, 0, 0});
    car->transform().SetEulerAngles({0, 90, 0});
    Engine::SceneObject* fx = b.fx->PlayEffect("Effect_Spark", {5, 1, 0}, &car->transform());
    EXPECT_EQ(fx->transform().position(), Vector3(5, 1, 0));
    EXPECT_EQ(fx->transform().localRotation(), Engine::Quaternion::Identity());
    car->transform().SetPosition({7, 0, 0});
    ExpectXZ(fx->transform().position(), {7, 0, 0});

    Engine::Destroy(car);
    b.Frames(1);
    Engine::Ref<Engine::SceneObject> ref(fx);
    ASSERT_TRUE(ref);  // rescued from its parent's end
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(b.List(fx)->Despawned.size(), 1u);
}

TEST(EffectPool, ThePoolLivesExactlyAsLongAsItsManager) {
    FxBoard b;
    Engine::Ref<Engine::SceneObject> pool(&b.fx->effectPool->sceneObject());
    EXPECT_EQ(pool->name(), "EffectPool");
    EXPECT_EQ(b.fx->effectPool->transform().parent(), &b.fx->transform());
    Engine::Destroy(b.fx);  // the component alone
    b.Frames(1);
    EXPECT_FALSE(pool);
    EXPECT_EQ(FX::EffectManager::Ins(), nullptr);
}

TEST(EffectPool, WithoutPoolEffectsAreDeactivated) {
    FxBoard b;
    Engine::SceneObject* fade = b.fx->PlayEffect("Effect_Fade", {}, nullptr);
    b.Seconds(0.6);
    Engine::Ref<Engine::SceneObject> ref(fade);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(fade->activeSelf());
}

TEST(CameraShake, ShakesForItsTimeIgnoresASecondRequestAndEndsWhereItStarted) {
    Board b;
    auto* shake = b.camera->sceneObject().AddComponent<FX::CameraShake>();
    b.Frames(1);
    const Vector3 home = b.camera->transform().localPosition();
    shake->ShakeFor(0.5f, 0.2f);
    b.Frames(1);
    const Vector3 moved = b.camera->transform().localPosition();
    EXPECT_NE(moved, home);
    EXPECT_LE((moved - home).Magnitude(), 0.2f + 1e-5f);
    shake->ShakeFor(5.0f, 3.0f);  // ignored while shaking
    EXPECT_FLOAT_EQ(shake->quake, 0.2f);
    b.Seconds(0.6);
    EXPECT_FALSE(shake->startShake);
    EXPECT_EQ(b.camera->transform().localPosition(), home);
    b.Frames(5);
    EXPECT_EQ(b.camera->transform().localPosition(), home);
}

TEST(CameraShake, ACrashShakesTheCamera) {
    Board b;
    auto* shake = b.camera->sceneObject().AddComponent<FX::CameraShake>();
    CarParts red = b.AddCar("Red", {0, 0.5f, 0}, nullptr);
    b.Frames(1);
    b.gm->state = GameState::Playing;
    red.car->OnCarCrash.Invoke();
    EXPECT_TRUE(shake->startShake);
    EXPECT_FLOAT_EQ(shake->seconds, 0.2f);
}

TEST(CarModel, TheChosenModelIsPlacedAndAReplacedOneIsDestroyed) {
    Board b;
    CarParts red = b.AddCar("Red", {0, 0.5f, 0}, nullptr);
    ASSERT_TRUE(red.car->carPrefab) << (b.rec.errors.empty() ? "" : b.rec.errors.front());
    EXPECT_EQ(red.car->carPrefab->name(), "Model1R");
    Engine::Ref<Engine::SceneObject> old = red.car->carPrefab;
    GameSeams::NowCarIndex = [] { return 2; };
    b.gm->RefreshMod();
    b.Frames(4);
    EXPECT_FALSE(old);
    ASSERT_TRUE(red.car->carPrefab);
    EXPECT_EQ(red.car->carPrefab->name(), "Model2R");
    EXPECT_TRUE(b.rec.errors.empty()) << b.rec.errors.front();
    // A forklift keeps its own model.
    CarParts fork = b.AddCar<Car::ForkliftCar>("Fork", {3, 0.5f, 0}, nullptr);
    EXPECT_FALSE(fork.car->carPrefab);
}

}  // namespace
}  // namespace Game::Testing

namespace Game::Testing {
namespace {

TEST(ClientLink, TheClientsSeamsReachTheEffectPoolAndTheLevelReachesTheDevice) {
    FxBoard b;
    LinkClient();
    EXPECT_FALSE(GameSeams::ClientExists());
    GameSeams::Call(GameSeams::GetTempCoin);  // no client: nothing to count into
    GameClient::Seams::PlayEffect("Effect_Spark", {1, 0, 0}, nullptr);
    EXPECT_EQ(b.fx->effectPrefabs.count("Effect_Spark"), 1u);
    const int before = Engine::Device::VibrationCount();
    b.gm->state = GameState::Playing;
    b.AddCar("Red", {0, 0.5f, 0}, nullptr).car->OnCarCrash.Invoke();
    EXPECT_EQ(Engine::Device::VibrationCount(), before + 1);
    GameClient::Seams::Reset();
}

}  // namespace
}  // namespace Game::Testing
