// Physics components and settings as data: a car template's body and collider fields reach the
// components and the world, and malformed physics settings are refused with a clear error.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"

namespace Engine {
namespace {

// The template text goes through parsing and instantiation, and then the fields are read back from
// the live components. Values such as 2.5 and 0.5 are exact in a float, so they can be compared
// with EXPECT_EQ.
TEST(PhysicsData, ACarTemplatesBodyAndColliderComeFromItsFields) {
    HeadlessRunner runner;
    Physics::Install(runner.app());
    const char* text = R"({"schema": 1, "root": {
        "name": "Car1R", "layer": "Car", "transform": {"position": [2, 0.5, 3]},
        "components": [
          {"type": "Engine.Rigidbody", "fields": {"isKinematic": true, "mass": 2.5,
             "linearDamping": 3, "constraints": {"positionY": true, "rotationX": true}}},
          {"type": "Engine.BoxCollider", "fields": {"center": [0, 0.25, 0], "size": [1, 0.5, 2]}},
          {"type": "Engine.SphereCollider", "fields": {"isTrigger": true, "radius": 0.8}}
        ]}})";
    auto tmpl = SceneTemplate::FromText(text, "Prefabs/Cars/Car1R");
    SceneObject* car = Instantiate(*tmpl);
    auto* rb = car->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->mass, 2.5f);
    EXPECT_EQ(rb->linearDamping, 3.0f);
    EXPECT_TRUE(rb->constraints.positionY && rb->constraints.rotationX);
    // This axis is absent from the "constraints" object, so it has to stay unlocked while the two
    // listed ones are locked.
    EXPECT_FALSE(rb->constraints.rotationY);
    auto* box = car->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size, Vector3(1, 0.5f, 2));
    EXPECT_TRUE(car->GetComponent<SphereCollider>()->isTrigger);
    runner.Step();
    // The box's top is at 0.5 + 0.25 + 0.25 = 1 in the world.
    RaycastHit hits[4];
    // The ray falls at x = 2, z = 3.9. The box is 2 long around z = 3 and so covers z from 2 to 4,
    // while the sphere of radius 0.8 ends at 3.8. The buffer has room for four hits, so an
    // unwanted second hit would show in the count. The mask also checks that the template's
    // "layer" reached the collider.
    const int n = Physics::RaycastNonAlloc(Ray({2, 10, 3.9f}, {0, -1, 0}), hits, 20.0f,
                                           LayerMask::GetMask({"Car"}));
    ASSERT_EQ(n, 1);  // beyond the sphere, inside the box's length
    EXPECT_NEAR(hits[0].point.y, 1.0f, 1e-3f);
    EXPECT_EQ(hits[0].rigidbody(), rb);
}

TEST(PhysicsData, MalformedSettingsAreRefusedNamingTheFault) {
    struct Case {
        const char* json;
        // A fragment that must occur somewhere in the exception's message; the rest of the wording
        // is free to change.
        const char* says;
    };
    const Case cases[] = {
        {R"({"layers": ["Default"], "physics": {"solidPairs": [["Default", "Nope"]]}})",
         "unknown layer \"Nope\""},
        {R"({"physics": {"solidPairs": [["Default"]]}})", "not two layer names"},
        {R"({"physics": {"fixedTimestep": 0}})", "fixedTimestep"},
        {R"({"physics": {"gravity": [0, -9.81]}})", "gravity"},
        {R"({"physics": {"bodyPresets": {"Car": {"mass": -1}}}})", "mass above 0"},
        {R"({"physics": {"bodyPresets": {"Car": {"locks": ["positionW"]}}}})", "positionW"},
        {R"({"physics": []})", "not an object"},
    };
    for (const Case& c : cases) {
        try {
            PhysicsSettings::Parse(c.json);
            // Reached when Parse returns without throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // A pair listed as both trigger and solid is solid; a missing section keeps the defaults.
    const PhysicsSettings s = PhysicsSettings::Parse(
        R"({"layers": ["Default", "A", "B"], "physics": {"triggerPairs": [["A", "B"]],
            "solidPairs": [["B", "A"]], "gravity": [0, -20, 0]}})");
    // A layer's index is its place in the "layers" list, here Default 0, A 1 and B 2. The pair is
    // read in both orders because the matrix has to be symmetric, although the text lists it once
    // as A-B and once as B-A.
    EXPECT_EQ(s.matrix.Get(1, 2), LayerInteraction::Solid);
    EXPECT_EQ(s.matrix.Get(2, 1), LayerInteraction::Solid);
    EXPECT_EQ(s.gravity.y, -20.0f);
    EXPECT_EQ(PhysicsSettings::Parse("{}").fixedTimestep, 1.0f / 60.0f);
}

}  // namespace
}  // namespace Engine
