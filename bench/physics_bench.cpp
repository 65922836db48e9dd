// Physics figures: one fixed step of a busy board (12 kinematic cars driving among 40 static
// colliders and 10 triggers, with contact and trigger dispatch to scripts), and the level's touch
// ray from the camera into a 10-slot buffer.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace {

using namespace Engine;

// Layer numbers that double as bit positions in the ray mask of BM_TouchRayTenSlots, so
// renumbering one means changing that mask too.
constexpr int kCar = 9, kPlane = 10, kEnd = 11, kWall = 12, kObstacle = 13, kProp = 14;

// Layer pairs not listed here keep the default of PhysicsSettings. On this board only the cars
// move, so the rows naming kCar are the ones that can yield events.
PhysicsSettings GameSettings() {
    PhysicsSettings s;
    for (auto [a, b] : {std::pair{kCar, kCar},
                        {kCar, kWall},
                        {kCar, kObstacle},
                        {kObstacle, kObstacle},
                        {kObstacle, kWall},
                        {kObstacle, kPlane}}) {
        s.matrix.Set(a, b, LayerInteraction::Solid);
    }
    s.matrix.Set(kCar, kEnd, LayerInteraction::Trigger);
    s.matrix.Set(kCar, kProp, LayerInteraction::Trigger);
    return s;
}

/// Counts what a car script would react to.
class Counter : public Behaviour {
public:
    // One total shared by all twelve cars. It outlives a Board, so a benchmark has to zero it
    // before counting.
    static inline long events = 0;

protected:
    void OnCollisionEnter(const Collision&) override { ++events; }
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

struct Board {
    // Declared first, so the runner exists before the constructor body creates objects and is
    // destroyed after the other members.
    HeadlessRunner runner{1.0 / 60.0, ApplicationOptions{""}};
    std::vector<Rigidbody*> cars;
    Camera* camera = nullptr;

    Board() {
        Physics::Configure(GameSettings());
        Screen::SetSize(1080, 1920);
        // No Rigidbody is added, which is what makes these colliders static; the cars below get
        // one.
        auto box = [](int layer, Vector3 at, Vector3 size, bool trigger) {
            SceneObject* o = SceneObject::Create("box");
            o->SetLayer(layer);
            o->transform().SetPosition(at);
            auto* b = o->AddComponent<BoxCollider>();
            b->size = size;
            b->isTrigger = trigger;
            return o;
        };
        box(kPlane, {0, -0.5f, 0}, {30, 1, 30}, false);
        // 39 more statics: walls around the lanes and obstacles between them.
        for (int i = 0; i < 13; ++i) {
            const float z = static_cast<float>(i) * 2.0f - 12.0f;
            box(kWall, {-9.5f, 0.5f, z}, {1, 1, 1.8f}, false);
            box(kWall, {9.5f, 0.5f, z}, {1, 1, 1.8f}, false);
            box(kObstacle, {static_cast<float>(i % 5) * 3.0f - 6.0f, 0.5f, z + 1.0f},
                {0.6f, 1, 0.3f}, false);
        }
        // 10 triggers: parking ends and props on the lanes.
        for (int i = 0; i < 10; ++i) {
            // The integer division i / 5 makes two rows: ends at z = -4 and props at z = 4. Each
            // is 1.2 deep, so the ends reach into the lanes at z = -5 and -3, and the props into
            // those at 3 and 5.
            box(i < 5 ? kEnd : kProp,
                {static_cast<float>(i % 5) * 3.0f - 6.0f, 0.5f,
                 static_cast<float>(i / 5) * 8.0f - 4.0f},
                {1.2f, 1, 1.2f}, true);
        }
        for (int i = 0; i < 12; ++i) {
            SceneObject* o = SceneObject::Create("car");
            o->SetLayer(kCar);
            // Lanes are 2 apart and cars 1.6 deep, so neighbours pass with a gap of 0.4. Car i
            // shares its z with obstacle i: both are at -11 for i = 0.
            o->transform().SetPosition({-8.0f, 0.5f, static_cast<float>(i) * 2.0f - 11.0f});
            auto* rb = o->AddComponent<Rigidbody>();
            rb->isKinematic = true;
            o->AddComponent<BoxCollider>()->size = {0.9f, 1, 1.6f};
            o->AddComponent<Counter>();
            cars.push_back(rb);
        }
        SceneObject* cam = SceneObject::Create("camera");
        cam->transform().SetPosition({0, 20, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 14;
        // Two frames run here, so the objects' first-frame work stays out of the timed loops.
        runner.StepFrames(2);
    }

    /// Every car drives its lane back and forth at 5 units a second, through ends, props and
    /// obstacles.
    void Drive(long step) {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            // Each car runs 17 steps ahead of the one before, which spreads the contacts over
            // time. At step 0, car 3 has t = 51 / 60 = 0.85 and x of about 4.05.
            const float t = static_cast<float>(step + static_cast<long>(i) * 17) / 60.0f;
            // Amplitude 8 times rate 5/8 gives the peak speed of 5 at mid-lane, falling to zero at
            // the turns. A car's side reaches 8.45 at most, short of the wall face at 9.
            const float x = 8.0f * std::sin(t * 5.0f / 8.0f);
            const Vector3 p = cars[i]->position();
            cars[i]->MovePosition({x, p.y, p.z});
        }
    }
};

void BM_FixedStepBusyBoard(benchmark::State& state) {
    Board board;
    long step = 0;
    // Zeroed after the board is built, so events from its two set-up frames are not counted.
    Counter::events = 0;
    for (auto _ : state) {
        board.Drive(step++);
        Physics::FixedStep();
    }
    // The qualified name is needed because plain Counter is the script class above. A pass through
    // a trigger adds two events, enter and exit, while a collision adds one.
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(Counter::events) / static_cast<double>(step));
}
BENCHMARK(BM_FixedStepBusyBoard)->Unit(benchmark::kMicrosecond);

void BM_TouchRayTenSlots(benchmark::State& state) {
    Board board;
    RaycastHit hits[10];
    // Computed once: the loop never moves the cars, so the ray stays aimed at car 3.
    const Vector3 screen = board.camera->WorldToScreenPoint(board.cars[3]->position());
    int found = 0;
    for (auto _ : state) {
        for (auto& h : hits)
            h.Clear();
        // 0xE00 sets bits 9, 10 and 11, which are kCar, kPlane and kEnd; walls, obstacles and
        // props are left out.
        found =
            Physics::RaycastNonAlloc(board.camera->ScreenPointToRay(screen), hits, 100.0f, 0xE00);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = found;
}
BENCHMARK(BM_TouchRayTenSlots)->Unit(benchmark::kMicrosecond);

// Nothing moves between calls, so this is the cost of a sync that finds no new changes, not that
// of a driven board.
void BM_SyncOnly(benchmark::State& state) {
    Board board;
    for (auto _ : state)
        Physics::SyncTransforms();
}
BENCHMARK(BM_SyncOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
