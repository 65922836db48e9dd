// Each kind of tween in a headless frame: end values at the duration, loops, delays, time scale,
// real time, the fixed step, paths and shakes.
#include <functional>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/tween/tween_fixture.h"

namespace Engine {
namespace {

// One row of the table: make starts a tween on an object placed at (5, 0, 0), and atEnd tells
// whether that object has reached the expected final state.
struct KindCase {
    const char* name;
    std::function<Tween(Transform&)> make;
    std::function<bool(const Transform&)> atEnd;
};

// Compares by distance, so rounding in the last float digits does not fail a case.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).Magnitude() < 1e-3f;
}

TEST(TweenKinds, EachReachesItsEndValueAtItsDuration) {
    // The path case captures this by reference, so it has to outlive the table.
    const std::vector<Vector3> road = {{0, 0, 0}, {1, 0, 1}, {3, 0, 1}};
    const KindCase cases[] = {
        {"move",
         [](Transform& t) {
             return Tween::Move(t, {1, 2, 3}, 0.5f);
         },
         [](const Transform& t) {
             return Near(t.position(), {1, 2, 3});
         }},
        {"move y", [](Transform& t) { return Tween::Move(t, Axis::Y, 4, 0.5f); },
         [](const Transform& t) {
             // A single-axis move leaves the other axes alone: x keeps its starting 5.
             return Near(t.position(), {5, 4, 0});
         }},
        {"local move z", [](Transform& t) { return Tween::LocalMove(t, Axis::Z, -2, 0.5f); },
         [](const Transform& t) {
             return Near(t.localPosition(), {5, 0, -2});
         }},
        {"rotate",
         [](Transform& t) {
             return Tween::LocalRotate(t, {0, 90, 0}, 0.5f);
         },
         [](const Transform& t) { return t.localRotation() == Quaternion::Euler(0, 90, 0); }},
        {"scale", [](Transform& t) { return Tween::Scale(t, 2.0f, 0.5f); },
         [](const Transform& t) {
             return Near(t.localScale(), {2, 2, 2});
         }},
        {"look at",
         [](Transform& t) {
             return Tween::LookAt(t, {5, 0, -3}, 0.5f);
         },
         [](const Transform& t) {
             // Looking from (5, 0, 0) to (5, 0, -3) gives the direction (0, 0, -1).
             return Near(t.forward(), {0, 0, -1});
         }},
        {"jump",
         [](Transform& t) {
             return Tween::Jump(t, {7, 0, 0}, 2.0f, 2, 0.5f);
         },
         [](const Transform& t) {
             return Near(t.position(), {7, 0, 0});
         }},
        {"shake scale",
         [](Transform& t) {
             return Tween::ShakeScale(t, 0.5f, {0.3f, 0.2f, 0.1f}, 5, 30);
         },
         [](const Transform& t) {
             // A shake has no end value of its own, so it must finish on the scale it started
             // from.
             return Near(t.localScale(), {1, 1, 1});
         }},
        {"shake rotation", [](Transform& t) { return Tween::ShakeRotation(t, 0.5f, 15.0f); },
         [](const Transform& t) { return t.localRotation() == Quaternion::Identity(); }},
        {"path", [&road](Transform& t) { return Tween::Path(t, road, 0.5f); },
         [](const Transform& t) {
             return Near(t.position(), {3, 0, 1});
         }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh application for each kind, so no object or tween of the previous case is still
        // around.
        TweenFrame f;
        Transform& t = TweenFrame::Make("x", {5, 0, 0});
        bool completed = false;
        Tween tween = c.make(t).OnComplete([&] { completed = true; });
        // Half a second is 30 frames. This runs 29 of them, and the next call runs the 30th, which
        // must be the one that completes.
        f.Run(0.5 - 1.0 / 60.0);
        EXPECT_FALSE(completed);
        f.Run(1.0 / 60.0);
        EXPECT_TRUE(completed);
        EXPECT_TRUE(c.atEnd(t));
        // Completion also ends the tween, so the handle goes dead without a Kill.
        EXPECT_FALSE(tween.IsActive());
    }
}

// A full turn in 2 s is 180 degrees a second, so 0.5 s gives 90 and 1.5 s gives 270. The linear
// ease matters: the default out-quad would already be at 0.4375 of the turn, 157.5 degrees, after
// a quarter of the time.
TEST(TweenKinds, RotateBeyond360TurnsFullyAndRestartSnapsBack) {
    TweenFrame f;
    Transform& coin = TweenFrame::Make("coin");
    Tween::LocalRotate(coin, {0, 360, 0}, 2.0f, RotateMode::Beyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    f.Run(0.5);
    EXPECT_NEAR(coin.localEulerAngles().y, 90.0f, 1e-2f);
    f.Run(1.0);
    EXPECT_NEAR(coin.localEulerAngles().y, 270.0f, 1e-2f);
    f.Run(1.0);  // 2.5 s: second loop, a quarter in
    EXPECT_NEAR(coin.localEulerAngles().y, 90.0f, 1e-2f);
    // The fast mode takes the short way: 360 from 0 is no turn at all.
    Transform& other = TweenFrame::Make("other");
    Tween::LocalRotate(other, {0, 360, 0}, 1.0f);
    f.Run(0.5);
    EXPECT_TRUE(other.localRotation() == Quaternion::Identity());
}

TEST(TweenKinds, LoopsDelayAndEase) {
    // Here at is the time since creation, delay included, and loops of -1 never ends.
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float delay;
        double at;
        float expectedX;
    };
    // A linear 1 s move from 0 to 10.
    const Case cases[] = {
        {"delay holds the start", 1, LoopType::Restart, 0.5f, 0.5, 0.0f},
        {"delay then a quarter", 1, LoopType::Restart, 0.5f, 0.75, 2.5f},
        {"restart second loop", 3, LoopType::Restart, 0.0f, 1.25, 2.5f},
        {"yoyo comes back", 2, LoopType::Yoyo, 0.0f, 1.25, 7.5f},
        {"yoyo even count ends at start", 2, LoopType::Yoyo, 0.0f, 3.0, 0.0f},
        {"restart ends at end", 3, LoopType::Restart, 0.0f, 5.0, 10.0f},
        {"endless yoyo", -1, LoopType::Yoyo, 0.0f, 5.5, 5.0f},
    };
    // A quarter second after a 0.5 s delay gives 2.5. A yoyo at 1.25 s is a quarter of the way
    // back, so 7.5. The endless yoyo at 5.5 s has finished five passes and is halfway through the
    // sixth, which runs backwards, so 5. The 3.0 and 5.0 s rows look past the end to show that the
    // final value stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenFrame f;
        Transform& t = TweenFrame::Make("t");
        Tween::Move(t, {10, 0, 0}, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .SetDelay(c.delay);
        f.Run(c.at);
        EXPECT_NEAR(t.position().x, c.expectedX, 1e-3f);
    }
    // The ease shapes the value: out-back passes its end before settling.
    TweenFrame f;
    Transform& t = TweenFrame::Make("t");
    Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::OutBack);
    f.Run(0.6);
    // At 0.6 the out-back curve stands at about 1.099, so x is near 10.99.
    EXPECT_GT(t.position().x, 10.5f);
    f.Run(0.4);
    EXPECT_NEAR(t.position().x, 10.0f, 1e-4f);
}

TEST(TweenKinds, TimeScaleWhileRunningAndRealTime) {
    TweenFrame f;
    Transform& a = TweenFrame::Make("a");
    Transform& b = TweenFrame::Make("b");
    Tween slow = Tween::Move(a, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween real = Tween::Move(b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    f.Run(0.25);
    // The new scale applies only from here on: what has already been played is kept, and the next
    // 0.5 s counts as 0.25 s.
    slow.SetTimeScale(0.5f);
    f.Run(0.5);  // a: 0.25 + 0.25
    EXPECT_NEAR(a.position().x, 5.0f, 1e-3f);
    slow.SetTimeScale(0.0f);  // alive but frozen
    f.Run(0.5);
    EXPECT_NEAR(a.position().x, 5.0f, 1e-3f);
    EXPECT_TRUE(slow.IsActive());

    // Game time stopped: only the real-time tween goes on.
    Transform& c = TweenFrame::Make("c");
    // By now b has played 1.25 s of real time and is finished, so new objects are needed to
    // compare the two clocks.
    Transform& d = TweenFrame::Make("d");
    Tween::Move(c, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::Move(d, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    Time::SetTimeScale(0.0f);
    // Run counts frames, not game time, so it still advances 30 frames while the game clock stands
    // still.
    f.Run(0.5);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(c.position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(d.position().x, 5.0f, 1e-3f);
    // This one ended before the clock was stopped, at 1 s of real time, whatever was done to the
    // scale of the other tween.
    EXPECT_FALSE(real.IsActive());
}

TEST(TweenKinds, FixedStepTweensKeepTheirTimeAtAnyFrameDelta) {
    // The deltas cover two fixed steps a frame (1/30), one (1/60), less than one (1/144) and six
    // (0.1).
    for (const double delta : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0, 0.1}) {
        SCOPED_TRACE(delta);
        // Built directly because TweenFrame is tied to a 1/60 s delta.
        HeadlessRunner runner(delta, ApplicationOptions{""});
        Transform& t = TweenFrame::Make("t");
        int updates = 0;
        bool inFixed = true;
        bool done = false;
        Tween::Move(t, {6, 0, 0}, 1.0f)
            .SetEase(Ease::Linear)
            .SetUpdate(UpdateType::Fixed)
            .OnUpdate([&] {
                ++updates;
                inFixed = inFixed && Time::inFixedTimeStep();
            })
            .OnComplete([&] { done = true; });
        // A tween that fails to complete stops the loop after 100 fixed steps, well beyond the 60
        // it needs.
        while (!done && Time::fixedStepCount() < 100)
            runner.Step();
        EXPECT_TRUE(done);
        EXPECT_EQ(updates, 60);  // one per fixed step of 1/60 s
        EXPECT_TRUE(inFixed);
        EXPECT_EQ(t.position(), (Vector3{6, 0, 0}));
    }
}

TEST(TweenKinds, ZeroDurationSetsAtOnceAndValueTweens) {
    TweenFrame f;
    float fill = 0.2f;
    Color tint = Color::White();
    int sets = 0;
    // The setter also counts its calls, so a zero-duration tween that wrote its value more than
    // once would be noticed.
    Tween::To<float>([&] { return fill; }, [&](float v) { fill = v, ++sets; }, 1.0f, 0.0f);
    Tween::To<Color>([&] { return tint; }, [&](Color c) { tint = c; }, Color::Clear(), 1.0f)
        .SetEase(Ease::Linear);
    f.Run(1.0 / 60.0);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(sets, 1);
    // Together with the first frame this makes 30 frames, half of the 1 s fade from alpha 1 to 0.
    f.Run(0.5 - 1.0 / 60.0);
    EXPECT_NEAR(tint.a, 0.5f, 1e-3f);
    // A getter that throws ends its tween (logged) and nothing else.
    Transform& t = TweenFrame::Make("t");
    // The return type has to be spelled out: a lambda that only throws would otherwise be deduced
    // to return void.
    Tween::To<float>([]() -> float { throw std::runtime_error("gone"); }, [](float) {}, 1, 1);
    Tween other = Tween::Move(t, {1, 0, 0}, 1.0f);
    EXPECT_NO_THROW(f.Run(0.1));
    // The move was created after the failing tween, so it shows that the rest of the pass still
    // runs.
    EXPECT_TRUE(other.IsActive());
}

TEST(TweenKinds, LookAtAboutYOnlyKeepsUprightAndLastStartedWins) {
    TweenFrame f;
    Transform& car = TweenFrame::Make("car");
    // The target is 5 units higher than the car. About y only, that height is ignored and the car
    // faces (1, 0, 0) without pitching up.
    Tween::LookAt(car, {10, 5, 0}, 0.5f, LookAxes::YOnly);
    f.Run(0.5);
    ExpectNear(car.forward(), {1, 0, 0});
    // A longer turn still running is overridden by a later, shorter one, also after it ends.
    Tween::LookAt(car, {0, 0, 10}, 1.0f, LookAxes::YOnly);
    f.Run(0.1);
    // Starts at 0.1 s and ends at 0.3 s, while the earlier turn would run until 1 s. The final
    // check comes at 1.1 s, after both are over, so the earlier turn must not take the heading
    // back.
    Tween::LookAt(car, {-10, 0, 0}, 0.2f, LookAxes::YOnly);
    f.Run(1.0);
    ExpectNear(car.forward(), {-1, 0, 0});
}

TEST(TweenKinds, ShakesReturnToStartAndDrawOnlyCosmeticRandom) {
    // Runs one shake for the given time in a frame of its own, seeded alike each time. It then
    // hands out the next gameplay number, which would differ if the shake had drawn from that
    // stream.
    const auto shakeAt = [](double seconds, std::uint32_t& nextGameplay) {
        TweenFrame f;
        Transform& t = TweenFrame::Make("wall");
        Tween::ShakeRotation(t, 2.0f, 0.5f, 10, 10).SetEase(Ease::Linear);
        f.Run(seconds);
        nextGameplay = Random::Gameplay().NextUInt32();
        return t.localRotation();
    };
    std::uint32_t g1 = 0, g2 = 0, g3 = 0;
    const Quaternion mid1 = shakeAt(0.3, g1), mid2 = shakeAt(0.3, g2);
    EXPECT_TRUE(mid1 == mid2);  // seeded: the same shake twice
    EXPECT_FALSE(mid1 == Quaternion::Identity());
    // With at most 0.5 degrees on each of three axes the combined angle is about 0.5 times the
    // square root of 3, or 0.87, hence the limit of 0.9.
    EXPECT_LT(Quaternion::Angle(mid1, Quaternion::Identity()), 0.9f);  // 0.5 degrees a axis
    EXPECT_TRUE(shakeAt(2.0, g3) == Quaternion::Identity());
    // Seeding again gives the first gameplay number of a fresh stream, the one that must still be
    // next after a shake.
    Random::SeedAll(7);
    EXPECT_EQ(g1, Random::Gameplay().NextUInt32());  // the gameplay stream never moved

    // The idle pulse: up along y and back, forever.
    TweenFrame f;
    Transform& body = TweenFrame::Make("body");
    // One loop lasts 0.2 s, with the peak of 1.2 at 0.1 s and rest at 0.2 s. The last check is at
    // 0.5 s, two loops and a half, so at the peak again.
    Tween::ShakeScale(body, 0.2f, {0, 0.2f, 0}, 1, 0, false).SetEase(Ease::Linear).SetLoops(-1);
    f.Run(0.1);
    ExpectNear(body.localScale(), {1, 1.2f, 1});
    f.Run(0.1);
    ExpectNear(body.localScale(), {1, 1, 1});
    f.Run(0.3);
    ExpectNear(body.localScale(), {1, 1.2f, 1});
}

// --- paths ---------------------------------------------------------------------------------------

struct Road : TweenFrame {
    std::vector<int> waypoints;
    bool done = false;
    // Stays -1 if the path never completes, a value no real finish time can have.
    double doneAt = -1;

    // The third argument of Path is normally a duration; SetSpeedBased makes it units per second,
    // so 10 units at 5 take 2 s. The callbacks keep a pointer to this Road, so it must neither
    // move nor go away while the tween can still run.
    Tween Drive(Transform& t, std::vector<Vector3> points, float speed) {
        return Tween::Path(t, points, speed)
            .SetSpeedBased()
            .SetEase(Ease::Linear)
            .OnWaypointChange([this](int p) { waypoints.push_back(p); })
            .OnComplete([this] {
                done = true;
                doneAt = Time::timeAsDouble();
            });
    }
};

TEST(TweenPath, StraightRoadAtSpeedFiveTakesTwoSecondsWithWaypointsInOrder) {
    Road r;
    Transform& car = TweenFrame::Make("car");
    Tween path = r.Drive(car, {{0, 0, 0}, {2, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 5.0f);
    r.Run(1.0 / 60.0);
    // The starting point counts as a waypoint and is reported on the first update.
    EXPECT_EQ(r.waypoints, (std::vector<int>{0}));
    EXPECT_NEAR(path.Duration(), 2.0f, 1e-3f);
    // This makes 61 frames, so the car is one frame past the waypoint at x = 5. Stopping at
    // exactly 60 would leave the report of waypoint 2 to rounding.
    r.Run(1.0);
    EXPECT_EQ(r.waypoints, (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(car.position().x, 5.0f + 5.0f / 60.0f, 0.02f);
    // 58 more frames make 119, one short of the 120 that 2 s take.
    r.Run(1.0 - 2.0 / 60.0);
    EXPECT_FALSE(r.done);
    r.Run(1.0 / 60.0);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.waypoints, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(car.position(), (Vector3{10, 0, 0}));
}

TEST(TweenPath, DegeneratePathsCompleteOnTheFirstUpdate) {
    const std::vector<std::vector<Vector3>> paths = {
        {{4, 0, 4}},
        {{4, 0, 4}, {4, 0, 4}, {4, 0, 4}},
    };
    // One point, or the same point three times, gives a path of length zero, which has no time to
    // play at any speed. Each waypoint must still be reported, one in the first case and three in
    // the second.
    for (const auto& points : paths) {
        SCOPED_TRACE(points.size());
        Road r;
        Transform& car = TweenFrame::Make("car");
        r.Drive(car, points, 5.0f);
        r.Run(1.0 / 60.0);
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.waypoints.size(), points.size());
        EXPECT_EQ(r.waypoints.front(), 0);
        EXPECT_EQ(car.position(), (Vector3{4, 0, 4}));
    }
    Road r;
    Transform& car = TweenFrame::Make("car", {1, 2, 3});
    // An empty path is refused when the tween is created, and the frames after it show that
    // nothing was left behind to move the car.
    EXPECT_THROW(Tween::Path(car, {}, 1.0f), std::invalid_argument);
    r.Run(0.1);
    EXPECT_EQ(car.position(), (Vector3{1, 2, 3}));
}

TEST(TweenPath, TimeScaleWhileRunningShortensTheRun) {
    // The scale holds for the given seconds, beginning at from. At 2 for 1 s the path plays 2 s of
    // its 4, so it ends at 3.0; at 0.5 for 1 s it plays only half a second and ends at 4.5.
    struct Case {
        float scale;
        double from, seconds;
        double expectedEnd;
    };
    // 20 units at speed 5: 4 s. Twice the speed for a while saves that while.
    const Case cases[] = {{2.0f, 0.5, 1.0, 3.0}, {2.0f, 1.0, 0.5, 3.5}, {0.5f, 0.0, 1.0, 4.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedEnd);
        Road r;
        Transform& car = TweenFrame::Make("car");
        Tween path = r.Drive(car, {{0, 0, 0}, {20, 0, 0}}, 5.0f);
        // With from at 0 this steps no frame, so the scale is set before the first update.
        r.Run(c.from);
        path.SetTimeScale(c.scale);
        r.Run(c.seconds);
        path.SetTimeScale(1.0f);
        // Longer than any case needs. The finish is read from doneAt, not from when this call
        // returns.
        r.Run(10.0);
        EXPECT_NEAR(r.doneAt, c.expectedEnd, 1e-6);
    }
}

TEST(TweenPath, PauseAndPlayAndKillWithoutCompleting) {
    Road r;
    Transform& car = TweenFrame::Make("car");
    Tween path = r.Drive(car, {{0, 0, 0}, {10, 0, 0}}, 5.0f);
    r.Run(0.5);
    path.Pause();
    // The paused second does not count: the car is at 2.5 after 0.5 s and reaches 5 only after
    // another 0.5 s of play.
    r.Run(1.0);
    EXPECT_NEAR(car.position().x, 2.5f, 1e-3f);
    path.Play();
    r.Run(0.5);
    EXPECT_NEAR(car.position().x, 5.0f, 1e-3f);
    path.Kill();
    // Twice the second the path had left, so a killed tween that still ran would have reached 10
    // and set done.
    r.Run(2.0);
    EXPECT_FALSE(r.done);
    EXPECT_NEAR(car.position().x, 5.0f, 1e-3f);
}

TEST(TweenPath, KinematicBodyIsMovedFromTheFixedStep) {
    Road r;
    Physics::Install(r.runner.app());
    Transform& car = TweenFrame::Make("car");
    auto* body = car.sceneObject().AddComponent<Rigidbody>();
    // Set before the path is made. Nothing here asks for fixed updates, so it is the body on the
    // target that puts the path into the fixed step.
    body->isKinematic = true;
    bool inFixed = true;
    int updates = 0;
    Tween path = r.Drive(car, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 5.0f);
    path.OnUpdate([&] {
        ++updates;
        inFixed = inFixed && Time::inFixedTimeStep();
    });
    // Look-ats of the body turn it through the body as well, in the same step.
    Tween::LookAt(car, {10, 0, 0}, 0.5f, LookAxes::YOnly);
    r.runner.StepFrames(45);
    // Moved, not teleported: the body has the path's speed, so contacts are swept.
    EXPECT_NEAR(body->velocity().x, 5.0f, 0.5f);
    // 60 frames in all: 60 updates and 5 units at speed 5.
    r.runner.StepFrames(15);
    EXPECT_TRUE(inFixed);
    EXPECT_EQ(updates, 60);
    EXPECT_NEAR(car.position().x, 5.0f, 1e-3f);
    ExpectNear(car.forward(), {1, 0, 0});
    // The path needs 60 more steps, and this leaves one frame to spare.
    r.runner.StepFrames(61);
    EXPECT_TRUE(r.done);
    EXPECT_NEAR(car.position().x, 10.0f, 1e-3f);
    // The transform and the body must agree at the end, or physics would hold the car somewhere
    // other than where it is shown.
    EXPECT_NEAR(body->position().x, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace Engine
