// UI widgets benchmark: a QR texture for a 120-character address (goal under 3 ms) and for the
// largest text at level L, version 40 (under 50 ms); one frame of a 1,000-item SimpleScroller
// while it scrolls and re-binds rows (under 0.3 ms); a 100-segment ring's mesh rebuild (under
// 20 us).
//
//   cmake --build build/default --target ui_widgets_bench && build/default/bench/ui_widgets_bench
#include <benchmark/benchmark.h>

#include <any>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/recycling_grid_list.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "ui/qr/qr_generator.h"
#include "ui/widgets/circle_image.h"
#include "ui/widgets/my_controller.h"
#include "ui/widgets/simple_scroller.h"

namespace {

using namespace Engine;

void BM_QrAddress(benchmark::State& state) {
    std::string url = "https://help.parking.example/account/find-password?lang=en&device=";
    // Pads the 66-character address with 54 'x' to exactly 120, so the code's size does not hang
    // on the wording of the address.
    url.resize(120, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(ZPlugin::QR::QRGenerator::EncodeString(url));
}
BENCHMARK(BM_QrAddress)->Unit(benchmark::kMillisecond);

void BM_QrLargestAtL(benchmark::State& state) {
    // 2953 bytes is the most that version 40 holds at level L in byte mode, and lower-case letters
    // rule out the denser alphanumeric mode. One more character would not fit.
    const std::string text(2953, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(ZPlugin::QR::QRGenerator::EncodeString(text));
}
BENCHMARK(BM_QrLargestAtL)->Unit(benchmark::kMillisecond);

// The UI is installed into the runner's application before any canvas is made. The constructor
// runs no frame, so each benchmark must step once its own objects are complete.
struct Stage {
    HeadlessRunner runner{1.0 / 60.0, {""}};
    UI::Canvas* canvas = nullptr;
    Stage() {
        Screen::SetSize(1080, 1920);
        UI::Install(runner.app());
        SceneObject* root = SceneObject::Create("Canvas", true);
        canvas = root->AddComponent<UI::Canvas>();
        root->AddComponent<UI::CanvasScaler>();
        root->AddComponent<UI::GraphicRaycaster>();
        SceneObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
    }
    RectTransform& Rect(const char* name, Transform& parent, Vector2 size) {
        SceneObject* o = SceneObject::Create(name, parent, true);
        RectTransform& rt = *o->rectTransform();
        rt.anchorMin = rt.anchorMax = Vector2(0.5f, 0.5f);
        rt.sizeDelta = size;
        return rt;
    }
};

// The list object carries the mask, the scroll rect, the recycling grid and the scroller together;
// the cell is only the template for its rows. Its image and title are wired before the grid
// receives it, and the data comes last, when the template and spacing are set.
void BM_ScrollerFrame(benchmark::State& state) {
    Stage s;
    RectTransform& list = s.Rect("List", s.canvas->transform(), {900, 1500});
    list.sceneObject().AddComponent<UI::Image>();
    list.sceneObject().AddComponent<UI::RectMask2D>();
    auto* scroll = list.sceneObject().AddComponent<UI::ScrollRect>();
    scroll->horizontal = false;
    auto* grid = list.sceneObject().AddComponent<UI::RecyclingGridList>();
    RectTransform& cell = s.Rect("Cell", list, {860, 150});
    auto* bg = cell.sceneObject().AddComponent<UI::Image>();
    RectTransform& title = s.Rect("Title", cell, {500, 100});
    auto* my = cell.sceneObject().AddComponent<MyCell>();
    my->backgroundImage = bg;
    my->titleText = title.sceneObject().AddComponent<UI::Text>();
    grid->itemTemplate = &cell;
    // A row takes 150 + 18 = 168 units, so the 1500-unit window shows about nine or ten of the
    // 1,000 rows at a time.
    grid->spacing = {0, 18};
    auto* scroller = list.sceneObject().AddComponent<SimpleScroller>();
    auto data = std::make_shared<SimpleScroller::DataList>();
    for (int i = 0; i < 1000; ++i)
        data->emplace_back(Color(i / 1000.0f, 0.5f, 0.5f, 1));
    scroller->SetDatas(data);
    // These untimed frames take the first layout and the first binding of rows out of the
    // measurement.
    s.runner.StepFrames(3);
    float y = 0;
    for (auto _ : state) {
        // 97 of 168 units is about 0.58 of a row, so a row edge is crossed in somewhat more than
        // half of the frames.
        y += 97;  // most frames bring a row in and take one out
        // The rows span about 168,000 units, so 150,000 stays short of the end of the list. The
        // wrap comes on the 1,547th iteration (97 * 1547 = 150,059), and that frame jumps back to
        // the top and needs a whole new set of rows.
        if (y > 150000) y = 0;
        scroll->SetContentAnchoredPosition({0, y});
        s.runner.Step();
    }
}
BENCHMARK(BM_ScrollerFrame)->Unit(benchmark::kMicrosecond);

// Times the mesh code by itself: the ring is rebuilt directly, with no frame, layout walk or other
// graphic in the figure. The single step beforehand lets the first frame's work happen untimed.
void BM_RingRebuild(benchmark::State& state) {
    Stage s;
    RectTransform& rt = s.Rect("Ring", s.canvas->transform(), {300, 300});
    auto* ring = rt.sceneObject().AddComponent<CircleImage>();
    ring->fill = false;
    ring->thickness = 30;
    ring->segements = 100;
    s.runner.Step();
    for (auto _ : state) {
        // Needed on each pass, since a graphic that is not dirty has no mesh to rebuild.
        ring->SetVerticesDirty();
        ring->Rebuild();
    }
}
BENCHMARK(BM_RingRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
