/*
 * Passes a component's queries to its owning object, its enable changes to the world, and its
 * routines and timed calls to the scheduler with the component as owner. It also delivers physics
 * events to the behaviours of an object. Little state is kept here: the flags checked before
 * forwarding are set partly by the world and the scene object.
 */
#include "engine/core/component.h"

#include "engine/core/dispatch.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

// Needs an owner, as do tag and CompareTag below. owner_ starts out null, so a derived constructor
// cannot rely on these; name and SetEnabled cope without one.
Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return owner_->CompareTag(tag);
}

const std::string& Component::name() const {
    return owner_ != nullptr ? owner_->name() : Object::name();
}

std::string Component::TypeName() const {
    return Object::TypeName();
}

void Component::SetEnabled(bool enabled) {
    if (!canDisable_ || enabled_ == enabled) return;
    enabled_ = enabled;
    // Comes after the flag is stored, as the refresh has to see the new value. Without an owner,
    // or once destroyed, only the flag changes.
    if (owner_ != nullptr && !destroyed_) World::Get().Refresh(*this);
}

Behaviour::Behaviour() {
    isBehaviour_ = true;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (destroyed_) {
        Log::Warning("A routine cannot start on a destroyed component; it was not started.", this);
        return {};
    }
    // Only the object's activity counts, not enabled_: a disabled component on an active object
    // may still start a routine.
    if (owner_ == nullptr || !owner_->activeInHierarchy()) {
        Log::Error("A routine cannot start while its object is inactive: \"" +
                       (owner_ != nullptr ? owner_->name() : std::string()) + "\".",
                   this);
        return {};
    }
    return RoutineScheduler::Get().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    RoutineScheduler::Get().Stop(handle);
}
void Behaviour::StopAllRoutines() {
    RoutineScheduler::Get().StopOwner(*this);
}

std::uint64_t Behaviour::Invoke(std::function<void()> fn, float delay) {
    // Unlike StartRoutine, this accepts a component whose object is inactive; only a destroyed one
    // is refused, with 0 in place of an id.
    if (destroyed_) {
        Log::Warning("A timed call cannot start on a destroyed component; it was not started.",
                     this);
        return 0;
    }
    return RoutineScheduler::Get().AddInvoke(*this, std::move(fn), delay, 0.0, false);
}

std::uint64_t Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
    if (destroyed_) {
        Log::Warning("A timed call cannot start on a destroyed component; it was not started.",
                     this);
        return 0;
    }
    return RoutineScheduler::Get().AddInvoke(*this, std::move(fn), delay, interval, true);
}

void Behaviour::CancelInvoke(std::uint64_t id) {
    // The scheduler gets the id alone, whereas the overload below cancels by owner.
    RoutineScheduler::Get().CancelInvoke(id);
}
void Behaviour::CancelInvoke() {
    RoutineScheduler::Get().CancelInvokes(*this);
}
bool Behaviour::IsInvoking() const {
    return RoutineScheduler::Get().HasInvokes(*this);
}

namespace {

template <class F>
void SendToBehaviours(SceneObject& target, F&& call) {
    DispatchScope scope;
    std::vector<Behaviour*> list = target.GetComponents<Behaviour>();
    for (Behaviour* b : list) {
        // Tested just before each call, not when the list is made: if the first of three
        // behaviours disables the third, the second still gets the event and the third does not.
        // Behaviours added by a handler are not in this list and miss the event.
        if (b->isActiveAndEnabled() && b->alive()) Guarded([&] { call(*b); }, b);
    }
}

}  // namespace

void BehaviourEvents::SendCollisionEnter(SceneObject& target, const Collision& collision) {
    // The callback is protected, so the call is written here, inside a friend of Behaviour, and
    // handed to the template as a lambda.
    SendToBehaviours(target, [&](Behaviour& b) { b.OnCollisionEnter(collision); });
}
void BehaviourEvents::SendTriggerEnter(SceneObject& target, Collider& other) {
    SendToBehaviours(target, [&](Behaviour& b) { b.OnTriggerEnter(other); });
}
void BehaviourEvents::SendTriggerExit(SceneObject& target, Collider& other) {
    SendToBehaviours(target, [&](Behaviour& b) { b.OnTriggerExit(other); });
}

}  // namespace Engine
