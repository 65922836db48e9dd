// Ray casts into a caller's fixed buffer: nearest hit in the highest filled slot, ties by
// creation order, layer masks, triggers included, and only the nearest hits kept when more meet
// the ray than the buffer holds.
#include <gtest/gtest.h>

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

struct Board {
    HeadlessRunner runner;
    Board() { Physics::Install(runner.app()); }

    SceneObject* Box(const char* name, const char* layer, Vector3 at, Vector3 size,
                     bool trigger = false, bool body = false) {
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(LayerMask::NameToLayer(layer));
        o->transform().SetPosition(at);
        if (body) o->AddComponent<Rigidbody>()->isKinematic = true;
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }
};

/// Slot contents as names, "-" for an empty slot.
std::vector<std::string> Names(const RaycastHit* hits, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(hits[i] ? hits[i].sceneObject()->name() : "-");
    return out;
}

const Ray kDown({0, 50, 0}, {0, -1, 0});

TEST(Raycast, SlotsHoldTheNearestHitsFarthestFirst) {
    struct Case {
        const char* name;
        void (*build)(Board&);
        std::uint32_t mask;
        int count;
        std::vector<std::string> slots;  // all 10 slots
    };
    // Masks are numbers here: the table is built before any project settings are loaded.
    const Case cases[] = {
        {"mask of cars, ground and ends: the wall above is skipped, the end trigger is hit",
         [](Board& b) {
             b.Box("ground", "Plane", {0, -0.5f, 0}, {20, 1, 20});
             b.Box("car", "Car", {0, 0.5f, 0}, {1, 1, 1}, false, true);
             b.Box("end", "End", {0, 0.25f, 0}, {2, 0.5f, 2}, true);
             b.Box("wall", "Wall", {0, 10, 0}, {1, 1, 1});
         },
         0xE00 /* Car, Plane, End: the level's drawing mask */,
         3,
         {"ground", "end", "car", "-", "-", "-", "-", "-", "-", "-"}},
        {"equal distances: the collider made first counts as nearer",
         [](Board& b) {
             b.Box("second", "Car", {5, 0, 0}, {1, 1, 1});  // off the ray, made first
             b.Box("car", "Car", {0, 0.5f, 0}, {1, 1, 1});
             b.Box("end", "End", {0, 0.5f, 0}, {1, 1, 1}, true);
         },
         LayerMask::Everything,
         2,
         {"end", "car", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {"twelve on the ray: the ten nearest are kept",
         [](Board& b) {
             static const char* names[] = {"b0", "b1", "b2", "b3", "b4",  "b5",
                                           "b6", "b7", "b8", "b9", "b10", "b11"};
             // Made in a shuffled order so that insertion order proves nothing.
             for (int i : {5, 11, 0, 7, 3, 9, 1, 10, 2, 6, 8, 4}) {
                 b.Box(names[i], "Obstacle", {0, 2.0f * static_cast<float>(i), 0}, {1, 1, 1});
             }
         },
         LayerMask::Everything,
         10,
         {"b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9", "b10", "b11"}},
        {"nothing in the mask",
         [](Board& b) {
             b.Box("wall", "Wall", {0, 1, 0}, {1, 1, 1});
         },
         LayerMask::Bit(9) /* Car */,
         0,
         {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        c.build(b);
        RaycastHit hits[10];
        const int n = Physics::RaycastNonAlloc(kDown, hits, 100.0f, c.mask);
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(Names(hits, 10), c.slots);
        for (int i = 1; i < n; ++i)
            EXPECT_GE(hits[i - 1].distance, hits[i].distance);
    }
}

TEST(Raycast, HitsCarryPointDistanceAndTheBodyAndSeeThisFramesPoses) {
    Board b;
    SceneObject* car = b.Box("car", "Car", {0, 0.5f, 0}, {1, 1, 1}, false, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kDown, hit, 100.0f));
    EXPECT_EQ(hit.sceneObject(), car);
    EXPECT_EQ(hit.rigidbody(), car->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 49.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // Moved by code this frame, no step in between: the cast sees the new place.
    car->transform().SetPosition({3, 0.5f, 0});
    EXPECT_FALSE(Physics::Raycast(kDown, hit, 100.0f));
    EXPECT_TRUE(Physics::Raycast(Ray({3, 50, 0}, {0, -1, 0}), hit, 100.0f));
    // Too short a ray.
    EXPECT_FALSE(Physics::Raycast(Ray({3, 50, 0}, {0, -1, 0}), hit, 48.0f));
    // A destroyed collider is no longer hit.
    Destroy(car);
    b.runner.Step();
    EXPECT_FALSE(Physics::Raycast(Ray({3, 50, 0}, {0, -1, 0}), hit, 100.0f));
}

}  // namespace
}  // namespace Engine
