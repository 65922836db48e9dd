// What a contact tells the scripts of each object: the other collider, its body and object, and
// the first contact point. Trigger events carry only the other collider.
#pragma once

#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// One point of a contact, as seen from the object that receives it.
struct ContactPoint {
    /// Midway between the two surfaces.
    Vector3 point;
    /// Points from the other collider towards this one.
    Vector3 normal;
    /// Negative while the two overlap.
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// A contact-begin event for one object.
struct Collision {
    /// The other side's collider, its body (null for a static collider) and the object that
    /// stands for it: the body's object, or the collider's own when it has no body.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<SceneObject> sceneObject;
    /// The layer of `sceneObject` when the contact began.
    int layer = 0;
    ContactPoint contact;

    /// Contacts carry their first point only.
    int contactCount() const { return 1; }
    /// The first point; any index but 0 raises std::out_of_range.
    const ContactPoint& GetContact(int index) const;
    Transform* transform() const;
};

}  // namespace Engine
