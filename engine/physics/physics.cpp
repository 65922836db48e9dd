/*
 * Keeps the physics world in step with the scene's components, runs the fixed step and hands its
 * events to behaviours. A sync handles bodies before colliders, because a collider needs its
 * body's world id, and compares against what was last sent so that only differences reach the
 * world. After the simulation, poses are written back to the transforms, and the step's events are
 * all queued before the first is delivered. `byWorldId_` leads from the world's collider ids back
 * to components, for events and ray hits alike. Exits caused by a removal wait in a list of their
 * own until no dispatch is running.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/dispatch.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

namespace {

// Exact comparison without a tolerance: even the smallest difference counts as a change and is
// sent to the world.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
bool Same(const Pose& a, const Pose& b) {
    return Same(a.position, b.position) && Same(a.rotation, b.rotation);
}

/// Rays longer than this gain nothing and lose precision in the broadphase.
constexpr float kLongestRay = 100000.0f;

}  // namespace

// --- hits and collisions -----------------------------------------------------------------------

RaycastHit::operator bool() const {
    return collider.alive();
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    // The owner is looked up at the time of the call, so it can differ from the body the collider
    // had when the ray was cast.
    return c ? c->attachedRigidbody() : nullptr;
}

SceneObject* RaycastHit::sceneObject() const {
    Collider* c = collider.Get();
    return c ? &c->sceneObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

// Keeps the slots sorted with the farthest hit first. With three slots, hits at 5, 2 and 8 give 5,
// then 5 2, then 8 5 2; a further hit at 4 pushes out the 8 and leaves 5 4 2. An empty span keeps
// nothing.
void NearestHits::Offer(const RaycastHit& hit) {
    const int size = static_cast<int>(slots_.size());
    if (size == 0) return;
    if (count_ < size) {
        int i = count_++;
        while (i > 0 && Nearer(slots_[i - 1], hit)) {
            slots_[i] = slots_[i - 1];
            --i;
        }
        slots_[i] = hit;
        return;
    }
    // Slot 0 is the farthest hit kept, so a hit that is not nearer than it cannot belong to the
    // set. Otherwise slot 0 is given up and farther hits shift down until the new one fits.
    if (!Nearer(hit, slots_[0])) return;
    int j = 0;
    while (j + 1 < size && Nearer(hit, slots_[j + 1])) {
        slots_[j] = slots_[j + 1];
        ++j;
    }
    slots_[j] = hit;
}

const ContactPoint& Collision::GetContact(int index) const {
    if (index != 0) throw std::out_of_range("A collision carries its first contact point only.");
    return contact;
}

Transform* Collision::transform() const {
    SceneObject* o = sceneObject.Get();
    return o ? &o->transform() : nullptr;
}

// --- the system --------------------------------------------------------------------------------

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem instance;
    return instance;
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>(PhysicsSettings{})) {}

PhysicsSystem::~PhysicsSystem() {
    // The flag is a static member of plain type, so it can still be read after the instance is
    // destroyed. Components that die later ask `Available()` before calling `Get()`.
    gone_ = true;
}

void PhysicsSystem::Register(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) {
        bodies_.push_back(&body);
    }
    // A body that joins may stand nearer to some colliders than their present owner, so all of
    // them search again at the next sync.
    OwnersChanged();
}

void PhysicsSystem::Unregister(Rigidbody& body) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
    // The world leaves the body's colliders standing where they are, as static ones; a body
    // made later may reuse the id, so they must not think they still belong to it.
    for (Collider* c : colliders_) {
        if (c->body_ != &body) continue;
        c->body_ = nullptr;
        if (c->worldId_ != 0) c->lastBodyId_ = 0;
    }
    if (body.worldId_ != 0) {
        world_->DestroyBody(body.worldId_);
        // With the id back at 0, a body that registers again gets a new world body from
        // `SyncBody`, with its settings sent afresh.
        body.worldId_ = 0;
    }
    OwnersChanged();
}

void PhysicsSystem::Register(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) {
        colliders_.push_back(&collider);
    }
    // Nothing is created in the world here; `SyncCollider` does that when it finds `worldId_` at
    // 0.
    collider.ownerDirty_ = true;
}

void PhysicsSystem::Unregister(Collider& collider) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider),
                     colliders_.end());
    // A collider that leaves before its first sync has no world counterpart, hence no overlaps to
    // end.
    if (collider.worldId_ == 0) return;
    removalScratch_.clear();
    world_->DestroyCollider(collider.worldId_);
    // Destroying the collider ends its overlaps, and these events name the pairs. They are
    // resolved while `byWorldId_` still holds the leaving collider, because the side that stays is
    // told which one left; the entry is cleared only after the loop.
    world_->TakeRemovalEvents(removalScratch_);
    for (const PhysicsEvent& e : removalScratch_) {
        Collider* a = e.a < byWorldId_.size() ? byWorldId_[e.a] : nullptr;
        Collider* b = e.b < byWorldId_.size() ? byWorldId_[e.b] : nullptr;
        if (a == nullptr || b == nullptr) continue;
        if (!e.aRemoved) QueueSide(Delivery::Kind::Exit, *a, *b, e, true, true);
        if (!e.bRemoved) QueueSide(Delivery::Kind::Exit, *b, *a, e, false, true);
    }
    byWorldId_[collider.worldId_] = nullptr;
    collider.worldId_ = 0;
    collider.body_ = nullptr;
    collider.lastBodyId_ = 0;
    // During a dispatch the exits stay queued, and whoever runs that dispatch flushes them
    // afterwards. This also keeps `FlushRemovalExits` from calling itself through a callback that
    // disables a collider.
    if (!dispatching_) FlushRemovalExits();
}

void PhysicsSystem::OwnersChanged() {
    for (Collider* c : colliders_)
        c->ownerDirty_ = true;
}

// Bodies must go first: `SyncBody` gives a new body its world id and marks the owners dirty, and
// `SyncCollider` then reads that id. The full-sync flag is cleared only after both passes have
// seen it.
void PhysicsSystem::Sync() {
    for (Rigidbody* b : bodies_)
        SyncBody(*b);
    for (Collider* c : colliders_)
        SyncCollider(*c);
    fullSync_ = false;
}

void PhysicsSystem::ForgetSyncState() {
    fullSync_ = true;
}

void PhysicsSystem::SyncBody(Rigidbody& b) {
    PhysicsWorld& w = *world_;
    Transform& t = b.transform();
    const std::uint64_t stamp = t.changeStamp();
    if (b.worldId_ == 0) {
        const Pose here{t.position(), t.rotation()};
        b.worldId_ = w.CreateBody(b.isKinematic ? BodyType::Kinematic : BodyType::Dynamic, here);
        b.appliedKinematic_ = b.isKinematic;
        // These placeholders make the comparisons below see a difference, so a new body gets its
        // mass, damping, friction and gravity flag sent once. Default locks could equal the real
        // constraints and would not show as a difference, so the locks are sent outright.
        b.appliedMass_ = -1.0f;
        b.appliedLinear_ = b.appliedAngular_ = b.appliedFriction_ = -1.0f;
        b.appliedGravity_ = !b.useGravity;
        b.appliedLocks_ = AxisLocks{};
        b.syncedPosition_ = here.position;
        b.syncedRotation_ = here.rotation;
        b.syncedStamp_ = stamp;
        w.SetLocks(b.worldId_, b.constraints);
        b.appliedLocks_ = b.constraints;
        OwnersChanged();
    }
    const PhysicsWorld::Id id = b.worldId_;
    if (b.appliedKinematic_ != b.isKinematic) {
        w.SetBodyType(id, b.isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
        b.appliedKinematic_ = b.isKinematic;
    }
    if (b.appliedMass_ != b.mass) {
        // A mass of zero or less reaches the world as 0.001. The field's own value is what gets
        // remembered, so a mass of 0 is not sent again at every sync.
        w.SetMass(id, b.mass > 0.0f ? b.mass : 1e-3f);
        b.appliedMass_ = b.mass;
    }
    if (b.appliedLinear_ != b.linearDamping || b.appliedAngular_ != b.angularDamping) {
        w.SetDamping(id, b.linearDamping, b.angularDamping);
        b.appliedLinear_ = b.linearDamping;
        b.appliedAngular_ = b.angularDamping;
    }
    if (b.appliedFriction_ != b.friction) {
        w.SetFriction(id, b.friction);
        b.appliedFriction_ = b.friction;
    }
    if (b.appliedGravity_ != b.useGravity) {
        w.SetUseGravity(id, b.useGravity);
        b.appliedGravity_ = b.useGravity;
    }
    if (!(b.appliedLocks_ == b.constraints)) {
        w.SetLocks(id, b.constraints);
        b.appliedLocks_ = b.constraints;
    }

    // `moved_` stays set from a query's sync until the step that carries the move out.
    if (b.teleport_) {
        b.moved_ = false;
        w.TeleportBody(id, *b.teleport_);
        t.SetPositionAndRotation(b.teleport_->position, b.teleport_->rotation);
        // The pose is read back from the transform rather than copied from the request, since
        // passing through the parent's space can round it. Otherwise the next sync could take that
        // difference for a new move.
        b.syncedPosition_ = t.position();
        b.syncedRotation_ = t.rotation();
        b.syncedStamp_ = t.changeStamp();
        b.teleport_.reset();
        b.movePosition_.reset();
        b.moveRotation_.reset();
    } else if (b.movePosition_ || b.moveRotation_) {
        const Pose now = w.GetBodyPose(id);
        // A part that was not requested keeps the body's present value: with only a position
        // given, the target rotation is the current one.
        const Pose target{b.movePosition_.value_or(now.position),
                          b.moveRotation_.value_or(now.rotation)};
        w.MoveBody(id, target);
        b.movePosition_.reset();
        b.moveRotation_.reset();
        // Tells `WriteBack` to copy the pose out even for a kinematic body, which it otherwise
        // skips.
        b.moved_ = true;
    } else if (stamp != b.syncedStamp_ || fullSync_) {
        // The transform may have moved since it last stood at the synced pose.
        const Pose here{t.position(), t.rotation()};
        // A new stamp does not prove a new world pose, so the poses are compared before the body
        // is made to jump. The stamp is stored either way, which lets the next sync skip this
        // work.
        if (!Same(here.position, b.syncedPosition_) || !Same(here.rotation, b.syncedRotation_)) {
            // Code or a tween moved the transform: the body jumps there.
            w.TeleportBody(id, here);
            b.syncedPosition_ = here.position;
            b.syncedRotation_ = here.rotation;
        }
        b.syncedStamp_ = stamp;
    }

    // The velocity is set before the impulse is applied, so the impulse adds to it instead of
    // being overwritten. The requests are then cleared, because a query's sync and the step's sync
    // may both run in one frame and must not apply them twice.
    if (b.velocity_) w.SetLinearVelocity(id, *b.velocity_);
    if (b.angularVelocity_) w.SetAngularVelocity(id, *b.angularVelocity_);
    if (b.hasImpulse_) w.ApplyCentralImpulse(id, b.impulse_);
    b.velocity_.reset();
    b.angularVelocity_.reset();
    b.hasImpulse_ = false;
    b.impulse_ = Vector3::Zero();
}

namespace {

// The centre takes the signed scale, so a mirrored object mirrors the offset, while sizes take
// absolute values. With scale (-2, 1, 3), a centre of (1, 0, 0) becomes (-2, 0, 0) and a unit box
// becomes 2 by 1 by 3.
ShapeDesc Scaled(ShapeDesc d, Vector3 scale) {
    const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    d.center = Vector3::Scale(d.center, scale);
    switch (d.kind) {
        case ShapeKind::Box:
            d.size = Vector3::Scale(d.size, s);
            break;
        case ShapeKind::Sphere:
            d.radius *= std::max({s.x, s.y, s.z});
            break;
        case ShapeKind::Capsule: {
            // The radius grows with the larger of the two axes across the capsule and the height
            // with the axis along it. For direction 1 and scale (-2, 1, 3), radius 0.5 becomes 1.5
            // and height 2 stays 2. The clamp keeps the index into `s` in range.
            const int axis = std::clamp(d.direction, 0, 2);
            float across = 0.0f;
            for (int i = 0; i < 3; ++i) {
                if (i != axis) across = std::max(across, s[i]);
            }
            d.radius *= across;
            d.height *= s[axis];
            break;
        }
    }
    return d;
}

}  // namespace

void PhysicsSystem::SyncCollider(Collider& c) {
    PhysicsWorld& w = *world_;
    // Saved before the flag is cleared, so that the skip test below still knows the owner was
    // looked up again.
    const bool ownerChanged = c.ownerDirty_;
    if (c.ownerDirty_) {
        c.body_ = c.FindOwner();
        c.ownerDirty_ = false;
    }
    Rigidbody* body = c.body_;
    const PhysicsWorld::Id bodyId = body ? body->worldId_ : 0;
    Transform& t = c.transform();
    // The body's transform is this one or an ancestor, so this stamp moves with the body too.
    const std::uint64_t stamp = t.changeStamp();
    const ShapeDesc localShape = c.LocalShape();
    const int layer = c.sceneObject().layer();
    // The stamp covers the transform, but shape fields, layer and trigger flag are plain values
    // that announce no change, so each is compared. A new field that affects the world needs a
    // comparison here too.
    if (c.worldId_ != 0 && !fullSync_ && !ownerChanged && stamp == c.lastStamp_ &&
        bodyId == c.lastBodyId_ && localShape == c.lastLocalShape_ && layer == c.lastLayer_ &&
        c.isTrigger == c.lastTrigger_) {
        return;  // the world already holds what the sync would work out
    }
    const ShapeDesc shape = Scaled(localShape, t.lossyScale());
    // Relative to the body, or in the world; a collider on the body's own object sits at its
    // origin, which needs no transform maths at all.
    Pose local;
    if (body == nullptr) {
        local = Pose{t.position(), t.rotation()};
    } else if (&body->transform() != &t) {
        // Brings the collider's world pose into the body's space. With an unrotated body at (10,
        // 0, 0) and a collider at (12, 1, 0), the local position is (2, 1, 0). The offset comes
        // from world positions, so parent scales are already in it.
        const Quaternion inv = Quaternion::Inverse(body->transform().rotation());
        local.position = inv * (t.position() - body->transform().position());
        local.rotation = inv * t.rotation();
    }

    if (c.worldId_ == 0) {
        c.worldId_ = w.CreateCollider(bodyId, shape, local, layer, c.isTrigger, c.creationOrder());
        // The id is used directly as an index, so the table grows to id + 1 and gaps are null: id
        // 5 in a table of 3 makes it 6 long.
        if (byWorldId_.size() <= c.worldId_) byWorldId_.resize(c.worldId_ + 1, nullptr);
        byWorldId_[c.worldId_] = &c;
    } else {
        // Attaching passes the local pose as well, so a separate pose update is needed only when
        // the body stayed the same.
        if (c.lastBodyId_ != bodyId) {
            w.AttachCollider(c.worldId_, bodyId, local);
        } else if (!Same(c.lastLocal_, local)) {
            w.SetColliderPose(c.worldId_, local);
        }
        if (c.lastTrigger_ != c.isTrigger) w.SetColliderTrigger(c.worldId_, c.isTrigger);
        if (c.lastLayer_ != layer) w.SetColliderLayer(c.worldId_, layer);
        if (!(c.lastShape_ == shape)) w.SetColliderShape(c.worldId_, shape);
    }
    c.lastBodyId_ = bodyId;
    c.lastLocal_ = local;
    c.lastTrigger_ = c.isTrigger;
    c.lastLayer_ = layer;
    c.lastShape_ = shape;
    c.lastLocalShape_ = localShape;
    c.lastStamp_ = stamp;
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody* b : bodies_) {
        if (b->worldId_ == 0) continue;
        const bool dynamic = !b->appliedKinematic_;
        // A dynamic body is written back while awake, a kinematic or sleeping one only after a
        // requested move. Other transforms are left alone, so their stamps do not change for
        // nothing.
        if (!(dynamic && !world_->IsSleeping(b->worldId_)) && !b->moved_) continue;
        const Pose p = world_->GetBodyPose(b->worldId_);
        Transform& t = b->transform();
        t.SetPositionAndRotation(p.position, p.rotation);
        // Recording the pose and stamp after the write keeps the next sync from mistaking the
        // simulation's own result for a move made by code, which would teleport the body.
        b->syncedPosition_ = t.position();
        b->syncedRotation_ = t.rotation();
        b->syncedStamp_ = t.changeStamp();
        b->moved_ = false;
    }
}

void PhysicsSystem::Step() {
    Sync();
    world_->Step(Time::fixedDeltaTime());
    WriteBack();
    deliveries_.clear();
    for (const PhysicsEvent& e : world_->Events())
        QueueEvent(e, e.aRemoved || e.bRemoved);
    // While this is set, a collider that a callback disables queues its exits in `removalExits_`
    // instead of delivering them in the middle of the list.
    dispatching_ = true;
    {
        DispatchScope scope;
        Deliver();
    }
    dispatching_ = false;
    FlushRemovalExits();
}

void PhysicsSystem::QueueEvent(const PhysicsEvent& e, bool removal) {
    Collider* a = e.a < byWorldId_.size() ? byWorldId_[e.a] : nullptr;
    Collider* b = e.b < byWorldId_.size() ? byWorldId_[e.b] : nullptr;
    if (a == nullptr || b == nullptr) return;
    const Delivery::Kind kind = e.kind == PhysicsEvent::Kind::ContactBegin ? Delivery::Kind::Contact
                                : e.kind == PhysicsEvent::Kind::TriggerEnter ? Delivery::Kind::Enter
                                                                             : Delivery::Kind::Exit;
    // A side that left the world is not told. With `removal` set, the delivery goes to the removal
    // list and so comes after the step's other events.
    if (!e.aRemoved) QueueSide(kind, *a, *b, e, true, removal);
    if (!e.bRemoved) QueueSide(kind, *b, *a, e, false, removal);
}

void PhysicsSystem::QueueSide(Delivery::Kind kind, Collider& self, Collider& other,
                              const PhysicsEvent& e, bool selfIsA, bool otherRemoved) {
    std::vector<Delivery>& out = otherRemoved ? removalExits_ : deliveries_;
    Delivery d;
    d.kind = kind;
    d.self = &self;
    d.other = &other;
    d.otherRaw = &other;
    d.otherRemoved = otherRemoved;
    if (kind == Delivery::Kind::Contact) {
        Rigidbody* rb = other.attachedRigidbody();
        // The object that stands for the other side is its body's object, or its own when it is
        // static. Its layer is copied now, so a callback that changes it does not alter events
        // already queued.
        SceneObject& stand = rb ? rb->sceneObject() : other.sceneObject();
        d.collision.collider = &other;
        d.collision.rigidbody = rb;
        d.collision.sceneObject = &stand;
        d.collision.layer = stand.layer();
        d.collision.contact.point = e.point;
        // The event's normal points towards side a, and each receiver expects one pointing towards
        // itself. For (0, 1, 0), a gets it as it is and b gets (0, -1, 0).
        d.collision.contact.normal = selfIsA ? e.normal : -e.normal;
        d.collision.contact.separation = e.separation;
        d.collision.contact.thisCollider = &self;
        d.collision.contact.otherCollider = &other;
    }
    d.target = &self.sceneObject();
    out.push_back(d);
    Rigidbody* own = self.attachedRigidbody();
    // A collider on a child of its body's object yields two deliveries, first to the child and
    // then to the body's object. When both are the same object, the check prevents a second call.
    if (own != nullptr && &own->sceneObject() != &self.sceneObject()) {
        d.target = &own->sceneObject();
        out.push_back(d);
    }
}

void PhysicsSystem::Deliver() {
    // Index loop: removals during the dispatch go to removalExits_, never into this list.
    for (std::size_t i = 0; i < deliveries_.size(); ++i) {
        const Delivery& d = deliveries_[i];
        // The references are resolved at delivery, not when queued, so whatever an earlier
        // callback destroyed or deactivated is noticed here.
        SceneObject* target = d.target.Get();
        if (target == nullptr || !target->activeInHierarchy()) continue;
        Collider* self = d.self.Get();
        if (self == nullptr || !self->isActiveAndEnabled()) continue;
        Collider* other = d.otherRemoved ? d.otherRaw : d.other.Get();
        if (other == nullptr) continue;
        switch (d.kind) {
            case Delivery::Kind::Contact:
                BehaviourEvents::SendCollisionEnter(*target, d.collision);
                break;
            case Delivery::Kind::Enter:
                BehaviourEvents::SendTriggerEnter(*target, *other);
                break;
            case Delivery::Kind::Exit:
                BehaviourEvents::SendTriggerExit(*target, *other);
                break;
        }
    }
}

void PhysicsSystem::FlushRemovalExits() {
    // Delivering can remove more colliders; their exits join the next round.
    while (!removalExits_.empty()) {
        // The first swap empties `removalExits_` so that callbacks can queue a new round; the
        // second lends the batch to `Deliver`, which reads `deliveries_`. The last swap puts the
        // former list back.
        std::vector<Delivery> batch;
        batch.swap(removalExits_);
        deliveries_.swap(batch);
        dispatching_ = true;
        {
            DispatchScope scope;
            Deliver();
        }
        dispatching_ = false;
        deliveries_.swap(batch);
    }
}

int PhysicsSystem::Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
                           std::uint32_t layerMask) {
    // Pending moves and field changes must reach the world first, or the ray would test old poses.
    Sync();
    NearestHits keep(hits);
    struct Sink : PhysicsWorld::HitSink {
        PhysicsSystem* system;
        NearestHits* keep;
        void OnHit(const PhysicsWorld::RayHit& h) override {
            Collider* c =
                h.collider < system->byWorldId_.size() ? system->byWorldId_[h.collider] : nullptr;
            if (c == nullptr) return;
            RaycastHit r;
            r.collider = c;
            r.point = h.point;
            r.normal = h.normal;
            r.distance = h.distance;
            r.order = c->creationOrder();
            keep->Offer(r);
        }
    } sink;
    sink.system = this;
    sink.keep = &keep;
    // The cap turns the default distance of 1e30 into 100000. The world reports hits in whatever
    // order it finds them, and `keep` does the sorting.
    world_->RaycastAll(ray, std::min(maxDistance, kLongestRay), layerMask, sink);
    return keep.count();
}

// --- the module's functions --------------------------------------------------------------------

namespace Physics {

const PhysicsSettings& settings() {
    return PhysicsSystem::Get().settings();
}

void Configure(const PhysicsSettings& s) {
    PhysicsSystem::Get().Configure(s);
}

void LoadProjectSettings() {
    const ProjectSettings& project = ProjectSettings::Get();
    // The settings are parsed in full before `Configure` runs, so an exception from the parser
    // leaves the ones in force untouched.
    Configure(PhysicsSettings::FromJson(*project.document(), [&project](std::string_view name) {
        return project.NameToLayer(name);
    }));
}

std::uint64_t Install(Application& app) {
    LoadProjectSettings();
    // `Step` takes its length from `Time`, not from the settings, so the value is handed over
    // here, after the project settings have been loaded.
    Time::SetFixedDeltaTicks(SecondsToTicks(settings().fixedTimestep));
    return app.AddToSlot(FrameSlot::Physics, "Physics", [] { FixedStep(); });
}

void FixedStep() {
    PhysicsSystem::Get().Step();
}

void SyncTransforms() {
    PhysicsSystem::Get().Sync();
}

int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
                    std::uint32_t layerMask) {
    return PhysicsSystem::Get().Raycast(ray, hits, maxDistance, layerMask);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    RaycastHit one[1];
    // On a miss the caller's `hit` is left as it was; a single slot is enough, since it ends up
    // holding the nearest hit.
    if (PhysicsSystem::Get().Raycast(ray, one, maxDistance, layerMask) == 0) return false;
    hit = one[0];
    return true;
}

PhysicsWorld& world() {
    return PhysicsSystem::Get().world();
}

}  // namespace Physics

}  // namespace Engine
