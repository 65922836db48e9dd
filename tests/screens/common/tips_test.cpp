// The toast, the busy indicator, the fader and the two stack behaviours that fade or replay a
// screen, headless at 1/60 s: the shipped "UI/CommonTip" on a tip layer, and a busy indicator and
// a fader made as the start scene makes them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/time.h"
#include "engine/platform/asset_store.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "framework/resources/res_manager.h"
#include "screens/boot/mod_tip.h"
#include "screens/common/black.h"
#include "screens/common/common_tip.h"
#include "screens/common/tween_on_ui_show.h"
#include "screens/common/ui_fade_in.h"
#include "screens/common/wait_tip.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/stack/ui_mod.h"
#include "ui/tween/tween_scale.h"

namespace {

using Engine::SceneObject;
using Engine::UI::CanvasGroup;

class TestStack : public ZUI::UIModOf<TestStack> {};

/// A tip layer, a busy indicator and a fader over the shipped resources.
struct TipFrame : Engine::UI::UIFrame {
    Engine::AssetStore shipped{"assets/Resources"};
    ModTip* tips = nullptr;
    CanvasGroup* waitGroup = nullptr;
    CanvasGroup* blackGroup = nullptr;

    TipFrame() {
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
        tips =
            MakeCanvas("ModTip", 1000, &canvas->transform())->sceneObject().AddComponent<ModTip>();
        waitGroup = Group<WaitTip>("WaitTip", 1500);
        blackGroup = Group<Black>("Black", 2000);
        Step();
    }
    ~TipFrame() {
        Engine::Time::SetTimeScale(1);
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
    }

    /// A full-screen object with a group (alpha 0) and the component T pointed at it.
    template <class T>
    CanvasGroup* Group(const std::string& name, int order) {
        SceneObject* o = &MakeCanvas(name, order, &canvas->transform())->sceneObject();
        o->SetActive(false);
        auto* group = o->AddComponent<CanvasGroup>();
        group->alpha = 0;
        o->AddComponent<Engine::UI::Image>();  // the ray-cast target
        o->AddComponent<T>()->CanvasGroup = group;
        o->SetActive(true);
        return group;
    }
    /// Steps frames for `s` seconds.
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    static int TipCount(const SceneObject& layer) {
        return static_cast<int>(layer.GetComponentsInChildren<CommonTip>(true).size());
    }
};

TEST(CommonTip, ANewTipCutsTheRunningOneAndRunsItsFullTwoSeconds) {
    TipFrame f;
    CommonTip::Show("first");
    CommonTip* tip = CommonTip::Ins();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->transform().parent(), &f.tips->transform());
    f.Seconds(0.5);
    CanvasGroup* group = tip->CanvasGroup.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(group->alpha, 1, 1e-4);

    CommonTip::Show("second");
    EXPECT_EQ(CommonTip::Ins(), tip);  // spawned once, reused
    EXPECT_EQ(TipFrame::TipCount(f.tips->sceneObject()), 1);
    EXPECT_EQ(tip->Content->text(), "second");
    EXPECT_FLOAT_EQ(group->alpha, 0);  // the first is gone at once

    // The fades take the tween library's default ease (out-quad).
    const struct {
        double at;
        float alpha;
        bool active;
    } rows[] = {{0.1, 0.75f, true}, {1.0, 1.0f, true},   {1.35, 1.0f, true},
                {1.7, 0.25f, true}, {1.95, 0.01f, true}, {2.05, 0.0f, false}};
    double now = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.at);
        f.Seconds(r.at - now);
        now = r.at;
        EXPECT_NEAR(group->alpha, r.alpha, 0.06f);
        EXPECT_EQ(tip->sceneObject().activeSelf(), r.active);
    }
}

TEST(CommonTip, WithoutATipLayerShowsNothing) {
    Engine::UI::UIFrame f;
    CommonTip::Show("nobody sees this");
    f.Step();
    EXPECT_EQ(CommonTip::Ins(), nullptr);
}

TEST(WaitTip, BlocksAtOnceButShowsOnlyAfterOneSecondOfRealTime) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        TipFrame f;
        Engine::Time::SetTimeScale(timeScale);
        SceneObject& tip = f.waitGroup->sceneObject();
        EXPECT_FALSE(tip.activeSelf());  // inactive from its creation

        // 0.9 s: blocking throughout, never visible.
        WaitTip::Show();
        float highest = 0;
        for (int i = 0; i < 54; ++i) {
            f.Step();
            EXPECT_TRUE(tip.activeSelf());
            highest = std::max(highest, f.waitGroup->alpha);
        }
        WaitTip::Hide();
        EXPECT_FALSE(tip.activeSelf());
        f.Seconds(1);
        EXPECT_FLOAT_EQ(highest, 0);
        EXPECT_FLOAT_EQ(f.waitGroup->alpha, 0);

        // 1.5 s: transparent up to 1 s, fully shown by 1.1 s.
        WaitTip::Show();
        f.Seconds(0.98);
        EXPECT_FLOAT_EQ(f.waitGroup->alpha, 0);
        f.Seconds(0.15);
        EXPECT_FLOAT_EQ(f.waitGroup->alpha, 1);
        f.Seconds(0.37);
        WaitTip::Hide();
        // The next period starts transparent again.
        WaitTip::Show();
        EXPECT_FLOAT_EQ(f.waitGroup->alpha, 0);
        WaitTip::Hide();
    }
}

TEST(Black, FadesInAndOutThenGoesInactiveWithItsCallbacks) {
    TipFrame f;
    SceneObject& black = f.blackGroup->sceneObject();
    EXPECT_FALSE(black.activeSelf());
    int fadedIn = 0, fadedOut = 0;

    Black::FadeIn(0.5f, [&] { ++fadedIn; });
    EXPECT_TRUE(black.activeSelf());
    EXPECT_FLOAT_EQ(f.blackGroup->alpha, 1);
    f.Seconds(0.25);
    EXPECT_NEAR(f.blackGroup->alpha, 0.25f, 0.06f);  // out-quad
    f.Seconds(0.3);
    EXPECT_FALSE(black.activeSelf());
    EXPECT_EQ(fadedIn, 1);

    // A new fade cuts the running one: its callback never comes.
    Black::FadeIn(0.5f, [&] { fadedIn += 10; });
    f.Seconds(0.1);
    Black::FadeOutIn(
        1.0f, [&] { ++fadedOut; }, [&] { ++fadedIn; });
    EXPECT_FLOAT_EQ(f.blackGroup->alpha, 0);
    f.Seconds(0.52);
    EXPECT_EQ(fadedOut, 1);
    EXPECT_GT(f.blackGroup->alpha, 0.9f);
    EXPECT_EQ(fadedIn, 1);
    f.Seconds(0.52);
    EXPECT_EQ(fadedIn, 2);
    EXPECT_FALSE(black.activeSelf());
}

/// A stack of plain pages, the bottom one fading in (or only on resume).
struct FadeFrame : TipFrame {
    TestStack* stack = nullptr;
    explicit FadeFrame(bool onlyOnResume) {
        stack = canvas->sceneObject().AddComponent<TestStack>();
        SceneObject* root = SceneObject::CreateDormant("HUD", true);
        root->AddComponent<UIFadeIn>()->onlyOnResume = onlyOnResume;
        hud = Engine::SceneTemplate::Adopt(*root);
        board = Engine::SceneTemplate::Adopt(*SceneObject::CreateDormant("Board", true));
        Step();
    }
    ZUI::UITemplate hud, board;
    /// Whether the fader runs, right after the step.
    bool Fading() const { return blackGroup->sceneObject().activeSelf(); }
};

TEST(UIFadeIn, FadesOnShowUnlessOnlyOnResumeAndOnResumeFromCoverOnly) {
    for (const bool onlyOnResume : {false, true}) {
        SCOPED_TRACE(onlyOnResume);
        FadeFrame f(onlyOnResume);
        f.stack->Cover({f.hud}, false);
        EXPECT_EQ(f.Fading(), !onlyOnResume);
        f.Seconds(0.6);
        EXPECT_FALSE(f.Fading());

        f.stack->Overlay({f.board});
        f.Step();
        f.stack->Back();
        EXPECT_FALSE(f.Fading());  // an overlay closing does not fade

        f.stack->Cover({f.board}, false);
        f.Step();
        f.stack->Back();
        EXPECT_TRUE(f.Fading());
        EXPECT_FLOAT_EQ(f.blackGroup->alpha, 1);
        f.Seconds(0.6);
        EXPECT_FALSE(f.Fading());
    }
}

TEST(TweenOnUIShow, ReplaysAFinishedTweenFromItsStart) {
    Engine::UI::UIFrame f;
    SceneObject* o = SceneObject::Create("Banner", f.canvas->transform(), true);
    auto* tween = o->AddComponent<TweenScale>();
    tween->from = {0, 0, 0};
    tween->to = {1, 1, 1};
    tween->duration = 0.5f;
    auto* replay = o->AddComponent<TweenOnUIShow>();
    f.Step(40);
    ASSERT_FALSE(tween->enabled());
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1);

    replay->OnUIShow({});
    EXPECT_TRUE(tween->enabled());
    EXPECT_LT(o->transform().localScale().x, 0.1f);
    f.Step(15);
    EXPECT_NEAR(o->transform().localScale().x, 0.5f, 0.1f);
    f.Step(20);
    EXPECT_FALSE(tween->enabled());
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1);
}

}  // namespace

ENGINE_REFLECT(TipsTestTypes) {
    Engine::Class<TestStack, ZUI::UIMod>("TipsTests.TestStack");
}
