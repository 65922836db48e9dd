// Before each step the physics world is brought up to date with the scene, and colliders and
// bodies whose transforms did not move are skipped. Each case changes the scene during a frame,
// after frames that filled the world, and compares what the world then holds (every collider's
// body, shape, pose, layer, trigger flag and broadphase bounds, every body's pose) with what a
// full re-sync of every collider and body, and a refresh of every bound, gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/core/change_in_update.h"

namespace Engine {
namespace {

using Change = Testing::ChangeInUpdate;

// Compares each component exactly, because a skipped collider must hold the very floats a fresh
// sync would compute, not merely close ones.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// Also exact, so q and -q count as different here although they describe the same rotation.
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// One line of a snapshot. It stands either for a collider, with its full state, or for a body, in
// which case just the local pose is filled in and the other fields keep their defaults.
struct Held {
    std::string name;
    PhysicsWorld::ColliderState state;
    bool operator==(const Held& o) const {
        const auto& a = state;
        const auto& b = o.state;
        return name == o.name && a.body == b.body && a.shape == b.shape &&
               Same(a.local.position, b.local.position) &&
               Same(a.local.rotation, b.local.rotation) && a.layer == b.layer &&
               a.trigger == b.trigger && Same(a.boundsMin, b.boundsMin) &&
               Same(a.boundsMax, b.boundsMax);
    }
};

// Lets the test framework print the two sides of a failed comparison. Hexadecimal floats show the
// exact value, so a difference in the last bit stays visible where rounded decimals would look
// equal. Bounds are printed for x alone, though the comparison covers all three axes.
std::ostream& operator<<(std::ostream& os, const Held& h) {
    const auto& s = h.state;
    return os << std::hexfloat << h.name << " body " << s.body << " at (" << s.local.position.x
              << ", " << s.local.position.y << ", " << s.local.position.z << ") size ("
              << s.shape.size.x << ", " << s.shape.size.y << ", " << s.shape.size.z << ") layer "
              << s.layer << (s.trigger ? " trigger" : "") << " bounds x " << s.boundsMin.x << ".."
              << s.boundsMax.x << " rot " << s.local.rotation.x << " " << s.local.rotation.y << " "
              << s.local.rotation.z << " " << s.local.rotation.w;
}

/// What the world holds for every collider in it, and the pose of every body, in name order.
std::vector<Held> WorldState() {
    std::vector<Held> out;
    PhysicsWorld& w = Physics::world();
    for (Collider* c : SceneObject::FindObjectsOfType<Collider>()) {
        // Disabled or inactive colliders have no state in the world to read. Their absence shows
        // up as a shorter list.
        if (!c->inWorld()) continue;
        // This reference points into the vector, so it may be used only until the push_back below,
        // which can move the elements.
        Held& h = out.emplace_back(Held{c->sceneObject().name(), w.GetColliderState(c->worldId())});
        Rigidbody* rb = c->attachedRigidbody();
        // An awake dynamic body's bounds are worked out by each step before it moves.
        if (rb != nullptr && !rb->isKinematic && !rb->IsSleeping())
            h.state.boundsMin = h.state.boundsMax = Vector3::Zero();
        // A world id of 0 means that the body is not in the world at present, so there is no pose
        // to read.
        if (rb != nullptr && rb->worldId() != 0) {
            const Pose p = w.GetBodyPose(rb->worldId());
            // Named after the collider's object, not the body's. A body with two colliders
            // therefore appears twice, as the car does in "body of car" and "body of bumper".
            Held body{"body of " + c->sceneObject().name(), {}};
            body.state.local = p;
            out.push_back(body);
        }
    }
    // Sorting makes snapshots comparable whatever order the objects were found in. The sort is not
    // stable, so names must be unique within a scene: one collider for each object name.
    std::sort(out.begin(), out.end(), [](const Held& a, const Held& b) { return a.name < b.name; });
    return out;
}

/// A kinematic car with a bumper, a dynamic crate with a lid (moving, or asleep), a static post
/// with a scaled sign, a trigger coin and a spare object left inactive.
struct Board {
    HeadlessRunner runner;
    // Runs its action during a frame's update, so a case changes the scene while the frame is
    // under way and not between frames.
    Change* change = nullptr;
    SceneObject *car = nullptr, *bumper = nullptr, *crate = nullptr, *lid = nullptr,
                *sleeper = nullptr, *post = nullptr, *sign = nullptr, *coin = nullptr,
                *spare = nullptr;

    Board() {
        Physics::Install(runner.app());
        change = SceneObject::Create("script")->AddComponent<Change>();
        car = Solid("car", nullptr, {0, 0.5f, 0});
        auto* rb = car->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        bumper = Solid("bumper", &car->transform(), {0, 0, 1.2f});
        // An uneven scale, so the bumper's shape depends on its transform as well as on the
        // collider's size.
        bumper->transform().SetLocalScale({1, 0.5f, 0.2f});
        crate = Solid("crate", nullptr, {6, 0.5f, 0});
        auto* crateBody = crate->AddComponent<Rigidbody>();
        crateBody->useGravity = false;
        // A steady velocity without gravity keeps the crate moving, so the physics itself changes
        // its transform and the lid's.
        crateBody->SetVelocity({0, 0, 1});
        lid = Solid("lid", &crate->transform(), {0, 0.6f, 0});
        sleeper = Solid("sleeper", nullptr, {-6, 0.5f, 0});
        // With no gravity and no velocity this body rests in mid-air, which lets it fall asleep
        // during the warm-up.
        sleeper->AddComponent<Rigidbody>()->useGravity = false;
        post = Solid("post", nullptr, {3, 1, 3});
        post->transform().SetLocalScale({1, 2, 1});
        sign = Solid("sign", &post->transform(), {0, 0.5f, 0.5f});
        sign->transform().SetLocalEulerAngles({0, 30, 0});
        coin = Solid("coin", nullptr, {-3, 0.5f, 3});
        coin->GetComponent<BoxCollider>()->isTrigger = true;
        spare = Solid("spare", &post->transform(), {0, 1, 0});
        // Switched off after its collider was added, so enabling it later brings in a collider
        // that is already complete.
        spare->SetActive(false);
        // Long enough for the sleeper to fall asleep.
        runner.StepFrames(180);
    }

    // Makes an object with a box and no body, so it is static unless the caller adds one or its
    // parent has one. With a null parent it becomes a root, and the local position is then its
    // world position.
    SceneObject* Solid(const char* name, Transform* parent, Vector3 local) {
        auto* o = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
        o->transform().SetLocalPosition(local);
        o->AddComponent<BoxCollider>();
        return o;
    }
};

// Each case changes one thing on a fresh board, then takes two snapshots: what the normal sync
// left in the world, and what a forced full sync gives. A difference means that something was
// skipped although it had changed.
TEST(PhysicsSync, WhatTheWorldHoldsMatchesAFullResync) {
    struct Case {
        const char* what;
        std::function<void(Board&)> change;
    } cases[] = {
        {"a parent moved",
         [](Board& b) {
             // The post is moved but not the sign, whose own local values stay as they were. The
             // sign's collider must still be brought up to date through its parent.
             b.post->transform().SetPosition({4, 1, -2});
         }},
        {"a parent turned",
         [](Board& b) {
             b.post->transform().SetLocalEulerAngles({0, 45, 0});
         }},
        {"a parent's scale changed",
         [](Board& b) {
             b.post->transform().SetLocalScale({2, 1, 3});
         }},
        {"a child's own scale changed",
         [](Board& b) {
             b.sign->transform().SetLocalScale({1, 1, 4});
         }},
        {"a static child re-parented under a body",
         [](Board& b) { b.sign->transform().SetParent(&b.car->transform(), true); }},
        {"a body's child re-parented to the root",
         [](Board& b) { b.bumper->transform().SetParent(nullptr, false); }},
        {"an object disabled", [](Board& b) { b.bumper->SetActive(false); }},
        {"an object enabled", [](Board& b) { b.spare->SetActive(true); }},
        {"a collider disabled",
         [](Board& b) { b.sign->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"a collider added under a body",
         [](Board& b) {
             // The object is created in the middle of a frame, so neither it nor its collider was
             // there in the earlier syncs.
             auto* o = SceneObject::Create("late", b.car->transform());
             o->transform().SetLocalPosition({0, 1, 0});
             o->AddComponent<SphereCollider>()->radius = 0.3f;
         }},
        {"a collider destroyed", [](Board& b) { Destroy(b.bumper->GetComponent<BoxCollider>()); }},
        {"an object destroyed, then its parent moved",
         [](Board& b) {
             // The child goes first and the parent moves in the same frame, so the sync meets a
             // moved hierarchy with one of its colliders just destroyed.
             Destroy(b.sign);
             b.post->transform().SetPosition({0, 1, 5});
         }},
        {"a body moved by a script",
         [](Board& b) {
             b.car->transform().SetPosition({1, 0.5f, 2});
         }},
        {"a body moved along its path",
         [](Board& b) {
             // Asks the body to move instead of writing the transform, so the new pose travels
             // from the world back to the scene, the opposite way to the case above.
             b.car->GetComponent<Rigidbody>()->MovePosition({0.5f, 0.5f, 0.5f});
         }},
        {"a body moved by the physics itself",
         [](Board& b) {
             b.crate->GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
         }},
        {"a sleeping body moved by a script",
         [](Board& b) {
             // The body is asleep and no force acts on it, so the written transform is the only
             // sign that it has moved.
             b.sleeper->transform().SetPosition({-6, 0.5f, -4});
         }},
        {"a box centre changed",
         [](Board& b) {
             b.bumper->GetComponent<BoxCollider>()->center = {0, 0.5f, 0};
         }},
        {"a box size changed",
         [](Board& b) {
             b.coin->GetComponent<BoxCollider>()->size = {2, 1, 2};
         }},
        {"a layer changed", [](Board& b) { b.sign->SetLayer(3); }},
        {"a trigger flag changed",
         [](Board& b) { b.bumper->GetComponent<BoxCollider>()->isTrigger = true; }},
        {"a body added on an ancestor",
         [](Board& b) { b.post->AddComponent<Rigidbody>()->isKinematic = true; }},
        {"a body disabled", [](Board& b) { b.car->GetComponent<Rigidbody>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b;
        // Checks the starting point for the sleeping case; with the body still awake, that case
        // would test something else.
        ASSERT_TRUE(b.sleeper->GetComponent<Rigidbody>()->IsSleeping());
        const std::vector<Held> before = WorldState();
        // The captures are by reference, which holds because both the case and the board outlive
        // the frames run below.
        b.change->action = [&] { c.change(b); };
        b.runner.StepFrames(3);
        // Must be read before the forced sync, which overwrites the same world.
        const std::vector<Held> held = WorldState();
        EXPECT_NE(held, before) << "the change did not reach the world";

        // Drops what the system remembers of earlier syncs, so the next sync cannot skip anything.
        // The bounds are refreshed last because they are worked out from the poses and shapes
        // which that sync writes.
        PhysicsSystem::Get().ForgetSyncState();
        Physics::SyncTransforms();
        Physics::world().RefreshAllBounds();
        const std::vector<Held> resynced = WorldState();
        // Fatal, since the loop below indexes both lists up to the length of the first. A collider
        // that is left over or missing in the world also fails here.
        ASSERT_EQ(held.size(), resynced.size());
        for (std::size_t i = 0; i < held.size(); ++i)
            EXPECT_EQ(held[i], resynced[i]);
    }
}

}  // namespace
}  // namespace Engine
