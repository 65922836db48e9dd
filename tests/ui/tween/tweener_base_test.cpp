/*
 * Runs tweens in a headless runner at 60 steps a second and checks their factor, direction, easing
 * and finish callbacks. Probe stores what OnUpdate receives, so a test can look at the order of
 * samples as well as the end state. A tween moves in two ways here: with the frame through
 * runner.Step(), or at once inside Play, Sample and ResetToBeginning, which need no step.
 */
#include "ui/tween/tweener_base.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "ui/tween/tween_scale.h"

namespace {

struct Sampled {
    float f;
    bool finished;
};

// Records every sample.
class Probe : public TweenerBase {
public:
    std::vector<Sampled> samples;

protected:
    void OnUpdate(float f, bool finished) override { samples.push_back({f, finished}); }
};

struct TweenFixture : ::testing::Test {
    Engine::HeadlessRunner runner{1.0 / 60.0, Engine::ApplicationOptions{""}};
    Engine::SceneObject* go = nullptr;
    void SetUp() override {
        go = Engine::SceneObject::Create("Tweened");
        runner.Step();
    }
    // The time scale is static and outlives the fixture; left at 0 by one test, it would freeze
    // scaled tweens in the next.
    void TearDown() override { Engine::Time::SetTimeScale(1); }
    Probe* Add(float duration) {
        Probe* p = go->AddComponent<Probe>();
        p->duration = duration;
        return p;
    }
};

// Two seconds are 120 frames, so one step adds 1/120 to the factor. The first frame steps twice
// and leaves it at 2/120.
TEST_F(TweenFixture, OnceOverTwoSecondsAt60Fps) {
    Probe* p = Add(2);
    int finishes = 0;
    p->AddOnFinished(EventDelegate::Callback([&] { ++finishes; }));
    runner.Step();
    // The start step and the first Update both step.
    ASSERT_EQ(p->samples.size(), 2u);
    EXPECT_NEAR(p->samples[0].f, 1 / 120.0f, 1e-6f);
    EXPECT_NEAR(p->samples[1].f, 2 / 120.0f, 1e-6f);
    int frames = 1;
    while (p->enabled() && frames < 200) {
        runner.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);
    const Sampled last = p->samples.back();
    EXPECT_EQ(last.f, 1.0f);
    EXPECT_TRUE(last.finished);
    for (std::size_t i = 0; i + 1 < p->samples.size(); ++i)
        EXPECT_FALSE(p->samples[i].finished);
    EXPECT_EQ(finishes, 1);
    runner.StepFrames(3);
    EXPECT_EQ(finishes, 1);
}

TEST_F(TweenFixture, DelayCountsFromTheFirstStep) {
    Probe* p = Add(1);
    // Half a second is 30 frames: after 29 nothing has been sampled, and by the 32nd the tween has
    // started.
    p->delay = 0.5f;
    runner.StepFrames(29);
    EXPECT_TRUE(p->samples.empty());
    runner.StepFrames(3);
    EXPECT_FALSE(p->samples.empty());
}

TEST_F(TweenFixture, TimeScaleZeroStopsOnlyScaledTweens) {
    Engine::Time::SetTimeScale(0);
    Probe* unscaled = Add(1);
    Probe* scaled = Add(1);
    // The other tween keeps the default and ignores the time scale: ten frames of its one second
    // bring it to about 0.18, while this one does not move.
    scaled->ignoreTimeScale = false;
    runner.StepFrames(10);
    EXPECT_GT(unscaled->tweenFactor(), 0.1f);
    EXPECT_EQ(scaled->tweenFactor(), 0.0f);
}

TEST_F(TweenFixture, StyleTable) {
    struct Row {
        TweenerBase::Style style;
        float start;
        bool forward;
        float factor;
        AnimationOrTween::Direction dir;
    };
    using D = AnimationOrTween::Direction;
    // From 1.0 a forward step reaches 1.25, which Loop wraps to 0.25 and PingPong mirrors to 0.75
    // with the direction turned. A backward step from 0 reaches -0.25 and is mirrored to 0.25.
    // From 0.75 Loop lands on 1.0 and stays there.
    const Row rows[] = {
        {TweenerBase::Style::Loop, 1.0f, true, 0.25f, D::Forward},
        {TweenerBase::Style::PingPong, 1.0f, true, 0.75f, D::Reverse},
        {TweenerBase::Style::PingPong, 0.0f, false, 0.25f, D::Forward},
        {TweenerBase::Style::Loop, 0.75f, true, 1.0f, D::Forward},  // wraps only above 1
    };
    for (const Row& r : rows) {
        Probe* p = Add(1 / 15.0f);  // a step of 1/60 s moves the factor by 0.25
        p->style = r.style;
        p->mFactor = r.start;
        p->Play(r.forward);
        EXPECT_NEAR(p->tweenFactor(), r.factor, 1e-5f);
        EXPECT_EQ(p->direction(), r.dir);
        EXPECT_TRUE(p->enabled());
        p->SetEnabled(false);
    }
}

TEST_F(TweenFixture, PlayReverseOnAFreshTweenFinishesAtOnceAndResetRewindsToOne) {
    Probe* p = Add(1);
    int finishes = 0;
    p->AddOnFinished(EventDelegate::Callback([&] { ++finishes; }));
    // A fresh factor is 0, so a backward step is held at 0 and the tween finishes inside Play.
    p->Play(false);
    ASSERT_EQ(p->samples.size(), 1u);
    EXPECT_EQ(p->samples[0].f, 0.0f);
    EXPECT_TRUE(p->samples[0].finished);
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(finishes, 1);
    // With the direction reversed, the beginning is 1, and the reset also takes a sample there.
    p->ResetToBeginning();
    EXPECT_EQ(p->tweenFactor(), 1.0f);
    EXPECT_EQ(p->samples.back().f, 1.0f);
}

TEST_F(TweenFixture, BeginBesideAGroupOneComponentAddsAGroupZeroOne) {
    auto* grouped = go->AddComponent<TweenScale>();
    grouped->tweenGroup = 1;
    // Begin reuses a component of group 0 and passes over other groups, so the first call adds one
    // and the second returns it.
    TweenScale* t = TweenScale::Begin(*go, 0.5f, Engine::Vector3(2, 2, 2));
    EXPECT_NE(t, grouped);
    EXPECT_EQ(go->GetComponents<TweenScale>().size(), 2u);
    EXPECT_EQ(TweenScale::Begin(*go, 0.5f, Engine::Vector3(3, 3, 3)), t);
}

TEST_F(TweenFixture, DefaultCurveFlattensTheOvershootAndNoCurveKeepsIt) {
    Probe* p = Add(1);
    p->easeType = EaseType::easeOutBack;
    // At 0.58 the ease gives about 1.1. The default curve holds values above 1 at 1; without a
    // curve the overshoot gets through.
    p->Sample(0.58f, false);
    EXPECT_NEAR(p->samples.back().f, 1.0f, 1e-6f);
    p->animationCurve.reset();
    p->Sample(0.58f, false);
    EXPECT_NEAR(p->samples.back().f, 1.1f, 0.002f);
}

TEST_F(TweenFixture, FinishesInsideAFinishAreSkippedAndAThrowLeavesNothingSet) {
    Probe* a = Add(1);
    Probe* b = Add(0);
    int bFinishes = 0, aFinishes = 0;
    b->AddOnFinished(EventDelegate::Callback([&] { ++bFinishes; }));
    a->AddOnFinished(EventDelegate::Callback([&] {
        ++aFinishes;
        EXPECT_EQ(TweenerBase::current, a);
        b->Play(true);  // finishes inside a's callbacks: skipped, not deferred
    }));
    a->Play(false);
    EXPECT_EQ(aFinishes, 1);
    EXPECT_EQ(bFinishes, 0);
    EXPECT_FALSE(b->enabled());
    EXPECT_EQ(TweenerBase::current, nullptr);

    // The exception leaves through Play, yet current must be cleared and the delegate list put
    // back. A finish still marked as running would make b's next one be skipped like the nested
    // one above.
    Probe* c = Add(1);
    c->AddOnFinished(EventDelegate::Callback([] { throw std::runtime_error("finish broke"); }));
    EXPECT_THROW(c->Play(false), std::runtime_error);
    EXPECT_EQ(TweenerBase::current, nullptr);
    EXPECT_EQ(c->onFinished.size(), 1u);  // the persistent delegate is back
    b->Play(true);
    EXPECT_EQ(bFinishes, 1);  // later finishes run again
}

TEST_F(TweenFixture, OneShotRunsOncePersistentStays) {
    Probe* p = Add(0);
    int once = 0, always = 0;
    // The last argument marks the delegate as one-shot: it leaves the list after its first run, so
    // one entry remains.
    EventDelegate::Add(&p->onFinished, EventDelegate::Callback([&] { ++once; }), true);
    p->AddOnFinished(EventDelegate::Callback([&] { ++always; }));
    p->Play(true);
    p->Play(true);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
    EXPECT_EQ(p->onFinished.size(), 1u);
}

}  // namespace
