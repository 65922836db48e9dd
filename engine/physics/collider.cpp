/*
 * Describes the collider types to reflection, ties a collider's enabled state to its registration
 * with the physics system, and turns each shape's fields into an unscaled `ShapeDesc`. Enabling
 * does not create anything in the world yet: the next sync does, and it also fills in `worldId_`
 * and the cached owner `body_`.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/reflect.h"

namespace Engine {

ENGINE_REFLECT(Colliders) {
    Class<Collider, Component>("Engine.Collider").Field("isTrigger", &Collider::isTrigger);
    Class<BoxCollider, Collider>("Engine.BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    Class<SphereCollider, Collider>("Engine.SphereCollider")
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    Class<CapsuleCollider, Collider>("Engine.CapsuleCollider")
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

Collider::~Collider() {
    // Normally gone after the disable step; this covers teardown paths that skip it.
    if (worldId_ != 0 && PhysicsSystem::Available()) PhysicsSystem::Get().Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The cache holds only while the collider is in the world and no owner change is pending.
    // Between a reparenting and the next sync, the hierarchy is searched instead.
    if (worldId_ != 0 && !ownerDirty_) return body_;
    return FindOwner();
}

Rigidbody* Collider::FindOwner() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        for (Rigidbody* b : t->sceneObject().GetComponents<Rigidbody>()) {
            // The walk starts at the collider's own object, so a body there wins over one on a
            // parent. A disabled body is passed over and the walk goes on upwards.
            if (b->isActiveAndEnabled()) return b;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsSystem::Get().Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem::Available()) PhysicsSystem::Get().Unregister(*this);
}

void Collider::OnTransformParentChanged() {
    ownerDirty_ = true;
}

ShapeDesc BoxCollider::LocalShape() const {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.center = center;
    d.size = size;
    return d;
}

ShapeDesc SphereCollider::LocalShape() const {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

ShapeDesc CapsuleCollider::LocalShape() const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
    return d;
}

}  // namespace Engine
