// Cars on small boards: the contact table (kind x other layer x state), crashes and near misses
// under real physics, a forklift clearing a Limit block, flights over walls, the pulse, one-point
// roads and the speed change.
#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "engine/physics/collision.h"
#include "engine/tween/tween.h"
#include "game/obstacles/obstacle.h"
#include "game/props/props.h"
#include "tests/game/game_fixture.h"

namespace Game::Testing {
namespace {

using Car::CarState;
using Obstacle::ObstacleType;

// BareCar and BareObstacle carry the layer but not the component that normally goes with it, so a
// handler that trusted the layer alone would fail their rows.
enum class Other { Car, BareCar, Wall, Fixed, Move, Limit, BareObstacle, Prop };

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when Other grows. The return after it serves a value outside the enum.
const char* OtherName(Other o) {
    switch (o) {
        case Other::Car:
            return "car";
        case Other::BareCar:
            return "car layer, no car";
        case Other::Wall:
            return "wall";
        case Other::Fixed:
            return "fixed obstacle";
        case Other::Move:
            return "move obstacle";
        case Other::Limit:
            return "limit obstacle";
        case Other::BareObstacle:
            return "obstacle layer, no obstacle";
        case Other::Prop:
            return "prop";
    }
    return "?";
}

// Contacts are sent by hand and no frame runs between rows, so each row tests the car's collision
// handler without physics. The rows share one board, and what a row changes has to be put back
// before the next one.
TEST(CarContacts, ContactTableOverKindsLayersAndStates) {
    struct Case {
        bool forklift;
        Other other;
        // Forced onto the car just before the contact, without driving it there.
        CarState before;
        bool crashes;     // ends in Crash and reports it
        bool hidesLimit;  // the Limit obstacle hid itself
    };
    std::vector<Case> cases;
    // States in which an ordinary car still reacts to a contact. They give 2 kinds x 4 states x 8
    // others = 64 rows; the Init and Crash loop adds 2 x 2 x 4 = 16, so 80 in all.
    const CarState live[] = {CarState::Ready, CarState::Moving, CarState::Stopped, CarState::End};
    for (bool fork : {false, true}) {
        for (CarState s : live) {
            cases.push_back({fork, Other::Car, s, true, false});
            cases.push_back({fork, Other::Wall, s, true, false});
            cases.push_back({fork, Other::Fixed, s, true, false});
            // A Move obstacle crashes an ordinary car and leaves a forklift unharmed. With a Limit
            // obstacle the forklift also survives, and the obstacle hides itself.
            cases.push_back({fork, Other::Move, s, !fork, false});
            cases.push_back({fork, Other::Limit, s, !fork, fork});
            cases.push_back({fork, Other::BareCar, s, false, false});
            cases.push_back({fork, Other::BareObstacle, s, false, false});
            cases.push_back({fork, Other::Prop, s, false, false});
        }
        // Cars and walls are ignored here by both kinds. For a row that starts in Crash, a false
        // crashes column means that no second report is sent, not that the car leaves Crash.
        for (CarState s : {CarState::Init, CarState::Crash}) {
            cases.push_back({fork, Other::Car, s, false, false});
            cases.push_back({fork, Other::Wall, s, false, false});
            // A forklift reads obstacles in every state.
            cases.push_back({fork, Other::Fixed, s, fork, false});
            cases.push_back({fork, Other::Limit, s, false, fork});
        }
    }

    Board b;
    CarParts normal = b.AddCar("Normal", {-6, 0.5f, -6}, nullptr);
    CarParts fork = b.AddCar<Car::ForkliftCar>("Fork", {6, 0.5f, -6}, nullptr);
    CarParts otherCar = b.AddCar("OtherCar", {0, 0.5f, 10}, nullptr);
    Engine::SceneObject* bareCar = Engine::SceneObject::Create("BareCar");
    bareCar->SetLayer(b.carLayer);
    Engine::SceneObject* wall = b.Wall("Wall", {10, 0.5f, 10}, {1, 1, 1});
    auto obstacle = [&](const char* name, ObstacleType t) {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->SetLayer(b.obstacleLayer);
        // The type is set while the object is inactive, so it is already in place when the object
        // becomes active.
        o->SetActive(false);
        o->AddComponent<Obstacle::Obstacle>()->type = t;
        o->SetActive(true);
        return o;
    };
    Engine::SceneObject* fixed = obstacle("Fixed", ObstacleType::Fixed);
    Engine::SceneObject* move = obstacle("Move", ObstacleType::Move);
    Engine::SceneObject* limit = obstacle("Limit", ObstacleType::Limit);
    Engine::SceneObject* bareObstacle = Engine::SceneObject::Create("BareObstacle");
    bareObstacle->SetLayer(b.obstacleLayer);
    Engine::SceneObject* prop = Engine::SceneObject::Create("Prop");
    prop->SetLayer(b.propLayer);

    // Both cars count into the same variable. That works because a row sends its contact to one
    // car and the counter is cleared first.
    int crashes = 0;
    normal.car->OnCarCrash.Add([&] { ++crashes; });
    fork.car->OnCarCrash.Add([&] { ++crashes; });

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.forklift ? "forklift" : "normal car") + " x " +
                     OtherName(c.other) + " in state " +
                     std::to_string(static_cast<int>(c.before)));
        Car::CarBase* car = c.forklift ? fork.car : normal.car;
        // The reset has to come before the forced state, or it could overwrite it. The Limit
        // obstacle is switched on again because an earlier forklift row may have hidden it, which
        // would make the hidesLimit check pass or fail for the wrong reason.
        car->ResetCar();
        limit->SetActive(true);
        crashes = 0;
        car->state = c.before;
        Engine::SceneObject* other = nullptr;
        switch (c.other) {
            case Other::Car:
                other = &otherCar.car->sceneObject();
                break;
            case Other::BareCar:
                other = bareCar;
                break;
            case Other::Wall:
                other = wall;
                break;
            case Other::Fixed:
                other = fixed;
                break;
            case Other::Move:
                other = move;
                break;
            case Other::Limit:
                other = limit;
                break;
            case Other::BareObstacle:
                other = bareObstacle;
                break;
            case Other::Prop:
                other = prop;
                break;
        }
        Engine::Collision hit;
        hit.sceneObject = other;
        hit.layer = other->layer();
        // The point lies 0.8 along world z from the car's position, whatever way the car faces.
        hit.contact.point = car->transform().position() + Vector3(0, 0, 0.8f);
        Engine::BehaviourEvents::SendCollisionEnter(car->sceneObject(), hit);

        // A car that was in Crash before the contact stays there even if the row expects no crash.
        // Example: an ordinary car in Crash that meets a wall keeps its state and reports 0
        // crashes.
        EXPECT_EQ(car->state == CarState::Crash, c.crashes || c.before == CarState::Crash);
        EXPECT_EQ(crashes, c.crashes ? 1 : 0);
        EXPECT_EQ(!limit->activeSelf(), c.hidesLimit);
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(b.rec.errors.empty()) << b.rec.errors.front();
}

TEST(CarContacts, ANearMissIsNotACrashButTouchingIs) {
    struct Case {
        float gap;  // between the sides of two cars driving past each other
        bool crash;
    };
    for (const Case& c : {Case{0.2f, false}, Case{0.05f, false}, Case{-0.1f, true}}) {
        SCOPED_TRACE(c.gap);
        Board b;
        // Each car sits half the centre distance from the middle, taking a car as 1 wide. A gap of
        // 0.2 gives x = 0.6 and centres 1.2 apart; a gap of -0.1 gives x = 0.45 and centres 0.9
        // apart, an overlap of 0.1.
        const float x = 0.5f + c.gap / 2;
        CarParts up = b.AddCar("Up", {-x, 0.5f, -6}, nullptr);
        CarParts down = b.AddCar("Down", {x, 0.5f, 6}, nullptr, Car::CarColor::Bule);
        b.SetRoad(up, {{-x, 0.5f, -6}, {-x, 0.5f, 6}});
        b.SetRoad(down, {{x, 0.5f, 6}, {x, 0.5f, -6}});
        for (CarParts* p : {&up, &down}) {
            p->car->ReadyToMove();
            p->car->StartMove();
        }
        // No drag starts this round, so the state is set by hand. Each road is 12 long; at about 5
        // units a second the cars meet near 1.2 s and finish near 2.4 s, inside the 3 s run.
        b.gm->state = GameState::Playing;
        b.Seconds(3);
        EXPECT_EQ(up.car->state == CarState::Crash, c.crash);
        EXPECT_EQ(b.gm->state == GameState::End, c.crash);
    }
}

TEST(CarContacts, AForkliftClearsALimitBlockAndAStabComesBackOnReplay) {
    Board b;
    Vector3 endAt{0, 0.5f, 8};
    CarParts fork = b.AddCar<Car::ForkliftCar>("Fork", {0, 0.5f, -6}, &endAt);
    // Builds a Limit obstacle on the road, as the plain class or as ObstacleStab. Both are handled
    // through the base pointer, so the type is set in one place.
    auto block = [&](const char* name, float z, bool stab) {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->SetLayer(b.obstacleLayer);
        o->transform().SetPosition({0, 0.5f, z});
        o->AddComponent<Engine::BoxCollider>();
        o->SetActive(false);
        Obstacle::Obstacle* ob = stab ? o->AddComponent<Obstacle::ObstacleStab>()
                                      : o->AddComponent<Obstacle::Obstacle>();
        ob->type = ObstacleType::Limit;
        o->SetActive(true);
        return o;
    };
    Engine::SceneObject* plain = block("Plain", -2, false);
    Engine::SceneObject* stab = block("Stab", 2, true);
    b.Drag({{0, 0.5f, -6}, {0, 0, -3}, {0, 0, 0}, {0, 0, 3}, {0, 0.5f, 8}});
    b.Seconds(3.5);
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_FALSE(stab->activeSelf());
    EXPECT_EQ(fork.car->state, CarState::End);
    EXPECT_EQ(b.rec.vibrations, 0);  // no crash
    EXPECT_TRUE(b.gm->isWin);        // a board of forklifts only is won when one arrives
    // The next replay shows the stab block again; the plain Limit block stays cleared.
    b.gm->Undo();
    EXPECT_TRUE(stab->activeSelf());
    EXPECT_FALSE(plain->activeSelf());
}

// Members are initialised in declaration order after the Board base. endAt must stay above red,
// which is built with its address.
struct FlyBoard : Board {
    Vector3 endAt{0, 0.5f, 8};
    CarParts red = AddCar("Red", {0, 0.5f, -6}, &endAt);
    Engine::SceneObject* wall = Wall("Wall", {0, 0.5f, -1}, {4, 1, 0.4f});

    // The box is a trigger, so the car passes through it instead of hitting it. At z = -3 it spans
    // -3.25 to -2.75, ahead of the wall, whose near face is at -1.2.
    void Ramp(float z) {
        Engine::SceneObject* o = Engine::SceneObject::Create("Ramp");
        o->SetLayer(propLayer);
        o->transform().SetPosition({0, 0.5f, z});
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 1, 0.5f};
        o->AddComponent<Props::PropsFly>();
    }
    void Drive() {
        Drag({{0, 0.5f, -6}, {0, 0, -3}, {0, 0, 0}, {0, 0, 3}, {0, 0.5f, 8}});
        Seconds(3.5);
    }
};

TEST(CarFlight, AFlyRampLiftsTheCarOverAWall) {
    {
        // The inner scope destroys this board before the second one is built. Its crash proves
        // that the wall really blocks the road, so the later arrival must come from the ramp.
        FlyBoard b;  // without the ramp the wall stops the car
        b.Drive();
        EXPECT_EQ(b.red.car->state, CarState::Crash);
    }
    FlyBoard b;
    b.Ramp(-3.0f);
    b.Drive();
    EXPECT_EQ(b.red.car->state, CarState::End);
    EXPECT_TRUE(b.gm->isWin);
    EXPECT_FLOAT_EQ(b.red.car->boxCollider->center.y, 0.0f);
    EXPECT_FLOAT_EQ(b.red.car->body->localPosition().y, 0.0f);
}

TEST(CarFlight, StoppingOrResettingMidFlightLeavesNoRaisedColliderAndAGainFlightStartsAtRest) {
    Board b;
    CarParts red = b.AddCar("Red", {0, 0.5f, 0}, nullptr);
    Car::CarBase& car = *red.car;
    const float rest = car.body->position().y;

    car.Fly(4);
    b.Seconds(0.3);
    EXPECT_GT(car.boxCollider->center.y, 1.0f);
    // The collider's centre must rise by the same amount as the body, or the car would look
    // airborne and still hit things on the ground.
    EXPECT_NEAR(car.boxCollider->center.y, car.body->position().y - rest, 1e-4f);
    // A second ramp mid-flight starts over from the rest height: never higher than rest + 4.
    car.Fly(4);
    // The car is already more than 1 above rest here, so a flight that added its 4 to the current
    // height would peak above 5. The lower bound shows that the new flight really reaches its top
    // within the 30 frames.
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        b.Frames(1);
        peak = std::max(peak, car.body->position().y);
    }
    EXPECT_LE(peak, rest + 4.0f + 1e-4f);
    EXPECT_GT(peak, rest + 3.9f);

    car.StopMove();
    EXPECT_FLOAT_EQ(car.boxCollider->center.y, 0.0f);
    EXPECT_FLOAT_EQ(car.body->localPosition().y, 0.0f);
    // The values were right immediately after StopMove; the extra second would reveal a flight
    // still running and lifting the collider again.
    b.Seconds(1);
    EXPECT_FLOAT_EQ(car.boxCollider->center.y, 0.0f);

    car.Fly(4);
    b.Seconds(0.2);
    car.ResetCar();
    b.Seconds(1);
    EXPECT_FLOAT_EQ(car.boxCollider->center.y, 0.0f);
    EXPECT_FLOAT_EQ(car.body->localPosition().y, 0.0f);
}

TEST(CarDrive, PulseOneAtATimeAndStartOnlyFromReady) {
    Board b;
    CarParts red = b.AddCar("Red", {0, 0.5f, 0}, nullptr);
    red.car->Shark();
    red.car->Shark();
    // The returned count is the number of tweens on the body, so two pulse calls must leave one.
    EXPECT_EQ(Engine::Tween::KillTweensOf(*red.car->body), 1);

    red.car->StartMove();  // still Init
    EXPECT_EQ(red.car->state, CarState::Init);
    EXPECT_EQ(std::count(b.rec.infos.begin(), b.rec.infos.end(), "Car Red is not ready to move."),
              1);
}

TEST(CarDrive, OnePointRoadEndsAtOnceByKind) {
    Board b;
    CarParts red = b.AddCar("Red", {-3, 0.5f, 0}, nullptr);
    CarParts fork = b.AddCar<Car::ForkliftCar>("Fork", {3, 0.5f, 0}, nullptr);
    for (CarParts* p : {&red, &fork}) {
        const Vector3 at = p->car->transform().position();
        b.SetRoad(*p, {{at.x, 0.5f, at.z}});
        p->car->ReadyToMove();
        p->car->StartMove();
    }
    // Taken after StartMove and before any frame. A single point gives no direction to face, so
    // the frames that follow must not turn the car.
    const Engine::Quaternion turned = red.car->transform().rotation();
    b.Frames(3);
    EXPECT_EQ(red.car->state, CarState::Stopped);  // blocks a win
    EXPECT_EQ(fork.car->state, CarState::End);     // does not
    EXPECT_EQ(red.car->transform().rotation(), turned);
}

TEST(CarDrive, SpeedUpDoublesTheSpeedForOneSecond) {
    Board b;
    CarParts red = b.AddCar("Red", {0, 0.5f, -12}, nullptr);
    b.SetRoad(red, {{0, 0.5f, -12}, {0, 0.5f, 0}, {0, 0.5f, 12}});
    red.car->ReadyToMove();
    red.car->StartMove();
    // One frame passes first, so the measurement starts from a car already under way.
    b.Frames(1);
    const float z0 = red.car->transform().position().z;
    red.car->ChangeVelocity(2, 1);
    b.Seconds(1);
    const float z1 = red.car->transform().position().z;
    // Twice the normal 5 units a second gives 10 in the boosted second, and the next second falls
    // back to 5. Together that is about 15 of the road's 24 units, so the end of the road does not
    // cut the measurement short.
    EXPECT_NEAR(z1 - z0, 10.0f, 0.3f);
    b.Seconds(1);
    EXPECT_NEAR(red.car->transform().position().z - z1, 5.0f, 0.3f);
    // Without a path nothing happens.
    CarParts idle = b.AddCar("Idle", {5, 0.5f, 0}, nullptr);
    idle.car->ChangeVelocity(2, 1);
    EXPECT_EQ(idle.car->state, CarState::Init);
}

}  // namespace
}  // namespace Game::Testing
