/*
 * Runs the frame as a fixed sequence of slots and world passes, and handles the start and end of
 * the application around it. Steps registered through AddToSlot wait in one list per slot until
 * RunFrame, SetPaused or Shutdown runs that slot. World, time, queue, settings and routines are
 * reached through global access points, so constructing an application resets state that the whole
 * process sees. HeadlessRunner takes the same RunFrame path with a clock moved by hand.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/dispatch.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/project_settings.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace Engine {
namespace {

// Not an owner: the constructor points it at the newest application and the destructor clears it.
Application* gCurrent = nullptr;

}  // namespace

const char* FrameSlotName(FrameSlot slot) {
    // Indexed by the enum's value, so the order must match FrameSlot: Physics is 2 and finds the
    // third name.
    static const char* const names[] = {"Input",     "FixedTweens", "Physics",    "UIEvents",
                                        "Poll",      "Tweens",      "LateTweens", "UIRebuild",
                                        "Particles", "Audio",       "Render",     "GuiBegin",
                                        "GuiEnd",    "SceneLoads",  "SavePrefs"};
    return names[static_cast<std::size_t>(slot)];
}

Application::Application(std::unique_ptr<FrameClock> clock, ApplicationOptions options)
    : clock_(clock ? std::move(clock) : std::make_unique<SteadyFrameClock>()) {
    if (gCurrent != nullptr) Log::Warning("A second application replaces the first.");
    gCurrent = this;
    World::Get().Reset();
    MainThreadQueue::Get().Clear();
    Time::Reset();
    ProjectSettings& settings = ProjectSettings::Get();
    // Defaults come first, so an empty path or an absent file does not leave the values of an
    // earlier application in place.
    settings.ResetToDefaults();
    if (!options.projectSettingsPath.empty()) {
        if (std::filesystem::exists(options.projectSettingsPath)) {
            settings.LoadFromFile(options.projectSettingsPath);
        } else {
            Log::Warning("No project settings at \"" + options.projectSettingsPath +
                         "\"; the built-in layers and tags apply.");
        }
    }
    // Read last, so the time spent loading settings does not count towards the first frame's
    // delta.
    lastNow_ = clock_->Now();
}

Application::~Application() {
    Shutdown();
    // A newer application may have taken the pointer over; destroying the older one must not clear
    // it.
    if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::Current() {
    return gCurrent;
}

std::uint64_t Application::AddToSlot(FrameSlot slot, std::string name, std::function<void()> step) {
    // Incremented before use, so the first token is 1.
    std::uint64_t token = ++nextToken_;
    slots_[static_cast<std::size_t>(slot)].push_back({token, std::move(name), std::move(step)});
    return token;
}

void Application::RemoveFromSlot(std::uint64_t token) {
    // A token does not tell its slot, so every list is searched; an unknown token removes nothing.
    for (auto& list : slots_) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const SlotEntry& e) { return e.token == token; }),
                   list.end());
    }
}

std::vector<std::string> Application::SlotNames(FrameSlot slot) const {
    std::vector<std::string> names;
    for (const auto& e : slots_[static_cast<std::size_t>(slot)])
        names.push_back(e.name);
    return names;
}

void Application::RunSlot(FrameSlot slot) {
    const auto& list = slots_[static_cast<std::size_t>(slot)];
    if (list.empty()) return;
    // A step may register or remove steps; this frame runs the ones present now.
    slotBuffer_.clear();
    // Copies the functions themselves, since a step that registers another may make the list
    // reallocate. A step removed by an earlier one still runs this time.
    for (const auto& e : list)
        slotBuffer_.push_back(e.step);
    DispatchScope scope;
    for (auto& step : slotBuffer_)
        Guarded(step);
    slotBuffer_.clear();
}

void Application::FixedSteps() {
    World& world = World::Get();
    const int steps = Time::TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        // FixedUpdate runs ahead of the Physics slot, so physics works with what the scripts
        // changed in this same step.
        world.DispatchFixedUpdate();
        RunSlot(FrameSlot::FixedTweens);
        RunSlot(FrameSlot::Physics);
        RoutineScheduler::Get().RunFixedWaits();
        Time::EndFixedStep();
    }
}

// The eleven steps of a frame; application.h lists them with what runs where.
void Application::RunFrame() {
    if (shutDown_) return;
    World& world = World::Get();
    RoutineScheduler& routines = RoutineScheduler::Get();
    DispatchScope frame;

    const Ticks now = clock_->Now();
    Time::BeginFrame(now - lastNow_);
    lastNow_ = now;

    RunSlot(FrameSlot::Input);  // 1
    world.RunStartPass();       // 2
    FixedSteps();               // 3
    world.RunStartPass();       // 4
    RunSlot(FrameSlot::UIEvents);
    world.DispatchUpdate();
    routines.RunFrameWaits();  // 5
    RunSlot(FrameSlot::Poll);
    MainThreadQueue::Get().Drain();
    RunSlot(FrameSlot::Tweens);  // 6
    world.DispatchLateUpdate();  // 7
    RunSlot(FrameSlot::LateTweens);
    RunSlot(FrameSlot::UIRebuild);  // 8
    RunSlot(FrameSlot::Particles);
    RunSlot(FrameSlot::Audio);
    RunSlot(FrameSlot::Render);  // 9
    RunSlot(FrameSlot::GuiBegin);
    world.DispatchGUI();
    RunSlot(FrameSlot::GuiEnd);
    routines.RunEndOfFrame();  // 10
    world.ProcessDestroys();
    RunSlot(FrameSlot::SceneLoads);
    world.ProcessDestroys();        // what the loads unloaded goes now, not a frame later
    RunSlot(FrameSlot::SavePrefs);  // 11
}

void Application::Run(const std::function<void()>& betweenFrames) {
    // The flags are read only between frames: a quit requested in mid-frame lets that frame and
    // its betweenFrames call finish, and one requested before Run gives no frames, just Shutdown.
    while (!quitRequested_ && !shutDown_) {
        RunFrame();
        if (betweenFrames) betweenFrames();
    }
    Shutdown();
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused || shutDown_) return;
    // Set before the dispatch, so callbacks that ask paused() get the new state. RunFrame does not
    // read this flag; whoever drives the frames decides whether they go on.
    paused_ = paused;
    World::Get().DispatchApplicationPause(paused);
    RunSlot(FrameSlot::SavePrefs);
}

void Application::Shutdown() {
    if (shutDown_) return;
    // Set first, so a quit callback that calls Shutdown again returns at once. RunSlot does not
    // test the flag, which lets SavePrefs below still run, after the quit callbacks have had their
    // chance to change preferences.
    shutDown_ = true;
    World::Get().DispatchApplicationQuit();
    RunSlot(FrameSlot::SavePrefs);
    World::Get().Reset();
    MainThreadQueue::Get().Clear();
}

// Ownership leaves through the return value, while `out` keeps a plain pointer for moving the
// clock later.
std::unique_ptr<ManualFrameClock> HeadlessRunner::MakeClock(ManualFrameClock*& out) {
    auto c = std::make_unique<ManualFrameClock>();
    out = c.get();
    return c;
}

// Relies on clock_ being declared before app_: its null initializer runs first, then MakeClock
// fills it while app_ is built. In the reverse order the null would overwrite the pointer.
HeadlessRunner::HeadlessRunner(double fixedDeltaSeconds, ApplicationOptions options)
    : delta_(fixedDeltaSeconds), app_(MakeClock(clock_), std::move(options)) {}

void HeadlessRunner::Step(double seconds) {
    // The clock must move before the frame, which measures its delta from it.
    clock_->AdvanceSeconds(seconds);
    app_.RunFrame();
}

void HeadlessRunner::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

bool HeadlessRunner::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // A frame runs before the first check, so a predicate that already holds still costs one
        // frame; with maxFrames at 0 it is not asked at all.
        Step();
        if (predicate()) return true;
    }
    return false;
}

}  // namespace Engine
