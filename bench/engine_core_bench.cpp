// Engine core benchmarks: the per-frame dispatch to many behaviours and delegate invocation.
// Both report heap allocations per iteration, which must stay at zero in steady state.
//
//   cmake --build build/default --target engine_core_bench && build/default/bench/engine_core_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "bench/alloc_counter.h"

namespace {

// Measures three costs of the engine core: one update dispatch, one whole headless step, and one
// delegate call. The two behaviour benchmarks need a runner before they create their objects, then
// step a few frames so that set-up work is done before the allocation baseline is read. The
// delegate benchmark works on a local object and needs no runner.
class Spinner : public Engine::Behaviour {
public:
    int frames = 0;

protected:
    // Does almost nothing, so the time measured is nearly all dispatch cost.
    void Update() override { ++frames; }
};

void MakeBehaviours(int count) {
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject::Create("spinner")->AddComponent<Spinner>();
    }
}

void BM_UpdateDispatch(benchmark::State& state) {
    Engine::HeadlessRunner runner(1.0 / 60.0, {""});
    MakeBehaviours(static_cast<int>(state.range(0)));
    runner.StepFrames(3);  // everything started, buffers grown
    const long before = Bench::Allocations();
    // Goes straight to the world's dispatch, leaving out whatever else a runner step does;
    // BM_WholeFrame times that step with the same number of behaviours.
    for (auto _ : state)
        Engine::World::Get().DispatchUpdate();
    // An average, not a total: one stray allocation over 1000 iterations shows as 0.001.
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
    Engine::HeadlessRunner runner(1.0 / 60.0, {""});
    MakeBehaviours(static_cast<int>(state.range(0)));
    runner.StepFrames(3);
    const long before = Bench::Allocations();
    for (auto _ : state)
        runner.Step();
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_DelegateInvoke(benchmark::State& state) {
    Engine::Delegate<int> d;
    long sum = 0;
    // With Arg(100), one Invoke(1) runs 100 handlers and adds 100 to sum.
    for (int i = 0; i < state.range(0); ++i)
        d.Add([&sum](int v) { sum += v; });
    const long before = Bench::Allocations();
    for (auto _ : state)
        d.Invoke(1);
    // Makes sum observable, so the compiler cannot discard the handlers' additions.
    benchmark::DoNotOptimize(sum);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DelegateInvoke)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
