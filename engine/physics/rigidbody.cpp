/*
 * Holds the scripting side of a rigid body: calls that place or push it only record a request in
 * the component, and the physics world is not touched here. Reads look at those recorded requests
 * first, then at the world's body, and fall back to the transform or to zero while the body has no
 * world id. Enabling registers the component with the physics system; disabling or destroying it
 * takes it out again.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/reflect/reflect.h"

namespace Engine {

ENGINE_REFLECT(Rigidbody) {
    Class<AxisLocks>("Engine.AxisLocks")
        .Field("positionX", &AxisLocks::positionX)
        .Field("positionY", &AxisLocks::positionY)
        .Field("positionZ", &AxisLocks::positionZ)
        .Field("rotationX", &AxisLocks::rotationX)
        .Field("rotationY", &AxisLocks::rotationY)
        .Field("rotationZ", &AxisLocks::rotationZ);
    Class<Rigidbody, Component>("Engine.Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("mass", &Rigidbody::mass)
        .Field("linearDamping", &Rigidbody::linearDamping)
        .Field("angularDamping", &Rigidbody::angularDamping)
        .Field("friction", &Rigidbody::friction)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("constraints", &Rigidbody::constraints);
}

Rigidbody::~Rigidbody() {
    // The id is 0 once the body is out of the world, so nothing is left to undo; the system itself
    // may already be gone at shutdown.
    if (worldId_ != 0 && PhysicsSystem::Available()) PhysicsSystem::Get().Unregister(*this);
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Get().Register(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem::Available()) PhysicsSystem::Get().Unregister(*this);
}

void Rigidbody::ApplyPreset(const BodyPreset& preset) {
    mass = preset.mass;
    linearDamping = preset.linearDamping;
    angularDamping = preset.angularDamping;
    friction = preset.friction;
    useGravity = preset.useGravity;
    constraints = preset.locks;
}

void Rigidbody::MovePosition(Vector3 p) {
    movePosition_ = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    moveRotation_ = q;
}

void Rigidbody::Teleport(Vector3 p, Quaternion q) {
    teleport_ = Pose{p, q};
    // Moves requested earlier would otherwise outlive the jump and pull the body away from it.
    movePosition_.reset();
    moveRotation_.reset();
}

Vector3 Rigidbody::position() const {
    if (teleport_) return teleport_->position;
    if (movePosition_) return *movePosition_;
    if (worldId_ != 0) return PhysicsSystem::Get().world().GetBodyPose(worldId_).position;
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    // Position and rotation are resolved separately: with only a rotation move pending, this gives
    // the target while position() still gives the world's value.
    if (teleport_) return teleport_->rotation;
    if (moveRotation_) return *moveRotation_;
    if (worldId_ != 0) return PhysicsSystem::Get().world().GetBodyPose(worldId_).rotation;
    return transform().rotation();
}

Vector3 Rigidbody::velocity() const {
    if (velocity_) return *velocity_;
    // While a change of kind is pending, the world's velocity still belongs to the old kind, so
    // zero is given instead.
    if (worldId_ == 0 || appliedKinematic_ != isKinematic) return Vector3::Zero();
    return PhysicsSystem::Get().world().GetLinearVelocity(worldId_);
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    if (angularVelocity_) return *angularVelocity_;
    if (worldId_ == 0 || appliedKinematic_ != isKinematic) return Vector3::Zero();
    return PhysicsSystem::Get().world().GetAngularVelocity(worldId_);
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    angularVelocity_ = v;
}

void Rigidbody::AddImpulse(Vector3 impulse) {
    // Impulses add up, unlike velocities, where the last one set replaces the others.
    impulse_ += impulse;
    hasImpulse_ = true;
}

void Rigidbody::AddExplosionForce(float power, Vector3 centre, float radius) {
    const Vector3 away = position() - centre;
    const float distance = away.Magnitude();
    const Vector3 direction = distance > 1e-6f ? away / distance : Vector3::Up();
    // With power 100, radius 4, distance 1 and a 0.02 s step, the falloff is 0.75 and the impulse
    // 1.5. At or beyond the radius it is 0; a radius of 0 or less turns the falloff off, giving
    // full power at any distance.
    const float falloff = radius > 0.0f ? std::max(0.0f, 1.0f - distance / radius) : 1.0f;
    AddImpulse(direction * (power * falloff * Time::fixedDeltaTime()));
}

bool Rigidbody::IsSleeping() const {
    return worldId_ != 0 && PhysicsSystem::Get().world().IsSleeping(worldId_);
}

}  // namespace Engine
