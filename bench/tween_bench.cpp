// Tween benchmark: one update pass over 1,000 concurrent tweens of mixed kinds (moves, paths,
// shakes, sequences), all looping forever so the set stays the same. The target is under
// 0.2 ms per update and no heap allocation per update in steady state ("allocs/iter").
//
//   cmake --build build/default --target tween_bench && build/default/bench/tween_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "bench/alloc_counter.h"

namespace {

using namespace Engine;

/// A quarter each of moves, paths, shakes and sequences, `count` in all.
void MakeMixedTweens(int count, int& callbacks) {
    const std::vector<Vector3> road = {{0, 0, 0}, {2, 0, 1}, {4, 0, 0}, {6, 0, 3}, {9, 0, 3}};
    for (int i = 0; i < count; ++i) {
        Transform& t = SceneObject::Create("tweened")->transform();
        const float f = static_cast<float>(i % 17) * 0.1f;
        switch (i % 4) {
            case 0:
                Tween::Move(t, {5 + f, 1, 2}, 0.5f + f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tween::Path(t, road, 3.0f + f)
                    .SetSpeedBased()
                    .SetEase(Ease::Linear)
                    .SetLoops(-1)
                    .OnWaypointChange([&callbacks](int) { ++callbacks; });
                break;
            case 2:
                Tween::ShakeScale(t, 0.4f + f, {0, 0.2f, 0}, 4, 10).SetLoops(-1);
                break;
            default: {
                Sequence s = Sequence::Create();
                s.Append(Tween::Scale(t, 0.9f, 0.5f));
                s.AppendCallback([&callbacks] { ++callbacks; });
                s.Append(Tween::LocalRotate(t, {0, 360, 0}, 1.0f + f, RotateMode::Beyond360));
                s.AppendInterval(0.25f);
                s.SetLoops(-1, LoopType::Yoyo);
                break;
            }
        }
    }
}

void BM_TweenUpdate(benchmark::State& state) {
    HeadlessRunner runner(1.0 / 60.0, {""});
    int callbacks = 0;
    MakeMixedTweens(static_cast<int>(state.range(0)), callbacks);
    runner.StepFrames(120);  // everything started, every loop turned at least once
    TweenManager& tweens = TweenManager::Get();
    const double frame = static_cast<double>(kTicksPerSecond) / 60.0;
    const long before = Bench::Allocations();
    for (auto _ : state)
        tweens.Update(UpdateType::Normal, frame, frame);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["tweens"] = tweens.activeCount();
    benchmark::DoNotOptimize(callbacks);
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// Making and killing a tween by target, the way props and cars restart theirs.
void BM_TweenCreateAndKill(benchmark::State& state) {
    HeadlessRunner runner(1.0 / 60.0, {""});
    Transform& t = SceneObject::Create("prop")->transform();
    runner.Step();
    for (auto _ : state) {
        Tween::Move(t, {1, 2, 3}, 1.0f).SetLoops(-1);
        Tween::KillTweensOf(t);
        TweenManager::Get().Update(UpdateType::Normal, 0.0, 0.0);  // recycles the record
    }
}
BENCHMARK(BM_TweenCreateAndKill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
