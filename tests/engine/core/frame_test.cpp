/*
 * Steps headless frames by hand and checks the order of work inside one frame, the clock
 * arithmetic, the guarding of slot steps, and how pause and quit reach behaviours. Recorders, slot
 * steps, routines and queued items write to one shared journal, so a single list comparison covers
 * their relative order. A test that compares the whole journal clears it after set-up, because
 * creating objects and the first frame write lines too. The clock tests leave the journal alone
 * and read the static Time values after each step.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

namespace Engine::Testing {
namespace {

// A behaviour whose routines note where in the frame each kind of wait resumes.
class WaitProbe : public Behaviour {
public:
    Routine Frame() {
        co_await NextFrame();
        Note("routine:NextFrame");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        Note("routine:EndOfFrame");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        Note("routine:Fixed");
    }
};

// The frame under test is the second one. It has a single fixed step, because Step() without an
// argument advances 1/60 s.
TEST(Frame, RunsTheElevenStepsInOrder) {
    Headless h;
    Application& app = h.runner.app();
    const FrameSlot slots[] = {FrameSlot::Input,      FrameSlot::FixedTweens, FrameSlot::Physics,
                               FrameSlot::UIEvents,   FrameSlot::Poll,        FrameSlot::Tweens,
                               FrameSlot::LateTweens, FrameSlot::UIRebuild,   FrameSlot::Particles,
                               FrameSlot::Audio,      FrameSlot::Render,      FrameSlot::GuiBegin,
                               FrameSlot::GuiEnd,     FrameSlot::SceneLoads,  FrameSlot::SavePrefs};
    for (FrameSlot s : slots) {
        // s is captured by value, since the step runs long after the loop variable is gone.
        app.AddToSlot(s, FrameSlotName(s), [s] { Note(std::string("slot:") + FrameSlotName(s)); });
    }
    SceneObject* o = SceneObject::Create("rec");
    auto* rec = o->AddComponent<Recorder>("rec");
    auto* probe = o->AddComponent<WaitProbe>();
    SceneObject* doomed = SceneObject::Create("doomed");
    doomed->AddComponent<Recorder>("doomed");
    h.runner.Step();  // the first frame starts everything
    // Started between the two frames, so each routine's single wait ends inside the measured
    // frame: Fixed after the Physics slot, NextFrame after the updates, EndOfFrame after GuiEnd.
    probe->StartRoutine(probe->Frame());
    probe->StartRoutine(probe->EndOfFrame());
    probe->StartRoutine(probe->Fixed());
    MainThreadQueue::Get().Post([] { Note("queue"); });
    // rec was created first, so its LateUpdate runs before doomed's and can still cancel it.
    // doomed then has no LateUpdate or OnGUI line, and its OnDisable and OnDestroy come after the
    // end-of-frame routine.
    rec->onLate = [doomed](Recorder&) { Destroy(doomed); };
    Journal().clear();

    h.runner.Step();

    const std::vector<std::string> expected = {
        "slot:Input",
        "rec:FixedUpdate",
        "doomed:FixedUpdate",
        "slot:FixedTweens",
        "slot:Physics",
        "routine:Fixed",
        "slot:UIEvents",
        "rec:Update",
        "doomed:Update",
        "routine:NextFrame",
        "slot:Poll",
        "queue",
        "slot:Tweens",
        // Destroyed during rec's LateUpdate: dead at once, so no more frame callbacks.
        "rec:LateUpdate",
        "slot:LateTweens",
        "slot:UIRebuild",
        "slot:Particles",
        "slot:Audio",
        "slot:Render",
        "slot:GuiBegin",
        "rec:OnGUI",
        "slot:GuiEnd",
        "routine:EndOfFrame",
        "doomed:OnDisable",
        "doomed:OnDestroy",
        "slot:SceneLoads",
        "slot:SavePrefs",
    };
    EXPECT_EQ(Journal(), expected);
}

// Each frame adds its clamped, scaled delta to what was left over, and one fixed step runs per
// whole 1/60 s. Three frames of 1/120 s give one step and leave half a step; a 1 s frame is cut to
// 0.1 s, which is six steps; 1/60 s at double speed is two.
TEST(Frame, FixedStepsFollowScaledTimeWithClampAndCap) {
    struct Case {
        const char* name;
        float timeScale;
        std::vector<double> deltas;
        int fixedSteps;
    };
    const Case cases[] = {
        {"one step per 1/60 frame", 1.0f, {1.0 / 60, 1.0 / 60, 1.0 / 60}, 3},
        {"half-rate frames", 1.0f, {1.0 / 30, 1.0 / 30}, 4},
        {"remainder carries over", 1.0f, {1.0 / 120, 1.0 / 120, 1.0 / 120}, 1},
        {"long frame clamped to six", 1.0f, {1.0}, 6},
        {"time scale zero stops them", 0.0f, {1.0 / 60, 1.0 / 60}, 0},
        {"double speed", 2.0f, {1.0 / 60}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case, because the count is compared as an absolute number and
        // left-over time must not leak into the next case.
        Headless h;
        Time::SetTimeScale(c.timeScale);
        for (double d : c.deltas)
            h.runner.Step(d);
        EXPECT_EQ(Time::fixedStepCount(), c.fixedSteps);
    }
}

TEST(Frame, TimeAdvancesInExactTicks) {
    Headless h;
    for (int i = 0; i < 600; ++i)
        h.runner.Step();
    // Compared as a whole number with no tolerance: 600 frames of 1/60 s must add up to 10 s
    // without losing a tick to rounding.
    EXPECT_EQ(Time::timeTicks(), 10 * kTicksPerSecond);
    EXPECT_EQ(Time::fixedStepCount(), 600);
    EXPECT_EQ(Time::frameCount(), 600);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 10.0);

    // A long hitch is clamped for game time but not for real time.
    h.runner.Step(2.0);
    // The 2 s frame moves game time by 0.1 s, from 10 to 10.1, while real time goes from 10 to 12.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 12.0);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 10.1);

    Time::SetTimeScale(0.0f);
    h.runner.Step();
    // A zero scale stops game time only; the unscaled delta keeps running.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
}

// Copies the clock values from inside FixedUpdate, because they read differently once Step has
// returned.
class FixedReader : public Behaviour {
public:
    // Starts at a value no delta can have, so a FixedUpdate that never ran fails the test.
    float seen = -1.0f;
    bool inFixed = false;

protected:
    void FixedUpdate() override {
        seen = Time::deltaTime();
        inFixed = Time::inFixedTimeStep();
    }
};

TEST(Frame, DeltaTimeReadsTheFixedStepInsideIt) {
    Headless h;
    auto* r = SceneObject::Create("r")->AddComponent<FixedReader>();
    // This frame holds two fixed steps, and the second overwrites what the first stored. Inside
    // them the delta is 1/60 s; after the frame it is the frame's own 1/30 s.
    h.runner.Step(1.0 / 30);
    EXPECT_FLOAT_EQ(r->seen, 1.0f / 60);
    EXPECT_TRUE(r->inFixed);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 30);
    EXPECT_FALSE(Time::inFixedTimeStep());
}

TEST(Frame, SlotStepsAreGuardedAndRemovable) {
    Headless h;
    Log::Capture log;
    Application& app = h.runner.app();
    int calls = 0;
    // Registered ahead of the counter, so the counter is reached only if the exception is caught
    // per step and not per slot.
    app.AddToSlot(FrameSlot::Poll, "thrower", [] { throw std::runtime_error("poll failed"); });
    auto token = app.AddToSlot(FrameSlot::Poll, "counter", [&] { ++calls; });
    EXPECT_EQ(app.SlotNames(FrameSlot::Poll), (std::vector<std::string>{"thrower", "counter"}));
    h.runner.StepFrames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
    // The token names one registration; thrower stays in the slot.
    app.RemoveFromSlot(token);
    h.runner.Step();
    EXPECT_EQ(calls, 2);
}

TEST(Frame, PauseResumeAndQuitReachActiveBehavioursAndFlushPrefs) {
    Journal().clear();
    {
        // The inner block destroys the runner before the comparison, so its teardown lines are in
        // the journal as well.
        HeadlessRunner runner;
        runner.app().AddToSlot(FrameSlot::SavePrefs, "prefs", [] { Note("save"); });
        SceneObject::Create("a")->AddComponent<Recorder>("a");
        SceneObject* off = SceneObject::Create("off");
        off->AddComponent<Recorder>("off");
        // off was awake and enabled before this, so it is already disabled at teardown. It gets no
        // pause, resume or quit and no second OnDisable, but still its OnDestroy.
        off->SetActive(false);
        Journal().clear();
        runner.app().SetPaused(true);
        runner.app().SetPaused(true);  // no second event
        runner.app().SetPaused(false);
        // No frame is stepped in this test, so the save lines come from the pause, resume and quit
        // handling running the SavePrefs slot itself.
        runner.app().RequestQuit();
        EXPECT_TRUE(runner.app().quitRequested());
    }
    const std::vector<std::string> expected = {"a:Pause",     "save",        "a:Resume",
                                               "save",        "a:Quit",      "save",
                                               "a:OnDisable", "a:OnDestroy", "off:OnDestroy"};
    EXPECT_EQ(Journal(), expected);
}

}  // namespace
}  // namespace Engine::Testing
