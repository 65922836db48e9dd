// The bookkeeping behind `Tween`: one pool of tween records, the top-level tweens in creation
// order, and the three update passes the frame runs (fixed step, after the routines, after
// LateUpdate).
//
// Records are recycled: a killed or finished tween's record returns to the free list only after
// the pass that was running when it died, so a callback never sees its record reused under it;
// handles carry a generation, so an old handle never reaches a new tween. Steady updates allocate
// nothing.
//
// The manager joins the frame of the running application by itself when the first tween of that
// application is made; a new application (a fresh test runner) starts from an empty manager.
// Without an application, the owner calls `Update` itself (benchmarks, tools).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math/math.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/tween/catmull_rom_path.h"
#include "engine/tween/tween.h"

namespace Engine {

class Application;
class Rigidbody;

class TweenManager {
public:
    static TweenManager& Get();

    /// One pass over the tweens of `type`: scaled and unscaled deltas in ticks (fixed tweens use
    /// the scaled one).
    void Update(UpdateType type, double scaledTicks, double unscaledTicks);
    /// Kills every tween at once, without callbacks.
    void Clear();

    /// Top-level tweens alive (tests and diagnostics).
    int activeCount() const;

    // --- for Tween and Sequence ------------------------------------------------------------
    enum class Kind : std::uint8_t {
        Value,
        Timer,
        Move,
        LocalMove,
        RotateFast,
        RotateBeyond,
        Scale,
        LookAt,
        Jump,
        ShakeScale,
        ShakeRotation,
        Path,
        Sequence,
    };

    struct Item {
        double start = 0.0;  // ticks into the sequence
        double span = 0.0;   // ticks, delay and loops included
        std::uint32_t child = UINT32_MAX;
        std::function<void()> callback;
        bool done = false;  // passed in this loop
    };

    struct Record {
        std::uint32_t generation = 1;
        bool inUse = false;
        bool killed = false;
        bool nested = false;
        bool started = false;
        bool finished = false;
        bool paused = false;
        bool dropped = false;  // a nested tween whose target died: skipped
        bool superseded = false;
        bool autoKill = true;
        bool unscaled = false;
        bool speedBased = false;
        bool updateSet = false;  // the update type was chosen by the caller
        bool completing = false;
        Kind kind = Kind::Timer;
        UpdateType update = UpdateType::Normal;
        Ease ease = Ease::Default;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int loop = 0;          // current loop
        double pos = 0.0;      // ticks into the current loop
        double elapsed = 0.0;  // ticks, delay included
        double delay = 0.0;
        double duration = 0.0;  // ticks of one loop
        float durationArg = 0.0f;
        float timeScale = 1.0f;
        Ref<Object> target;
        bool hasTarget = false;
        Ref<Transform> transform;
        Ref<Rigidbody> body;  // the kinematic body placed instead of the transform

        // values
        int axis = -1;  // -1: all axes
        Vector3 from, to;
        Quaternion qFrom, qTo;
        LookAxes lookAxes = LookAxes::All;
        float power = 0.0f;
        int jumps = 1;
        int components = 0;
        float vFrom[4] = {}, vTo[4] = {};
        std::function<void(float*)> get;
        std::function<void(const float*)> set;
        Vector3 strength;
        int vibrato = 10;
        float randomness = 90.0f;
        bool fadeOut = true;
        std::vector<Vector3> keys;  // shake offsets, start and end included
        CatmullRomPath path;
        int nextWaypoint = 0;
        std::vector<Item> items;

        std::function<void()> onUpdate, onComplete;
        std::function<void(int)> onWaypoint;
    };

    Tween Create(Kind kind, float seconds);
    Tween CreateFor(Kind kind, Transform& t, float seconds);
    /// The live record of a handle, or null.
    Record* Find(const Tween& t);
    const Record* Find(const Tween& t) const;
    Record& At(std::uint32_t index) { return *pool_[index]; }

    void Kill(Record& r, bool complete);
    void Complete(Record& r);
    void SetUpdate(Record& r, UpdateType type);
    void Adopt(Record& sequence, Record& child, std::uint32_t childIndex);
    int ForTarget(const Object& target, const std::function<void(Record&)>& action);

private:
    TweenManager() = default;
    void EnsureInFrame();
    std::uint32_t Acquire();
    void Release(std::uint32_t index);
    void Compact();
    void Advance(Record& r, double delta);
    bool Startup(Record& r);
    /// Moves the playhead to (loop, pos); false when the tween died on the way.
    bool MoveTo(Record& r, int loop, double pos);
    bool Segment(Record& r, double a, double b);
    bool LoopEnd(Record& r);
    void Rewind(Record& r);
    bool Seek(Record& r, double local);
    bool RenderItems(Record& r, double a, double b, bool forwards);
    void Apply(Record& r, double timeline);
    bool ReportWaypoints(Record& r, float distance);
    void Finish(Record& r);
    bool Alive(const Record& r, std::uint32_t generation) const {
        return r.inUse && !r.killed && r.generation == generation;
    }
    bool TargetGone(const Record& r) const;
    bool Call(Record& r, std::function<void()>& slot);

    std::vector<std::unique_ptr<Record>> pool_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // top-level, creation order
    int depth_ = 0;
    bool dirty_ = false;
    Application* app_ = nullptr;
    std::weak_ptr<const void> registration_;  // held by the frame steps registered in app_
};

}  // namespace Engine
