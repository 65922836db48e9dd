// The application: owns the frame clock and runs the frame; other modules plug their per-frame
// work into named slots without the core knowing them.
//
// One frame (RunFrame), in this order:
//   1. Slot Input: pump window and input events (or the scripted input).
//   2. Start pass: `Start` for every behaviour enabled and not yet started.
//   3. Fixed steps for the accumulated scaled time (1/60 s each, at most six a frame), each:
//      `FixedUpdate`; slot FixedTweens; slot Physics (sync moved transforms, physics step, contact
//      and trigger callbacks); routines waiting for the fixed step.
//   4. Second start pass (anything activated since step 2, e.g. in a physics callback); slot
//      UIEvents (this frame's input against last frame's layout); `Update`.
//   5. Timed calls and routines that are due; slot Poll (web requests, async asset loads); the
//      main-thread queue.
//   6. Slot Tweens (normal tweens, scaled or unscaled).
//   7. `LateUpdate`; slot LateTweens.
//   8. Slot UIRebuild (layout, rect-size callbacks, graphic meshes); slot Particles; slot Audio.
//   9. Slot Render (the draw list; headless keeps it); slot GuiBegin; `OnGUI`; slot GuiEnd.
//  10. End-of-frame routines; deferred destroys; slot SceneLoads (scene loads that completed),
//      then the destroys those loads caused (the unloaded scene's disable and destroy steps).
//  11. Slot SavePrefs (save the preference store if it changed).
// Objects made during Update or later start at the next frame's step 2. Every slot function and
// every callback runs under the dispatch guard.
//
// Pause, resume and quit: `SetPaused` sends `OnApplicationPause` to every active behaviour and
// `RequestQuit` marks the application to stop; `Shutdown` (or the destructor) sends
// `OnApplicationQuit` and tears the world down. All three run slot SavePrefs afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"

namespace Engine {

enum class FrameSlot {
    Input,
    FixedTweens,
    Physics,
    UIEvents,
    Poll,
    Tweens,
    LateTweens,
    UIRebuild,
    Particles,
    Audio,
    Render,
    GuiBegin,
    GuiEnd,
    SceneLoads,
    SavePrefs,
};
inline constexpr std::size_t kFrameSlotCount = static_cast<std::size_t>(FrameSlot::SavePrefs) + 1;
/// "Input", "Physics", ...
const char* FrameSlotName(FrameSlot slot);

struct ApplicationOptions {
    /// Where the project settings live; empty to keep the built-in defaults.
    std::string projectSettingsPath = "assets/ProjectSettings.json";
};

class Application {
public:
    /// Resets the world, time and queue; loads the project settings. Null clock: the steady one.
    explicit Application(std::unique_ptr<FrameClock> clock = nullptr,
                         ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The running application, or null.
    static Application* Current();

    /// Registers a module's step in a slot; functions of one slot run in registration order.
    /// Returns a token for RemoveFromSlot.
    std::uint64_t AddToSlot(FrameSlot slot, std::string name, std::function<void()> step);
    void RemoveFromSlot(std::uint64_t token);
    /// Names registered in a slot, in order (for diagnostics and tests).
    std::vector<std::string> SlotNames(FrameSlot slot) const;

    /// Runs one frame with the real time the clock reports since the previous frame.
    void RunFrame();

    /// Sends pause (true) or resume (false) to every active behaviour, once per change.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    /// Asks the run loop to stop after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Sends quit to every active behaviour and destroys every object. Runs once.
    void Shutdown();
    /// The game's loop: frames until a quit is requested, calling `betweenFrames` (pacing, for
    /// instance) after each; then Shutdown.
    void Run(const std::function<void()>& betweenFrames = {});

    FrameClock& clock() { return *clock_; }

private:
    struct SlotEntry {
        std::uint64_t token;
        std::string name;
        std::function<void()> step;
    };
    void RunSlot(FrameSlot slot);
    void FixedSteps();

    std::unique_ptr<FrameClock> clock_;
    Ticks lastNow_ = 0;
    std::array<std::vector<SlotEntry>, kFrameSlotCount> slots_;
    std::vector<std::function<void()>> slotBuffer_;
    std::uint64_t nextToken_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

/// Drives an application headless with a fixed delta: what every test uses.
class HeadlessRunner {
public:
    explicit HeadlessRunner(double fixedDeltaSeconds = 1.0 / 60.0, ApplicationOptions options = {});

    Application& app() { return app_; }
    ManualFrameClock& clock() { return *clock_; }

    /// One frame of the runner's delta.
    void Step() { Step(delta_); }
    /// One frame of `seconds` of real time.
    void Step(double seconds);
    void StepFrames(int frames);
    /// Steps until the predicate holds (checked after each frame) or `maxFrames` ran; returns
    /// whether it held.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames);

private:
    static std::unique_ptr<ManualFrameClock> MakeClock(ManualFrameClock*& out);
    ManualFrameClock* clock_ = nullptr;
    double delta_;
    Application app_;
};

}  // namespace Engine
