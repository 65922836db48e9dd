/*
 * Runs a Bullet dynamics world behind integer ids. The solid colliders of a body become children
 * of one compound shape, while static colliders and triggers each get a collision object of their
 * own; user indices on the Bullet objects lead back to the records. Step places moved kinematic
 * bodies, advances Bullet by one step, lets triggers follow their bodies, then compares the
 * touching pairs with those of the step before to produce events. Changes to a collider's layer,
 * kind or body go through Detach and Attach, so that compounds, broadphase pairs and records stay
 * in agreement.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

static_assert(sizeof(btScalar) == 4, "the physics layer expects Bullet's float build");

namespace Engine {

namespace {

// The kind is stored in a Bullet object's user index and the record's id in its second user index.
// InfoOf and ColliderOf depend on both being set before the object enters the world.
constexpr int kKindBody = 1;      // the collision object is a body's compound of solid colliders
constexpr int kKindCollider = 2;  // the collision object is one collider (static or a trigger)

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 Ev(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion Eq(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform Bt(const Pose& p) {
    return btTransform(Bt(p.rotation), Bt(p.position));
}
Pose Ep(const btTransform& t) {
    return {Ev(t.getOrigin()), Eq(t.getRotation())};
}

/// Bullet keeps a margin inside boxes and around other convex shapes; it must stay small next
/// to the shape, or thin shapes vanish.
float MarginFor(float smallestHalfExtent) {
    // A half extent of 0.5 gives 0.05, capped to 0.04; 0.1 gives 0.01; 0.001 gives 0.0001, raised
    // to 0.0005.
    return std::clamp(smallestHalfExtent * 0.1f, 0.0005f, 0.04f);
}

// Negative sizes count by their absolute value and zero sizes are raised to a tiny positive one,
// so a mirrored or flattened shape still has a volume.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d) {
    std::unique_ptr<btConvexInternalShape> s;
    switch (d.kind) {
        case ShapeKind::Box: {
            // The description holds full edge lengths and Bullet takes half extents: a size of 2
            // becomes 1.
            Vector3 h{std::fabs(d.size.x) * 0.5f, std::fabs(d.size.y) * 0.5f,
                      std::fabs(d.size.z) * 0.5f};
            h = Vector3::Max(h, Vector3(1e-4f, 1e-4f, 1e-4f));
            auto box = std::make_unique<btBoxShape>(Bt(h));
            // The box keeps its outer size: the margin is taken from inside it.
            box->setMargin(MarginFor(std::min({h.x, h.y, h.z})));
            s = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            s = std::make_unique<btSphereShape>(std::max(std::fabs(d.radius), 1e-4f));
            break;
        case ShapeKind::Capsule: {
            const float r = std::max(std::fabs(d.radius), 1e-4f);
            // The height includes both round caps, while Bullet wants the straight part alone.
            // Height 2 with radius 0.5 leaves 1; height 0.5 with radius 0.5 would leave -0.5, so
            // it becomes 0 and the capsule is a sphere.
            const float cylinder = std::max(std::fabs(d.height) - 2.0f * r, 0.0f);
            // Direction 0 lies along X and 2 along Z; any other value stands along Y.
            if (d.direction == 0)
                s = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (d.direction == 2)
                s = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                s = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
    }
    return s;
}

// The rigid body points at the compound without owning it, so the record keeps both. They live on
// the heap, which keeps their addresses stable when the vector of records grows.
struct BodyRec {
    bool alive = false;
    BodyType type = BodyType::Kinematic;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<PhysicsWorld::Id> solids;    // in compound child order
    std::vector<PhysicsWorld::Id> triggers;  // attached trigger colliders
    float mass = 1.0f;
    float friction = 0.6f;
    float linearDamping = 0.0f, angularDamping = 0.05f;
    AxisLocks locks;
    bool useGravity = true;
    // Set by MoveBody and used up by the next BeforeStep; a teleport or a change of type cancels
    // it.
    bool hasMove = false;
    btTransform moveTarget = btTransform::getIdentity();
    std::uint32_t layerBits = 0;  // layers of the solid colliders
};

// A collider is in one of two states: a child of its body's compound, with object null, or the
// owner of its own object. Methods tell the states apart by testing object. The local pose is
// relative to the body, or is the world pose when body is 0.
struct ColliderRec {
    bool alive = false;
    PhysicsWorld::Id body = 0;
    ShapeDesc desc;
    Pose local;
    int layer = 0;
    bool trigger = false;
    float friction = 0.6f;
    // Pairs are keyed and sorted by this number rather than by id, because ids are handed out
    // again after a collider is destroyed.
    std::uint64_t order = 0;
    // Bullet holds a plain pointer to this shape, so the collider must be detached before the
    // shape is replaced.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
};

/// A collider pair that touches (contacts) or overlaps (triggers), keyed by creation order.
struct PairState {
    std::uint64_t lo = 0, hi = 0;   // creation orders
    PhysicsWorld::Id a = 0, b = 0;  // colliders, a is the one made first
    bool trigger = false;
    bool penetrating = false;  // some point at distance <= 0 this step
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
    float separation = 0.0f;
    // Orders by the older collider first, then by the younger one: (3, 9) comes before (4, 5), and
    // (3, 5) before (3, 9).
    bool Before(const PairState& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool SameKey(const PairState& o) const { return lo == o.lo && hi == o.hi; }
};

}  // namespace

struct PhysicsWorld::Impl {
    // Filtering by our own records: the collision matrix, kinematic and static pairs allowed,
    // never two parts of one body.
    class Filter : public btOverlapFilterCallback {
    public:
        explicit Filter(Impl& impl) : impl_(impl) {}
        // Asked when a pair is about to enter the pair cache. Activity is left out on purpose: a
        // pair refused because both sides slept would still be missing after one of them woke.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl_.PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject),
                                     false);
        }

    private:
        Impl& impl_;
    };

    class Dispatcher : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* config, Impl& impl)
            : btCollisionDispatcher(config), impl_(impl) {}
        // Asked for each cached pair at every step, so the changing activity is tested here. A
        // pair skipped for sleeping keeps its stored contacts, which is why a resting body does
        // not appear to let go.
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return impl_.PairAllowed(a, b, true);
        }

    private:
        Impl& impl_;
    };

    PhysicsSettings settings;
    // The order of declaration matters: each Bullet part is constructed from pointers to parts
    // above it, and destruction runs the other way round, so the world goes before the parts it
    // uses.
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter{*this};

    // Slot 0 is occupied so that id 0 can mean no body, which for a collider means static.
    std::vector<BodyRec> bodies{1};  // slot 0 unused
    std::vector<ColliderRec> colliders{1};
    std::vector<Id> freeBodies, freeColliders;
    int liveBodies = 0, liveColliders = 0;

    // GatherEvents merges this list with current in one pass, so whatever edits it has to keep the
    // order. The three lists are members so that their memory is reused from step to step.
    std::vector<PairState> active;  // sorted by key
    std::vector<PairState> current, next;
    std::vector<PhysicsEvent> events;
    std::vector<PhysicsEvent> removalEvents;  // reported with the next step

    explicit Impl(const PhysicsSettings& s) : settings(s) {
        // The callback judges pairs as they are added, so it is installed before the first object
        // enters the world.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(Bt(s.gravity));
        // Every contact is gathered after the step; Bullet calls nothing of ours meanwhile.
        world.getDispatchInfo().m_allowedCcdPenetration = 0.0f;
        // A step refreshes the bounds of awake objects only: static colliders and sleeping
        // bodies stand still, and every place that moves one of them refreshes its bounds itself.
        world.setForceUpdateAllAabbs(false);
    }

    // The records are declared after the world and are therefore destroyed before it. Taking the
    // objects out first keeps the world from holding pointers to freed ones.
    ~Impl() {
        for (auto& c : colliders) {
            if (c.object) world.removeCollisionObject(c.object.get());
        }
        for (auto& b : bodies) {
            if (b.rb) world.removeRigidBody(b.rb.get());
        }
    }

    // Throws for 0, for an id past the end and for a destroyed body. The reference holds until
    // CreateBody grows the vector.
    BodyRec& Body(Id id) {
        if (id == 0 || id >= bodies.size() || !bodies[id].alive) {
            throw std::invalid_argument("PhysicsWorld: no body " + std::to_string(id) + ".");
        }
        return bodies[id];
    }
    const BodyRec& Body(Id id) const { return const_cast<Impl*>(this)->Body(id); }
    ColliderRec& Coll(Id id) {
        if (id == 0 || id >= colliders.size() || !colliders[id].alive) {
            throw std::invalid_argument("PhysicsWorld: no collider " + std::to_string(id) + ".");
        }
        return colliders[id];
    }
    const ColliderRec& Coll(Id id) const { return const_cast<Impl*>(this)->Coll(id); }

    // --- what a collision object stands for ---------------------------------------------------
    struct Info {
        Id owner = 0;  // body id, 0 for static
        bool moving = false;
        bool dynamic = false;
        bool trigger = false;
        std::uint32_t layers = 0;
    };

    // Gives bodies, triggers and static colliders one common description for filtering and ray
    // casts. A body reports the union of its solid colliders' layers, so one answer covers the
    // whole compound.
    Info InfoOf(const btCollisionObject* o) const {
        Info i;
        if (o->getUserIndex() == kKindBody) {
            const BodyRec& b = bodies[static_cast<Id>(o->getUserIndex2())];
            i.owner = static_cast<Id>(o->getUserIndex2());
            i.dynamic = b.type == BodyType::Dynamic;
            // Kinematic bodies count as moving even while they stand still; dynamic ones count
            // while awake.
            i.moving = !i.dynamic || o->isActive();
            i.layers = b.layerBits;
        } else {
            const ColliderRec& c = colliders[static_cast<Id>(o->getUserIndex2())];
            i.owner = c.body;
            i.trigger = c.trigger;
            i.layers = 1u << c.layer;
            if (c.body != 0) {
                const BodyRec& b = bodies[c.body];
                i.dynamic = b.type == BodyType::Dynamic;
                // A trigger's own object is kept from sleeping, so its activity is taken from the
                // body that carries it.
                i.moving = !i.dynamic || b.rb->isActive();
            }
        }
        return i;
    }

    // Walks the set bits of la and stops at the first row that meets a layer in lb. With la
    // holding layers 2 and 5, rows 2 and 5 are looked up and the rest skipped. Trigger pairs
    // accept Solid or Trigger entries, solid pairs need Solid.
    bool LayersMeet(std::uint32_t la, std::uint32_t lb, bool trigger) const {
        for (int x = 0; la != 0; ++x, la >>= 1) {
            if (!(la & 1u)) continue;
            const std::uint32_t met = trigger ? settings.matrix.MetLayers(x) : SolidLayers(x);
            if (met & lb) return true;
        }
        return false;
    }
    // The matrix offers a ready mask for all meetings but none for solid ones, so this one is put
    // together bit by bit.
    std::uint32_t SolidLayers(int layer) const {
        std::uint32_t out = 0;
        for (int y = 0; y < CollisionMatrix::kLayerCount; ++y) {
            if (settings.matrix.IsSolid(layer, y)) out |= 1u << y;
        }
        return out;
    }

    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b,
                     bool needActivity) const {
        const Info ia = InfoOf(a), ib = InfoOf(b);
        // Covers two triggers of one body and a trigger against its own body's compound. Owner 0
        // is excluded because it stands for static, not for a shared body.
        if (ia.owner != 0 && ia.owner == ib.owner) return false;
        if (ia.owner == 0 && ib.owner == 0) return false;  // static against static
        if (needActivity && !ia.moving && !ib.moving) return false;
        return LayersMeet(ia.layers, ib.layers, ia.trigger || ib.trigger);
    }

    /// The collider behind a collision object and a compound child index.
    Id ColliderOf(const btCollisionObject* o, int childIndex) const {
        // An own object stands for exactly one collider, so the child index does not matter here.
        if (o->getUserIndex() == kKindCollider) return static_cast<Id>(o->getUserIndex2());
        const BodyRec& b = bodies[static_cast<Id>(o->getUserIndex2())];
        if (childIndex >= 0 && childIndex < static_cast<int>(b.solids.size())) {
            return b.solids[childIndex];
        }
        // Without a usable index the part is known just when the body has a single one. Otherwise
        // the result is 0, which callers have to skip.
        return b.solids.size() == 1 ? b.solids[0] : 0;
    }

    // --- placing things -----------------------------------------------------------------------
    btTransform BodyTransform(const BodyRec& b) const { return b.rb->getWorldTransform(); }

    // Transforms apply from right to left, so the centre offset turns with the collider and the
    // collider with its body. Without rotations, a body at (10, 0, 0), a local position of (0, 1,
    // 0) and a centre of (0, 0, 2) give (10, 1, 2).
    btTransform ColliderWorld(const ColliderRec& c, const btTransform* bodyPose = nullptr) const {
        const btTransform centre(btQuaternion::getIdentity(), Bt(c.desc.center));
        if (c.body == 0) return Bt(c.local) * centre;
        const btTransform base = bodyPose ? *bodyPose : BodyTransform(bodies[c.body]);
        return base * Bt(c.local) * centre;
    }

    void PlaceTriggers(BodyRec& b, const btTransform& pose) {
        for (Id t : b.triggers) {
            ColliderRec& c = colliders[t];
            c.object->setWorldTransform(ColliderWorld(c, &pose));
            // Keeping both transforms equal stops Bullet from reading the jump as motion.
            c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
            world.updateSingleAabb(c.object.get());
        }
    }

    // Builds the children anew in the order of solids, since ColliderOf and SetColliderPose use
    // the position in that list as the child index. The broadphase still holds its old pairs and
    // bounds afterwards, so callers follow with Readd.
    void RebuildCompound(BodyRec& b) {
        while (b.compound->getNumChildShapes() > 0) {
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        }
        // Several colliders may share a layer, so a bit cannot simply be cleared when one of them
        // leaves; the union is collected again.
        b.layerBits = 0;
        for (Id s : b.solids) {
            ColliderRec& c = colliders[s];
            const btTransform child =
                Bt(c.local) * btTransform(btQuaternion::getIdentity(), Bt(c.desc.center));
            b.compound->addChildShape(child, c.shape.get());
            b.layerBits |= 1u << c.layer;
        }
        UpdateMass(b);
    }

    // Derives the Bullet state from the record alone, so setters store their value and call this.
    // For a dynamic body it also wakes the body, which makes the new value take effect at once.
    void UpdateMass(BodyRec& b) {
        btRigidBody& rb = *b.rb;
        if (b.type == BodyType::Kinematic) {
            rb.setMassProps(0.0f, btVector3(0, 0, 0));
            // Bullet marks a body of mass 0 as static, so the static flag is cleared after
            // setMassProps, not before.
            rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.forceActivationState(DISABLE_DEACTIVATION);
            rb.setLinearFactor(btVector3(1, 1, 1));
            rb.setAngularFactor(btVector3(1, 1, 1));
            rb.setGravity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            if (b.compound->getNumChildShapes() > 0) {
                b.compound->calculateLocalInertia(b.mass, inertia);
            } else {
                // With no children there is no shape to compute inertia from, so 0.4 times the
                // mass is used for each axis: mass 10 gives 4. Bullet treats an inertia of zero as
                // unable to turn.
                inertia = btVector3(b.mass, b.mass, b.mass) * 0.4f;
            }
            rb.setCollisionFlags(
                rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
            // This must precede setGravity, because Bullet turns the acceleration into a force
            // with the mass set at that moment.
            rb.setMassProps(b.mass, inertia);
            const AxisLocks& l = b.locks;
            // A factor of 0 cancels forces and impulses along that axis, a factor of 1 lets them
            // through.
            rb.setLinearFactor(btVector3(l.positionX ? 0.f : 1.f, l.positionY ? 0.f : 1.f,
                                         l.positionZ ? 0.f : 1.f));
            rb.setAngularFactor(btVector3(l.rotationX ? 0.f : 1.f, l.rotationY ? 0.f : 1.f,
                                          l.rotationZ ? 0.f : 1.f));
            rb.setGravity(b.useGravity ? Bt(settings.gravity) : btVector3(0, 0, 0));
            // A body that was kinematic still carries this state, and Bullet's ordinary state
            // change does not leave it. Without the forced change the body could not fall asleep
            // again.
            if (rb.getActivationState() == DISABLE_DEACTIVATION) {
                rb.forceActivationState(ACTIVE_TAG);
            }
            rb.activate(true);
        }
        // The world-space tensor is derived from the local inertia and the rotation, so it is
        // brought up to date after the inertia changes.
        rb.updateInertiaTensor();
        rb.setDamping(0.0f, 0.0f);  // our own damping, applied before each step
    }

    /// Takes an object out of the world and puts it back, so that the broadphase pairs are
    /// filtered again (after a change of layer, kind, trigger flag or shape).
    void Readd(BodyRec& b) {
        // Removal also drops Bullet's stored contacts. The active list is separate, so a pair that
        // touches again in the next step continues without a second begin event.
        world.removeRigidBody(b.rb.get());
        world.addRigidBody(b.rb.get());
        world.updateSingleAabb(b.rb.get());
        // Adding a body gives it the world's gravity, which would undo a useGravity of false.
        if (b.type == BodyType::Dynamic) {
            b.rb->setGravity(b.useGravity ? Bt(settings.gravity) : btVector3(0, 0, 0));
        }
    }
    void Readd(ColliderRec& c) {
        world.removeCollisionObject(c.object.get());
        world.addCollisionObject(c.object.get());
        world.updateSingleAabb(c.object.get());
    }

    // Needs the shape, body, trigger flag and poses of the record in place, since everything is
    // read from there. The transform is set before the object is added because Bullet computes its
    // first bounds on adding.
    void MakeOwnObject(ColliderRec& c, Id id) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserIndex(kKindCollider);
        c.object->setUserIndex2(static_cast<int>(id));
        c.object->setFriction(c.friction);
        // Contacts with a trigger are still detected, which GatherEvents needs, but they push
        // nothing.
        int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        flags |= c.body != 0 ? btCollisionObject::CF_KINEMATIC_OBJECT
                             : btCollisionObject::CF_STATIC_OBJECT;
        c.object->setCollisionFlags(flags);
        // Static objects are put to sleep so that a step skips their bounds; triggers on a body
        // stay awake because they travel with it.
        c.object->forceActivationState(c.body != 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        c.object->setWorldTransform(ColliderWorld(c));
        c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
        world.addCollisionObject(c.object.get());
        // With the contact margin, as the steps of awake objects keep theirs.
        world.updateSingleAabb(c.object.get());
    }

    /// Takes a collider out of its body or out of the world, keeping its record.
    void Detach(ColliderRec& c, Id id) {
        // The record keeps its body, shape and poses, so a caller can change one of them and then
        // call Attach. Until then no Bullet object refers to the shape.
        if (c.object) {
            world.removeCollisionObject(c.object.get());
            c.object.reset();
        }
        if (c.body != 0) {
            BodyRec& b = bodies[c.body];
            auto drop = [id](std::vector<Id>& v) {
                v.erase(std::remove(v.begin(), v.end(), id), v.end());
            };
            // Looked up before the id is dropped. A trigger is not part of the compound, so its
            // leaving costs no rebuild.
            const bool wasSolid = std::find(b.solids.begin(), b.solids.end(), id) != b.solids.end();
            drop(b.solids);
            drop(b.triggers);
            if (wasSolid) {
                RebuildCompound(b);
                Readd(b);
            }
        }
    }

    /// Puts a collider into its body (c.body) or into the world as a static one.
    void Attach(ColliderRec& c, Id id) {
        if (c.body != 0 && !c.trigger) {
            BodyRec& b = bodies[c.body];
            // A collider that is detached and attached again moves to the end, so child indices
            // are looked up when needed rather than stored.
            b.solids.push_back(id);
            RebuildCompound(b);
            Readd(b);
        } else {
            if (c.body != 0) bodies[c.body].triggers.push_back(id);
            MakeOwnObject(c, id);
        }
    }

    /// Ends every pair of a collider leaving the world: trigger overlaps report an exit to the
    /// other side with the next step, contacts are forgotten.
    void EndPairs(Id id) {
        // Has to run while the record still exists, because pairs are matched by its creation
        // order.
        const std::uint64_t order = colliders[id].order;
        // Kept pairs are shifted forward in place. The write position does not pass the read
        // position, and the list stays sorted for the merge in GatherEvents.
        auto out = active.begin();
        for (auto it = active.begin(); it != active.end(); ++it) {
            if (it->lo != order && it->hi != order) {
                *out++ = *it;
                continue;
            }
            if (it->trigger) {
                PhysicsEvent e;
                e.kind = PhysicsEvent::Kind::TriggerExit;
                e.a = it->a;
                e.b = it->b;
                // Marks the side that left, so a receiver knows which id may no longer name a live
                // collider.
                e.aRemoved = it->a == id;
                e.bRemoved = it->b == id;
                removalEvents.push_back(e);
            }
        }
        active.erase(out, active.end());
    }

    // --- stepping -----------------------------------------------------------------------------
    void BeforeStep(float dt) {
        for (Id id = 1; id < bodies.size(); ++id) {
            BodyRec& b = bodies[id];
            if (!b.alive) continue;
            if (b.type == BodyType::Kinematic) {
                if (b.hasMove) {
                    // Only the world transform moves: Bullet derives the velocity from the
                    // interpolation transform, which still holds the last pose.
                    b.rb->setWorldTransform(b.moveTarget);
                    b.hasMove = false;
                    world.updateSingleAabb(b.rb.get());
                    // The triggers move before the step so that its collision detection already
                    // finds them at the new pose.
                    PlaceTriggers(b, b.moveTarget);
                } else {
                    // Bullet derives a kinematic velocity from the gap between the two transforms.
                    // Closing the gap and zeroing the velocities stops a body that moved in the
                    // last step from still pushing as if it were under way.
                    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
                    b.rb->setLinearVelocity(btVector3(0, 0, 0));
                    b.rb->setAngularVelocity(btVector3(0, 0, 0));
                }
            } else if (b.rb->isActive()) {
                // With dt 0.02 and a damping of 5 the factor is 1 / 1.1, about 0.91. It stays
                // above 0 for large dampings too, so a velocity shrinks but does not change sign.
                const float lin = 1.0f / (1.0f + dt * b.linearDamping);
                const float ang = 1.0f / (1.0f + dt * b.angularDamping);
                b.rb->setLinearVelocity(b.rb->getLinearVelocity() * lin);
                b.rb->setAngularVelocity(b.rb->getAngularVelocity() * ang);
            }
        }
    }

    // Bullet detects collisions before it moves dynamic bodies, so triggers placed here match
    // their body when the next step looks for overlaps, and ray casts in between see them in the
    // right place.
    void AfterStep() {
        for (Id id = 1; id < bodies.size(); ++id) {
            BodyRec& b = bodies[id];
            if (!b.alive || b.type != BodyType::Dynamic || b.triggers.empty()) continue;
            PlaceTriggers(b, b.rb->getWorldTransform());
        }
    }

    // Puts each point into one form whatever order Bullet names the two objects in. If ca has
    // order 7 and cb order 3, then lo is 3, hi is 7, a is cb and the normal is flipped, so it
    // points from b towards a in either case.
    void AddPoint(Id ca, Id cb, const btManifoldPoint& pt) {
        const ColliderRec& a = colliders[ca];
        const ColliderRec& b = colliders[cb];
        PairState p;
        const bool aFirst = a.order < b.order;
        p.lo = aFirst ? a.order : b.order;
        p.hi = aFirst ? b.order : a.order;
        p.a = aFirst ? ca : cb;
        p.b = aFirst ? cb : ca;
        p.trigger = a.trigger || b.trigger;
        const float d = pt.getDistance();
        p.penetrating = d <= 0.0f;
        // Points with a gap are recorded too, without position or normal: they keep an existing
        // pair alive but cannot begin one.
        if (p.penetrating) {
            p.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            // Bullet's normal points from the manifold's body 1 towards body 0 (ca's side).
            p.normal = aFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            p.separation = d;
        }
        current.push_back(p);
    }

    void GatherEvents() {
        // Ends the life of the previous step's events. Exits left over from removed colliders come
        // first, ahead of those found by the merge.
        events.clear();
        events.insert(events.end(), removalEvents.begin(), removalEvents.end());
        removalEvents.clear();

        current.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                const Id c0 = ColliderOf(o0, pt.m_index0);
                const Id c1 = ColliderOf(o1, pt.m_index1);
                // Skips points whose compound part could not be determined.
                if (c0 == 0 || c1 == 0 || c0 == c1) continue;
                AddPoint(c0, c1, pt);
            }
        }
        // Merge the points of each pair: the first penetrating point (in manifold order) wins.
        std::stable_sort(current.begin(), current.end(),
                         [](const PairState& x, const PairState& y) { return x.Before(y); });
        // Equal keys are neighbours after the sort, so one pass compacts the list, with w marking
        // the end of the merged part.
        std::size_t w = 0;
        for (std::size_t r = 0; r < current.size(); ++r) {
            if (w > 0 && current[w - 1].SameKey(current[r])) {
                if (!current[w - 1].penetrating && current[r].penetrating)
                    current[w - 1] = current[r];
                continue;
            }
            current[w++] = current[r];
        }
        current.resize(w);

        next.clear();
        std::size_t i = 0, k = 0;
        auto emit = [&](const PairState& p, PhysicsEvent::Kind kind) {
            PhysicsEvent e;
            e.kind = kind;
            e.a = p.a;
            e.b = p.b;
            e.point = Ev(p.point);
            e.normal = Ev(p.normal);
            e.separation = p.separation;
            events.push_back(e);
        };
        // Both lists are sorted, so one walk finds new, lasting and ended pairs. With active
        // (1,4), (2,3) and current (2,3), (2,6), the pair (1,4) has ended, (2,3) lasts without an
        // event and (2,6) is new.
        while (i < current.size() || k < active.size()) {
            const bool takeCurrent =
                k >= active.size() || (i < current.size() && !active[k].Before(current[i]));
            const bool both = takeCurrent && k < active.size() && active[k].SameKey(current[i]);
            if (both) {
                // A lasting pair stays even if its points no longer penetrate, so a body hovering
                // within the contact margin does not cause repeated begin events.
                next.push_back(current[i]);
                ++i;
                ++k;
            } else if (takeCurrent) {
                const PairState& p = current[i++];
                // A near miss is neither reported nor remembered, so it is tested afresh in the
                // next step.
                if (p.penetrating) {
                    next.push_back(p);
                    emit(p, p.trigger ? PhysicsEvent::Kind::TriggerEnter
                                      : PhysicsEvent::Kind::ContactBegin);
                }
            } else {
                const PairState& p = active[k++];
                // The end of a contact between solids is dropped silently; only triggers report an
                // exit.
                if (p.trigger) emit(p, PhysicsEvent::Kind::TriggerExit);
            }
        }
        active.swap(next);
    }

    // Passes each accepted hit straight to the sink, in the order in which Bullet finds them
    // rather than by distance.
    class RayCollector : public btCollisionWorld::RayResultCallback {
    public:
        RayCollector(const Impl& impl, const btVector3& from, const btVector3& to,
                     float maxDistance, std::uint32_t mask, PhysicsWorld::HitSink& sink)
            : impl_(impl),
              from_(from),
              to_(to),
              maxDistance_(maxDistance),
              mask_(mask),
              sink_(sink) {
            // GJK finds the exact face; the default cast stops a little short of small boxes.
            m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        }

        // Replaces Bullet's own group filter by the caller's layer mask. A compound passes as soon
        // as one of its parts is on a wanted layer, so addSingleResult checks the part that was
        // hit again.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return (impl_.InfoOf(o).layers & mask_) != 0;
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            int child = -1;
            // For a compound, Bullet reports the child's index in the triangle field.
            if (r.m_collisionObject->getUserIndex() == kKindBody && r.m_localShapeInfo) {
                child = r.m_localShapeInfo->m_triangleIndex;
            }
            const PhysicsWorld::Id id = impl_.ColliderOf(r.m_collisionObject, child);
            if (id == 0) return m_closestHitFraction;
            if (!(mask_ & (1u << impl_.colliders[id].layer))) return m_closestHitFraction;
            PhysicsWorld::RayHit hit;
            hit.collider = id;
            // The cast segment is exactly maxDistance long, so a fraction of 0.25 with a maximum
            // of 40 is a distance of 10.
            hit.distance = r.m_hitFraction * maxDistance_;
            hit.point = Ev(from_.lerp(to_, r.m_hitFraction));
            btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
            // A normal of almost no length is passed on as it is, since normalising would divide
            // by nearly zero.
            hit.normal = Ev(n.fuzzyZero() ? n : n.normalized());
            sink_.OnHit(hit);
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;  // keep 1: every hit is wanted
        }

    private:
        const Impl& impl_;
        btVector3 from_, to_;
        float maxDistance_;
        std::uint32_t mask_;
        PhysicsWorld::HitSink& sink_;
    };
};

// --- construction -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : impl_(std::make_unique<Impl>(settings)) {}

// Defined here because destroying the Impl needs its full definition.
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const {
    return impl_->settings;
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    // Stored first, because UpdateMass reads the gravity and the pair filter reads the matrix from
    // here. Re-adding the objects then filters their pairs by the new matrix. Friction already
    // given to bodies and colliders stays as it was.
    impl_->settings = settings;
    impl_->world.setGravity(Bt(settings.gravity));
    for (Id id = 1; id < impl_->bodies.size(); ++id) {
        BodyRec& b = impl_->bodies[id];
        if (!b.alive) continue;
        impl_->UpdateMass(b);
        impl_->Readd(b);
    }
    for (Id id = 1; id < impl_->colliders.size(); ++id) {
        ColliderRec& c = impl_->colliders[id];
        if (c.alive && c.object) impl_->Readd(c);
    }
}

// --- bodies -------------------------------------------------------------------------------------

PhysicsWorld::Id PhysicsWorld::CreateBody(BodyType type, const Pose& pose) {
    Impl& m = *impl_;
    Id id;
    // The id freed last is reused first. The reference to the record is taken after this block,
    // since emplace_back may move all the records.
    if (!m.freeBodies.empty()) {
        id = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        id = static_cast<Id>(m.bodies.size());
        m.bodies.emplace_back();
    }
    BodyRec& b = m.bodies[id];
    b = BodyRec{};
    b.alive = true;
    b.type = type;
    // No AABB tree inside the compound: bodies have few parts, and ray casts then allocate nothing.
    b.compound = std::make_unique<btCompoundShape>(false, 0);
    // Starts with mass 0 and no motion state. UpdateMass sets the real mass below, and poses are
    // read directly from the body's world transform.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.compound.get());
    info.m_friction = m.settings.defaultFriction;
    b.friction = m.settings.defaultFriction;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(kKindBody);
    b.rb->setUserIndex2(static_cast<int>(id));
    b.rb->setWorldTransform(Bt(pose));
    b.rb->setInterpolationWorldTransform(Bt(pose));
    // The flags have to be right before the body is added, as Bullet sorts static and moving
    // bodies at that point. Dynamic bodies are updated once more after it, because adding sets
    // their gravity.
    m.UpdateMass(b);
    m.world.addRigidBody(b.rb.get());
    m.world.updateSingleAabb(b.rb.get());
    if (type == BodyType::Dynamic) m.UpdateMass(b);
    ++m.liveBodies;
    return id;
}

// The colliders outlive their body: each becomes a static collider at the place where it stood.
void PhysicsWorld::DestroyBody(Id body) {
    Impl& m = *impl_;
    BodyRec& b = m.Body(body);
    const Pose pose = Ep(b.rb->getWorldTransform());
    // A copy, because Detach removes entries from the lists of the body.
    std::vector<Id> parts = b.solids;
    parts.insert(parts.end(), b.triggers.begin(), b.triggers.end());
    for (Id c : parts) {
        ColliderRec& rec = m.colliders[c];
        // The centre offset is left out, since ColliderWorld adds it again. A body at (5, 0, 0)
        // with a local position of (0, 1, 0) leaves the collider at (5, 1, 0).
        const btTransform world = Bt(pose) * Bt(rec.local);
        m.Detach(rec, c);
        // Cleared after Detach, which needs the old value to find the body.
        rec.body = 0;
        rec.local = Ep(world);
        m.Attach(rec, c);
    }
    m.world.removeRigidBody(b.rb.get());
    b = BodyRec{};
    m.freeBodies.push_back(body);
    --m.liveBodies;
}

BodyType PhysicsWorld::GetBodyType(Id body) const {
    return impl_->Body(body).type;
}

void PhysicsWorld::SetBodyType(Id body, BodyType type) {
    BodyRec& b = impl_->Body(body);
    // Setting the same type again keeps the velocity and any pending move; a real change drops
    // both.
    if (b.type == type) return;
    b.type = type;
    b.hasMove = false;
    b.rb->setLinearVelocity(btVector3(0, 0, 0));
    b.rb->setAngularVelocity(btVector3(0, 0, 0));
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    b.rb->clearForces();
    impl_->UpdateMass(b);
    impl_->Readd(b);
    for (Id t : b.triggers)
        impl_->Readd(impl_->colliders[t]);
}

void PhysicsWorld::SetMass(Id body, float mass) {
    BodyRec& b = impl_->Body(body);
    // NaN fails this test too. A kinematic body stores the mass, but it takes effect once the body
    // becomes dynamic.
    if (!(mass > 0.0f)) throw std::invalid_argument("PhysicsWorld: a mass must be above 0.");
    b.mass = mass;
    impl_->UpdateMass(b);
}

void PhysicsWorld::SetDamping(Id body, float linear, float angular) {
    BodyRec& b = impl_->Body(body);
    // A negative value would make the factor in BeforeStep exceed 1 and speed the body up, so it
    // is raised to 0.
    b.linearDamping = std::max(linear, 0.0f);
    b.angularDamping = std::max(angular, 0.0f);
}

void PhysicsWorld::SetLocks(Id body, const AxisLocks& locks) {
    BodyRec& b = impl_->Body(body);
    b.locks = locks;
    impl_->UpdateMass(b);
}

void PhysicsWorld::SetUseGravity(Id body, bool useGravity) {
    BodyRec& b = impl_->Body(body);
    b.useGravity = useGravity;
    impl_->UpdateMass(b);
}

void PhysicsWorld::SetFriction(Id body, float friction) {
    BodyRec& b = impl_->Body(body);
    b.friction = friction;
    b.rb->setFriction(friction);
}

void PhysicsWorld::TakeRemovalEvents(std::vector<PhysicsEvent>& out) {
    // Hands over exits that no step has reported yet. They are appended to out and then cleared,
    // so the next step does not report them a second time.
    out.insert(out.end(), impl_->removalEvents.begin(), impl_->removalEvents.end());
    impl_->removalEvents.clear();
}

void PhysicsWorld::TeleportBody(Id body, const Pose& pose) {
    Impl& m = *impl_;
    BodyRec& b = m.Body(body);
    const btTransform t = Bt(pose);
    // A move requested earlier would otherwise pull the body away again in the next step.
    b.hasMove = false;
    b.rb->setWorldTransform(t);
    // With both transforms equal the jump produces no velocity. A dynamic body keeps the one it
    // had.
    b.rb->setInterpolationWorldTransform(t);
    if (b.type == BodyType::Kinematic) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.rb->activate(true);
    }
    m.world.updateSingleAabb(b.rb.get());
    m.PlaceTriggers(b, t);
}

// A kinematic move waits for the next step, so GetBodyPose returns the old pose until then, and
// the last of several calls wins. Any other body is teleported at once.
void PhysicsWorld::MoveBody(Id body, const Pose& pose) {
    BodyRec& b = impl_->Body(body);
    if (b.type != BodyType::Kinematic) {
        TeleportBody(body, pose);
        return;
    }
    b.hasMove = true;
    b.moveTarget = Bt(pose);
}

Pose PhysicsWorld::GetBodyPose(Id body) const {
    return Ep(impl_->Body(body).rb->getWorldTransform());
}

Vector3 PhysicsWorld::GetLinearVelocity(Id body) const {
    return Ev(impl_->Body(body).rb->getLinearVelocity());
}

void PhysicsWorld::SetLinearVelocity(Id body, Vector3 v) {
    BodyRec& b = impl_->Body(body);
    if (b.type != BodyType::Dynamic) return;
    // Locked axes are zeroed: with positionY locked, (3, 2, 0) becomes (3, 0, 0). Setting a zero
    // velocity does not wake a sleeping body.
    b.rb->setLinearVelocity(Bt(v) * b.rb->getLinearFactor());
    if (v.SqrMagnitude() > 0.0f) b.rb->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(Id body) const {
    return Ev(impl_->Body(body).rb->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Id body, Vector3 v) {
    BodyRec& b = impl_->Body(body);
    if (b.type != BodyType::Dynamic) return;
    b.rb->setAngularVelocity(Bt(v) * b.rb->getAngularFactor());
    if (v.SqrMagnitude() > 0.0f) b.rb->activate(true);
}

void PhysicsWorld::ApplyCentralImpulse(Id body, Vector3 impulse) {
    BodyRec& b = impl_->Body(body);
    if (b.type != BodyType::Dynamic) return;
    // Bullet does not move sleeping bodies, so the body is woken for the impulse to show. An
    // impulse of 10 on a mass of 2 adds 5 to the velocity.
    b.rb->activate(true);
    b.rb->applyCentralImpulse(Bt(impulse));
}

bool PhysicsWorld::IsSleeping(Id body) const {
    const BodyRec& b = impl_->Body(body);
    return b.type == BodyType::Dynamic && !b.rb->isActive();
}

// --- colliders ----------------------------------------------------------------------------------

PhysicsWorld::Id PhysicsWorld::CreateCollider(Id body, const ShapeDesc& shape, const Pose& local,
                                              int layer, bool trigger, std::uint64_t order) {
    Impl& m = *impl_;
    // Body and layer are checked before a slot is taken, so a throw leaves the world unchanged.
    if (body != 0) m.Body(body);
    if (layer < 0 || layer >= CollisionMatrix::kLayerCount) {
        throw std::out_of_range("PhysicsWorld: layer outside 0-31.");
    }
    Id id;
    if (!m.freeColliders.empty()) {
        id = m.freeColliders.back();
        m.freeColliders.pop_back();
    } else {
        id = static_cast<Id>(m.colliders.size());
        m.colliders.emplace_back();
    }
    ColliderRec& c = m.colliders[id];
    c = ColliderRec{};
    c.alive = true;
    c.body = body;
    c.desc = shape;
    c.local = local;
    c.layer = layer;
    c.trigger = trigger;
    c.friction = m.settings.defaultFriction;
    // Must differ between live colliders: two that share an order could not be told apart in the
    // pair lists.
    c.order = order;
    c.shape = MakeShape(shape);
    m.Attach(c, id);
    ++m.liveColliders;
    return id;
}

void PhysicsWorld::DestroyCollider(Id collider) {
    Impl& m = *impl_;
    ColliderRec& c = m.Coll(collider);
    // The order of these steps matters: EndPairs reads the record, Detach frees Bullet from the
    // shape, and only then may the record and its shape go.
    m.EndPairs(collider);
    m.Detach(c, collider);
    c = ColliderRec{};
    m.freeColliders.push_back(collider);
    --m.liveColliders;
}

void PhysicsWorld::SetColliderShape(Id collider, const ShapeDesc& shape) {
    Impl& m = *impl_;
    ColliderRec& c = m.Coll(collider);
    if (c.desc == shape) return;
    const bool sameGeometry = c.desc.kind == shape.kind && c.desc.size == shape.size &&
                              c.desc.radius == shape.radius && c.desc.height == shape.height &&
                              c.desc.direction == shape.direction;
    if (sameGeometry) {
        // Only the centre moved: shift the part in place, keeping its pairs and indices.
        c.desc = shape;
        SetColliderPose(collider, c.local);
        return;
    }
    // Assigning the new shape deletes the old one, so Bullet has to let go of it first. Known
    // pairs remain, so a collider that still touches after reshaping reports nothing new.
    m.Detach(c, collider);
    c.desc = shape;
    c.shape = MakeShape(shape);
    m.Attach(c, collider);
}

void PhysicsWorld::SetColliderPose(Id collider, const Pose& local) {
    Impl& m = *impl_;
    ColliderRec& c = m.Coll(collider);
    c.local = local;
    if (c.object) {
        c.object->setWorldTransform(m.ColliderWorld(c));
        c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
        m.world.updateSingleAabb(c.object.get());
        return;
    }
    BodyRec& b = m.bodies[c.body];
    // A collider without an own object is a solid part of its body, and its place in solids is
    // also its child index.
    const auto it = std::find(b.solids.begin(), b.solids.end(), collider);
    const int index = static_cast<int>(it - b.solids.begin());
    b.compound->updateChildTransform(
        index, Bt(local) * btTransform(btQuaternion::getIdentity(), Bt(c.desc.center)), true);
    m.world.updateSingleAabb(b.rb.get());
}

void PhysicsWorld::SetColliderLayer(Id collider, int layer) {
    Impl& m = *impl_;
    ColliderRec& c = m.Coll(collider);
    if (layer < 0 || layer >= CollisionMatrix::kLayerCount) {
        throw std::out_of_range("PhysicsWorld: layer outside 0-31.");
    }
    if (c.layer == layer) return;
    // Pairs are not ended by hand here: those the new layer forbids are absent from the next step,
    // and triggers then report an ordinary exit without a removal flag.
    m.Detach(c, collider);
    c.layer = layer;
    m.Attach(c, collider);
}

void PhysicsWorld::SetColliderTrigger(Id collider, bool trigger) {
    Impl& m = *impl_;
    ColliderRec& c = m.Coll(collider);
    if (c.trigger == trigger) return;
    // Each pair remembers whether it was a trigger overlap. If it survived the switch it would
    // count as lasting, and the new kind would get no enter or begin event.
    m.EndPairs(collider);
    m.Detach(c, collider);
    c.trigger = trigger;
    m.Attach(c, collider);
}

void PhysicsWorld::AttachCollider(Id collider, Id body, const Pose& local) {
    Impl& m = *impl_;
    ColliderRec& c = m.Coll(collider);
    // Checked before Detach, so that an unknown body leaves the collider where it was.
    if (body != 0) m.Body(body);
    m.Detach(c, collider);
    c.body = body;
    c.local = local;
    m.Attach(c, collider);
}

PhysicsWorld::Id PhysicsWorld::ColliderBody(Id collider) const {
    return impl_->Coll(collider).body;
}

std::uint64_t PhysicsWorld::ColliderOrder(Id collider) const {
    return impl_->Coll(collider).order;
}

// --- stepping and queries -----------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    m.BeforeStep(dt);
    // maxSubSteps 0: exactly one internal step of dt; the caller owns the accumulator.
    m.world.stepSimulation(dt, 0, dt);
    m.AfterStep();
    m.GatherEvents();
}

std::span<const PhysicsEvent> PhysicsWorld::Events() const {
    // The view holds until the next Step, which clears and refills the list.
    return impl_->events;
}

void PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                              HitSink& sink) const {
    // The negated test also turns away a NaN distance.
    if (!(maxDistance > 0.0f) || layerMask == 0) return;
    const Vector3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f) return;
    const btVector3 from = Bt(ray.origin);
    // The direction has unit length, so the segment spans exactly maxDistance and hit fractions
    // convert straight into distances.
    const btVector3 to = Bt(ray.origin + dir * maxDistance);
    Impl::RayCollector collector(*impl_, from, to, maxDistance, layerMask, sink);
    impl_->world.rayTest(from, to, collector);
}

PhysicsWorld::ColliderState PhysicsWorld::GetColliderState(Id collider) const {
    const ColliderRec& c = impl_->Coll(collider);
    ColliderState out;
    out.body = c.body;
    out.shape = c.desc;
    out.local = c.local;
    out.layer = c.layer;
    out.trigger = c.trigger;
    // A solid part has no object of its own, so its bounds are those of the whole body. They are
    // the values the broadphase last stored, not newly computed ones.
    const btCollisionObject* o = c.object ? c.object.get() : impl_->bodies[c.body].rb.get();
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    out.boundsMin = Ev(proxy->m_aabbMin);
    out.boundsMax = Ev(proxy->m_aabbMax);
    return out;
}

// Sleeping and static objects are normally skipped, so the flag is raised for one pass and then
// put back to its previous value.
void PhysicsWorld::RefreshAllBounds() {
    const bool force = impl_->world.getForceUpdateAllAabbs();
    impl_->world.setForceUpdateAllAabbs(true);
    impl_->world.updateAabbs();
    impl_->world.setForceUpdateAllAabbs(force);
}

int PhysicsWorld::bodyCount() const {
    // Counted separately because the vector also holds slot 0 and the slots of destroyed bodies.
    return impl_->liveBodies;
}

int PhysicsWorld::colliderCount() const {
    return impl_->liveColliders;
}

}  // namespace Engine
