// Nested templates with overrides are expanded into plain copies at build time.
#include "engine/scene/template_flattener.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace ZPlugin::Data::Json;
using Engine::FlattenError;
using Engine::TemplateFlattener;

// A small source tree: a wheel, a car holding two wheels (one changed), a garage holding a car.
const std::map<std::string, std::string> kSources = {
    {"Parts/Wheel", R"({"schema": 1, "root": {"id": 1, "name": "Wheel",
        "components": [{"id": 2, "type": "Game.Wheel", "fields": {"radius": 0.3, "self": {"ref": 1}}}]}})"},
    {"Cars/Car", R"({"schema": 1, "root": {"id": 1, "name": "Car",
        "components": [{"id": 2, "type": "Game.Car", "fields": {"front": {"ref": 3}, "speed": 5}}],
        "children": [
          {"template": "Parts/Wheel", "id": 3, "name": "Front"},
          {"template": "Parts/Wheel", "name": "Back",
           "overrides": [{"path": "", "component": "Game.Wheel", "fields": {"radius": 0.5}}]}]}})"},
    {"Loop/A", R"({"schema": 1, "root": {"name": "A", "children": [{"template": "Loop/B"}]}})"},
    {"Loop/B", R"({"schema": 1, "root": {"name": "B", "children": [{"template": "Loop/A"}]}})"},
};

// Looks a template path up in kSources and parses the text afresh on each call, so two inclusions
// of Parts/Wheel never share a tree. An unknown path gives null, which the Parts/Missing case
// below relies on to get its error.
JObjectPtr Load(const std::string& path) {
    auto it = kSources.find(path);
    return it == kSources.end() ? nullptr : JObject::Parse(it->second);
}

// Builds a new flattener for each text, so nothing carries over from one case to the next. A
// FlattenError passes straight through to the caller.
JObjectPtr FlattenText(const std::string& text) {
    TemplateFlattener f(Load);
    return f.Flatten(JObject::Parse(text), "test");
}

// The ids are chosen to collide: the car and the wheel both number themselves from 1, the wheel is
// included twice, and the garage file uses 7 to 10. Copying the trees as they stand would repeat
// ids 1 and 2.
TEST(TemplateFlattener, ExpandsNestedInstancesWithRenumberedIdsAndOverrides) {
    JObjectPtr doc = FlattenText(R"({"schema": 1, "objects": [
        {"id": 7, "name": "Garage", "components": [{"id": 8, "type": "Game.Garage",
            "fields": {"car": {"ref": 9}}}],
         "children": [{"template": "Cars/Car", "id": 9, "name": "MyCar",
            "transform": {"position": [1, 0, 0]},
            "overrides": [{"path": "Front", "active": false},
                          {"path": "", "component": "Game.Car", "fields": {"speed": 8}}],
            "children": [{"id": 10, "name": "Extra"}]}]}]})");

    JObjectPtr car = doc->Get("objects.0.children.0")->AsObject();
    EXPECT_EQ(car->Find("template"), nullptr);
    EXPECT_EQ(car->Get("id")->AsInt(), 9);  // the including file's id for the copy's root
    EXPECT_EQ(car->Get("name")->AsString(), "MyCar");
    EXPECT_FLOAT_EQ(car->Get("transform.position.0")->AsFloat(), 1.0f);
    // Path "" addresses the root of the copy, and the component is picked by its type name, so the
    // car's speed goes from 5 to 8.
    EXPECT_EQ(car->Get("components.0.fields.speed")->AsInt(), 8);
    EXPECT_EQ(doc->Get("objects.0.components.0.fields.car.ref")->AsInt(), 9);

    // The template's own children come first and the including file's are appended: Front is 0,
    // Back is 1, Extra is 2.
    JObjectPtr front = car->Get("children.0")->AsObject();
    JObjectPtr back = car->Get("children.1")->AsObject();
    EXPECT_EQ(front->Get("name")->AsString(), "Front");
    // The override path names the instance "Front", not the template's own root name "Wheel".
    EXPECT_FALSE(front->Get("active")->AsBool());
    EXPECT_EQ(back->Get("name")->AsString(), "Back");
    EXPECT_FLOAT_EQ(front->Get("components.0.fields.radius")->AsFloat(), 0.3f);
    // Back's 0.5 comes from an override inside the car template, while Front keeps the wheel's
    // 0.3. An override must therefore change one copy, not the source both copies come from.
    EXPECT_FLOAT_EQ(back->Get("components.0.fields.radius")->AsFloat(), 0.5f);
    EXPECT_EQ(car->Get("children.2.name")->AsString(), "Extra");

    // Every id is unique in the file, and each reference inside a copy follows its own copy.
    std::map<int, int> seen;
    // Objects and components draw their ids from one number space, so both lists are walked into
    // the same count. A component has neither list, which ends the recursion there.
    std::function<void(const JObjectPtr&)> walk = [&](const JObjectPtr& o) {
        if (o->ContainsKey("id")) ++seen[o->Get("id")->AsInt()];
        for (const char* list : {"components", "children"}) {
            if (auto l = o->Find(list)) {
                for (const auto& c : *l->AsArray())
                    walk(c->AsObject());
            }
        }
    };
    walk(doc->Get("objects.0")->AsObject());
    for (const auto& [id, n] : seen)
        EXPECT_EQ(n, 1) << "id " << id;
    // In the car template both the reference and Front's id are 3. Whatever number Front ends up
    // with, the reference has to be changed along with it.
    EXPECT_EQ(car->Get("components.0.fields.front.ref")->AsInt(), front->Get("id")->AsInt());
    EXPECT_EQ(front->Get("components.0.fields.self.ref")->AsInt(), front->Get("id")->AsInt());
    // Both self references are written as 1 in the same wheel source, so each has to be mapped
    // within its own copy.
    EXPECT_EQ(back->Get("components.0.fields.self.ref")->AsInt(), back->Get("id")->AsInt());
    EXPECT_NE(front->Get("id")->AsInt(), back->Get("id")->AsInt());
}

TEST(TemplateFlattener, BadNestingIsAnError) {
    // Each case pairs a source text with a fragment of the message it must produce. The cycle case
    // goes from Loop/A to Loop/B and back to Loop/A.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"root": {"template": "Parts/Missing"}})", "no template \"Parts/Missing\""},
        {R"({"root": {"template": "Loop/A"}})", "template cycle"},
        {R"({"root": {"template": "Cars/Car", "overrides": [{"path": "Middle", "active": false}]}})",
         "override path \"Middle\" not found"},
        {R"({"root": {"template": "Cars/Car", "overrides": [{"path": "", "component": "Game.Bus"}]}})",
         "no component Game.Bus"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            FlattenText(text);
            // Reached only when flattening returns normally. It records a failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const FlattenError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
