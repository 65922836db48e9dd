// Sequences (steps, intervals, callbacks, loops, time scale) and the kill rules: by handle and
// by target, from inside callbacks, and tweens of destroyed targets.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/engine/tween/tween_fixture.h"

namespace Engine {
namespace {

using Events = std::vector<std::string>;

struct SequenceFrame : TweenFrame {
    Events events;
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
};

TEST(TweenSequence, StepsIntervalsAndCallbacksInOrderWithPerStepCompletion) {
    SequenceFrame f;
    Transform& hand = TweenFrame::Make("hand");
    Sequence s = Sequence::Create();
    s.AppendCallback(f.Note("begin"));
    s.Append(Tween::Move(hand, {6, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(f.Note("a")));
    s.AppendInterval(0.25f);
    s.AppendCallback(f.Note("middle"));
    s.Append(Tween::Move(hand, {6, 6, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(f.Note("b")));
    s.OnComplete(f.Note("all"));
    s.SetDelay(0.5f);
    EXPECT_NEAR(s.Duration(), 1.25f, 1e-6f);
    f.Run(0.5);
    EXPECT_EQ(hand.position(), Vector3::Zero());  // the sequence's delay
    f.Run(0.25);
    ExpectNear(hand.position(), {3, 0, 0});
    f.Run(0.5);  // 0.75 into the sequence: the interval
    ExpectNear(hand.position(), {6, 0, 0});
    f.Run(0.5);
    ExpectNear(hand.position(), {6, 6, 0});  // the second step started from the first's end
    EXPECT_EQ(f.events, (Events{"begin@30", "a@60", "middle@75", "b@105", "all@105"}));
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, LoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        double at;
        Vector3 expected;
    };
    // Two 1 s linear steps: x to 4, then y to 4.
    const Case cases[] = {
        {LoopType::Restart, 2.5, {2, 0, 0}},  // back at the start of the first step, then on
        {LoopType::Restart, 1.5, {4, 2, 0}},
        {LoopType::Yoyo, 2.5, {4, 2, 0}},  // coming back through the second step
        {LoopType::Yoyo, 3.5, {2, 0, 0}},
        {LoopType::Yoyo, 4.5, {2, 0, 0}},  // forward again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        SequenceFrame f;
        Transform& t = TweenFrame::Make("t");
        int callbacks = 0;
        Sequence s = Sequence::Create();
        s.Append(Tween::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear));
        s.AppendCallback([&] { ++callbacks; });
        s.Append(Tween::Move(t, {4, 4, 0}, 1.0f).SetEase(Ease::Linear));
        s.SetLoops(-1, c.type).SetAutoKill(false);
        f.Run(c.at);
        ExpectNear(t.position(), c.expected, 1e-3f);
        // The callback runs on every forward pass only.
        const int period = c.type == LoopType::Restart ? 2 : 4;
        const int forwardPasses = static_cast<int>(c.at - 1.0) / period + 1;
        EXPECT_EQ(callbacks, forwardPasses);
    }
}

TEST(TweenSequence, TimeScaleZeroFreezesButKeepsItAlive) {
    SequenceFrame f;
    Transform& hand = TweenFrame::Make("hand");
    Sequence s = Sequence::Create();
    s.Append(Tween::Move(hand, {10, 0, 0}, 1.0f).SetEase(Ease::Linear));
    s.SetLoops(-1).SetAutoKill(false);
    f.Run(0.5);
    s.SetTimeScale(0.0f);
    hand.SetPosition({-3, 0, 0});  // the game hides the hand elsewhere: a frozen tween leaves it
    f.Run(1.0);
    EXPECT_EQ(hand.position(), (Vector3{-3, 0, 0}));
    EXPECT_TRUE(s.IsActive());
    s.SetTimeScale(1.0f);
    f.Run(0.25);
    ExpectNear(hand.position(), {7.5f, 0, 0});
}

TEST(TweenSequence, EmptySequences) {
    SequenceFrame f;
    Sequence endless = Sequence::Create();
    endless.SetLoops(-1).SetAutoKill(false);
    Sequence once = Sequence::Create();
    once.OnComplete(f.Note("empty"));
    Sequence ticking = Sequence::Create();
    ticking.AppendCallback(f.Note("tick"));
    ticking.SetLoops(-1);
    f.Run(3.0 / 60.0);  // returns: nothing spins
    EXPECT_TRUE(endless.IsActive());
    EXPECT_FALSE(once.IsActive());
    EXPECT_EQ(f.events, (Events{"empty@1", "tick@1", "tick@2", "tick@3"}));
}

TEST(TweenSequence, AppendRules) {
    SequenceFrame f;
    Transform& t = TweenFrame::Make("t");
    Sequence s = Sequence::Create();
    Tween endless = Tween::Move(t, {1, 0, 0}, 1.0f).SetLoops(-1);
    EXPECT_THROW(s.Append(endless), std::invalid_argument);
    endless.Kill();
    Tween step = Tween::Move(t, {1, 0, 0}, 1.0f);
    s.Append(step);
    EXPECT_THROW(s.Append(step), std::invalid_argument);  // already a step
    Sequence other = Sequence::Create();
    EXPECT_THROW(other.Append(step), std::invalid_argument);
    s.Append(other);
    EXPECT_THROW(other.Append(s), std::logic_error);  // no cycles
    f.Run(0.1);
    EXPECT_THROW(s.AppendInterval(1.0f), std::logic_error);  // started
    // A step is driven by its sequence, not by its own handle.
    step.Kill();
    f.Run(0.4);
    ExpectNear(t.position(), {0.75f, 0, 0}, 1e-3f);
}

// --- kills ----------------------------------------------------------------------------------

TEST(TweenKill, ByTargetFromItsOwnCallbackAndFromAnothers) {
    SequenceFrame f;
    Transform& car = TweenFrame::Make("car");
    Transform& other = TweenFrame::Make("other");
    int carUpdates = 0;
    Tween a = Tween::Move(car, {10, 0, 0}, 1.0f).OnComplete(f.Note("a done"));
    a.OnUpdate([&] {
        if (++carUpdates == 3) Tween::KillTweensOf(car);  // kills itself, re-entrantly
    });
    Tween b = Tween::Scale(car, 2.0f, 1.0f).OnComplete(f.Note("b done"));
    Tween::Move(other, {1, 0, 0}, 0.1f).OnComplete(f.Note("c done"));
    f.Run(0.5);
    EXPECT_EQ(carUpdates, 3);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());  // killed by a's callback in the same pass, before its turn
    EXPECT_EQ(f.events, (Events{"c done@6"}));  // killing never completes; c was untouched

    // From another tween's completion: a timer bound to the car ends the car's path.
    Tween path = Tween::Move(car, {0, 0, 9}, 2.0f).OnComplete(f.Note("path done"));
    Tween::Timer(0.25f).SetTarget(other).OnComplete([&] {
        EXPECT_EQ(Tween::KillTweensOf(car), 1);
        Tween::Move(car, {0, 5, 0}, 0.1f).OnComplete(f.Note("fresh done"));  // made after: lives
    });
    f.Run(1.0);
    EXPECT_FALSE(path.IsActive());
    EXPECT_EQ(f.events.back(), "fresh done@51");
}

TEST(TweenKill, OneNeverTouchesAnotherAndCompleteOnKill) {
    SequenceFrame f;
    Transform& t = TweenFrame::Make("t");
    Tween first = Tween::Move(t, {5, 0, 0}, 1.0f).OnComplete(f.Note("first"));
    Tween second = Tween::Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete(f.Note("second"));
    f.Run(0.5);
    first.Kill(true);  // completes: end value and callback
    first.Kill();      // a dead handle is inert
    first.Complete();
    EXPECT_EQ(t.position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(f.events, (Events{"first@30"}));
    EXPECT_TRUE(second.IsPlaying());
    f.Run(0.5);
    EXPECT_EQ(t.localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(f.events.back(), "second@60");
}

TEST(TweenKill, KillingOwnTweenInsideItsCompletionAndRecycledHandles) {
    SequenceFrame f;
    Transform& t = TweenFrame::Make("t");
    Tween self;
    self = Tween::Move(t, {1, 0, 0}, 0.1f).OnComplete([&] {
        self.Kill(true);  // re-entrant complete is a no-op
        self.Kill();
    });
    f.Run(0.2);
    EXPECT_FALSE(self.IsActive());
    // The freed record is reused; the old handle does not reach the new tween.
    Tween fresh = Tween::Move(t, {2, 0, 0}, 1.0f);
    self.Kill();
    self.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(TweenManager::Get().activeCount(), 1);
}

TEST(TweenKill, DestroyedTargetsDropTheirTweensWithoutCallbacks) {
    SequenceFrame f;
    Transform& doomed = TweenFrame::Make("doomed");
    Transform& board = TweenFrame::Make("board");
    Transform& keeps = TweenFrame::Make("keeps");
    Tween move = Tween::Move(doomed, {5, 0, 0}, 1.0f).OnComplete(f.Note("move"));
    Tween::Timer(0.5f).SetTarget(board).OnComplete(f.Note("timer"));
    Sequence s = Sequence::Create();
    s.Append(Tween::Move(keeps, {1, 0, 0}, 0.5f).OnComplete(f.Note("kept step")));
    s.Append(Tween::Move(doomed, {0, 3, 0}, 0.5f).OnComplete(f.Note("doomed step")));
    s.OnComplete(f.Note("sequence"));
    f.Run(0.25);
    Destroy(&doomed.sceneObject());
    Destroy(&board.sceneObject());
    EXPECT_NO_THROW(f.Run(1.0));
    EXPECT_FALSE(move.IsActive());
    // The unbound sequence plays on; only its step on the destroyed object is skipped.
    EXPECT_EQ(f.events, (Events{"kept step@30", "sequence@60"}));
    EXPECT_EQ(keeps.position(), (Vector3{1, 0, 0}));
}

TEST(TweenKill, SequencesBoundToATargetAndStepsAreNotTopLevel) {
    SequenceFrame f;
    Transform& button = TweenFrame::Make("button");
    Transform& dialog = TweenFrame::Make("dialog");
    Sequence bound = Sequence::Create();
    bound.Append(Tween::Scale(button, 0.9f, 0.5f));
    bound.SetTarget(dialog);
    Sequence free = Sequence::Create();
    free.Append(Tween::Scale(button, 2.0f, 1.0f).SetEase(Ease::Linear));
    free.SetDelay(0.5f).OnComplete(f.Note("free"));
    f.Run(0.1);
    // The steps belong to their sequences: the button itself has no top-level tweens.
    EXPECT_EQ(Tween::KillTweensOf(button), 0);
    EXPECT_EQ(Tween::KillTweensOf(dialog), 1);
    EXPECT_FALSE(bound.IsActive());
    EXPECT_EQ(Tween::PauseTweensOf(dialog), 0);
    f.Run(0.4);
    const Vector3 held = button.localScale();
    f.Run(1.0);
    EXPECT_EQ(f.events, (Events{"free@90"}));
    EXPECT_EQ(button.localScale(), (Vector3{2, 2, 2}));
    EXPECT_NE(held, (Vector3{2, 2, 2}));
}

TEST(TweenKill, PausePlayAndCompleteByTarget) {
    SequenceFrame f;
    Transform& t = TweenFrame::Make("t");
    Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::Scale(t, 2.0f, 1.0f).OnComplete(f.Note("scaled"));
    f.Run(0.25);
    EXPECT_EQ(Tween::PauseTweensOf(t), 2);
    f.Run(0.5);
    ExpectNear(t.position(), {2.5f, 0, 0}, 1e-3f);
    EXPECT_EQ(Tween::PlayTweensOf(t), 2);
    EXPECT_EQ(Tween::CompleteTweensOf(t), 2);
    EXPECT_EQ(t.position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(f.events, (Events{"scaled@45"}));
    EXPECT_EQ(TweenManager::Get().activeCount(), 0);
}

TEST(TweenKill, ANewApplicationStartsWithNoTweens) {
    int calls = 0;
    {
        TweenFrame f;
        Tween::Timer(1.0f).OnComplete([&] { ++calls; });
        Tween::Timer(0.0f).SetLoops(-1).OnUpdate([&] { ++calls; });
    }
    TweenFrame g;
    Tween::Timer(0.5f);
    EXPECT_EQ(TweenManager::Get().activeCount(), 1);
    g.Run(2.0);
    EXPECT_EQ(calls, 0);
}

TEST(TweenKill, ARunnerInTheStorageOfAnEarlierOneStillPlaysItsTweens) {
    // Runners one after the other in the same storage (as a stack frame is reused), each making
    // its looping walk at the same frame: the second must join its own frame, not rely on the
    // registration of the first.
    for (const bool killFirst : {false, true}) {
        SCOPED_TRACE(killFirst ? "first walk killed" : "first walk left looping");
        std::optional<TweenFrame> frame;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            frame.emplace();
            Transform& hand = TweenFrame::Make("Hand");
            frame->runner.Step();
            Sequence walk = Sequence::Create();
            walk.Append(Tween::Move(hand, {4, 0, 0}, 1.0f))
                .Append(Tween::Move(hand, {4, 0, 4}, 1.0f));
            walk.SetAutoKill(false).SetLoops(-1);
            frame->Run(1.5);
            EXPECT_NEAR(hand.position().x, 4.0f, 1e-4f);
            EXPECT_GT(hand.position().z, 0.1f);
            EXPECT_LT(hand.position().z, 3.9f);
            EXPECT_EQ(TweenManager::Get().activeCount(), 1);
            if (killFirst) walk.Kill();
            frame.reset();
        }
    }
}

}  // namespace
}  // namespace Engine
