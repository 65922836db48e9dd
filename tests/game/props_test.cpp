// Props and obstacles met by driving cars: coins and keys count once per run and come back on
// every replay, the speed-up pad works once per scene, the button wall follows a forklift, the
// change-park pad rotates the ends until the next replay, columns drop and moved blocks return.
#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "game/obstacles/obstacle.h"
#include "game/props/props.h"
#include "tests/game/game_fixture.h"

namespace Game::Testing {
namespace {

using Car::CarState;

// Board helpers shared by the tests below: building a trigger prop that goes live fully set up,
// and starting a run for a chosen car.
struct PropBoard : Board {
    template <class P>
    P* Prop(const std::string& name, Vector3 at, Vector3 size = {2, 1, 0.5f}) {
        // The prop component is added while the object is inactive and the object is switched on
        // last, so the collider's trigger flag and size are in place when the prop goes live.
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->SetLayer(propLayer);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        o->SetActive(false);
        P* p = o->AddComponent<P>();
        o->SetActive(true);
        return p;
    }
    /// Two cars driving one after the other over (0, 0), both in the same run.
    std::pair<CarParts, CarParts> TwoCarsOverTheMiddle() {
        // Both roads are 12 units long and cross z 0, with the follower 3 units behind at both
        // ends. At 5 units a second the drive takes 2.4 seconds, so the 3 seconds the tests wait
        // cover it.
        CarParts lead = AddCar("Lead", {0, 0.5f, -6}, nullptr);
        CarParts follow = AddCar("Follow", {0, 0.5f, -9}, nullptr, Car::CarColor::Bule);
        SetRoad(lead, {{0, 0.5f, -6}, {0, 0.5f, 6}});
        SetRoad(follow, {{0, 0.5f, -9}, {0, 0.5f, 3}});
        // No frames are stepped between the two calls, so neither car has driven when the second
        // one starts.
        Replay(lead.car);
        Replay(follow.car);
        return {lead, follow};
    }
    /// Replays the board with `car` as the car just drawn.
    void Replay(Car::CarBase* car) {
        // EndRoad takes no argument, so the car has to be stored in the manager before the call.
        gm->carBase = car;
        gm->EndRoad();
    }
};

TEST(Props, ACoinCountsOncePerRunAndComesBackOnReplay) {
    PropBoard b;
    auto* coin = b.Prop<Props::PropsCoin>("Coin", {0, 0.5f, 0});
    auto [lead, follow] = b.TwoCarsOverTheMiddle();
    b.Seconds(3);
    EXPECT_EQ(b.rec.coins, 2);
    EXPECT_FALSE(coin->sceneObject().activeSelf());
    EXPECT_EQ(lead.car->state, CarState::Stopped);
    EXPECT_EQ(follow.car->state, CarState::Stopped);

    b.Replay(lead.car);  // the run counters restart and the coin is back
    EXPECT_EQ(b.rec.coins, 0);
    EXPECT_TRUE(coin->sceneObject().activeSelf());
    // The coin stands at y 0.5 while the expected point has y 0: the height plays no part in this
    // comparison.
    ExpectXZ(coin->transform().position(), {0, 0, 0});
    b.Seconds(3);
    // The second run ends on 2 again, not 4, because the replay set the count to 0 first.
    EXPECT_EQ(b.rec.coins, 2);
}

TEST(Props, AKeyIsTakenByTheFirstCarAndShownAgainOnReplay) {
    PropBoard b;
    auto* key = b.Prop<Props::PropsKey>("Key", {0, 0.5f, 0});
    auto [lead, follow] = b.TwoCarsOverTheMiddle();
    b.Seconds(3);
    // Both cars drive through the key's place, yet the count is 1 and the message below names the
    // leading car.
    EXPECT_EQ(b.rec.keys, 1);
    EXPECT_FALSE(key->sceneObject().activeSelf());
    EXPECT_EQ(std::count(b.rec.infos.begin(), b.rec.infos.end(), "Lead 触发钥匙道具"), 1);
    // Undo alone shows the key again, before any new run starts.
    b.gm->Undo();
    EXPECT_TRUE(key->sceneObject().activeSelf());
    b.Replay(lead.car);
    b.Seconds(3);
    EXPECT_EQ(b.rec.keys, 1);
}

TEST(Props, TheSpeedUpPadWorksOncePerScene) {
    PropBoard b;
    auto* pad = b.Prop<Props::PropsSpeedUp>("Pad", {0, 0.5f, -4});
    CarParts red = b.AddCar("Red", {0, 0.5f, -6}, nullptr);
    b.SetRoad(red, {{0, 0.5f, -6}, {0, 0.5f, 14}});
    // Starts a fresh run and returns how far the car got. The road is straight along z from -6, so
    // adding 6 to z gives the distance. The road is 20 long, and even 1.5 seconds wholly at double
    // speed cover 15, so the car cannot run out of road.
    auto distanceAfter = [&](double seconds) {
        b.Replay(red.car);
        b.Seconds(seconds);
        return red.car->transform().position().z + 6.0f;
    };
    const float boosted = distanceAfter(1.5);
    EXPECT_GT(boosted, 7.5f + 3.0f);  // 1.5 s at 5, plus most of a second at double speed
    b.Seconds(1);
    EXPECT_FALSE(pad->sceneObject().activeSelf());
    // Not registered: no replay brings it back.
    EXPECT_NEAR(distanceAfter(1.5), 7.5f, 0.2f);
    EXPECT_FALSE(pad->sceneObject().activeSelf());
}

TEST(Props, TheButtonWallIsDownOnlyWhileAForkliftStandsOnIt) {
    PropBoard b;
    Engine::SceneObject* wall = b.Wall("Gate", {8, 10, 8}, {2, 1, 2});
    auto* button = b.Prop<Props::PropsBtnWall>("Button", {0, 0.5f, 0}, {1.5f, 1, 1.5f});
    button->wall = &wall->transform();
    CarParts red = b.AddCar("Red", {-3, 0.5f, -6}, nullptr);
    CarParts fork = b.AddCar<Car::ForkliftCar>("Fork", {0, 0.5f, -6}, nullptr);

    // The normal car's road ends on the button itself, so it is the kind of car, not a missed
    // trigger, that keeps the wall at 10.
    b.SetRoad(red, {{-3, 0.5f, -6}, {0, 0.5f, -2}, {0, 0.5f, 0}});
    b.Replay(red.car);
    b.Seconds(3);
    EXPECT_FLOAT_EQ(wall->transform().localPosition().y, 10.0f);  // a normal car does nothing

    // The red car's run is undone and its road cleared, so the forklift's run is tested without a
    // second car heading for the button.
    b.gm->Undo();
    red.car->ClearRoad();
    b.SetRoad(fork, {{0, 0.5f, -6}, {0, 0.5f, 0}});
    b.Replay(fork.car);
    b.Seconds(3);
    // The forklift's road stops at the button's centre, so the wall is checked with the car still
    // standing there.
    EXPECT_FLOAT_EQ(wall->transform().localPosition().y, -13.0f);
    // Driving off the button raises the wall again.
    fork.road->AddPosition({0, 0.5f, 8});
    b.Replay(fork.car);
    b.Seconds(3);
    EXPECT_FLOAT_EQ(wall->transform().localPosition().y, 10.0f);
}

TEST(Props, TheChangeParkPadRotatesTheEndsUntilTheNextReplay) {
    PropBoard b;
    const Vector3 redEnd{-4, 0.5f, 8}, blueEnd{4, 0.5f, 8};
    CarParts red = b.AddCar("Red", {0, 0.5f, -6}, &redEnd);
    CarParts blue = b.AddCar("Blue", {8, 0.5f, -6}, &blueEnd, Car::CarColor::Bule);
    b.Prop<Props::PropsChangePark>("Swap", {0, 0.5f, -2});
    // The road crosses the pad at z -2 and stops at z 2, short of the ends at z 8. Blue has no
    // road, yet its end moves too; with two ends a rotation is a swap.
    b.SetRoad(red, {{0, 0.5f, -6}, {0, 0.5f, 2}});
    b.Replay(red.car);
    b.Seconds(2);
    ExpectXZ(red.end->transform().position(), blueEnd);
    ExpectXZ(blue.end->transform().position(), redEnd);
    b.Replay(red.car);
    // No time passes after the replay call, so the end is back before the car can reach the pad
    // again.
    ExpectXZ(red.end->transform().position(), redEnd);
}

TEST(Obstacles, ColumnsDropOnACarAndMovedBlocksReturnAtRest) {
    PropBoard b;
    Engine::SceneObject* colObj = Engine::SceneObject::Create("Column");
    colObj->SetLayer(b.obstacleLayer);
    colObj->transform().SetPosition({0, 0.5f, 0});
    auto* trigger = colObj->AddComponent<Engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {2, 1, 0.5f};
    Engine::SceneObject* piece = Engine::SceneObject::Create("Piece", colObj->transform());
    // The piece waits at local y -30; the trigger brings it to -2 and Undo has to return it.
    piece->transform().SetLocalPosition({3, -30, 0});
    colObj->SetActive(false);
    auto* column = colObj->AddComponent<Obstacle::ObstacleColumn>();
    column->column = {&piece->transform()};
    colObj->SetActive(true);

    Engine::SceneObject* block = Engine::SceneObject::Create("Block");
    block->SetLayer(b.obstacleLayer);
    block->transform().SetPosition({6, 0.5f, 6});
    auto* rb = block->AddComponent<Engine::Rigidbody>();
    // Without gravity the block rests where it was put, so any movement comes from the velocities
    // set further down.
    rb->useGravity = false;
    block->AddComponent<Engine::BoxCollider>();
    // The type is set while the block is inactive, so it is already Move when the obstacle goes
    // live.
    block->SetActive(false);
    block->AddComponent<Obstacle::Obstacle>()->type = Obstacle::ObstacleType::Move;
    block->SetActive(true);

    CarParts red = b.AddCar("Red", {0, 0.5f, -6}, nullptr);
    b.SetRoad(red, {{0, 0.5f, -6}, {0, 0.5f, 1}});
    b.Replay(red.car);
    b.Seconds(3);
    EXPECT_FLOAT_EQ(piece->transform().localPosition().y, -2.0f);

    // Push and spin the block so that Undo has a position and both velocities to reset.
    rb->SetVelocity({3, 0, 0});
    rb->SetAngularVelocity({0, 5, 0});
    b.Frames(20);
    b.gm->Undo();
    // Ten frames after Undo, a velocity that had survived would have carried the block away from
    // (6, 6) again.
    b.Frames(10);
    EXPECT_FLOAT_EQ(piece->transform().localPosition().y, -30.0f);
    ExpectXZ(block->transform().position(), {6, 0, 6});
    EXPECT_LT(rb->velocity().Magnitude(), 1e-4f);
    EXPECT_LT(rb->angularVelocity().Magnitude(), 1e-4f);
}

}  // namespace
}  // namespace Game::Testing
