// Value animation: tweens of transforms (move, rotate, scale, look-at, jump, shakes, paths), of
// any value through a getter and a setter, timers and sequences. Every tween is a value reached
// through a `Tween` handle; a handle to a finished or killed tween is inert (its calls do nothing
// and `IsActive` is false), so keeping one past its tween is safe.
//
//     Tween::Move(car, {0, 0, 5}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//     Sequence s = Sequence::Create();
//     s.Append(Tween::Scale(button, 0.9f, 0.5f));
//     s.AppendInterval(2.0f);
//     s.AppendCallback([] { ... });
//     Tween::To<float>([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.8f);
//
// Timing. A tween starts at its first update after its delay: that is when it reads its start
// value (the current position for a move, the current rotation for a look-at, which also fixes
// the point it turns to). It then advances by the frame's game time (or real time, with
// `SetUnscaled`) times its own time scale, through its loops, and completes: the end value is
// set exactly, `OnComplete` runs and the tween is gone (unless auto-kill is off). A zero duration
// completes on the first update. Tweens update in one of three places of the frame: normal (after
// the routines), late (after LateUpdate) or fixed (inside each fixed step, before physics); within
// one place they advance in creation order, so overlapping writers resolve the same way on every
// run, and the look-at started last wins over older ones still running on the same transform.
//
// Physics. A tween that places a transform whose object has a kinematic rigid body when the tween
// is made (moves, jumps, paths, rotations, look-ats, rotation shakes) moves the body instead
// (`MovePosition`, `MoveRotation`) and runs in the fixed step, so contacts are swept every step.
//
// Targets and kills. Transform tweens have their transform as target; `SetTarget` binds any other
// tween (a timer, a sequence, a value tween) to an object. A tween whose target is destroyed is
// dropped without callbacks. `KillTweensOf(x)` kills, without completing, every top-level tween
// with target x and every sequence bound to x. Kills may come from any callback, the running
// tween's own included, and never touch another tween. Callbacks run under the dispatch guard.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/core/math/color.h"
#include "engine/core/math/math.h"
#include "engine/tween/ease.h"

namespace Engine {

class Object;
class Transform;

enum class UpdateType { Normal, Late, Fixed };
enum class LoopType {
    /// Every loop plays from the start value again.
    Restart,
    /// Loops alternate forwards and backwards.
    Yoyo,
};
enum class RotateMode {
    /// The shortest way to the end rotation.
    Fast,
    /// The Euler angles move literally from their current values to the given ones, so
    /// (0, 360, 0) from zero is a full turn.
    Beyond360,
};
enum class LookAxes {
    All,
    /// Turn about the vertical axis only.
    YOnly,
};
enum class Axis { X, Y, Z };

class Tween {
public:
    /// A null handle.
    Tween() = default;

    // --- transform tweens (target: the transform) --------------------------------------------
    /// World position.
    static Tween Move(Transform& t, Vector3 to, float seconds);
    static Tween Move(Transform& t, Axis axis, float to, float seconds);
    static Tween LocalMove(Transform& t, Vector3 to, float seconds);
    static Tween LocalMove(Transform& t, Axis axis, float to, float seconds);
    /// Local rotation to the given Euler angles.
    static Tween LocalRotate(Transform& t, Vector3 euler, float seconds,
                             RotateMode mode = RotateMode::Fast);
    /// Local scale.
    static Tween Scale(Transform& t, Vector3 to, float seconds);
    static Tween Scale(Transform& t, float to, float seconds);
    /// Turns the forward towards a world point, fixed when the tween starts.
    static Tween LookAt(Transform& t, Vector3 point, float seconds, LookAxes axes = LookAxes::All);
    /// World position in `jumps` hops of height `power` on the way to `to`.
    static Tween Jump(Transform& t, Vector3 to, float power, int jumps, float seconds);
    /// Shakes of the local scale and the local rotation (strength in degrees). `vibrato` is the
    /// number of swings, `randomness` how far (in degrees) each swing's direction may stray, and
    /// `fadeOut` shrinks the swings towards the end. A shake ends on its start value.
    static Tween ShakeScale(Transform& t, float seconds, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, float seconds, float strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& t, float seconds, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& t, float seconds, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    /// World position along a Catmull-Rom curve through `waypoints` (the first is the start),
    /// with an arc-length table of `resolution` samples per segment. The tween sets no rotation.
    /// With `SetSpeedBased`, `seconds` is a speed in units per second and the duration is the
    /// path's length over it. A path of one point, or of zero length, completes on its first
    /// update. `OnWaypointChange` reports 0 on the first update, then each waypoint as it is
    /// passed (the last one at the end). No waypoints raises std::invalid_argument.
    static Tween Path(Transform& t, std::span<const Vector3> waypoints, float seconds,
                      int resolution = 10);

    // --- other tweens (no target until `SetTarget`) -----------------------------------------
    /// Any value through a getter (read when the tween starts) and a setter.
    template <class T>
    static Tween To(std::function<T()> getter, std::function<void(T)> setter, T to, float seconds);
    /// A tween that changes nothing: its callbacks are the point.
    static Tween Timer(float seconds);

    // --- options (chainable; no-ops on an inert handle) -------------------------------------
    Tween& SetEase(Ease ease);
    /// Seconds before the tween starts (only once, not per loop).
    Tween& SetDelay(float seconds);
    /// `count` plays in all; -1 loops forever. 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// The duration argument is a speed (units per second); the duration is fixed at start.
    Tween& SetSpeedBased(bool speedBased = true);
    Tween& SetTarget(const Object& target);
    Tween& SetUpdate(UpdateType type);
    /// Real time instead of game time (normal and late tweens).
    Tween& SetUnscaled(bool unscaled = true);
    /// Off: the tween stays alive (complete) at its end until killed.
    Tween& SetAutoKill(bool autoKill);
    /// Multiplies the time the tween advances by; settable while it runs. 0 freezes it.
    Tween& SetTimeScale(float scale);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnWaypointChange(std::function<void(int)> callback);

    // --- control (tweens inside a sequence are controlled through their sequence) -----------
    /// Stops the tween at once; with `complete`, it first jumps to its end and completes.
    void Kill(bool complete = false);
    /// Jumps to the end (of the current loop when it loops forever) and completes.
    void Complete();
    void Pause();
    void Play();

    /// Alive: neither killed nor finished and removed.
    bool IsActive() const;
    /// Alive, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    /// The duration of one loop in seconds (known at start for speed-based tweens).
    float Duration() const;
    /// Seconds advanced so far, delay included.
    float Elapsed() const;
    float timeScale() const;

    // --- by target ---------------------------------------------------------------------------
    /// Kills every top-level tween with target `target` and every sequence bound to it; with
    /// `complete`, each completes first. Returns how many were killed.
    static int KillTweensOf(const Object& target, bool complete = false);
    static int CompleteTweensOf(const Object& target);
    static int PauseTweensOf(const Object& target);
    static int PlayTweensOf(const Object& target);

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = UINT32_MAX;
    std::uint32_t generation_ = 0;

private:
    static Tween MakeValue(int components, std::function<void(float*)> get,
                           std::function<void(const float*)> set, const float* to, float seconds);
};

/// A timeline of tweens, intervals and callbacks, itself a tween (loops, delay, time scale,
/// target, kills). Steps are added before the sequence's first update and before it joins another
/// sequence (std::logic_error otherwise). An appended tween belongs to the sequence from then on:
/// it must be fresh, top-level, of finite loops and not speed based (std::invalid_argument
/// otherwise). Each step's `OnComplete` runs as the playhead passes its end; callbacks run as the
/// playhead passes them going forwards. A restart loop returns every step to its start values.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

private:
    friend class TweenManager;
    explicit Sequence(Tween t) : Tween(t) {}
};

// --- the value kinds of `To` -----------------------------------------------------------------

template <class T>
struct TweenValue;
template <>
struct TweenValue<float> {
    static constexpr int kCount = 1;
    static void Write(float v, float* f) { f[0] = v; }
    static float Read(const float* f) { return f[0]; }
};
template <>
struct TweenValue<Vector2> {
    static constexpr int kCount = 2;
    static void Write(Vector2 v, float* f) { f[0] = v.x, f[1] = v.y; }
    static Vector2 Read(const float* f) { return {f[0], f[1]}; }
};
template <>
struct TweenValue<Vector3> {
    static constexpr int kCount = 3;
    static void Write(Vector3 v, float* f) { f[0] = v.x, f[1] = v.y, f[2] = v.z; }
    static Vector3 Read(const float* f) { return {f[0], f[1], f[2]}; }
};
template <>
struct TweenValue<Color> {
    static constexpr int kCount = 4;
    static void Write(Color v, float* f) { f[0] = v.r, f[1] = v.g, f[2] = v.b, f[3] = v.a; }
    static Color Read(const float* f) { return {f[0], f[1], f[2], f[3]}; }
};

template <class T>
Tween Tween::To(std::function<T()> getter, std::function<void(T)> setter, T to, float seconds) {
    using V = TweenValue<T>;
    float end[4] = {};
    V::Write(to, end);
    return MakeValue(
        V::kCount, [g = std::move(getter)](float* out) { V::Write(g(), out); },
        [s = std::move(setter)](const float* in) { s(V::Read(in)); }, end, seconds);
}

}  // namespace Engine
