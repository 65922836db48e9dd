// A rigid body: makes its object (and the colliders on it and on its children) move as one in the
// physics world. Kinematic bodies are moved by code and push dynamic bodies; dynamic bodies are
// moved by gravity, contacts and impulses, and write their pose back to the transform after
// every step.
//
// Placing a body:
// - `MovePosition` / `MoveRotation`: for kinematic bodies driven along a path (the tween library
//   calls these from the fixed step). The body reaches the pose at the next physics step, moving
//   with the velocity that takes it there, so contacts are sampled every step whatever the frame
//   rate; the transform follows after that step. On a dynamic body they act as a teleport.
// - `Teleport` (or writing the transform directly): the body is put there at the next step with
//   no velocity (a reset, a parking end moved to another place). A teleport drops a pending move;
//   a transform written while a move is pending is overridden by the move.
//
// Every change made through this component (kind, mass, damping, locks, velocities, impulses,
// placement) is applied at the next physics step or query, so changes made inside contact and
// trigger callbacks take effect after the dispatch. Reads give the value last set or, when none is
// pending, the world's.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/physics/physics_world.h"

namespace Engine {

class PhysicsSystem;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // --- physical values (applied at the next step) -----------------------------------------
    /// Kinematic: moved by code only. Turning kinematic zeroes both velocities.
    bool isKinematic = false;
    float mass = 1.0f;
    /// Velocity loss per second: v *= 1 / (1 + dt * damping) every step.
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float friction = 0.6f;
    bool useGravity = true;
    /// Per-axis locks of position and rotation (dynamic bodies).
    AxisLocks constraints;

    /// Copies mass, damping, friction, gravity and locks from a preset of the project settings.
    void ApplyPreset(const BodyPreset& preset);

    // --- placing -----------------------------------------------------------------------------
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    /// Puts the body at a pose with no velocity (see the header comment).
    void Teleport(Vector3 position, Quaternion rotation);
    /// The body's pose: a pending teleport or move target, else the world's.
    Vector3 position() const;
    Quaternion rotation() const;

    // --- velocities and impulses (dynamic bodies; kinematic ones ignore them) --------------
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 v);
    /// A change of momentum at the centre of mass.
    void AddImpulse(Vector3 impulse);
    /// A push away from `centre`: direction = normalise(body - centre), magnitude = power * max(0,
    /// 1 - distance / radius), given as one impulse of magnitude * the fixed step. A body at the
    /// centre itself is pushed straight up.
    void AddExplosionForce(float power, Vector3 centre, float radius);
    /// Whether a dynamic body has come to rest and sleeps.
    bool IsSleeping() const;

    /// The body in the physics world (0 while out of it).
    PhysicsWorld::Id worldId() const { return worldId_; }

    std::string TypeName() const override { return "Rigidbody"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    PhysicsWorld::Id worldId_ = 0;
    // What the world holds.
    bool appliedKinematic_ = false;
    float appliedMass_ = 0.0f, appliedLinear_ = -1.0f, appliedAngular_ = -1.0f;
    float appliedFriction_ = -1.0f;
    bool appliedGravity_ = true;
    AxisLocks appliedLocks_;
    // The transform pose the world was last given or wrote back (to see code moving it).
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    // The transform's change stamp when it last stood at the synced pose (0: not known).
    std::uint64_t syncedStamp_ = 0;
    // Pending changes.
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
    std::optional<Pose> teleport_;
    std::optional<Vector3> velocity_, angularVelocity_;
    Vector3 impulse_;
    bool hasImpulse_ = false;
    bool moved_ = false;  // a move was handed to the world for this step
};

}  // namespace Engine
