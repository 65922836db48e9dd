// Particle benchmark: one simulation step of ten looping effects holding about 2,000 particles
// between them (emission, gravity, deaths), and building their camera-facing quads. The targets
// are under 0.05 ms a step and 0.2 ms for the quads, with no heap allocation per step in steady
// state ("allocs/iter").
//
//   cmake --build build/default --target particles_bench && build/default/bench/particles_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/render/particles/particle_system.h"
#include "bench/alloc_counter.h"

namespace {

using namespace Engine;

struct Effects {
    HeadlessRunner runner{1.0 / 60.0, ApplicationOptions{""}};
    std::vector<ParticleSystem*> systems;

    Effects() {
        Random::SeedAll(1);
        for (int i = 0; i < 10; ++i) {
            auto* ps = SceneObject::Create("Effect")->AddComponent<ParticleSystem>();
            ps->rateOverTime = 200;
            ps->startLifetime = {0.5f, 1.5f};
            ps->startSpeed = {1, 4};
            ps->gravityModifier = 0.3f;
            ps->shape = i % 2 ? ParticleShape::Sphere : ParticleShape::Cone;
            ps->simulationSpace = i % 3 ? ParticleSpace::Local : ParticleSpace::World;
            ps->colorOverLifetime = {{0, Color::White()}, {1, Color::Clear()}};
            ps->sizeOverLifetime = ResponseCurve({{0, 1, 0, 0}, {1, 0, 0, 0}});
            systems.push_back(ps);
        }
        for (int i = 0; i < 180; ++i)  // three seconds: a steady state
            for (ParticleSystem* ps : systems)
                ps->Simulate(1.0f / 60.0f);
    }
};

void BM_ParticleStep(benchmark::State& state) {
    Effects fx;
    long particles = 0;
    const long before = Bench::Allocations();
    for (auto _ : state) {
        for (ParticleSystem* ps : fx.systems)
            ps->Simulate(1.0f / 60.0f);
    }
    for (ParticleSystem* ps : fx.systems)
        particles += ps->particleCount();
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["allocs/iter"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleStep);

void BM_ParticleQuads(benchmark::State& state) {
    Effects fx;
    ParticleMesh mesh;
    fx.systems[0]->BuildMesh(Vector3::Right(), Vector3::Up(), mesh);  // buffers grow once
    mesh.positions.reserve(4000);
    mesh.uvs.reserve(4000);
    mesh.colors.reserve(4000);
    mesh.indices.reserve(6000);
    const long before = Bench::Allocations();
    for (auto _ : state) {
        for (ParticleSystem* ps : fx.systems) {
            ps->BuildMesh(Vector3::Right(), Vector3::Up(), mesh);
            benchmark::DoNotOptimize(mesh.positions.data());
        }
    }
    state.counters["allocs/iter"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleQuads);

}  // namespace

BENCHMARK_MAIN();
