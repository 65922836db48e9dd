// The Bullet layer on its own: contacts and triggers for every kind of pair, near misses,
// removal exits, kinematic moves against teleports, locks, damping and ray hits.
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

// Bit numbers as well as matrix indices: the ray test's mask 0xE00 is bits 9, 10 and 11, so it
// covers kCar, kPlane and kEnd but neither kWall nor kObstacle.
constexpr int kCar = 9, kPlane = 10, kEnd = 11, kWall = 12, kObstacle = 13;
constexpr float kDt = 1.0f / 60.0f;

// The tests rely on pairs left out here being off, such as kCar with kPlane. Adding a pair can
// therefore break the test that expects no events between them.
PhysicsSettings GameSettings() {
    PhysicsSettings s;
    s.matrix.Set(kCar, kCar, LayerInteraction::Solid);
    s.matrix.Set(kCar, kWall, LayerInteraction::Solid);
    s.matrix.Set(kCar, kObstacle, LayerInteraction::Solid);
    s.matrix.Set(kObstacle, kPlane, LayerInteraction::Solid);
    s.matrix.Set(kCar, kEnd, LayerInteraction::Trigger);
    return s;
}

// The default height puts a unit box exactly on y = 0: centre 0.5, spanning 0 to 1.
Pose At(float x, float y = 0.5f, float z = 0.0f) {
    return {{x, y, z}, Quaternion::Identity()};
}

// The size is the full edge length, so a box at x = 0 has its faces at -0.5 and +0.5. The
// distances in the tests below are worked out from that.
ShapeDesc Box(float size = 1.0f) {
    ShapeDesc d;
    d.size = {size, size, size};
    return d;
}

// One world per test, with a running creation order shared by both helpers, so no two colliders
// get the same order number. A test that calls CreateCollider itself must go on counting with
// ++order.
struct Fixture {
    PhysicsWorld world{GameSettings()};
    std::uint64_t order = 0;

    // Returns the body id, which moves and teleports take. Events and ray hits carry collider ids
    // instead, so a test that checks those passes a pointer to receive the collider's id.
    PhysicsWorld::Id Body(BodyType type, Pose pose, int layer, bool trigger = false,
                          PhysicsWorld::Id* collider = nullptr) {
        const PhysicsWorld::Id b = world.CreateBody(type, pose);
        const PhysicsWorld::Id c = world.CreateCollider(b, Box(), {}, layer, trigger, ++order);
        if (collider) *collider = c;
        return b;
    }
    // Body id 0 attaches the collider to no body, which makes the pose a world position. The
    // returned id is the collider's own and can be compared with events directly.
    PhysicsWorld::Id Static(Pose pose, int layer, bool trigger = false, float size = 1.0f) {
        return world.CreateCollider(0, Box(size), pose, layer, trigger, ++order);
    }
    // Copies the events out, so a test can keep looking at them whatever later steps do to the
    // world's own list.
    std::vector<PhysicsEvent> StepEvents() {
        world.Step(kDt);
        return {world.Events().begin(), world.Events().end()};
    }
};

// Text for failure messages, such as "contact(1,2) ". Kinds other than ContactBegin and
// TriggerEnter print as "exit".
std::string Describe(const std::vector<PhysicsEvent>& events) {
    std::string out;
    for (const auto& e : events) {
        const char* k = e.kind == PhysicsEvent::Kind::ContactBegin   ? "contact"
                        : e.kind == PhysicsEvent::Kind::TriggerEnter ? "enter"
                                                                     : "exit";
        out += std::string(k) + "(" + std::to_string(e.a) + "," + std::to_string(e.b) + ") ";
    }
    return out;
}

struct PairCase {
    const char* name;
    BodyType movingType;
    int otherKind;  // 0 kinematic body, 1 static collider, 2 dynamic body
    float gap;      // distance between the faces after the move (negative: overlap)
    bool expectContact;
};

class ContactPairs : public ::testing::TestWithParam<PairCase> {};

// The mover starts well clear, is moved to a chosen gap, and either one ContactBegin or nothing
// must follow. The collider created first, the mover, is expected as a.
TEST_P(ContactPairs, BeginOnlyWhenThePointsTouch) {
    const PairCase& c = GetParam();
    Fixture f;
    PhysicsWorld::Id mover = 0, other = 0;
    const PhysicsWorld::Id body = f.Body(c.movingType, At(-3.0f), kCar, false, &mover);
    if (c.otherKind == 0) f.Body(BodyType::Kinematic, At(0.0f), kCar, false, &other);
    if (c.otherKind == 1) other = f.Static(At(0.0f), kWall);
    if (c.otherKind == 2) f.Body(BodyType::Dynamic, At(0.0f), kCar, false, &other);
    f.world.SetUseGravity(body, false);
    // With centres 3 apart the faces are 2 apart, so this step must be silent. Otherwise the event
    // checked below could stem from the starting pose.
    ASSERT_TRUE(f.StepEvents().empty());

    // Two half sizes make 1.0, so the gap is what remains. A gap of -0.05 puts the mover at -0.95
    // with its face at -0.45, 0.05 inside the other's face at -0.5; a gap of 0.01 leaves its face
    // at -0.51, just short.
    f.world.MoveBody(body, At(-1.0f - c.gap));
    auto events = f.StepEvents();
    // Bullet can hold contact points whose distance is still slightly positive, so a near miss
    // must not be reported just because a point exists.
    if (!c.expectContact) {
        EXPECT_TRUE(events.empty()) << Describe(events);
        return;
    }
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].kind, PhysicsEvent::Kind::ContactBegin);
    EXPECT_EQ(events[0].a, mover);
    EXPECT_EQ(events[0].b, other);
    EXPECT_LE(events[0].separation, 0.0f);
    // The contact lies at the other box's face towards the mover, x = -0.5; the tolerance leaves
    // room for the overlap.
    EXPECT_NEAR(events[0].point.x, -0.5f, 0.1f);
    // Normal from b (the other, on +x) towards a (the mover).
    EXPECT_LT(events[0].normal.x, -0.9f);
    // Staying in touch reports nothing more.
    f.world.MoveBody(body, At(-1.0f - c.gap));
    EXPECT_TRUE(f.StepEvents().empty());
}

// The case name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactPairs,
    ::testing::Values(PairCase{"KinematicKinematic", BodyType::Kinematic, 0, -0.05f, true},
                      PairCase{"KinematicStatic", BodyType::Kinematic, 1, -0.05f, true},
                      PairCase{"KinematicDynamic", BodyType::Kinematic, 2, -0.05f, true},
                      PairCase{"NearMissKinematic", BodyType::Kinematic, 0, 0.01f, false},
                      PairCase{"NearMissStatic", BodyType::Kinematic, 1, 0.01f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, LayersOffInTheMatrixNeverMeet) {
    Fixture f;
    const PhysicsWorld::Id car = f.Body(BodyType::Kinematic, At(-3.0f), kCar);
    f.Static(At(0.0f), kPlane);            // Car-Plane: off
    f.Static(At(0.0f, 0.5f, 5.0f), kEnd);  // solid end: a trigger pair needs a trigger
    // At -0.8 the car's face is at -0.3, 0.2 inside the static box. The silence comes from the
    // layers and not from distance.
    f.world.MoveBody(car, At(-0.8f));
    EXPECT_TRUE(f.StepEvents().empty());
    f.world.MoveBody(car, At(-0.8f, 0.5f, 5.0f));
    EXPECT_TRUE(f.StepEvents().empty());
}

TEST(PhysicsWorld, TriggerEnterAndExitOnMotionTeleportAndRemoval) {
    Fixture f;
    PhysicsWorld::Id carCollider = 0;
    const PhysicsWorld::Id car = f.Body(BodyType::Kinematic, At(-3.0f), kCar, false, &carCollider);
    const PhysicsWorld::Id end = f.Static(At(0.0f), kEnd, true);

    f.world.MoveBody(car, At(-0.5f));
    auto events = f.StepEvents();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].kind, PhysicsEvent::Kind::TriggerEnter);
    EXPECT_EQ(events[0].a, carCollider);
    EXPECT_EQ(events[0].b, end);

    // Driving out: exit.
    f.world.MoveBody(car, At(-3.0f));
    events = f.StepEvents();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].kind, PhysicsEvent::Kind::TriggerExit);
    EXPECT_FALSE(events[0].aRemoved || events[0].bRemoved);

    // A teleport in and out.
    f.world.TeleportBody(car, At(0.2f));
    events = f.StepEvents();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].kind, PhysicsEvent::Kind::TriggerEnter);
    f.world.TeleportBody(car, At(10.0f));
    // at(0) throws on an empty list, so a missing exit fails the test instead of reading past the
    // end.
    EXPECT_EQ(f.StepEvents().at(0).kind, PhysicsEvent::Kind::TriggerExit);

    // Removing the trigger while overlapped: one exit, flagged so only the car is told.
    f.world.TeleportBody(car, At(0.2f));
    // This step records the overlap. Without it there would be no pair to end when the collider is
    // destroyed, and the exit is read from the step after the removal.
    f.StepEvents();
    f.world.DestroyCollider(end);
    events = f.StepEvents();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].kind, PhysicsEvent::Kind::TriggerExit);
    EXPECT_FALSE(events[0].aRemoved);
    EXPECT_TRUE(events[0].bRemoved);
}

TEST(PhysicsWorld, TeleportGivesNoVelocityAndMovePushes) {
    Fixture f;
    const PhysicsWorld::Id pusher = f.Body(BodyType::Kinematic, At(-3.0f), kCar);
    const PhysicsWorld::Id box = f.Body(BodyType::Dynamic, At(0.0f), kObstacle);
    f.world.SetUseGravity(box, false);
    f.world.TeleportBody(pusher, At(-2.0f));
    f.StepEvents();
    // Had the jump of one unit counted as motion over a 1/60 s step, the speed would be 60 units a
    // second.
    EXPECT_EQ(f.world.GetLinearVelocity(pusher), Vector3::Zero());
    // Driving into the box at 6 units a second pushes it along +x.
    for (int i = 0; i < 30; ++i) {
        // 0.1 units per step of 1/60 s is 6 units a second. The faces meet when the pusher reaches
        // -1.0, and the last target is 1.0.
        f.world.MoveBody(pusher, At(-2.0f + 0.1f * static_cast<float>(i + 1)));
        f.StepEvents();
    }
    EXPECT_NEAR(f.world.GetLinearVelocity(pusher).x, 6.0f, 0.01f);
    EXPECT_GT(f.world.GetBodyPose(box).position.x, 0.3f);
}

TEST(PhysicsWorld, LocksAndDampingBringAnImpulsedBodyToRest) {
    Fixture f;
    const PhysicsWorld::Id body = f.Body(BodyType::Kinematic, At(0.0f), kCar);
    // Starting kinematic and switching makes the test cover the change of type as well: locks,
    // damping and impulse must work on the converted body.
    f.world.SetBodyType(body, BodyType::Dynamic);
    AxisLocks locks;
    locks.positionY = true;
    locks.rotationX = locks.rotationZ = true;
    f.world.SetLocks(body, locks);
    f.world.SetDamping(body, 3.0f, 3.0f);
    f.world.ApplyCentralImpulse(body, {5.0f, 5.0f, 0.0f});
    f.world.SetAngularVelocity(body, {4.0f, 4.0f, 4.0f});
    // 600 steps are 10 seconds of simulated time, enough for the damping to use up the impulse.
    for (int i = 0; i < 600; ++i)
        f.StepEvents();
    const Pose p = f.world.GetBodyPose(body);
    EXPECT_FLOAT_EQ(p.position.y, 0.5f);  // y locked, gravity included
    EXPECT_GT(p.position.x, 0.5f);
    EXPECT_LT(f.world.GetLinearVelocity(body).Magnitude(), 0.05f);
    // Only the turn about y is left.
    const Vector3 up = p.rotation * Vector3::Up();
    // Any tilt shortens up.y: the tolerance of 1e-4 allows about 0.014 radians, while turning
    // about y leaves it at 1.
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    f.world.SetBodyType(body, BodyType::Kinematic);
    // Becoming kinematic must clear the remaining speed entirely, where the check before the
    // switch still allowed up to 0.05.
    EXPECT_EQ(f.world.GetLinearVelocity(body), Vector3::Zero());
}

struct Hits : PhysicsWorld::HitSink {
    std::vector<PhysicsWorld::RayHit> hits;
    void OnHit(const PhysicsWorld::RayHit& h) override { hits.push_back(h); }
};

// A ray straight down from y = 20 through a stack of boxes. No step is run first, so colliders
// must be found as soon as they are created.
TEST(PhysicsWorld, RaysReportEveryHitInTheMaskTriggersAndBodyPartsIncluded) {
    Fixture f;
    const PhysicsWorld::Id ground = f.Static(At(0.0f, -0.5f), kPlane, false, 1.0f);
    const PhysicsWorld::Id end = f.Static(At(0.0f, 0.5f), kEnd, true);
    PhysicsWorld::Id carCollider = 0;
    const PhysicsWorld::Id car =
        f.Body(BodyType::Kinematic, At(0.0f, 2.0f), kCar, false, &carCollider);
    // A second part of the car, offset upwards.
    ShapeDesc top = Box(0.5f);
    top.center = {0.0f, 1.0f, 0.0f};
    const PhysicsWorld::Id roof = f.world.CreateCollider(car, top, {}, kCar, false, ++f.order);
    // Its top at 8.5 makes it the first box on the ray, but layer 12 is not in the mask, so it
    // must not show up.
    f.Static(At(0.0f, 8.0f), kWall);

    Hits h;
    f.world.RaycastAll(Ray({0.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}), 100.0f, 0xE00, h);
    ASSERT_EQ(h.hits.size(), 4u);
    std::vector<std::pair<PhysicsWorld::Id, float>> seen;
    for (const auto& hit : h.hits)
        seen.emplace_back(hit.collider, hit.distance);
    // The sink receives hits in no promised order, so they are sorted by distance before being
    // compared.
    std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_EQ(seen[0].first, roof);
    // The car's centre is at 2, the part's at 2 + 1 = 3 and its top at 3.25. The main box ends at
    // 2.5, which gives the 17.5 below.
    EXPECT_NEAR(seen[0].second, 20.0f - 3.25f, 1e-3f);
    EXPECT_EQ(seen[1].first, carCollider);
    EXPECT_NEAR(seen[1].second, 17.5f, 1e-3f);
    EXPECT_EQ(seen[2].first, end);
    EXPECT_EQ(seen[3].first, ground);

    Hits shortRay;
    // A length of 17 lies between the first two distances, 16.75 and 17.5, so only the upper part
    // is reached.
    f.world.RaycastAll(Ray({0.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}), 17.0f, 0xE00, shortRay);
    EXPECT_EQ(shortRay.hits.size(), 1u);
}

}  // namespace
}  // namespace Engine
