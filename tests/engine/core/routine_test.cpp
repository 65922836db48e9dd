#include <gtest/gtest.h>

#include "engine/core/delegate.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

namespace Engine::Testing {
namespace {

struct Op : AsyncOperation {
    bool done = false;
    bool isDone() const override { return done; }
};

// Routine bodies are members taking their parameters by value.
class Runner : public Behaviour {
public:
    std::vector<std::int64_t> resumedAt;  // frame numbers
    bool flag = false;

    Routine Waits(WaitKind kind, double amount, std::shared_ptr<Op> op) {
        Note("before");
        switch (kind) {
            case WaitKind::NextFrame:
                co_await NextFrame();
                break;
            case WaitKind::Frames:
                co_await WaitFrames(static_cast<int>(amount));
                break;
            case WaitKind::Seconds:
                co_await WaitForSeconds(amount);
                break;
            case WaitKind::RealSeconds:
                co_await WaitForSecondsRealtime(amount);
                break;
            case WaitKind::Until:
                co_await WaitUntil([this] { return flag; });
                break;
            case WaitKind::While:
                co_await WaitWhile([this] { return !flag; });
                break;
            case WaitKind::EndOfFrame:
                co_await WaitForEndOfFrame();
                break;
            case WaitKind::FixedUpdate:
                co_await WaitForFixedUpdate();
                break;
            case WaitKind::Async:
                co_await WaitFor(op);
                break;
            case WaitKind::None:
                break;
        }
        resumedAt.push_back(Time::frameCount());
    }

    Routine Ticker() {
        for (;;) {
            Note("tick");
            co_await NextFrame();
        }
    }

    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }

    Routine StopsItself() {
        Note("one");
        StopAllRoutines();
        co_await NextFrame();
        Note("never");
    }
};

TEST(Routine, EveryWaitKindResumesWhereItShould) {
    struct Case {
        const char* name;
        WaitKind kind;
        double amount;
        float timeScale;
        int setFlagAtFrame;     // for predicate waits; -1 none
        int completeAtFrame;    // for async waits; -1 none
        std::int64_t expected;  // frame of resumption; started in frame 1
    };
    const Case cases[] = {
        {"next frame", WaitKind::NextFrame, 0, 1, -1, -1, 2},
        {"two frames", WaitKind::Frames, 2, 1, -1, -1, 3},
        {"four frames", WaitKind::Frames, 4, 1, -1, -1, 5},
        {"game seconds", WaitKind::Seconds, 0.1, 1, -1, -1, 7},
        {"game seconds at half speed", WaitKind::Seconds, 0.1, 0.5f, -1, -1, 13},
        {"real seconds ignore the scale", WaitKind::RealSeconds, 0.1, 0.5f, -1, -1, 7},
        {"zero seconds still waits a frame", WaitKind::Seconds, 0, 1, -1, -1, 2},
        {"until a predicate", WaitKind::Until, 0, 1, 4, -1, 4},
        {"while a predicate", WaitKind::While, 0, 1, 3, -1, 3},
        {"end of this frame", WaitKind::EndOfFrame, 0, 1, -1, -1, 1},
        {"next fixed step", WaitKind::FixedUpdate, 0, 1, -1, -1, 2},
        {"async operation", WaitKind::Async, 0, 1, -1, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless h;
        Time::SetTimeScale(c.timeScale);
        auto* r = SceneObject::Create("r")->AddComponent<Runner>();
        auto op = std::make_shared<Op>();
        // Started from Update of frame 1, as game code does.
        bool started = false;
        h.runner.app().AddToSlot(FrameSlot::UIEvents, "start", [&] {
            if (started) return;
            started = true;
            r->StartRoutine(r->Waits(c.kind, c.amount, op));
        });
        for (int frame = 1; frame <= 20 && r->resumedAt.empty(); ++frame) {
            if (frame == c.setFlagAtFrame) r->flag = true;
            if (frame == c.completeAtFrame) op->done = true;
            h.runner.Step();
        }
        EXPECT_EQ(JournalOf("before").size(), 1u);
        ASSERT_EQ(r->resumedAt.size(), 1u);
        EXPECT_EQ(r->resumedAt[0], c.expected);
    }
}

TEST(Routine, RunsEagerlyUpToItsFirstWait) {
    Headless h;
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    RoutineHandle handle = r->StartRoutine(r->Ticker());
    EXPECT_EQ(JournalOf("tick").size(), 1u);
    EXPECT_TRUE(handle.running());
    h.runner.StepFrames(3);
    EXPECT_EQ(JournalOf("tick").size(), 4u);
    r->StopRoutine(handle);
    EXPECT_FALSE(handle.running());
    h.runner.StepFrames(2);
    EXPECT_EQ(JournalOf("tick").size(), 4u);
}

TEST(Routine, StopsWithItsObjectNotWithItsComponent) {
    struct Case {
        const char* name;
        std::function<void(Runner&)> act;
        bool keepsRunning;
    };
    const Case cases[] = {
        {"component disabled", [](Runner& r) { r.SetEnabled(false); }, true},
        {"object deactivated", [](Runner& r) { r.sceneObject().SetActive(false); }, false},
        {"parent deactivated",
         [](Runner& r) { r.transform().parent()->sceneObject().SetActive(false); }, false},
        {"object destroyed", [](Runner& r) { Destroy(&r.sceneObject()); }, false},
        {"component destroyed", [](Runner& r) { Destroy(&r); }, false},
        {"stop all", [](Runner& r) { r.StopAllRoutines(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless h;
        SceneObject* parent = SceneObject::Create("p");
        auto* r = SceneObject::Create("r", parent->transform())->AddComponent<Runner>();
        RoutineHandle handle = r->StartRoutine(r->Ticker());
        h.runner.Step();
        c.act(*r);
        h.runner.StepFrames(2);
        EXPECT_EQ(handle.running(), c.keepsRunning);
        EXPECT_EQ(JournalOf("tick").size(), c.keepsRunning ? 4u : 2u);
    }
}

TEST(Routine, RefusedOnInactiveObjectsAndFromDestroySteps) {
    Headless h;
    Log::Capture log;
    SceneObject* o = SceneObject::Create("sleeper");
    auto* r = o->AddComponent<Runner>();
    o->SetActive(false);
    EXPECT_FALSE(r->StartRoutine(r->Ticker()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sleeper"));
    EXPECT_TRUE(JournalOf("tick").empty());

    SceneObject* d = SceneObject::Create("dying");
    auto* rec = d->AddComponent<Recorder>("d");
    auto* dr = d->AddComponent<Runner>();
    rec->onDestroy = [dr](Recorder&) { dr->StartRoutine(dr->Ticker()); };
    Destroy(d);
    h.runner.Step();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(JournalOf("tick").empty());
}

TEST(Routine, AnExceptionEndsOnlyThatRoutineAndStopAllWorksFromInside) {
    Headless h;
    Log::Capture log;
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    RoutineHandle failing = r->StartRoutine(r->Throws());
    RoutineHandle ticker = r->StartRoutine(r->Ticker());
    h.runner.StepFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "routine failed"));
    EXPECT_EQ(log.Entries()[0].context, "r");
    EXPECT_FALSE(failing.running());
    EXPECT_TRUE(ticker.running());
    EXPECT_EQ(JournalOf("tick").size(), 3u);

    // Stopping every routine from inside one of them, itself included.
    RoutineHandle self = r->StartRoutine(r->StopsItself());
    EXPECT_FALSE(self.running());
    EXPECT_FALSE(ticker.running());
    h.runner.StepFrames(2);
    EXPECT_TRUE(JournalOf("never").empty());
    EXPECT_EQ(JournalOf("tick").size(), 3u);
    EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);
}

TEST(Routine, StartedFromCallbacksAndWaitingForEachOther) {
    Headless h;
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    Delegate<> onDone;
    RoutineHandle inner;
    onDone.Add([&] { inner = r->StartRoutine(r->Waits(WaitKind::Frames, 2, nullptr)); });
    onDone.Invoke();
    EXPECT_TRUE(inner.running());
    h.runner.StepFrames(3);
    EXPECT_FALSE(inner.running());
    EXPECT_EQ(r->resumedAt.size(), 1u);
}

class Timer : public Behaviour {};

TEST(Invoke, DelayedAndRepeatingCallsOnScaledTime) {
    Headless h;
    auto* t = SceneObject::Create("t")->AddComponent<Timer>();
    std::vector<std::int64_t> once, repeat;
    t->Invoke([&] { once.push_back(Time::frameCount()); }, 0.05f);
    auto id = t->InvokeRepeating([&] { repeat.push_back(Time::frameCount()); }, 0.0f, 2.0f / 60);
    EXPECT_TRUE(t->IsInvoking());
    h.runner.StepFrames(6);
    EXPECT_EQ(once, (std::vector<std::int64_t>{3}));
    // Both were set before frame 1, at time 0: due at 0, 2/60, 4/60 ...
    EXPECT_EQ(repeat, (std::vector<std::int64_t>{1, 2, 4, 6}));
    t->CancelInvoke(id);
    Time::SetTimeScale(0.0f);
    h.runner.StepFrames(4);
    EXPECT_EQ(repeat.size(), 4u);
    EXPECT_FALSE(t->IsInvoking());
}

}  // namespace
}  // namespace Engine::Testing
