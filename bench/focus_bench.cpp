// Remote navigation benchmark: 300 registered focus items in 12 containers (a 5 x 5 grid each,
// the owning one on top). One arrow key through the listener's event (Get, Search, Focus and the
// highlight handler; target under 50 us); one frame that runs the choice, against the same
// frame without it (the choice under 50 us); and one frame with the listener, the highlight
// gliding and one scroll view gliding, against an empty frame (under 5 us, no heap allocation:
// "allocs/iter").
//
//   cmake --build build/default --target focus_bench && build/default/bench/focus_bench
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_module.h"
#include "ui/focus/focus_item.h"
#include "ui/focus/focus_keys_and_scroll_views.h"
#include "ui/focus/focus_manager.h"

namespace {

using namespace Engine;
using namespace ZPlugin::Focus;

// Builds small UI scenes in code and times focus navigation on them, using one helper that makes a
// centred rectangle under a parent. The key and choice benchmarks share a stage of stacked panels
// and drive it through the input listener's events, as a remote would. The gliding benchmark
// builds its own smaller scene and puts the moving parts back before each step, because a glide
// that reached its goal would leave nothing to measure. Scenes are stepped for some frames before
// timing starts.
RectTransform& Rect(const char* name, Transform& parent, Vector2 at, Vector2 size) {
    SceneObject* o = SceneObject::Create(name, parent, true);
    RectTransform& rt = *o->rectTransform();
    // Both anchors sit at the parent's centre, so the position is an offset from that centre and
    // sizeDelta is the plain size, independent of the parent's size.
    rt.anchorMin = rt.anchorMax = Vector2(0.5f, 0.5f);
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return rt;
}

// The pointers are shortcuts into the scene and own nothing. The runner is a member, so it exists
// before the constructor body installs the UI on its app.
struct Stage {
    HeadlessRunner runner{1.0 / 60.0, {""}};
    UI::Canvas* canvas = nullptr;
    FocusManager* m = nullptr;
    FocusInputListener* listener = nullptr;
    RectTransform* frame = nullptr;

    explicit Stage(int containers) {
        Screen::SetSize(1080, 1920);
        UI::Install(runner.app());
        SceneObject* root = SceneObject::Create("Canvas", true);
        canvas = root->AddComponent<UI::Canvas>();
        root->AddComponent<UI::CanvasScaler>();
        SceneObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
        m = FocusManager::Ins();
        m->SetEnable(true);
        // The listener is looked up on the manager's own object, not added here, so the manager
        // must already carry it.
        listener = m->GetComponent<FocusInputListener>();
        frame = &Rect("Frame", root->transform(), {0, 0}, {220, 220});
        root->AddComponent<FocusFinger>()->traContent = frame;
        for (int c = 0; c < containers; ++c) {
            RectTransform& panel = Rect("Panel", root->transform(), {0, 0}, {1080, 1920});
            // The panels all cover the same area and differ only in priority: 0 to 11 for 12
            // containers. With 25 items each, that gives 300 items.
            panel.sceneObject().AddComponent<FocusRoot>()->PriorityLevel = c;
            for (int i = 0; i < 25; ++i) {
                // Fills the grid row by row from the top left; i / 5 is an integer division. Item
                // 7 is column 2, row 1, so it lands at (0, 200). Items are 150 wide on a 200 step,
                // which leaves gaps of 50.
                RectTransform& b =
                    Rect("B", panel, {-400.0f + 200.0f * (i % 5), 400.0f - 200.0f * (i / 5)},
                         {150, 150});
                b.sceneObject().AddComponent<UI::Image>();
                b.sceneObject().AddComponent<FocusItem>();
            }
        }
        // 40 frames at 1/60 s are about two thirds of a second of game time, spent before any
        // benchmark starts its clock.
        runner.StepFrames(40);
    }
};

void BM_ArrowKey(benchmark::State& state) {
    Stage s(12);
    for (auto _ : state) {
        // Right and left are paired so that the focus goes back and forth instead of running to
        // the edge of the grid, where a key would have no neighbour to find.
        s.listener->OnRight.Invoke();
        s.listener->OnLeft.Invoke();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    // The rate divides the key count by the elapsed time and the inversion turns it into time per
    // key: 1000 iterations in 0.02 s are 2000 keys, or 10 microseconds each.
    state.counters["us/key"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ArrowKey)->Unit(benchmark::kMicrosecond);

// Both variants step the same stage and differ only in the request made before the step, so the
// difference between the two rows is the price of the choice.
void FrameWithChoice(benchmark::State& state, bool choose) {
    Stage s(12);
    for (auto _ : state) {
        if (choose) {
            state.PauseTiming();
            // Has to be repeated in each iteration: once the previous step has chosen an element,
            // an arrow key would move from it instead of asking for a new choice.
            s.m->Focus(nullptr);
            s.listener->OnRight.Invoke();  // no focused element: a choice at the frame's end
            state.ResumeTiming();
        }
        s.runner.Step();
    }
}
void BM_FrameWithChoice(benchmark::State& state) {
    FrameWithChoice(state, true);
}
void BM_FrameWithoutChoice(benchmark::State& state) {
    FrameWithChoice(state, false);
}
BENCHMARK(BM_FrameWithChoice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutChoice)->Unit(benchmark::kMicrosecond);

// Without focus the scene is a bare canvas, and item, target and frame stay null; they are used
// only under the same flag.
void SteadyFrame(benchmark::State& state, bool focus) {
    HeadlessRunner runner{1.0 / 60.0, {""}};
    Screen::SetSize(1080, 1920);
    UI::Install(runner.app());
    SceneObject* root = SceneObject::Create("Canvas", true);
    root->AddComponent<UI::Canvas>();
    root->AddComponent<UI::CanvasScaler>();
    FocusScrollViewItem* item = nullptr;
    FocusItem* target = nullptr;
    RectTransform* frame = nullptr;
    if (focus) {
        FocusManager* m = FocusManager::Ins();
        m->SetEnable(true);
        RectTransform& view = Rect("View", root->transform(), {0, 0}, {600, 200});
        auto* scroll = view.sceneObject().AddComponent<UI::ScrollRect>();
        scroll->vertical = false;
        scroll->movementType = UI::MovementType::Unrestricted;
        RectTransform& content = Rect("Content", view, {0, 0}, {3000, 200});
        scroll->content = &content;
        // The cell lies 1200 units right of the content's centre while the view reaches only 300
        // to each side, so the content has a long way to scroll before the cell shows.
        RectTransform& cell = Rect("Cell", content, {1200, 0}, {200, 120});
        item = cell.sceneObject().AddComponent<FocusScrollViewItem>();
        root->AddComponent<FocusRoot>();
        RectTransform& far = Rect("Far", root->transform(), {400, 800}, {100, 100});
        target = far.sceneObject().AddComponent<FocusItem>();
        frame = &Rect("Frame", root->transform(), {-400, -800}, {100, 100});
        root->AddComponent<FocusFinger>()->traContent = frame;
    }
    runner.StepFrames(3);
    // Summed step by step rather than taken once around the loop, so that allocations made while
    // resetting the scene are not charged to the frame.
    long allocs = 0;
    for (auto _ : state) {
        if (focus) {
            state.PauseTiming();
            // Far from both goals again, so both keep gliding.
            frame->anchoredPosition = {-400, -800};
            // mView is not assigned in this function; the item must have found its scroll view
            // before the loop gets here.
            item->mView->content->anchoredPosition = {0, 0};
            item->UpdatePos();
            // The frame starts at (-400, -800) and the target is at (400, 800), so about 1789
            // units remain to glide.
            FocusFinger::Ins()->SetData(target);
            // Read after the reset and before the clock resumes, so the count covers the step
            // alone.
            const long before = Bench::Allocations();
            state.ResumeTiming();
            runner.Step();
            state.PauseTiming();
            allocs += Bench::Allocations() - before;
            state.ResumeTiming();
        } else {
            const long before = Bench::Allocations();
            runner.Step();
            allocs += Bench::Allocations() - before;
        }
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}
void BM_FrameGliding(benchmark::State& state) {
    SteadyFrame(state, true);
}
void BM_FrameEmpty(benchmark::State& state) {
    SteadyFrame(state, false);
}
BENCHMARK(BM_FrameGliding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
