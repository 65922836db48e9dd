// Colliders: box, sphere and capsule shapes on scene objects. A collider joins the physics
// world while it is enabled and its object is active in the hierarchy, and leaves it otherwise;
// it belongs to the nearest enabled `Rigidbody` on its object or an ancestor, or else stands
// still where its transform puts it (a static collider, moved only by its transform).
//
// The fields are read before every physics step and every query, so a change made in code or by
// a tween (a box centre raised while a car flies, an end moved to another place) is seen by the
// next step. Scale: a collider takes its object's world scale (the absolute value per axis; a
// sphere or capsule the largest axis).
//
// Trigger colliders do not collide: they report enter and exit (OnTriggerEnter/OnTriggerExit)
// to both objects. Solid colliders report contact-begin (OnCollisionEnter) to both objects. An
// event goes to the collider's own object and, when the collider belongs to a body on an
// ancestor, to the body's object too.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/physics/physics_world.h"

namespace Engine {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
public:
    ~Collider() override;

    /// Solid (false) or trigger (true).
    bool isTrigger = false;

    /// The body the collider belongs to now, or null when static or out of the world.
    Rigidbody* attachedRigidbody() const;
    /// Whether the collider is in the physics world.
    bool inWorld() const { return worldId_ != 0; }
    /// The collider in the physics world (0 while out of it).
    PhysicsWorld::Id worldId() const { return worldId_; }
    /// The shape in the space of the collider's own transform (scale not applied).
    virtual ShapeDesc LocalShape() const = 0;

    std::string TypeName() const override { return "Collider"; }

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class PhysicsSystem;
    /// The nearest enabled body on the object or an ancestor.
    Rigidbody* FindOwner() const;

    PhysicsWorld::Id worldId_ = 0;
    Rigidbody* body_ = nullptr;  // owner body at the last sync
    bool ownerDirty_ = true;
    // What the world holds, to send only changes; and what it was worked out from (the
    // transform's change stamp and the unscaled shape), to skip the work when nothing moved.
    std::uint64_t lastStamp_ = 0;
    ShapeDesc lastLocalShape_;
    ShapeDesc lastShape_;
    Pose lastLocal_;
    int lastLayer_ = -1;
    bool lastTrigger_ = false;
    std::uint32_t lastBodyId_ = 0;
};

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};
    ShapeDesc LocalShape() const override;
    std::string TypeName() const override { return "BoxCollider"; }
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    ShapeDesc LocalShape() const override;
    std::string TypeName() const override { return "SphereCollider"; }
};

class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    /// End to end, caps included.
    float height = 2.0f;
    /// The axis: 0 x, 1 y, 2 z.
    int direction = 1;
    ShapeDesc LocalShape() const override;
    std::string TypeName() const override { return "CapsuleCollider"; }
};

}  // namespace Engine
