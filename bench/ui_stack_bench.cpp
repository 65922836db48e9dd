// Screen stack benchmark: opening a 50-object screen template with Cover and closing it with
// Back(true) (target under 0.5 ms for the pair); the first frame after opening it, with the new
// screen's layout and meshes (under 2 ms); and one frame of 200 running tween components of
// mixed kinds (under 0.1 ms, no heap allocation in steady state: "allocs/iter").
//
//   cmake --build build/default --target ui_stack_bench && build/default/bench/ui_stack_bench
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "ui/stack/ui_stack.h"
#include "ui/tween/tween_canvas_group_alpha.h"
#include "ui/tween/tween_position.h"
#include "ui/tween/tween_rotation.h"
#include "ui/tween/tween_scale.h"

namespace {

using namespace Engine;

// A screen of 50 objects: a panel, 24 cards with an image and a label each, one backdrop.
ZUI::UITemplate MakeScreen() {
    SceneObject* root = SceneObject::CreateDormant("Screen", true);
    root->AddComponent<UI::Image>();
    for (int i = 0; i < 24; ++i) {
        SceneObject* card = SceneObject::CreateDormant("Card", true);
        card->transform().SetParent(&root->transform(), false);
        RectTransform& rt = *card->rectTransform();
        rt.anchorMin = rt.anchorMax = Vector2(0.5f, 0.5f);
        rt.anchoredPosition = Vector2(float(i % 4) * 220 - 330, float(i / 4) * 260 - 650);
        rt.sizeDelta = Vector2(200, 240);
        card->AddComponent<UI::Image>();
        SceneObject* label = SceneObject::CreateDormant("Label", true);
        label->transform().SetParent(&card->transform(), false);
        label->AddComponent<UI::Text>()->SetText("Card " + std::to_string(i));
    }
    SceneObject* back = SceneObject::CreateDormant("Backdrop", true);
    back->transform().SetParent(&root->transform(), false);
    back->AddComponent<UI::Image>();
    return SceneTemplate::Adopt(*root);
}

struct Stage {
    HeadlessRunner runner{1.0 / 60.0, {""}};
    ZUI::UIStack* stack = nullptr;
    Stage() {
        Screen::SetSize(1080, 1920);
        UI::Install(runner.app());
        SceneObject* root = SceneObject::Create("UIRoot", true);
        root->AddComponent<UI::Canvas>();
        root->AddComponent<UI::CanvasScaler>();
        root->AddComponent<UI::GraphicRaycaster>();
        stack = root->AddComponent<ZUI::UIStack>();
        SceneObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
        runner.Step();
    }
};

void BM_CoverAndBack(benchmark::State& state) {
    Stage s;
    const auto screen = MakeScreen();
    for (auto _ : state) {
        s.stack->Cover({screen}, false);
        s.stack->Back(true);
        state.PauseTiming();
        s.runner.Step();  // the destroyed screen goes at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CoverAndBack)->Unit(benchmark::kMicrosecond);

void BM_FirstFrameAfterCover(benchmark::State& state) {
    Stage s;
    const auto screen = MakeScreen();
    for (auto _ : state) {
        state.PauseTiming();
        s.stack->Cover({screen}, false);
        state.ResumeTiming();
        s.runner.Step();
        state.PauseTiming();
        s.stack->Back(true);
        s.runner.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameAfterCover)->Unit(benchmark::kMicrosecond);

void BM_TweenComponentsFrame(benchmark::State& state) {
    Stage s;
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = SceneObject::Create("Tweened");
        TweenerBase* t = nullptr;
        const float f = float(i % 13) * 0.05f;
        switch (i % 4) {
            case 0:
                t = TweenPosition::Begin(*o, 0.5f + f, {0, 5, 0}, false);
                break;
            case 1:
                t = TweenScale::Begin(*o, 0.7f + f, {2, 2, 2});
                break;
            case 2:
                t = TweenRotation::Begin(*o, 0.9f + f, Quaternion::Euler(0, 90, 0), false);
                break;
            default:
                t = TweenCanvasGroupAlpha::Begin(*o, 0.6f + f, 0);
                break;
        }
        t->style = TweenerBase::Style::PingPong;
        t->easeType = static_cast<EaseType>(i % 32);
    }
    s.runner.StepFrames(120);
    const long before = Bench::Allocations();
    for (auto _ : state)
        s.runner.Step();
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenComponentsFrame)->Unit(benchmark::kMicrosecond);

// The same frame without the tweens, to tell their share.
void BM_EmptyFrame(benchmark::State& state) {
    Stage s;
    for (int i = 0; i < 200; ++i)
        SceneObject::Create("Idle");
    s.runner.StepFrames(10);
    const long before = Bench::Allocations();
    for (auto _ : state)
        s.runner.Step();
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
