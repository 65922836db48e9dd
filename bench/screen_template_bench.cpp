// Screen templates benchmark, per template: the cold load (read the file and parse it into a
// dormant tree, nothing cached; goal under 5 ms) and the warm open (instantiate it under the UI
// canvas and run the first frame, whose UI rebuild lays out its texts; goal under 1.5 ms for the
// largest); and decoding the atlas "UI" as at start-up (goal under 50 ms).
//
// "Shipped/<path>" rows time the templates under assets/Resources/UI/. "Layout/<path>" rows time
// every screen source's layout (as its screenshot draws it: without the screen code the build
// does not have yet), so sources still waiting for their classes are measured too.
//
//   scripts/build default --target screen_template_bench &&
//   build/default/bench/screen_template_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/file_system.h"
#include "engine/platform/screen.h"
#include "engine/reflect/field_codec.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_module.h"
#include "tools/screen/screen_source.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;

const fs::path kAssets = fs::path(PARKING_SOURCE_DIR) / "assets";

/// The start scene's canvas (camera mode through a UI camera, 1080x1920 reference), with the
/// shipped store behind the sprites the templates name.
struct Stage {
    HeadlessRunner runner{1.0 / 60.0, {""}};
    AssetStore store{kAssets / "Resources"};
    Transform* canvas = nullptr;
    // Held as the running game holds them, so a cold load reads the template and not the atlas
    // or the backgrounds (a layout's screenshot shows one as a sample picture).
    std::shared_ptr<const SpriteAtlas> atlas;
    std::vector<std::shared_ptr<const Texture2D>> backgrounds;
    Stage() {
        Screen::SetSize(1080, 1920);
        UI::Install(runner.app());
        UI::InstallDefaultFonts();
        SetAssetResolver([this](const std::string& path, const AssetType& type) {
            return store.Load(path, type);
        });
        atlas = store.Load<SpriteAtlas>("UI");
        for (int i = 1; i <= 5; ++i)
            backgrounds.push_back(store.Load<Texture2D>("BG/Skin" + std::to_string(i)));
        SceneObject* cam = SceneObject::Create("UICamera");
        cam->transform().SetPosition({0, 10000, -1000});
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 960;
        camera->nearClipPlane = 1;
        camera->farClipPlane = 2000;
        SceneObject* root = SceneObject::Create("Canvas", true);
        auto* c = root->AddComponent<UI::Canvas>();
        c->renderMode = UI::RenderMode::ScreenSpaceCamera;
        c->worldCamera = camera;
        c->planeDistance = 1000;
        root->AddComponent<UI::CanvasScaler>();
        canvas = &root->transform();
        runner.Step();
    }
    ~Stage() { SetAssetResolver(nullptr); }
};

Stage& TheStage() {
    static Stage* stage = new Stage();
    return *stage;
}

struct Case {
    std::string name, text;
    DataSource source;
};

void Cold(benchmark::State& state, const fs::path& file, DataSource source) {
    TheStage();
    for (auto _ : state) {
        const std::string text = FileSystem::ReadAllText(file);
        auto t = SceneTemplate::FromText(text, file.string(), source);
        benchmark::DoNotOptimize(t.get());
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}

void Warm(benchmark::State& state, const std::string& text, DataSource source) {
    Stage& s = TheStage();
    // A layout without its screen code may log (focus items closed before they register).
    Log::Capture quiet;
    const auto t = SceneTemplate::FromText(text, "bench", source);
    for (auto _ : state) {
        SceneObject* o = Instantiate(*t, s.canvas, false);
        s.runner.Step();
        state.PauseTiming();
        Destroy(o);
        s.runner.Step();
        state.ResumeTiming();
    }
}

void ColdText(benchmark::State& state, const std::string& text, DataSource source) {
    TheStage();
    Log::Capture quiet;
    for (auto _ : state) {
        auto t = SceneTemplate::FromText(text, "bench", source);
        benchmark::DoNotOptimize(t.get());
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}

void BM_AtlasDecode(benchmark::State& state) {
    const std::string png = FileSystem::ReadAllText(kAssets / "Resources/Art/Textures/UIAtlas.png");
    const std::string atlas = FileSystem::ReadAllText(kAssets / "Resources/UI.atlas");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Texture2D::Decode(png));
        benchmark::DoNotOptimize(ZPlugin::Data::Json::JToken::Parse(atlas));
    }
}
BENCHMARK(BM_AtlasDecode)->Unit(benchmark::kMillisecond);

void RegisterAll() {
    const fs::path ui = kAssets / "Resources/UI";
    std::vector<fs::path> shipped;
    if (fs::exists(ui))
        for (const auto& e : fs::recursive_directory_iterator(ui))
            if (e.is_regular_file() && e.path().extension() == ".json") shipped.push_back(e.path());
    std::sort(shipped.begin(), shipped.end());
    for (const fs::path& p : shipped) {
        const std::string name =
            fs::relative(p, kAssets / "Resources").replace_extension().string();
        benchmark::RegisterBenchmark(("Cold/Shipped/" + name).c_str(), Cold, p, DataSource::Shipped)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Warm/Shipped/" + name).c_str(), Warm,
                                     FileSystem::ReadAllText(p), DataSource::Shipped)
            ->Unit(benchmark::kMillisecond);
    }
    // Every source's layout, in Chinese (the longest texts of the three languages in glyphs).
    const auto font = UI::LoadCjkFont();
    if (!font) return;
    const ScreenTool::Generated g =
        ScreenTool::GenerateAll(fs::path(PARKING_SOURCE_DIR) / "ui-src", kAssets, font, "zh");
    for (const auto& [source, e] : g.bySource) {
        if (e.text.empty() || e.output.rfind("Resources/", 0) != 0) continue;
        const std::string name = e.output.substr(10, e.output.size() - 15);
        benchmark::RegisterBenchmark(("Cold/Layout/" + name).c_str(), ColdText, e.text,
                                     DataSource::Patched)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Warm/Layout/" + name).c_str(), Warm, e.text,
                                     DataSource::Patched)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
