// The physics world: a thin layer over Bullet (float build) that knows nothing of scene objects.
// Bodies and colliders are numbered records; the component layer (rigidbody.h, collider.h,
// physics.h) keeps them in step with the scene.
//
// What it adds to Bullet:
// - kinematic bodies with two ways to be placed: `MoveBody` (reached at the next step, with the
//   velocity that takes it there, so dynamic bodies are pushed) and `TeleportBody` (no velocity);
// - contacts and triggers between every pair the collision matrix allows, kinematic-kinematic
//   and kinematic-static included (they report, they do not respond);
// - events gathered after each step: contact-begin only once some point lies at distance <= 0
//   (so a near miss is no contact), trigger enter and exit, one per collider pair, sorted by the
//   colliders' creation order; a pair stays begun until its points break apart, so resting
//   contacts do not flicker;
// - trigger exits for overlaps that end because a collider left the world, flagged so that only
//   the side still present is told;
// - damping as a loss per second (v *= 1 / (1 + dt * damping)) and per-axis locks;
// - ray casts that report every hit, triggers included, to a callback, without allocating.
// Main thread only. Bullet's own callbacks never throw into it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/ray.h"

namespace Engine {

/// A world position and rotation.
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

enum class BodyType : std::uint8_t { Kinematic, Dynamic };

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

/// A collider's shape in the space of its owner (the body, or the world for a static collider),
/// already scaled: `center` is the offset, `size` the box's full size, `radius` and `height`
/// the sphere or capsule (height end to end), `direction` the capsule's axis (0 x, 1 y, 2 z).
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    bool operator==(const ShapeDesc&) const = default;
};

/// One physics event of a step. `a` and `b` are collider ids with a created before b.
struct PhysicsEvent {
    enum class Kind : std::uint8_t { ContactBegin, TriggerEnter, TriggerExit };
    Kind kind = Kind::ContactBegin;
    std::uint32_t a = 0, b = 0;
    /// For trigger exits caused by a collider leaving the world: which side left (so only the
    /// other is told).
    bool aRemoved = false, bRemoved = false;
    /// Contacts: the first point at distance <= 0, the normal pointing from b towards a, and
    /// that point's separation (negative when overlapping).
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;
};

class PhysicsWorld {
public:
    using Id = std::uint32_t;  // 0 is "none"

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const;
    /// Replaces the matrix, gravity and step; existing pairs are filtered again at the next step.
    void ApplySettings(const PhysicsSettings& settings);

    // --- bodies -------------------------------------------------------------------------------
    Id CreateBody(BodyType type, const Pose& pose);
    /// Destroys a body; its colliders become static where they are.
    void DestroyBody(Id body);
    BodyType GetBodyType(Id body) const;
    /// Switching to kinematic zeroes both velocities.
    void SetBodyType(Id body, BodyType type);
    void SetMass(Id body, float mass);
    void SetDamping(Id body, float linear, float angular);
    void SetLocks(Id body, const AxisLocks& locks);
    void SetUseGravity(Id body, bool useGravity);
    void SetFriction(Id body, float friction);
    /// Places the body at once, with no velocity (a reset, a jump to a new place). A pending
    /// move is dropped.
    void TeleportBody(Id body, const Pose& pose);
    /// Kinematic bodies: the body reaches `pose` at the next step, moving with the velocity that
    /// takes it there (dynamic bodies in its way are pushed). Dynamic bodies: a teleport.
    void MoveBody(Id body, const Pose& pose);
    /// The body's pose now (a pending move not yet applied).
    Pose GetBodyPose(Id body) const;
    Vector3 GetLinearVelocity(Id body) const;
    void SetLinearVelocity(Id body, Vector3 v);
    Vector3 GetAngularVelocity(Id body) const;
    void SetAngularVelocity(Id body, Vector3 v);
    /// Adds a change of momentum at the centre of mass (dynamic bodies; others ignore it).
    void ApplyCentralImpulse(Id body, Vector3 impulse);
    bool IsSleeping(Id body) const;

    // --- colliders ----------------------------------------------------------------------------
    /// A collider owned by `body` (its shape relative to the body, placed by `local`) or, for
    /// body 0, a static one placed in the world by `local`. `order` breaks ties between events
    /// and ray hits; give the component's creation order.
    Id CreateCollider(Id body, const ShapeDesc& shape, const Pose& local, int layer, bool trigger,
                      std::uint64_t order);
    /// Removes a collider; trigger overlaps it was part of end with exits for the other side,
    /// reported with the next step's events unless taken earlier (TakeRemovalEvents).
    void DestroyCollider(Id collider);
    /// Moves the exits of removed colliders not yet reported into `out` (appended).
    void TakeRemovalEvents(std::vector<PhysicsEvent>& out);
    void SetColliderShape(Id collider, const ShapeDesc& shape);
    /// The collider's pose relative to its body, or in the world when static.
    void SetColliderPose(Id collider, const Pose& local);
    void SetColliderLayer(Id collider, int layer);
    void SetColliderTrigger(Id collider, bool trigger);
    /// Moves a collider to another body (0: static, placed by `local` in the world).
    void AttachCollider(Id collider, Id body, const Pose& local);
    Id ColliderBody(Id collider) const;
    std::uint64_t ColliderOrder(Id collider) const;

    // --- stepping and queries -----------------------------------------------------------------
    /// Applies pending moves, runs one Bullet step of `dt` and gathers its events.
    void Step(float dt);
    /// The events of the last step (removal exits first, then in creation order of the pair).
    std::span<const PhysicsEvent> Events() const;

    struct RayHit {
        Id collider = 0;
        float distance = 0.0f;
        Vector3 point;
        Vector3 normal;
    };
    /// Receives the hits of a ray cast.
    class HitSink {
    public:
        virtual void OnHit(const RayHit& hit) = 0;

    protected:
        ~HitSink() = default;
    };
    /// Reports to `sink` every collider the ray meets within `maxDistance` whose layer is in
    /// `layerMask`, triggers included, in no particular order. Allocates nothing once warm.
    void RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                    HitSink& sink) const;

    /// What the world holds for a collider: its body, shape, pose, layer and trigger flag as
    /// last given, and the bounds the broadphase keeps for its collision object (tests compare
    /// it with a full re-sync).
    struct ColliderState {
        Id body = 0;
        ShapeDesc shape;
        Pose local;
        int layer = 0;
        bool trigger = false;
        Vector3 boundsMin, boundsMax;
    };
    ColliderState GetColliderState(Id collider) const;
    /// Works out the bounds of every collision object afresh, moving or not.
    void RefreshAllBounds();

    /// Bodies and colliders alive (for tests and benchmarks).
    int bodyCount() const;
    int colliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
