// Ray hits and the order they are kept in. A caller owns a fixed buffer of slots (the level
// controller keeps 10); a cast keeps the nearest hits that fit, stored farthest first, so the
// highest filled slot holds the nearest hit. Equal distances are ordered by the colliders'
// creation order: the one made first counts as nearer. Nothing allocates.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    /// The collider's creation order (the tie-break).
    std::uint64_t order = 0;

    /// Whether the slot holds a hit whose collider still exists.
    explicit operator bool() const;
    /// The collider's body, or null for a static collider.
    Rigidbody* rigidbody() const;
    /// The collider's object and transform (null when the slot is empty).
    SceneObject* sceneObject() const;
    Transform* transform() const;
    /// Empties the slot.
    void Clear() { *this = RaycastHit{}; }
};

/// Keeps the `slots.size()` nearest hits of a cast in `slots`, farthest first.
class NearestHits {
public:
    explicit NearestHits(std::span<RaycastHit> slots) : slots_(slots) {}

    /// Offers a hit: kept when there is room or when it is nearer than the farthest kept one.
    void Offer(const RaycastHit& hit);
    /// Hits kept so far; they fill slots 0 to count() - 1.
    int count() const { return count_; }

private:
    static bool Nearer(const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    }
    std::span<RaycastHit> slots_;
    int count_ = 0;
};

}  // namespace Engine
