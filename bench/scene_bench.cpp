// Scene benchmarks: loading a 1,000-object scene file with components and references (goal: under
// 10 ms), and instantiating a 50-object template 1,000 times.
//
//   build/default/bench/scene_bench
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_loader.h"

namespace SceneBench {

class Part : public Engine::Behaviour {
public:
    int index = 0;
    float speed = 1;
    std::string label;
    Engine::Vector3 offset;
    Engine::Ref<Engine::SceneObject> next;
    std::vector<Engine::Ref<Part>> links;
};

// The type name and the field names must match the strings MakeFile writes, or the generated text
// no longer describes this class.
ENGINE_REFLECT(SceneBenchTypes) {
    Engine::Class<Part, Engine::Behaviour>("SceneBench.Part")
        .Field("index", &Part::index)
        .Field("speed", &Part::speed)
        .Field("label", &Part::label)
        .Field("offset", &Part::offset)
        .Field("next", &Part::next)
        .Field("links", &Part::links);
}

// `roots` roots of `perRoot` objects each (a root and its children); every object holds a part
// that refers to the next object and to two parts elsewhere in the file.
std::string MakeFile(int roots, int perRoot, bool asTemplate) {
    // References wrap modulo this total, so they stay inside the file. With 1,000 objects, object
    // 999 has next pointing at id 1 and links at ids 14 and 26.
    const int total = roots * perRoot;
    auto object = [&](int i) {
        // Object i takes the odd id 2i + 1 and its part the even id after it: object 0 has 1 and
        // 2, object 999 has 1999 and 2000. Hence "next" adds 1 to reach an object and "links" adds
        // 2 to reach a part.
        const int id = 2 * i + 1;
        // The object's own closing brace is left off, so the caller can append "children" to a
        // root or close a child at once.
        std::string s =
            "{\"id\": " + std::to_string(id) + ", \"name\": \"Obj" + std::to_string(i) +
            "\", \"transform\": {\"position\": [" + std::to_string(i) +
            ", 0, 1], \"rotation\": [0, 90, 0]}, \"components\": [{\"id\": " +
            std::to_string(id + 1) +
            ", \"type\": \"SceneBench.Part\", \"fields\": {\"index\": " + std::to_string(i) +
            ", \"speed\": 2.5, \"label\": \"part " + std::to_string(i) +
            "\", \"offset\": [1, 2, 3], \"next\": {\"ref\": " +
            std::to_string(2 * ((i + 1) % total) + 1) +
            "}, \"links\": [{\"ref\": " + std::to_string(2 * ((i + 7) % total) + 2) +
            "}, {\"ref\": " + std::to_string(2 * ((i + 13) % total) + 2) + "}]}}]";
        return s;
    };
    // A template holds a single "root" value, so asTemplate needs roots to be 1; a second root
    // would make the text invalid JSON.
    std::string out = asTemplate ? "{\"schema\": 1, \"root\": " : "{\"schema\": 1, \"objects\": [";
    for (int r = 0; r < roots; ++r) {
        if (r) out += ", ";
        out += object(r * perRoot) + ", \"children\": [";
        for (int c = 1; c < perRoot; ++c) {
            // Children start at 1 because index 0 of each group is the root itself, so the first
            // child is the one without a comma.
            if (c > 1) out += ", ";
            out += object(r * perRoot + c) + "}";
        }
        out += "]}";
    }
    out += asTemplate ? "}" : "]}";
    return out;
}

void BM_LoadScene1000(benchmark::State& state) {
    Engine::HeadlessRunner runner(1.0 / 60.0, Engine::ApplicationOptions{""});
    const std::string text = MakeFile(100, 10, false);
    for (auto _ : state) {
        // The text is parsed anew in each iteration, so the time covers parsing, building and
        // adding the roots to a scene.
        Engine::BuiltTrees built =
            Engine::SceneLoader::BuildText(text, Engine::DataSource::Shipped, "bench");
        Engine::Scene& scene = Engine::Scene::Create("Bench");
        for (Engine::SceneObject* r : built.roots)
            scene.AddRoot(*r);
        // Teardown is untimed but must finish here, so that one iteration's objects do not burden
        // the next.
        state.PauseTiming();
        Engine::Scene::Unload(scene);
        Engine::World::Get().ProcessDestroys();
        state.ResumeTiming();
    }
    // Fixed by hand to match the 100 * 10 passed to MakeFile; change them together.
    state.counters["objects"] = 1000;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

void BM_Instantiate50x1000(benchmark::State& state) {
    Engine::HeadlessRunner runner(1.0 / 60.0, Engine::ApplicationOptions{""});
    // Parsed once outside the loop, so only the copying is timed.
    auto tmpl = Engine::SceneTemplate::FromText(MakeFile(1, 50, true), "Bench/Template");
    for (auto _ : state) {
        Engine::Scene& scene = Engine::Scene::Create("Bench");
        // Instantiate is given no parent below, so the new scene is made active first to receive
        // the copies, and unloading it then removes them.
        Engine::Scene::SetActive(scene);
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(Engine::Instantiate(*tmpl));
        state.PauseTiming();
        Engine::Scene::Unload(scene);
        Engine::World::Get().ProcessDestroys();
        state.ResumeTiming();
    }
    // 1,000 copies of 50 objects. A reported time in milliseconds therefore reads as microseconds
    // per copy.
    state.counters["objects"] = 50000;
}
BENCHMARK(BM_Instantiate50x1000)->Unit(benchmark::kMillisecond);

}  // namespace SceneBench

BENCHMARK_MAIN();
