// The physics module as the rest of the engine and the game see it: the fixed step with its
// contact and trigger dispatch, and the queries.
//
// The frame calls `Physics::FixedStep()` once per fixed step, after the fixed updates and the
// fixed-step tweens (step 3 of the frame): it syncs every moved transform and every changed
// component into the world, runs one step of `Physics::settings().fixedTimestep`, writes the
// poses of moved bodies back to their transforms, and then dispatches the step's events to the
// behaviours of both objects of each pair, in the order the pairs' colliders were made.
//
// Dispatch rules:
// - every event is collected before the first one is delivered; changes made in a callback reach
//   the world at the next step or query;
// - an event whose receiving object was deactivated or destroyed earlier in the dispatch, or whose
//   receiving collider was disabled, is dropped (a key cannot be picked up twice); so is one whose
//   other collider has been destroyed;
// - a trigger overlap that ends because one side left the world (collider disabled, object
//   deactivated or destroyed) is reported as an exit to the side still there only: at once when
//   it leaves outside a dispatch, or right after the current dispatch when it leaves inside one.
//
// Queries (`Raycast`, `RaycastNonAlloc`) sync moved transforms first, so a ray cast sees this
// frame's poses. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray.h"
#include "engine/physics/raycast_hit.h"

namespace Engine {

class Application;
class Collider;
class Rigidbody;
class SceneObject;

namespace Physics {

/// Every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// The settings in force.
const PhysicsSettings& settings();
/// Replaces the settings (the matrix, gravity, step and presets); bodies and colliders stay.
void Configure(const PhysicsSettings& settings);

/// Reads the "physics" section of the project settings document (`ProjectSettings::Get()`),
/// layer names included; a malformed section raises std::invalid_argument and changes nothing.
void LoadProjectSettings();
/// Wires the module into an application: loads the project settings' physics section, gives
/// its fixed step to the frame clock and runs `FixedStep` in the Physics slot. Returns the slot
/// token.
std::uint64_t Install(Application& app);

/// One fixed step of the frame's fixed delta: sync, simulate, write back, dispatch.
void FixedStep();
/// Brings the world up to date with moved transforms and changed components.
void SyncTransforms();

/// Casts a ray and keeps the nearest hits in `hits` (farthest first: the highest filled slot is
/// the nearest; see raycast_hit.h). Slots past the returned count are left as they were.
/// Triggers are included. Allocates nothing.
int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = 1e30f,
                    std::uint32_t layerMask = kAllLayers);
/// The nearest hit, when there is one.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
             std::uint32_t layerMask = kAllLayers);

/// The world itself (tests and benchmarks).
PhysicsWorld& world();

}  // namespace Physics

/// The bookkeeping behind `Physics`: the registered bodies and colliders in the order they joined,
/// and the dispatch. One instance for the process, made on first use.
class PhysicsSystem {
public:
    static PhysicsSystem& Get();
    /// False once the process is tearing the system down (components freed later must not
    /// reach it).
    static bool Available() { return !gone_; }
    ~PhysicsSystem();

    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    /// A body joined or left: every collider looks for its owner again.
    void OwnersChanged();

    void Sync();
    /// Forgets what the syncs so far were worked out from, so that the next one works out every
    /// body and collider afresh (checks compare against it).
    void ForgetSyncState();
    void Step();
    int Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
                std::uint32_t layerMask);

    PhysicsWorld& world() { return *world_; }
    const PhysicsSettings& settings() const { return world_->settings(); }
    void Configure(const PhysicsSettings& settings) { world_->ApplySettings(settings); }
    bool dispatching() const { return dispatching_; }

private:
    PhysicsSystem();

    struct Delivery {
        enum class Kind : std::uint8_t { Contact, Enter, Exit } kind = Kind::Contact;
        Ref<SceneObject> target;
        Ref<Collider> self;
        Ref<Collider> other;
        /// The other collider's memory: removal exits deliver it even once it is destroyed (it
        /// is freed only at the end of the frame, after its disable step).
        Collider* otherRaw = nullptr;
        /// Removal exits: deliver even when the other collider is gone.
        bool otherRemoved = false;
        Collision collision;
    };

    void SyncBody(Rigidbody& body);
    void SyncCollider(Collider& collider);
    void WriteBack();
    void QueueEvent(const PhysicsEvent& e, bool removal);
    void QueueSide(Delivery::Kind kind, Collider& self, Collider& other, const PhysicsEvent& e,
                   bool selfIsA, bool otherRemoved);
    void Deliver();
    void FlushRemovalExits();

    std::unique_ptr<PhysicsWorld> world_;
    std::vector<Rigidbody*> bodies_;    // join order
    std::vector<Collider*> colliders_;  // join order
    std::vector<Collider*> byWorldId_;  // world collider id -> component
    std::vector<Delivery> deliveries_;
    std::vector<Delivery> removalExits_;
    std::vector<PhysicsEvent> removalScratch_;
    bool dispatching_ = false;
    bool fullSync_ = false;  // the next sync skips nothing
    static inline bool gone_ = false;
};

}  // namespace Engine
