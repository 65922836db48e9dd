// The UI rebuild and hit test of a 500-element screen: a root canvas with five nested canvases
// (each with its own sort), each holding 20 panels of an image, a label and two icons plus a
// button. "Unchanged" is a frame where nothing moved (layout walk, no mesh rebuilt) plus one
// hit test; "FullRebuild" marks every graphic dirty first, as a language change or a new screen
// does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

// Each of the 5 canvases holds 20 panels with 5 graphics apiece (panel, label, two icons, button
// image), so 5 * 20 * 5 = 500 entries land in `graphics`. The pointers are not owned: the scene
// objects hold the components, and nothing here destroys them while a benchmark runs. `runner`
// comes first so that it exists before the constructor body creates objects. It is never stepped;
// the benchmarks call the rebuild and the raycast themselves.
struct Screen500 {
    HeadlessRunner runner{1.0 / 60.0, ApplicationOptions{""}};
    std::vector<Graphic*> graphics;
    EventSystem* events = nullptr;

    // Both anchors sit on the parent's centre, so `size` is the real size and `at` is the offset
    // from that centre.
    RectTransform& Rect(Transform& parent, Vector2 at, Vector2 size) {
        RectTransform& rt = *SceneObject::Create("r", parent, true)->rectTransform();
        rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return rt;
    }

    Screen500() {
        Screen::SetSize(1080, 1920);
        Font::SetDefaultFont(Font::CreateFixed());
        SceneObject* root = SceneObject::Create("Canvas", true);
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<GraphicRaycaster>();
        events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        int count = 0;
        for (int c = 0; c < 5; ++c) {
            SceneObject* nested = SceneObject::Create("Nested", root->transform(), true);
            auto* canvas = nested->AddComponent<Canvas>();
            // The nested canvases lay their panels over the same places, so the sort order 0 to 4
            // is what ranks them.
            canvas->overrideSorting = true;
            canvas->sortingOrder = c;
            for (int p = 0; p < 20; ++p) {
                // Four columns 250 apart and five rows 300 apart, centred on the canvas: p = 7 is
                // column 3, row 1, at x = 375, y = -300.
                RectTransform& panel =
                    Rect(nested->transform(), {float(p % 4) * 250 - 375, float(p / 4) * 300 - 600},
                         {240, 280});
                graphics.push_back(panel.sceneObject().AddComponent<Image>());
                Text* t = Rect(panel, {0, 100}, {220, 60}).sceneObject().AddComponent<Text>();
                t->SetText("关卡 Level " + std::to_string(p));
                t->SetFontSize(28);
                graphics.push_back(t);
                graphics.push_back(
                    Rect(panel, {-60, 0}, {80, 80}).sceneObject().AddComponent<Image>());
                graphics.push_back(
                    Rect(panel, {60, 0}, {80, 80}).sceneObject().AddComponent<Image>());
                RectTransform& b = Rect(panel, {0, -100}, {200, 60});
                graphics.push_back(b.sceneObject().AddComponent<Image>());
                b.sceneObject().AddComponent<Button>();
                count += 6;
            }
        }
        // The first build is paid here, outside the timed loops, so the unchanged case starts with
        // its meshes made.
        UISystem::Rebuild();
    }
};

void BM_UIUnchanged(benchmark::State& state) {
    Screen500 s;
    PointerEventData e;
    e.position = {540, 960};
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        UISystem::Rebuild();
        s.events->RaycastAll(e, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["graphics"] = double(s.graphics.size());
}
BENCHMARK(BM_UIUnchanged)->Unit(benchmark::kMicrosecond);

// The raycast alone, over the layout the constructor left; subtracting it from the unchanged case
// gives the cost of the idle rebuild.
void BM_UIHitTest(benchmark::State& state) {
    Screen500 s;
    PointerEventData e;
    e.position = {540, 960};
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        s.events->RaycastAll(e, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_UIHitTest)->Unit(benchmark::kMicrosecond);

void BM_UIFullRebuild(benchmark::State& state) {
    Screen500 s;
    PointerEventData e;
    e.position = {540, 960};
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        // Marking belongs inside the loop: a rebuild uses up the dirty state, so without it only
        // the first pass would build meshes. The 500 marking calls are therefore part of the
        // measured time.
        for (Graphic* g : s.graphics)
            g->SetVerticesDirty();
        UISystem::Rebuild();
        s.events->RaycastAll(e, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_UIFullRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
