// The physics components in a headless frame: who is told about contacts and triggers, what a
// callback may change, child colliders, explosion push and crashed cars, and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace Engine {
namespace {

using Log = std::vector<std::string>;

// One log shared by every Probe, so its order is the order of delivery across objects. It outlives
// a single test, which is why Scene empties it at both ends of its life.
Log& Events() {
    static Log log;
    return log;
}

/// Writes every physics event its object gets as "object:kind:other".
class Probe : public Behaviour {
public:
    // Optional hook, run after the event has been logged. The entry is therefore in the log even
    // when the hook deactivates its own object.
    std::function<void(Probe&, const Collision&)> onContact;
    std::function<void(Probe&, Collider&)> onEnter;

protected:
    void OnCollisionEnter(const Collision& c) override {
        // The name comes from the collision's object, which for a child collider is the object
        // holding the body and not the child. The trigger events below name the collider's own
        // object instead.
        Events().push_back(sceneObject().name() + ":contact:" + c.sceneObject->name());
        if (onContact) onContact(*this, c);
    }
    void OnTriggerEnter(Collider& other) override {
        Events().push_back(sceneObject().name() + ":enter:" + other.sceneObject().name());
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit(Collider& other) override {
        Events().push_back(sceneObject().name() + ":exit:" + other.sceneObject().name());
    }
};

// Members are initialised in the order they are declared, so the runner exists before the layer
// names are looked up, and physics is installed after both. Each test or table case builds its own
// Scene and so starts with an empty world and log.
struct Scene {
    HeadlessRunner runner;
    const int car = LayerMask::NameToLayer("Car");
    const int plane = LayerMask::NameToLayer("Plane");
    const int end = LayerMask::NameToLayer("End");
    const int wall = LayerMask::NameToLayer("Wall");
    const int prop = LayerMask::NameToLayer("Prop");

    Scene() {
        Physics::Install(runner.app());
        Events().clear();
    }
    ~Scene() { Events().clear(); }

    // Builds an object with a box collider and a Probe. Without a body the collider is static, and
    // the kinematic argument then has no effect. Gravity is off, so a dynamic object moves only
    // when a test pushes it. The tests' distances rely on the default box being 1 wide, reaching
    // 0.5 to each side of its centre.
    SceneObject* Make(const std::string& name, Vector3 at, int layer, bool trigger = false,
                      bool body = false, bool kinematic = true) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        o->SetLayer(layer);
        if (body) {
            auto* rb = o->AddComponent<Rigidbody>();
            rb->isKinematic = kinematic;
            rb->useGravity = false;
        }
        o->AddComponent<BoxCollider>()->isTrigger = trigger;
        o->AddComponent<Probe>();
        return o;
    }
    SceneObject* Car(const std::string& name, Vector3 at) {
        return Make(name, at, car, false, true, true);
    }
    void Frame(int n = 1) { runner.StepFrames(n); }
};

// The result is dereferenced unchecked, so the object must carry a Rigidbody.
Rigidbody& Body(SceneObject* o) {
    return *o->GetComponent<Rigidbody>();
}

// Pins the layer rules that the other tests here build on: cars hit walls and obstacles, cars and
// props or ends only trigger, and a car ignores the plane beneath it.
TEST(PhysicsScene, ShippedSettingsGiveTheGameMatrix) {
    Scene s;
    const CollisionMatrix& m = Physics::settings().matrix;
    struct Row {
        const char* a;
        const char* b;
        LayerInteraction expected;
    };
    const Row rows[] = {
        {"Car", "Car", LayerInteraction::Solid},
        {"Car", "Wall", LayerInteraction::Solid},
        {"Car", "Obstacle", LayerInteraction::Solid},
        {"Obstacle", "Obstacle", LayerInteraction::Solid},
        {"Obstacle", "Wall", LayerInteraction::Solid},
        {"Plane", "Obstacle", LayerInteraction::Solid},
        {"End", "Car", LayerInteraction::Trigger},
        {"Car", "Prop", LayerInteraction::Trigger},
        {"Car", "Plane", LayerInteraction::None},
        {"Wall", "Plane", LayerInteraction::None},
        {"End", "Prop", LayerInteraction::None},
        {"Default", "Car", LayerInteraction::None},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(m.Get(LayerMask::NameToLayer(r.a), LayerMask::NameToLayer(r.b)), r.expected)
            << r.a << "-" << r.b;
    }
    // Fatal, because the next line dereferences the preset. The crash test and the determinism
    // test below also dereference these presets.
    ASSERT_NE(Physics::settings().FindPreset("Car"), nullptr);
    EXPECT_TRUE(Physics::settings().FindPreset("Car")->locks.positionY);
    EXPECT_NE(Physics::settings().FindPreset("MoveObstacle"), nullptr);
}

// Each case first runs a frame with its objects at their starting places, then usually moves one
// and runs more frames. The whole log is compared, so a missing event, a repeated one or a changed
// order fails alike.
TEST(PhysicsScene, BothSidesHearOncePerPairAndKindsOfPairsTable) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;
        // The complete log in order of delivery; an empty list means that nobody may be told
        // anything.
        Log expected;
    };
    const Case cases[] = {
        {"kinematic cars drive into each other",
         [](Scene& s) {
             s.Car("a", {-1.1f, 0.5f, 0});
             s.Car("b", {1.1f, 0.5f, 0});
             s.Frame();
             // Car a's right face lands at 0.15 + 0.5 = 0.65, past b's left face at 1.1 - 0.5 =
             // 0.6, so the boxes overlap by 0.05. Neither car is dynamic, yet both must hear of
             // the contact.
             Body(SceneObject::Find("a")).MovePosition({0.15f, 0.5f, 0});
             s.Frame();
         },
         {"a:contact:b", "b:contact:a"}},
        {"kinematic car into a static wall",
         [](Scene& s) {
             s.Car("a", {-2, 0.5f, 0});
             s.Make("w", {0, 0.5f, 0}, s.wall);
             s.Frame();
             // The front face reaches -0.95 + 0.5 = -0.45 and the wall begins at -0.5, an overlap
             // of 0.05.
             Body(SceneObject::Find("a")).MovePosition({-0.95f, 0.5f, 0});
             s.Frame();
         },
         {"a:contact:w", "w:contact:a"}},
        {"near miss: no contact",
         [](Scene& s) {
             s.Car("a", {-2, 0.5f, 0});
             s.Make("w", {0, 0.5f, 0}, s.wall);
             s.Frame();
             // Here the face stops at -1.02 + 0.5 = -0.52, which leaves a gap of 0.02. Together
             // with the case above this brackets how close a contact may be reported. The extra
             // frames would reveal one that came late.
             Body(SceneObject::Find("a")).MovePosition({-1.02f, 0.5f, 0});
             s.Frame(3);
         },
         {}},
        {"car over the ground: the matrix keeps them apart",
         [](Scene& s) {
             // The car spans y from -0.1 to 0.9 and the ground from -0.5 to 0.5, so they overlap
             // deeply from the start. The silence can come only from the layer matrix, not from
             // distance.
             s.Car("a", {0, 0.4f, 0});
             s.Make("g", {0, 0, 0}, s.plane);
             s.Frame(2);
         },
         {}},
        {"trigger enter on motion, exit on leaving",
         [](Scene& s) {
             s.Car("a", {-3, 0.5f, 0});
             s.Make("e", {0, 0.5f, 0}, s.end, true);
             s.Frame();
             // Half of the car is now inside the trigger. The later move back to -3 clears it
             // completely, so one enter and one exit are expected on each side.
             Body(SceneObject::Find("a")).MovePosition({-0.5f, 0.5f, 0});
             s.Frame();
             Body(SceneObject::Find("a")).MovePosition({-3, 0.5f, 0});
             s.Frame();
         },
         {"a:enter:e", "e:enter:a", "a:exit:e", "e:exit:a"}},
        {"teleport into a trigger by writing the transform",
         [](Scene& s) {
             s.Car("a", {-3, 0.5f, 0});
             s.Make("e", {0, 0.5f, 0}, s.end, true);
             s.Frame();
             // Writes the transform directly instead of asking the body to move, so the sync has
             // to carry the new pose into the world. The second frame checks that staying inside
             // does not repeat the enter.
             SceneObject::Find("a")->transform().SetPosition({0.2f, 0.5f, 0});
             s.Frame(2);
         },
         {"a:enter:e", "e:enter:a"}},
        {"a trigger moved by code onto a resting car",
         [](Scene& s) {
             s.Car("a", {0, 0.5f, 0});
             s.Make("p", {5, 0.5f, 0}, s.prop, true);
             s.Frame();
             // The prop has no body and the car does not move, so the overlap has to be found from
             // the trigger's side. The car is still told first, although it is the prop that
             // moved.
             SceneObject::Find("p")->transform().SetPosition({0.5f, 0.5f, 0});
             s.Frame();
         },
         {"a:enter:p", "p:enter:a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so the log holds this case's events and nothing from the
        // one before.
        Scene s;
        c.build(s);
        EXPECT_EQ(Events(), c.expected);
    }
}

// The side that is disabled, deactivated or destroyed hears no exit itself, while the one that
// stays must hear exactly one.
TEST(PhysicsScene, TriggerExitWhenOneSideLeavesTellsOnlyTheOther) {
    struct Case {
        const char* name;
        // Takes one of the two objects out of the overlap; each case uses the one it needs.
        std::function<void(SceneObject* car, SceneObject* end)> leave;
        Log expected;
    };
    const Case cases[] = {
        {"collider disabled",
         [](SceneObject*, SceneObject* e) { e->GetComponent<BoxCollider>()->SetEnabled(false); },
         {"a:exit:e"}},
        {"object deactivated",
         [](SceneObject* a, SceneObject*) { a->SetActive(false); },
         {"e:exit:a"}},
        {"object destroyed", [](SceneObject*, SceneObject* e) { Destroy(e); }, {"a:exit:e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // The boxes overlap from the beginning, so the first frame already gives the enters that
        // the exits below depend on.
        SceneObject* car = s.Car("a", {0.3f, 0.5f, 0});
        SceneObject* end = s.Make("e", {0, 0.5f, 0}, s.end, true);
        s.Frame();
        ASSERT_EQ(Events(), (Log{"a:enter:e", "e:enter:a"}));
        // Emptied so that the comparison below sees just what leaving causes.
        Events().clear();
        c.leave(car, end);
        // Two frames, so that an exit sent again in the second one would be caught.
        s.Frame(2);
        EXPECT_EQ(Events(), c.expected);
    }
}

TEST(PhysicsScene, CallbacksChangeThingsAfterTheDispatchAndDeactivatedObjectsHearNoMore) {
    Scene s;
    // Two cars reach one key in the same step; the key counts the first and hides itself.
    SceneObject* key = s.Make("k", {0, 0.5f, 0}, s.prop, true);
    int picked = 0;
    // Counts by reference into the test's variable. Deactivating from inside the callback has to
    // stop the key's second enter from the same step, or the count would be 2.
    key->GetComponent<Probe>()->onEnter = [&picked](Probe& p, Collider&) {
        ++picked;
        p.sceneObject().SetActive(false);
    };
    SceneObject* a = s.Car("a", {-3, 0.5f, 0});
    SceneObject* b = s.Car("b", {3, 0.5f, 0});
    // The first car's handler teleports the second one away: that only happens after the
    // dispatch, so the second car still hears this step's enter.
    a->GetComponent<Probe>()->onEnter = [b](Probe&, Collider&) {
        Body(b).Teleport({30, 0.5f, 0}, Quaternion::Identity());
    };
    s.Frame();
    // Car a ends with its right face at -0.1 and car b with its left face at 0.1. Both are inside
    // the key, which spans -0.5 to 0.5, but 0.2 apart from each other, so no car-to-car contact
    // mixes into the log.
    Body(a).MovePosition({-0.6f, 0.5f, 0});
    Body(b).MovePosition({0.6f, 0.5f, 0});
    s.Frame();
    EXPECT_EQ(picked, 1);
    // Key first (made first), then the cars; the key's second event was dropped; the exits for
    // the hidden key reach the cars right after the dispatch.
    EXPECT_EQ(Events(), (Log{"k:enter:a", "a:enter:k", "b:enter:k", "a:exit:k", "b:exit:k"}));
    s.Frame();
    // The teleport requested by a's handler does take effect in the end, even though b had already
    // been told of the key.
    EXPECT_NEAR(b->transform().position().x, 30.0f, 1e-4f);
}

// The car object has a body but no collider, and its child has a collider but no body. Contacts of
// the child's box must be credited to the parent's body, and both objects must hear of them.
TEST(PhysicsScene, ChildCollidersBelongToTheAncestorsBody) {
    Scene s;
    SceneObject* car = SceneObject::Create("car");
    car->SetLayer(s.car);
    car->AddComponent<Rigidbody>()->isKinematic = true;
    car->AddComponent<Probe>();
    SceneObject* part = SceneObject::Create("part", car->transform());
    part->SetLayer(s.car);
    part->transform().SetLocalPosition({0, 0, 1});
    auto* box = part->AddComponent<BoxCollider>();
    part->AddComponent<Probe>();
    SceneObject* wall = s.Make("w", {0, 0, 3}, s.wall);
    s.Frame();
    EXPECT_EQ(box->attachedRigidbody(), car->GetComponent<Rigidbody>());

    // The callback copies the collision, so the checks after the frame do not depend on the
    // reference it was given. The pointer stays null if the callback never ran, which separates
    // that failure from a wrongly filled collision.
    const Collision* seen = nullptr;
    Collision copy;
    wall->GetComponent<Probe>()->onContact = [&](Probe&, const Collision& c) {
        copy = c;
        seen = &copy;
    };
    // Moving the body carries the child's collider into the wall.
    Body(car).MovePosition({0, 0, 1.05f});
    s.Frame();
    // Three entries for one contact: the child that owns the collider, the object that owns the
    // body, and the wall. The wall hears once and is given the body's object, while the collider
    // field checked below still points at the child's box.
    EXPECT_EQ(Events(), (Log{"part:contact:w", "car:contact:w", "w:contact:car"}));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(copy.collider, Ref<Collider>(box));
    EXPECT_EQ(copy.rigidbody, Ref<Rigidbody>(car->GetComponent<Rigidbody>()));
    EXPECT_EQ(copy.layer, s.car);
    EXPECT_NEAR(copy.GetContact(0).point.z, 2.5f, 0.05f);
    EXPECT_GT(copy.GetContact(0).normal.z, 0.9f);  // from the car towards the wall
    // The child follows the body's pose through the transform hierarchy.
    EXPECT_NEAR(part->transform().position().z, 2.05f, 1e-4f);
}

TEST(PhysicsScene, ABoxCentreRaisedAtRunTimeFliesOverAWall) {
    Scene s;
    SceneObject* car = s.Car("a", {-3, 0.5f, 0});
    s.Make("w", {0, 0.5f, 0}, s.wall);
    auto* box = car->GetComponent<BoxCollider>();
    s.Frame();
    // Up in the air, as a car on a fly ramp: the car object drives through the wall's place.
    box->center = {0, 3, 0};
    // The positions run from -2.5 to 0, the last one being the wall's own place. With the centre
    // raised by 3 the box spans y from 3 to 4, well above the wall's top at 1, so the log has to
    // stay empty.
    for (float x = -2.5f; x <= 0.01f; x += 0.5f) {
        Body(car).MovePosition({x, 0.5f, 0});
        s.Frame();
    }
    EXPECT_TRUE(Events().empty());
    // Coming down onto the wall is a contact.
    box->center = {0, 0.5f, 0};
    // The box centre is now at 0.5 + 0.5 = 1 and its underside at 0.5, below the wall's top. The
    // car itself does not move in this frame, so the changed centre alone must reach the world.
    s.Frame();
    EXPECT_EQ(Events(), (Log{"a:contact:w", "w:contact:a"}));
}

// A query syncs the scene into the world and so takes over the requested move before any step has
// run. The request must not be lost there: the transform still has to follow once the step is
// done.
TEST(PhysicsScene, AMoveSyncedByAQueryStillReachesTheTransform) {
    Scene s;
    SceneObject* car = s.Car("a", {0, 0.5f, 0});
    s.Frame();
    Body(car).MovePosition({2, 0.5f, 0});
    RaycastHit hit;
    // The hit is not looked at; the query is made for its sync.
    Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit, 20.0f);    // syncs: the move is handed over
    EXPECT_EQ(car->transform().position(), Vector3(0, 0.5f, 0));  // not before the step
    s.Frame();
    EXPECT_EQ(car->transform().position(), Vector3(2, 0.5f, 0));
    EXPECT_EQ(Body(car).position(), Vector3(2, 0.5f, 0));
}

// When a body goes away its collider has to let go of it, and when the body returns the collider
// must attach again. Comparing body numbers alone could miss this if the new body were given the
// old number.
TEST(PhysicsScene, ABodySwitchedOffAndOnTakesItsCollidersBack) {
    Scene s;
    SceneObject* car = s.Car("a", {-2, 0.5f, 0});
    s.Make("w", {0, 0.5f, 0}, s.wall);
    s.Frame();
    // Off: the collider stands alone (static); on again: a new body, perhaps with the old number.
    Body(car).SetEnabled(false);
    s.Frame();
    EXPECT_EQ(car->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    Body(car).SetEnabled(true);
    s.Frame();
    EXPECT_EQ(car->GetComponent<BoxCollider>()->attachedRigidbody(), &Body(car));
    // A static collider against a static wall would report nothing.
    Body(car).MovePosition({-0.95f, 0.5f, 0});
    s.Frame();
    EXPECT_EQ(Events(), (Log{"a:contact:w", "w:contact:a"}));
}

// The push points from the centre to the body and fades linearly with distance, as power times (1
// - distance / radius).
TEST(PhysicsScene, ExplosionPushDirectionAndFalloff) {
    struct Case {
        Vector3 centre;
        float radius;
        Vector3 expectedImpulse;  // per unit of power and fixed step
    };
    // In the first row the distance is 2 and the radius 200, which leaves 0.99 of the power along
    // +x. In the second, 4 of 8 leaves half, and as the centre lies at z = 4 the push goes along
    // -z.
    const Case cases[] = {
        {{-2, 0, 0}, 200.0f, {1.0f - 2.0f / 200.0f, 0, 0}},
        {{0, 0, 4}, 8.0f, {0, 0, -0.5f}},
        {{0, 0, 10}, 8.0f, {0, 0, 0}},    // beyond the radius
        {{0, 0, 0}, 5.0f, {0, 1.0f, 0}},  // at the centre: straight up
    };
    for (const Case& c : cases) {
        Scene s;
        // Dynamic and without gravity, so the velocity read below comes from the explosion alone.
        SceneObject* o = s.Make("o", {0, 0, 0}, s.car, false, true, false);
        s.Frame();
        // A power of 60 over a step of 1/60 s gives an impulse of 1, so the velocity can be
        // compared with the table directly.
        Body(o).AddExplosionForce(60.0f, c.centre, c.radius);
        s.Frame();
        const Vector3 v = Body(o).velocity();  // mass 1: the impulse
        EXPECT_NEAR(v.x, c.expectedImpulse.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expectedImpulse.y, 1e-3f);
        EXPECT_NEAR(v.z, c.expectedImpulse.z, 1e-3f);
    }
}

// Follows a car through its whole crash: kinematic driving, the switch to dynamic inside the
// contact callback, sliding to rest, and the return to kinematic.
TEST(PhysicsScene, CrashedCarTurnsDynamicComesToRestAndTurnsKinematicOnReset) {
    Scene s;
    SceneObject* a = s.Car("a", {-1.1f, 0.5f, 0});
    SceneObject* b = s.Car("b", {1.1f, 0.5f, 0});
    const BodyPreset& preset = *Physics::settings().FindPreset("Car");
    for (SceneObject* car : {a, b}) {
        Body(car).ApplyPreset(preset);
        car->GetComponent<Probe>()->onContact = [preset](Probe& p, const Collision& c) {
            // What a car does on a crash: dynamic, then the push away from the contact.
            Rigidbody& rb = *p.GetComponent<Rigidbody>();
            // The switch comes before the push, so that the body is already dynamic when the force
            // is added.
            rb.isKinematic = false;
            rb.AddExplosionForce(500.0f, {c.GetContact(0).point.x, 0, c.GetContact(0).point.z},
                                 200.0f);
        };
    }
    s.Frame();
    // Car a's face moves to 0.62 and b's is at 0.6, so they overlap by 0.02. The contact lies
    // between the two centres, and the explosion there drives a towards -x and b towards +x.
    Body(a).MovePosition({0.12f, 0.5f, 0});
    s.Frame();
    ASSERT_EQ(Events(), (Log{"a:contact:b", "b:contact:a"}));
    // The push is requested in a callback of the previous frame, so another frame runs before the
    // velocities are read.
    s.Frame();
    EXPECT_LT(Body(a).velocity().x, -1.0f);
    EXPECT_GT(Body(b).velocity().x, 1.0f);
    s.Frame(600);
    for (SceneObject* car : {a, b}) {
        EXPECT_LT(Body(car).velocity().Magnitude(), 0.01f);
        EXPECT_FLOAT_EQ(car->transform().position().y, 0.5f);       // y locked
        EXPECT_LT(std::fabs(car->transform().position().x), 8.0f);  // stayed on the board
        // The car's up axis must still point up. Turning about the vertical axis is allowed,
        // tipping over is not.
        EXPECT_NEAR((car->transform().rotation() * Vector3::Up()).y, 1.0f, 1e-4f);
    }
    // The reset: kinematic again, no velocity, back at the start.
    Body(a).isKinematic = true;
    Body(a).SetVelocity(Vector3::Zero());
    a->transform().SetPosition({-3, 0.5f, 0});
    s.Frame();
    EXPECT_EQ(Body(a).velocity(), Vector3::Zero());
    EXPECT_EQ(a->transform().position(), Vector3(-3, 0.5f, 0));
    // More frames without any input would show a leftover velocity or push that still moves the
    // car after the reset.
    s.Frame(5);
    EXPECT_EQ(a->transform().position(), Vector3(-3, 0.5f, 0));
}

TEST(PhysicsScene, SameRunSamePosesWhateverTheFrameDelta) {
    // A kinematic car driven from the fixed step pushes a dynamic block; the physics step stays
    // 1/60 s while frames take 1/30, 1/47, 1/60 or 1/120 s. The poses are read in the fixed
    // update of step 121, i.e. after exactly 120 physics steps, however the frames fall.
    class Driver : public Behaviour {
    public:
        SceneObject* block = nullptr;
        int steps = 0;
        // Stays empty until the sample is taken, so it also tells the loop in run when to stop.
        std::vector<float> seen;

    protected:
        void FixedUpdate() override {
            // Compares the count before the increment, so the sample is taken on the 121st call,
            // ahead of that call's own move.
            if (steps++ == 120) {
                const Transform& c = transform();
                const Transform& b = block->transform();
                seen = {c.position().x, b.position().x, b.position().z, b.rotation().y,
                        b.rotation().w};
            }
            Rigidbody& rb = *GetComponent<Rigidbody>();
            // Moves 0.05 per fixed step, or 3 units a second. From -3 the car meets the block
            // after about 40 steps and keeps pushing for the other 80.
            rb.MovePosition(rb.position() + Vector3(3.0f / 60.0f, 0, 0));
        }
    };
    auto run = [](double delta) {
        Scene s;
        SceneObject* car = s.Car("car", {-3, 0.5f, 0});
        // The block sits 0.3 to the side of the car's path, so it is pushed off centre. That is
        // why its z and its rotation are sampled along with x.
        SceneObject* block = s.Make("block", {0, 0.5f, 0.3f}, LayerMask::NameToLayer("Obstacle"),
                                    false, true, false);
        Body(block).ApplyPreset(*Physics::settings().FindPreset("MoveObstacle"));
        // Set after the preset, so gravity is off whatever the preset says.
        Body(block).useGravity = false;
        auto* driver = car->AddComponent<Driver>();
        driver->block = block;
        // At 1/120 s a frame, 121 fixed steps need about 242 frames, so 2000 is ample. The limit
        // keeps a run that never reaches the sample from looping forever; it then returns an empty
        // list, which fails the checks below.
        for (int i = 0; i < 2000 && driver->seen.empty(); ++i)
            s.runner.Step(delta);
        return driver->seen;
    };
    const auto reference = run(1.0 / 60.0);
    ASSERT_EQ(reference.size(), 5u);
    EXPECT_GT(reference[1], 0.1f);  // the block was pushed
    for (double delta : {1.0 / 30.0, 1.0 / 47.0, 1.0 / 120.0}) {
        // Exact equality with no tolerance, since equal steps from an equal start must give
        // identical floats. A dependence on the frame delta, however small, fails here.
        EXPECT_EQ(run(delta), reference) << "delta " << delta;
    }
}

}  // namespace
}  // namespace Engine
