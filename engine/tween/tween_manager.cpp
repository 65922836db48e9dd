/*
 * Holds the tween records in a pool and drives them from three frame steps registered with the
 * current application. Each step calls Update, which walks the records in creation order; Advance
 * turns elapsed ticks into a loop and a position, MoveTo plays the stretch up to there, and Apply
 * writes the eased value. A sequence goes down the same path, but RenderItems seeks its child
 * records instead of writing a value. User callbacks can kill or complete tweens at any moment, so
 * a kill only marks the record and bumps its generation, and code that has run a callback checks
 * the generation before going on. Marked records return to the pool in Compact, which waits until
 * no update pass is running.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/application.h"
#include "engine/core/dispatch.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace Engine {
namespace {

constexpr const char* kSlotName = "Tweens";
// Slack in world units when a waypoint's distance is compared with the distance travelled. Float
// rounding in the eased distance could otherwise leave the last waypoint just out of reach at the
// end of the path.
constexpr float kWaypointReach = 1e-4f;

using Kind = TweenManager::Kind;

// The kinds that may move a kinematic body instead of the transform. CreateFor looks for a body
// for these kinds alone, so scale tweens are not moved to the fixed step by it.
bool PlacesTransform(Kind k) {
    switch (k) {
        case Kind::Move:
        case Kind::LocalMove:
        case Kind::RotateFast:
        case Kind::RotateBeyond:
        case Kind::LookAt:
        case Kind::Jump:
        case Kind::ShakeRotation:
        case Kind::Path:
            return true;
        default:
            return false;
    }
}

// The kinds that need a living transform; TargetGone and Startup give up on these once it is gone.
// A new kind that writes a transform has to be added here or to PlacesTransform.
bool OnTransform(Kind k) {
    return PlacesTransform(k) || k == Kind::Scale || k == Kind::ShakeScale;
}

// Zero, negative and NaN seconds all fail the comparison and give 0 ticks, which the rest of the
// code treats as "finish on the first update".
double ToTicks(float seconds) {
    return seconds > 0.0f ? static_cast<double>(SecondsToTicks(seconds)) : 0.0;
}

// --- placing a transform, or the kinematic body on its object --------------------------------
// A kinematic body is moved from the fixed step so that the physics step sweeps it there; writing
// its transform would teleport it instead.

Rigidbody* KinematicBody(const TweenManager::Record& r) {
    // Asked again at each read and write, so a tween whose body is destroyed or stops being
    // kinematic halfway carries on with the transform itself.
    Rigidbody* rb = r.body.Get();
    return rb != nullptr && rb->isKinematic ? rb : nullptr;
}

Vector3 WorldPosition(const TweenManager::Record& r, const Transform& t) {
    if (Rigidbody* rb = KinematicBody(r)) return rb->position();
    return t.position();
}

Quaternion WorldRotation(const TweenManager::Record& r, const Transform& t) {
    if (Rigidbody* rb = KinematicBody(r)) return rb->rotation();
    return t.rotation();
}

void PlaceWorld(const TweenManager::Record& r, Transform& t, Vector3 p) {
    if (Rigidbody* rb = KinematicBody(r)) return rb->MovePosition(p);
    t.SetPosition(p);
}

// The body takes world positions, so a local target goes through the parent first: under an
// unrotated, unscaled parent at (10, 0, 0), local (1, 0, 0) is sent as (11, 0, 0). The parent is
// read at each call, so a moving parent is followed.
void PlaceLocal(const TweenManager::Record& r, Transform& t, Vector3 p) {
    if (Rigidbody* rb = KinematicBody(r)) {
        return rb->MovePosition(t.parent() != nullptr ? t.parent()->TransformPoint(p) : p);
    }
    t.SetLocalPosition(p);
}

void TurnWorld(const TweenManager::Record& r, Transform& t, Quaternion q) {
    if (Rigidbody* rb = KinematicBody(r)) return rb->MoveRotation(q);
    t.SetRotation(q);
}

void TurnLocal(const TweenManager::Record& r, Transform& t, Quaternion q) {
    if (Rigidbody* rb = KinematicBody(r)) {
        return rb->MoveRotation(t.parent() != nullptr ? t.parent()->rotation() * q : q);
    }
    t.SetLocalRotation(q);
}

// Fills `keys` with a zero key, one key per swing and a closing zero key, so the shake leaves from
// and returns to the start value. Swings alternate in sign before the random turn. A vibrato below
// 1 still gives one swing.
void BuildShake(TweenManager::Record& r) {
    const int swings = std::max(1, r.vibrato);
    r.keys.clear();
    r.keys.reserve(static_cast<std::size_t>(swings) + 2);
    r.keys.push_back(Vector3::Zero());
    RandomStream& random = Random::Cosmetic();
    for (int k = 1; k <= swings; ++k) {
        const float sign = (k % 2 == 1) ? 1.0f : -1.0f;
        Vector3 dir(sign, sign, sign);
        if (r.randomness > 0.0f) {
            Vector3 axis = random.InsideUnitSphere().Normalized();
            if (axis == Vector3::Zero()) axis = Vector3::Up();
            const float angle = random.Range(-r.randomness, r.randomness);
            dir = Quaternion::AngleAxis(angle, axis) * dir;
            // The unturned direction (1, 1, 1) is longer than 1, so a turn can push one component
            // past 1. Clamping keeps each axis within its own strength.
            for (int i = 0; i < 3; ++i)
                dir[i] = Mathf::Clamp(dir[i], -1.0f, 1.0f);
        }
        // The first swing has full strength and the last the smallest share, never zero: four
        // swings fade as 1, 0.75, 0.5, 0.25.
        const float amplitude =
            r.fadeOut ? static_cast<float>(swings - k + 1) / static_cast<float>(swings) : 1.0f;
        r.keys.push_back(Vector3::Scale(r.strength, dir) * amplitude);
    }
    r.keys.push_back(Vector3::Zero());
}

// Interpolates between neighbouring keys. With 10 swings there are 12 keys and 11 segments, so e =
// 0.5 gives x = 5.5, halfway between keys 5 and 6. At e = 1 the index is held at 10 with a
// fraction of 1, which lands on the closing zero key without reading past it. Easings that
// overshoot are clamped to the ends.
Vector3 ShakeOffset(const TweenManager::Record& r, float e) {
    if (r.keys.size() < 2) return Vector3::Zero();
    const int segments = static_cast<int>(r.keys.size()) - 1;
    const float x = Mathf::Clamp01(e) * static_cast<float>(segments);
    const int i = std::min(static_cast<int>(x), segments - 1);
    const auto at = [&r](int k) { return r.keys[static_cast<std::size_t>(k)]; };
    return Vector3::LerpUnclamped(at(i), at(i + 1), x - static_cast<float>(i));
}

/// Loop and position for `t` ticks past the delay of a tween of finite loops.
void Locate(const TweenManager::Record& r, double t, int& loop, double& pos, bool& finished) {
    finished = false;
    if (r.duration <= 0.0) {
        loop = std::max(1, r.loops) - 1;
        pos = 0.0;
        finished = true;
        return;
    }
    const double q = std::floor(t / r.duration);
    if (r.loops > 0 && q >= r.loops) {
        loop = r.loops - 1;
        pos = r.duration;
        finished = true;
        return;
    }
    // An endless tween has no upper loop, so the quotient is capped before the cast: a double
    // outside the range of int cannot be converted, and the loop counter needs room to step up.
    const double cap = static_cast<double>(std::numeric_limits<int>::max() - 1);
    loop = static_cast<int>(std::min(q, cap));
    pos = std::clamp(t - q * r.duration, 0.0, r.duration);
}

}  // namespace

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

// --- joining the frame ---------------------------------------------------------------------------

namespace {

/// One of the manager's frame steps. Each holds the registration, so that lives exactly as long
/// as the steps do in their application.
struct FrameStep {
    std::shared_ptr<const char> registration;
    UpdateType type;

    // The fixed step passes the same length twice because it has no separate real time; the other
    // two pass game time and real time, and Update picks one per tween.
    void operator()() const {
        if (type == UpdateType::Fixed) {
            const double fixed = static_cast<double>(Time::fixedDeltaTicks());
            TweenManager::Get().Update(type, fixed, fixed);
            return;
        }
        TweenManager::Get().Update(type, static_cast<double>(Time::deltaTicks()),
                                   static_cast<double>(SecondsToTicks(Time::unscaledDeltaTime())));
    }
};

}  // namespace

// Called for each new tween, so the steps are added on first use and again whenever the
// application changes. Without a current application the tween is still made, but no step is
// registered to advance it.
void TweenManager::EnsureInFrame() {
    Application* app = Application::Current();
    if (app == nullptr) return;
    // A live registration and the same address mean the same application; a new application
    // may well take a dead one's storage.
    if (app == app_ && !registration_.expired()) return;
    // A new application: nothing made for an earlier one may run (or call back) in it.
    Clear();
    app_ = app;
    // Only the lifetime of this pointer matters, not the character. After this function returns,
    // the steps hold the shared copies, so `registration_` expires when the application drops
    // them.
    const auto registration = std::make_shared<const char>('\0');
    registration_ = registration;
    app->AddToSlot(FrameSlot::FixedTweens, kSlotName, FrameStep{registration, UpdateType::Fixed});
    app->AddToSlot(FrameSlot::Tweens, kSlotName, FrameStep{registration, UpdateType::Normal});
    app->AddToSlot(FrameSlot::LateTweens, kSlotName, FrameStep{registration, UpdateType::Late});
}

// --- records ------------------------------------------------------------------------------------

std::uint32_t TweenManager::Acquire() {
    if (!free_.empty()) {
        const std::uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    pool_.push_back(std::make_unique<Record>());
    return static_cast<std::uint32_t>(pool_.size() - 1);
}

// Returns a record and, through its items, the children a sequence owns. Releasing twice is
// harmless: the second call sees `inUse` false, which Compact relies on when a child is still
// listed after its sequence has gone.
void TweenManager::Release(std::uint32_t index) {
    Record& r = *pool_[index];
    if (!r.inUse) return;
    for (const Item& it : r.items)
        if (it.child != UINT32_MAX) Release(it.child);
    // Keep the buffers, so a recycled record allocates nothing for the same kind of tween.
    std::vector<Vector3> keys = std::move(r.keys);
    std::vector<Item> items = std::move(r.items);
    CatmullRomPath path = std::move(r.path);
    keys.clear();
    items.clear();
    // Kill has already raised the generation of a killed record. Any other record is raised here,
    // so old handles cannot match the next tween that uses this slot.
    const std::uint32_t generation = r.generation + (r.killed ? 0 : 1);
    r = Record{};
    r.generation = generation;
    r.keys = std::move(keys);
    r.items = std::move(items);
    r.path = std::move(path);
    free_.push_back(index);
}

// Squeezes `active_` in place and keeps its order, which is the update order. Update and Clear
// call it only at depth 0, because a running pass walks `active_` by index and would skip or
// repeat entries if they shifted.
void TweenManager::Compact() {
    std::size_t w = 0;
    for (const std::uint32_t index : active_) {
        Record& r = *pool_[index];
        if (r.nested) continue;  // its sequence owns it now
        if (r.killed || !r.inUse) {
            Release(index);
            continue;
        }
        active_[w++] = index;
    }
    active_.resize(w);
    dirty_ = false;
}

void TweenManager::Clear() {
    for (const std::uint32_t index : active_) {
        Record& r = *pool_[index];
        if (!r.nested) Kill(r, false);
    }
    if (depth_ == 0) Compact();
}

int TweenManager::activeCount() const {
    int n = 0;
    for (const std::uint32_t index : active_) {
        const Record& r = *pool_[index];
        if (r.inUse && !r.killed && !r.nested) ++n;
    }
    return n;
}

// The new record goes to the end of `active_` even when its pool slot is an old one, so update
// order follows creation and not the pool index.
Tween TweenManager::Create(Kind kind, float seconds) {
    EnsureInFrame();
    const std::uint32_t index = Acquire();
    Record& r = *pool_[index];
    r.inUse = true;
    r.kind = kind;
    r.durationArg = seconds;
    r.duration = ToTicks(seconds);
    active_.push_back(index);
    return Tween(index, r.generation);
}

Tween TweenManager::CreateFor(Kind kind, Transform& t, float seconds) {
    Tween handle = Create(kind, seconds);
    Record& r = *pool_[handle.index_];
    r.transform = &t;
    r.target = Ref<Object>(static_cast<Object*>(&t));
    r.hasTarget = true;
    if (PlacesTransform(kind)) {
        Rigidbody* rb = t.sceneObject().GetComponent<Rigidbody>();
        if (rb != nullptr && rb->isKinematic) {
            r.body = rb;
            r.update = UpdateType::Fixed;
        }
    }
    return handle;
}

// A null handle has the index UINT32_MAX, which lies past the pool, and a handle to an earlier
// tween in the slot fails the generation test. Both give null.
TweenManager::Record* TweenManager::Find(const Tween& t) {
    if (t.index_ >= pool_.size()) return nullptr;
    Record& r = *pool_[t.index_];
    return Alive(r, t.generation_) ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Find(const Tween& t) const {
    return const_cast<TweenManager*>(this)->Find(t);
}

// The target and the driven transform are separate fields, so the transform is checked on its own
// as well.
bool TweenManager::TargetGone(const Record& r) const {
    if (r.hasTarget && !r.target.alive()) return true;
    return OnTransform(r.kind) && !r.transform.alive();
}

// Returns whether the tween is still the same living one, so callers must stop touching it on
// false. The callback goes back into its slot only if the record was not killed or reused and no
// new callback was set meanwhile.
bool TweenManager::Call(Record& r, std::function<void()>& slot) {
    if (!slot) return true;
    const std::uint32_t generation = r.generation;
    // The callback may replace itself or kill its tween: run it moved out of its slot.
    std::function<void()> running = std::move(slot);
    slot = nullptr;
    Guarded([&running] { running(); }, r.target.Get());
    if (r.inUse && r.generation == generation && !slot) slot = std::move(running);
    return Alive(r, generation);
}

// --- control ------------------------------------------------------------------------------------

void TweenManager::Kill(Record& r, bool complete) {
    if (!r.inUse || r.killed) return;
    if (complete && !r.finished) {
        Complete(r);
        if (!r.inUse || r.killed) return;
    }
    r.killed = true;
    ++r.generation;
    dirty_ = true;
    for (const Item& it : r.items)
        if (it.child != UINT32_MAX) Kill(*pool_[it.child], false);
}

// Starts the tween if needed, plays whatever is left through MoveTo, then runs the update and
// completion callbacks. `completing` turns away a second call made from a callback during that
// playback.
void TweenManager::Complete(Record& r) {
    if (!r.inUse || r.killed || r.finished || r.completing) return;
    const std::uint32_t generation = r.generation;
    r.completing = true;
    if (!r.started) {
        // Skips what remains of the delay, so `elapsed` agrees with a tween that has started.
        r.elapsed = std::max(r.elapsed, r.delay);
        if (!Startup(r)) return;
    }
    // An endless tween has no last loop and ends with its current one. With two yo-yo loops the
    // target is loop 1, which runs backwards, so completing lands on the start value.
    const int loop = r.loops < 0 ? r.loop : r.loops - 1;
    if (!MoveTo(r, loop, r.duration)) return;
    r.completing = false;
    if (!Call(r, r.onUpdate)) return;
    if (Alive(r, generation)) Finish(r);
}

void TweenManager::SetUpdate(Record& r, UpdateType type) {
    r.update = type;
    // Records an explicit choice, which Adopt then leaves alone when a fixed-step child joins.
    r.updateSet = true;
}

// Places the child at the current end of the sequence and hands over ownership. The checks come
// before the first change, so a refused tween leaves both records as they were.
void TweenManager::Adopt(Record& sequence, Record& child, std::uint32_t childIndex) {
    if (sequence.started) {
        throw std::logic_error("A sequence takes no more steps once it has started.");
    }
    // Steps are added before a sequence joins another, which also rules out cycles.
    if (sequence.nested) {
        throw std::logic_error("A sequence inside another takes no more steps.");
    }
    if (&sequence == &child || child.nested || child.started || child.finished) {
        throw std::invalid_argument("Only a fresh top-level tween can join a sequence.");
    }
    if (child.loops < 0) {
        throw std::invalid_argument("A tween that loops forever cannot join a sequence.");
    }
    if (child.speedBased) {
        throw std::invalid_argument("A speed-based tween cannot join a sequence.");
    }
    child.nested = true;
    // Makes the next Compact take the child out of `active_`; until then the `nested` flag keeps
    // Update from advancing it a second time.
    dirty_ = true;
    Item it;
    it.start = sequence.duration;
    // The step covers delay and loops. In a sequence already 30 ticks long, a child with delay 10,
    // duration 20 and 2 loops starts at 30, spans 50 and brings the length to 80.
    it.span = child.delay + child.duration * std::max(1, child.loops);
    it.child = childIndex;
    sequence.duration += it.span;
    sequence.items.push_back(std::move(it));
    // A step that drives a kinematic body takes its sequence into the fixed step.
    if (child.update == UpdateType::Fixed && !sequence.updateSet) {
        sequence.update = UpdateType::Fixed;
    }
}

// Walks by index up to the count at entry, because the action can run callbacks that add tweens to
// `active_`. Tweens added that way are neither visited nor counted. Children are skipped, as their
// sequence controls them.
int TweenManager::ForTarget(const Object& target, const std::function<void(Record&)>& action) {
    const InstanceId id = target.GetInstanceID();
    int count = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = *pool_[active_[i]];
        if (!r.inUse || r.killed || r.nested || !r.hasTarget || r.target.id() != id) continue;
        action(r);
        ++count;
    }
    return count;
}

// --- updating -----------------------------------------------------------------------------------

void TweenManager::Update(UpdateType type, double scaledTicks, double unscaledTicks) {
    if (depth_ == 0 && dirty_) Compact();
    // Counts passes in progress, so a pass started from within another leaves compaction to the
    // outermost one.
    ++depth_;
    // Tweens made during the pass wait for the next one.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = *pool_[active_[i]];
        if (!r.inUse || r.killed || r.nested || r.update != type) continue;
        if (TargetGone(r)) {
            Kill(r, false);  // dropped: no callbacks
            continue;
        }
        const bool unscaled = r.unscaled && type != UpdateType::Fixed;
        Advance(r, unscaled ? unscaledTicks : scaledTicks);
    }
    --depth_;
    if (depth_ == 0 && dirty_) Compact();
}

void TweenManager::Advance(Record& r, double delta) {
    if (r.paused || r.finished) return;
    // The time scale applies to the delay too, since delay and playback share `elapsed`.
    const double step = delta * static_cast<double>(r.timeScale);
    if (r.started && !(step > 0.0)) return;  // frozen: leave the value to others
    if (step > 0.0) r.elapsed += step;
    if (r.elapsed < r.delay) return;
    const std::uint32_t generation = r.generation;
    const bool first = !r.started;
    if (first && !Startup(r)) return;
    int loop = 0;
    double pos = 0.0;
    bool finished = false;
    if (r.loops < 0 && r.duration <= 0.0) {
        // Endless and empty: one pass per update, never a spin within one.
        loop = first ? 0 : r.loop + 1;
    } else {
        Locate(r, r.elapsed - r.delay, loop, pos, finished);
    }
    if (!MoveTo(r, loop, pos)) return;
    if (!Call(r, r.onUpdate)) return;
    if (finished && Alive(r, generation)) Finish(r);
}

// `finished` is set first, so the completion callback already sees a complete tween. With
// auto-kill off the record stays, and Advance ignores it from then on.
void TweenManager::Finish(Record& r) {
    r.finished = true;
    if (!Call(r, r.onComplete)) return;
    if (r.autoKill && !r.nested) Kill(r, false);
}

// Reads the start values and fixes the duration. It returns false when the tween cannot go on: its
// transform is gone, its getter failed, or a callback killed it.
bool TweenManager::Startup(Record& r) {
    r.started = true;
    r.loop = 0;
    r.pos = 0.0;
    r.nextWaypoint = 0;
    const std::uint32_t generation = r.generation;
    Transform* t = r.transform.Get();
    if (OnTransform(r.kind) && t == nullptr) return false;
    float distance = 0.0f;
    switch (r.kind) {
        case Kind::Value: {
            if (!Guarded([&r] { r.get(r.vFrom); }, r.target.Get())) {
                if (r.nested) {
                    // A child is dropped instead of killed, so its record stays with the sequence,
                    // which plays on without it.
                    r.dropped = true;
                } else {
                    Kill(r, false);
                }
                return false;
            }
            float sq = 0.0f;
            for (int i = 0; i < r.components; ++i)
                sq += (r.vTo[i] - r.vFrom[i]) * (r.vTo[i] - r.vFrom[i]);
            distance = std::sqrt(sq);
            break;
        }
        case Kind::Move:
        case Kind::LocalMove:
        case Kind::Jump: {
            r.from = r.kind == Kind::LocalMove ? t->localPosition() : WorldPosition(r, *t);
            // The other axes take their end from the start, so the distance counts only the chosen
            // one: from (1, 2, 3) with Y to 7 the end is (1, 7, 3) and the distance 5.
            if (r.axis >= 0) {
                Vector3 end = r.from;
                end[r.axis] = r.to[r.axis];
                r.to = end;
            }
            distance = Vector3::Distance(r.from, r.to);
            break;
        }
        case Kind::RotateFast:
            r.qFrom = t->localRotation();
            r.qTo = Quaternion::Euler(r.to);
            break;
        case Kind::RotateBeyond:
            r.from = t->localEulerAngles();
            distance = Vector3::Distance(r.from, r.to);
            break;
        case Kind::Scale:
            r.from = t->localScale();
            distance = Vector3::Distance(r.from, r.to);
            break;
        case Kind::LookAt: {
            r.qFrom = WorldRotation(r, *t);
            Vector3 dir = r.to - WorldPosition(r, *t);
            r.qTo = r.qFrom;
            if (r.lookAxes == LookAxes::YOnly) {
                dir.y = 0.0f;
                // A point almost straight above, below or at the transform gives no heading, so
                // the end rotation stays equal to the start. Otherwise only the yaw changes: a
                // direction of (1, 0, 1) gives 45 degrees, and the current pitch and roll are
                // kept.
                if (dir.SqrMagnitude() > 1e-12f) {
                    const Vector3 e = r.qFrom.EulerAngles();
                    const float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
                    r.qTo = Quaternion::Euler(e.x, yaw, e.z);
                }
            } else if (dir.SqrMagnitude() > 1e-12f) {
                r.qTo = Quaternion::LookRotation(dir);
            }
            // The look-at started last wins: older ones on this transform stop writing.
            const InstanceId id = r.transform.id();
            for (const std::uint32_t index : active_) {
                Record& o = *pool_[index];
                if (&o != &r && o.inUse && !o.killed && o.kind == Kind::LookAt && o.started &&
                    o.transform.id() == id) {
                    o.superseded = true;
                }
            }
            break;
        }
        case Kind::ShakeScale:
            r.from = t->localScale();
            BuildShake(r);
            break;
        case Kind::ShakeRotation:
            r.qFrom = t->localRotation();
            BuildShake(r);
            break;
        case Kind::Path:
            distance = r.path.length();
            break;
        case Kind::Timer:
        case Kind::Sequence:
            break;
    }
    // Here `durationArg` is a speed: a distance of 10 at 2 units per second lasts 5 seconds. A
    // speed of zero or less gives a zero duration instead of a division by it.
    if (r.speedBased && r.kind != Kind::Sequence) {
        r.duration = r.durationArg > 0.0f ? ToTicks(distance / r.durationArg) : 0.0;
    }
    return Alive(r, generation);
}

// Plays each stretch in between, so a long frame skips no loop end, waypoint or sequence step.
// From loop 0 at 80 to loop 2 at 30, with a duration of 100, it plays 80 to 100, then 0 to 100,
// then 0 to 30.
bool TweenManager::MoveTo(Record& r, int loop, double pos) {
    const std::uint32_t generation = r.generation;
    while (r.loop < loop) {
        if (!Segment(r, r.pos, r.duration)) return false;
        if (!LoopEnd(r)) return false;
        ++r.loop;
        r.pos = 0.0;
    }
    return Segment(r, r.pos, pos) && Alive(r, generation);
}

// Plays from a to b within one loop. On odd yo-yo loops the position is mirrored, so with a
// duration of 100 position 30 shows timeline 70, while `r.pos` keeps the unmirrored value that
// MoveTo and Seek compare.
bool TweenManager::Segment(Record& r, double a, double b) {
    const std::uint32_t generation = r.generation;
    const bool backwards = r.loopType == LoopType::Yoyo && r.loop % 2 == 1;
    const double tb = backwards ? r.duration - b : b;
    r.pos = b;
    if (r.kind == Kind::Sequence) {
        const double ta = backwards ? r.duration - a : a;
        return RenderItems(r, ta, tb, !backwards) && Alive(r, generation);
    }
    Apply(r, tb);
    if (!Alive(r, generation)) return false;
    if (r.kind == Kind::Path && !backwards) {
        const float p = r.duration > 0.0 ? static_cast<float>(tb / r.duration) : 1.0f;
        return ReportWaypoints(r, Eases::Evaluate(r.ease, p) * r.path.length());
    }
    return true;
}

bool TweenManager::LoopEnd(Record& r) {
    r.nextWaypoint = 0;
    if (r.kind != Kind::Sequence) return true;
    if (r.loopType == LoopType::Restart) {
        // Last step first, so that the earliest writer of a value has the final word. If step one
        // moves x from 0 to 5 and step two from 5 to 9, rewinding writes 5 and then 0.
        for (std::size_t i = r.items.size(); i-- > 0;)
            if (r.items[i].child != UINT32_MAX) Rewind(*pool_[r.items[i].child]);
    }
    for (Item& it : r.items)
        it.done = false;
    return true;
}

// Writes the start value and clears the progress but leaves `started` set, so a replay uses the
// start values read the first time. Steps that never started have nothing to undo.
void TweenManager::Rewind(Record& r) {
    if (!r.started || r.dropped) return;
    if (TargetGone(r)) {
        r.dropped = true;
        return;
    }
    if (r.kind == Kind::Sequence) {
        for (std::size_t i = r.items.size(); i-- > 0;)
            if (r.items[i].child != UINT32_MAX) Rewind(*pool_[r.items[i].child]);
        for (Item& it : r.items)
            it.done = false;
    } else {
        Apply(r, 0.0);
    }
    r.loop = 0;
    r.pos = 0.0;
    r.elapsed = 0.0;
    r.finished = false;
    r.nextWaypoint = 0;
}

// Brings a child to a time counted from the start of its step, delay included. The child reads its
// start value only once that time passes its delay, so it picks up what earlier steps have left
// behind.
bool TweenManager::Seek(Record& c, double local) {
    if (c.dropped) return true;
    if (TargetGone(c)) {
        c.dropped = true;
        return true;
    }
    if (!c.started) {
        if (local < c.delay) return true;
        if (!Startup(c)) return true;
    }
    int loop = 0;
    double pos = 0.0;
    bool finished = false;
    Locate(c, std::max(0.0, local - c.delay), loop, pos, finished);
    bool ok;
    if (loop > c.loop || (loop == c.loop && pos >= c.pos)) {
        ok = MoveTo(c, loop, pos);
    } else if (loop == c.loop) {
        ok = Segment(c, c.pos, pos);
    } else {
        // Going back across a loop boundary means replaying from the start. With a duration of
        // 100, moving from 230 to 150 rewinds, plays loop 0 in full and then loop 1 up to 50.
        Rewind(c);
        ok = MoveTo(c, loop, pos);
    }
    c.elapsed = local;
    if (ok) Call(c, c.onUpdate);
    return true;
}

// Moves the playhead from a to b. Going forwards, `done` keeps a step from running twice within a
// loop; going backwards, callbacks are passed over and only children that have started are moved.
// False means the sequence itself was killed by a callback.
bool TweenManager::RenderItems(Record& s, double a, double b, bool forwards) {
    const std::uint32_t generation = s.generation;
    if (b >= a && !forwards) return true;  // the turn of a yo-yo: nothing moves
    if (b >= a) {
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            Item& it = s.items[i];
            if (it.done || it.start > b) continue;
            if (it.child == UINT32_MAX) {
                it.done = true;
                if (!Call(s, it.callback)) return false;
                continue;
            }
            Record& c = *pool_[it.child];
            // Held at the step's length, so a playhead that jumps past still sets the exact end. A
            // step at 30 with span 50 gets 50 when b is 100, and is then marked done and completed
            // below.
            const double local = std::min(b - it.start, it.span);
            Seek(c, local);
            if (!Alive(s, generation)) return false;
            if (local >= it.span) {
                it.done = true;
                if (!c.dropped && c.started) {
                    c.finished = true;
                    Call(c, c.onComplete);
                    if (!Alive(s, generation)) return false;
                }
            }
        }
    } else {
        for (std::size_t i = s.items.size(); i-- > 0;) {
            Item& it = s.items[i];
            // Only the steps the playhead crosses on its way back.
            if (it.child == UINT32_MAX || it.start > a || it.start + it.span < b) continue;
            Record& c = *pool_[it.child];
            if (!c.started) continue;
            // With b at 40, a step from 30 to 80 is sought to 10, and one from 80 to 100 is held
            // at 0, its start value.
            Seek(c, std::clamp(b - it.start, 0.0, it.span));
            if (!Alive(s, generation)) return false;
        }
    }
    return true;
}

// Maps a timeline position to the eased fraction and writes the value. A zero duration counts as
// fraction 1, so the end value is set without dividing by zero.
void TweenManager::Apply(Record& r, double timeline) {
    if (r.kind == Kind::Timer || r.kind == Kind::Sequence) return;
    const float p = r.duration > 0.0 ? static_cast<float>(timeline / r.duration) : 1.0f;
    const float e = Eases::Evaluate(r.ease, p);
    if (r.kind == Kind::Value) {
        float v[4] = {};
        for (int i = 0; i < r.components; ++i)
            v[i] = r.vFrom[i] + (r.vTo[i] - r.vFrom[i]) * e;
        if (!Guarded([&r, &v] { r.set(v); }, r.target.Get())) {
            // A setter that throws would throw every frame: the tween ends here.
            if (r.nested) {
                r.dropped = true;
            } else {
                Kill(r, false);
            }
        }
        return;
    }
    Transform* t = r.transform.Get();
    if (t == nullptr) return;
    switch (r.kind) {
        case Kind::Move:
        case Kind::LocalMove: {
            const bool local = r.kind == Kind::LocalMove;
            Vector3 v = Vector3::LerpUnclamped(r.from, r.to, e);
            if (r.axis >= 0) {
                // One axis only: the others stay with whoever else moves them.
                Vector3 now = local ? t->localPosition() : WorldPosition(r, *t);
                now[r.axis] = v[r.axis];
                v = now;
            }
            local ? PlaceLocal(r, *t, v) : PlaceWorld(r, *t, v);
            break;
        }
        case Kind::RotateFast:
            TurnLocal(r, *t, Quaternion::SlerpUnclamped(r.qFrom, r.qTo, e));
            break;
        case Kind::RotateBeyond:
            TurnLocal(r, *t, Quaternion::Euler(Vector3::LerpUnclamped(r.from, r.to, e)));
            break;
        case Kind::Scale:
            t->SetLocalScale(Vector3::LerpUnclamped(r.from, r.to, e));
            break;
        case Kind::LookAt:
            // A superseded look-at stops writing but keeps its time and callbacks, so its
            // completion still runs.
            if (!r.superseded) TurnWorld(r, *t, Quaternion::SlerpUnclamped(r.qFrom, r.qTo, e));
            break;
        case Kind::Jump: {
            Vector3 v = Vector3::LerpUnclamped(r.from, r.to, e);
            const float hop = e * static_cast<float>(r.jumps);
            const float s = hop - std::floor(hop);
            // Each hop is a parabola that peaks at `power`: with 2 jumps, e = 0.25 gives s = 0.5
            // and the full height. From e = 1 on no height is added, so an easing that overshoots
            // starts no extra hop.
            if (e < 1.0f) v.y += 4.0f * s * (1.0f - s) * r.power;
            PlaceWorld(r, *t, v);
            break;
        }
        case Kind::ShakeScale:
            t->SetLocalScale(r.from + ShakeOffset(r, e));
            break;
        case Kind::ShakeRotation:
            TurnLocal(r, *t, r.qFrom * Quaternion::Euler(ShakeOffset(r, e)));
            break;
        case Kind::Path:
            // The eased fraction is applied to arc length and not to the curve parameter, so a
            // linear ease moves at an even speed however the waypoints are spaced.
            PlaceWorld(r, *t, r.path.PointAtDistance(e * r.path.length()));
            break;
        default:
            break;
    }
}

bool TweenManager::ReportWaypoints(Record& r, float distance) {
    const std::uint32_t generation = r.generation;
    const int n = r.path.waypointCount();
    while (r.nextWaypoint < n &&
           r.path.WaypointDistance(r.nextWaypoint) <= distance + kWaypointReach) {
        // Advanced before the callback runs and even when none is set, so a waypoint is reported
        // at most once per pass, and a callback added later starts from the next one.
        const int index = r.nextWaypoint++;
        if (!r.onWaypoint) continue;
        std::function<void(int)> running = std::move(r.onWaypoint);
        r.onWaypoint = nullptr;
        Guarded([&running, index] { running(index); }, r.target.Get());
        if (!Alive(r, generation)) return false;
        if (!r.onWaypoint) r.onWaypoint = std::move(running);
    }
    return true;
}

}  // namespace Engine
