/*
 * Implements the tween handles as a thin layer over records owned by TweenManager. Factories
 * create a record and fill in its end values; options and controls look the record up again on
 * each call, so a handle whose record is gone is ignored by them and reads as zero or false in
 * queries. A tween taken into a sequence is marked nested, and from then on its timing options and
 * its controls do nothing through its own handle. Sequences are records too, built up step by step
 * before they start.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"

namespace Engine {
namespace {

using Kind = TweenManager::Kind;

TweenManager& M() {
    return TweenManager::Get();
}

Tween ShakeOf(Kind kind, Transform& t, float seconds, Vector3 strength, int vibrato,
              float randomness, bool fadeOut) {
    Tween h = M().CreateFor(kind, t, seconds);
    // Dereferenced without a test because the record was created on the line before; the other
    // factories do the same.
    TweenManager::Record& r = *M().Find(h);
    r.strength = strength;
    r.vibrato = vibrato;
    r.randomness = randomness;
    r.fadeOut = fadeOut;
    return h;
}

Tween VectorTo(Kind kind, Transform& t, Vector3 to, float seconds) {
    Tween h = M().CreateFor(kind, t, seconds);
    M().Find(h)->to = to;
    return h;
}

/// One axis only: the end of the others is read when the tween starts.
Tween AxisTo(Kind kind, Transform& t, Axis axis, float to, float seconds) {
    Tween h = M().CreateFor(kind, t, seconds);
    TweenManager::Record& r = *M().Find(h);
    r.axis = static_cast<int>(axis);
    // The axis value doubles as the index into the vector, so the Axis enumerators must match its
    // component order.
    r.to[r.axis] = to;
    return h;
}

}  // namespace

// --- making tweens ------------------------------------------------------------------------------

Tween Tween::Move(Transform& t, Vector3 to, float seconds) {
    return VectorTo(Kind::Move, t, to, seconds);
}

Tween Tween::Move(Transform& t, Axis axis, float to, float seconds) {
    return AxisTo(Kind::Move, t, axis, to, seconds);
}

Tween Tween::LocalMove(Transform& t, Vector3 to, float seconds) {
    return VectorTo(Kind::LocalMove, t, to, seconds);
}

Tween Tween::LocalMove(Transform& t, Axis axis, float to, float seconds) {
    return AxisTo(Kind::LocalMove, t, axis, to, seconds);
}

Tween Tween::LocalRotate(Transform& t, Vector3 euler, float seconds, RotateMode mode) {
    // Any mode other than Fast becomes RotateBeyond.
    return VectorTo(mode == RotateMode::Fast ? Kind::RotateFast : Kind::RotateBeyond, t, euler,
                    seconds);
}

Tween Tween::Scale(Transform& t, Vector3 to, float seconds) {
    return VectorTo(Kind::Scale, t, to, seconds);
}

Tween Tween::Scale(Transform& t, float to, float seconds) {
    return Scale(t, Vector3(to, to, to), seconds);
}

Tween Tween::LookAt(Transform& t, Vector3 point, float seconds, LookAxes axes) {
    Tween h = M().CreateFor(Kind::LookAt, t, seconds);
    TweenManager::Record& r = *M().Find(h);
    // Here the end value is the point to look at, not a rotation.
    r.to = point;
    r.lookAxes = axes;
    return h;
}

Tween Tween::Jump(Transform& t, Vector3 to, float power, int jumps, float seconds) {
    Tween h = M().CreateFor(Kind::Jump, t, seconds);
    TweenManager::Record& r = *M().Find(h);
    r.to = to;
    r.power = power;
    // Zero or negative counts become one jump.
    r.jumps = std::max(1, jumps);
    return h;
}

Tween Tween::ShakeScale(Transform& t, float seconds, Vector3 strength, int vibrato,
                        float randomness, bool fadeOut) {
    return ShakeOf(Kind::ShakeScale, t, seconds, strength, vibrato, randomness, fadeOut);
}

Tween Tween::ShakeScale(Transform& t, float seconds, float strength, int vibrato, float randomness,
                        bool fadeOut) {
    return ShakeScale(t, seconds, Vector3(strength, strength, strength), vibrato, randomness,
                      fadeOut);
}

Tween Tween::ShakeRotation(Transform& t, float seconds, Vector3 strength, int vibrato,
                           float randomness, bool fadeOut) {
    return ShakeOf(Kind::ShakeRotation, t, seconds, strength, vibrato, randomness, fadeOut);
}

Tween Tween::ShakeRotation(Transform& t, float seconds, float strength, int vibrato,
                           float randomness, bool fadeOut) {
    return ShakeRotation(t, seconds, Vector3(strength, strength, strength), vibrato, randomness,
                         fadeOut);
}

Tween Tween::Path(Transform& t, std::span<const Vector3> waypoints, float seconds, int resolution) {
    // Checked before the record is created, so a rejected call leaves no tween behind.
    if (waypoints.empty()) throw std::invalid_argument("A path needs at least one waypoint.");
    Tween h = M().CreateFor(Kind::Path, t, seconds);
    // Build copies the waypoints, so the caller's span need not outlive this call.
    M().Find(h)->path.Build(waypoints, resolution);
    return h;
}

Tween Tween::MakeValue(int components, std::function<void(float*)> get,
                       std::function<void(const float*)> set, const float* to, float seconds) {
    Tween h = M().Create(Kind::Value, seconds);
    TweenManager::Record& r = *M().Find(h);
    r.components = components;
    r.get = std::move(get);
    r.set = std::move(set);
    // The caller's array must hold at least that many floats. They are copied, so it may be a
    // temporary, while the getter and setter are kept in the record and whatever they capture must
    // stay valid for as long as they can be called.
    std::copy(to, to + components, r.vTo);
    return h;
}

Tween Tween::Timer(float seconds) {
    // Has no transform and no end value: only its duration and callbacks matter.
    return M().Create(Kind::Timer, seconds);
}

// --- options ------------------------------------------------------------------------------------
// Options that change a step's place in its sequence are ignored once it belongs to one.

Tween& Tween::SetEase(Ease ease) {
    // Unlike the timing options, the ease, the target and the callbacks can still be changed on a
    // tween inside a sequence.
    if (auto* r = M().Find(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Too late once the tween has started: the call is then ignored, not applied to the next run.
    if (auto* r = M().Find(*this); r && !r->nested && !r->started) {
        // Times are kept as ticks in a double. Negative and NaN delays become 0.
        r->delay = seconds > 0.0f ? static_cast<double>(SecondsToTicks(seconds)) : 0.0;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* r = M().Find(*this); r && !r->nested) {
        // Every negative count is stored as -1 and 0 becomes 1, so the record never holds a count
        // of 0.
        r->loops = count < 0 ? -1 : std::max(1, count);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (auto* r = M().Find(*this); r && !r->nested && !r->started) {
        r->speedBased = speedBased;
        // The duration is the distance over the speed, known only when the tween starts.
        r->duration =
            speedBased ? 0.0 : static_cast<double>(SecondsToTicks(std::max(0.0f, r->durationArg)));
    }
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (auto* r = M().Find(*this)) {
        // Replaces any earlier target. The cast is needed because Ref takes a non-const pointer;
        // nothing is changed through it here.
        r->target = Ref<Object>(const_cast<Object*>(&target));
        r->hasTarget = true;
    }
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
    // Goes through the manager instead of writing a field on the record, as the options around it
    // do.
    if (auto* r = M().Find(*this); r && !r->nested) M().SetUpdate(*r, type);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* r = M().Find(*this); r && !r->nested) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* r = M().Find(*this); r && !r->nested) r->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    // Negative and NaN scales become 0, so time never runs backwards through this option.
    if (auto* r = M().Find(*this); r && !r->nested) r->timeScale = scale > 0.0f ? scale : 0.0f;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    // Each callback slot holds one function: a second call replaces the first, and an empty
    // function clears it. The same goes for the two setters below.
    if (auto* r = M().Find(*this)) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = M().Find(*this)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnWaypointChange(std::function<void(int)> callback) {
    if (auto* r = M().Find(*this)) r->onWaypoint = std::move(callback);
    return *this;
}

// --- control ------------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    // A nested tween cannot be killed, completed, paused or resumed by its own handle; use the
    // handle of the sequence.
    if (auto* r = M().Find(*this); r && !r->nested) M().Kill(*r, complete);
}

void Tween::Complete() {
    if (auto* r = M().Find(*this); r && !r->nested) M().Complete(*r);
}

void Tween::Pause() {
    if (auto* r = M().Find(*this); r && !r->nested) r->paused = true;
}

void Tween::Play() {
    if (auto* r = M().Find(*this); r && !r->nested) r->paused = false;
}

bool Tween::IsActive() const {
    return M().Find(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    const auto* r = M().Find(*this);
    // Says only that the tween is neither paused nor finished; one that has not started yet also
    // counts as playing.
    return r != nullptr && !r->paused && !r->finished;
}

bool Tween::IsComplete() const {
    const auto* r = M().Find(*this);
    // True only while the finished record still exists. After it is gone this returns false, the
    // same answer as for a tween still under way, so use OnComplete to learn of the end.
    return r != nullptr && r->finished;
}

float Tween::Duration() const {
    const auto* r = M().Find(*this);
    // The record counts in ticks, so the value is divided back to seconds. A result of 0 may mean
    // a dead handle or a speed-based tween before its start.
    return r == nullptr ? 0.0f : static_cast<float>(r->duration / kTicksPerSecond);
}

float Tween::Elapsed() const {
    const auto* r = M().Find(*this);
    return r == nullptr ? 0.0f : static_cast<float>(r->elapsed / kTicksPerSecond);
}

float Tween::timeScale() const {
    const auto* r = M().Find(*this);
    return r == nullptr ? 0.0f : r->timeScale;
}

int Tween::KillTweensOf(const Object& target, bool complete) {
    // ForTarget picks the records and passes each to the lambda, so no handle is needed. The three
    // functions below work the same way.
    return M().ForTarget(target, [complete](TweenManager::Record& r) { M().Kill(r, complete); });
}

int Tween::CompleteTweensOf(const Object& target) {
    return M().ForTarget(target, [](TweenManager::Record& r) { M().Complete(r); });
}

int Tween::PauseTweensOf(const Object& target) {
    return M().ForTarget(target, [](TweenManager::Record& r) { r.paused = true; });
}

int Tween::PlayTweensOf(const Object& target) {
    return M().ForTarget(target, [](TweenManager::Record& r) { r.paused = false; });
}

// --- sequences ----------------------------------------------------------------------------------

Sequence Sequence::Create() {
    // Starts with a duration of 0, which grows as steps are appended.
    return Sequence(M().Create(Kind::Sequence, 0.0f));
}

Sequence& Sequence::Append(Tween tween) {
    TweenManager::Record* s = M().Find(*this);
    TweenManager::Record* c = M().Find(tween);
    // A dead sequence is ignored quietly, and this is tested first; a dead tween given to a live
    // sequence is a caller's error and throws.
    if (s == nullptr) return *this;
    if (c == nullptr) throw std::invalid_argument("The tween to append is no longer alive.");
    M().Adopt(*s, *c, tween.index_);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = M().Find(*this)) {
        // Tested before the length, so even an interval of 0 throws on a started sequence.
        if (s->started)
            throw std::logic_error("A sequence takes no more steps once it has started.");
        // An interval adds no item, only length, which moves the place of whatever is appended
        // next.
        if (seconds > 0.0f) s->duration += static_cast<double>(SecondsToTicks(seconds));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = M().Find(*this)) {
        if (s->started)
            throw std::logic_error("A sequence takes no more steps once it has started.");
        TweenManager::Item it;
        // The callback sits at the current end and adds no length itself. After AppendInterval(2),
        // a callback and AppendInterval(1), it is placed at 2 seconds in a sequence of 3.
        it.start = s->duration;
        it.callback = std::move(callback);
        s->items.push_back(std::move(it));
    }
    return *this;
}

}  // namespace Engine
