// The two-phase loader: every field kind and reference form, dormant trees, file-order wake-up,
// and how shipped and patched data treat problems.
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "tests/engine/scene/scene_test_types.h"

namespace {

using namespace Engine;
using SceneTest::Journal;
using SceneTest::Probe;

// Three roots; references cross between them and run forwards and backwards in the file.
const char* const kScene = R"({"schema": 1, "objects": [
  {"id": 1, "name": "Board", "tag": "GameController", "layer": "Plane",
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"id": 2, "type": "SceneTest.Probe", "fields": {
       "label": "A", "count": 7, "speed": 2.5, "flag": true, "mood": "Angry",
       "offset": [1, 0, -1], "tint": [1, 0, 0, 0.5], "numbers": [3, 4], "table": {"x": 1},
       "maybe": 0.25, "cull": {"Layer": 9},
       "target": {"ref": 10}, "buddy": {"ref": 11}, "place": {"ref": 1},
       "others": [{"ref": 11}, {"path": "Car"}, null]}}],
   "children": [
     {"id": 3, "name": "Car", "layer": 9, "active": false,
      "components": [{"id": 4, "type": "SceneTest.Probe", "enabled": false,
                      "fields": {"label": "B", "buddy": {"path": "../../Other"}}}]}]},
  {"id": 10, "name": "Other", "components": [{"id": 11, "type": "SceneTest.Probe",
      "fields": {"label": "C", "target": {"path": "/Board/Car"}}}]},
  {"name": "UI", "rectTransform": {"anchorMin": [0, 0.5], "sizeDelta": [100, 50]},
   "components": [{"type": "SceneTest.Probe", "fields": {"label": "D"}}]}]})";

// GoogleTest builds a new fixture object for each test, so each starts with an empty journal and
// the shipped data setting.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneTest::SceneFixture fixture;
};

TEST_F(SceneLoaderTest, BuildsEveryFieldAndReferenceBeforeAnythingRuns) {
    // Shipped data throws on any problem, so getting past this call already shows that each
    // reference in the text was resolved.
    BuiltTrees built = SceneLoader::BuildText(kScene, DataSource::Shipped, "test");
    ASSERT_EQ(built.roots.size(), 3u);
    EXPECT_TRUE(Journal().empty());  // dormant: no callbacks yet
    SceneObject& board = *built.roots[0];
    SceneObject& car = board.transform().GetChild(0).sceneObject();
    SceneObject& other = *built.roots[1];
    EXPECT_TRUE(board.isDormant());

    EXPECT_EQ(board.tag(), "GameController");
    // The board gives its layer by name, "Plane", which stands for 10; the car below gives the
    // number 9 directly.
    EXPECT_EQ(board.layer(), 10);
    EXPECT_EQ(car.layer(), 9);
    EXPECT_FALSE(car.activeSelf());
    EXPECT_FLOAT_EQ(board.transform().localPosition().z, 3);
    // Three numbers in "rotation" are Euler angles in degrees, so [0, 90, 0] must read back as 90
    // around y, within a small tolerance.
    EXPECT_NEAR(board.transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_FLOAT_EQ(board.transform().localScale().x, 2);
    RectTransform* rect = built.roots[2]->rectTransform();
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.5f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 1);  // omitted: default kept
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 100);

    Probe* a = board.GetComponent<Probe>();
    Probe* b = car.GetComponent<Probe>();
    Probe* c = other.GetComponent<Probe>();
    // Stops here if a probe is missing, since the lines below dereference these pointers.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->count, 7);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->mood, SceneTest::Mood::Angry);
    EXPECT_FLOAT_EQ(a->offset.z, -1);
    EXPECT_FLOAT_EQ(a->tint.a, 0.5f);
    EXPECT_EQ(a->numbers, (std::vector<int>{3, 4}));
    EXPECT_EQ(a->table.at("x"), 1);
    // 0.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(a->maybe, 0.25f);
    EXPECT_EQ(a->cull.Layer, 9);
    // The file gives "Layer" alone inside "cull", so the nested struct keeps its own default for
    // Distance: omission works member by member.
    EXPECT_FLOAT_EQ(a->cull.Distance, 1);
    EXPECT_EQ(b->count, 1);  // omitted fields keep their defaults
    EXPECT_FALSE(b->enabled());

    // By id (forward, to an object, to a component, object id for a transform field), by path.
    EXPECT_EQ(a->target.Get(), &other);
    // Id 11 comes later in the file than the field that names it, so references can be resolved
    // only after the objects exist.
    EXPECT_EQ(a->buddy.Get(), c);
    EXPECT_EQ(a->place.Get(), &board.transform());
    ASSERT_EQ(a->others.size(), 3u);
    EXPECT_EQ(a->others[0].Get(), c);
    EXPECT_EQ(a->others[1].Get(), b);  // an object path taken as its probe
    EXPECT_EQ(a->others[2].Get(), nullptr);
    // The path starts at Car: the first ".." is Board, the second the level of the roots, and
    // "Other" is found there. The field wants a probe, so it receives the one on that object.
    EXPECT_EQ(b->buddy.Get(), c);
    // A leading slash starts at the roots instead. Car is inactive and is found all the same.
    EXPECT_EQ(c->target.Get(), &car);

    // Waking runs create and enable in file order, depth first; the inactive child waits.
    Scene& scene = Scene::Active();
    // Adding a root to the scene is what wakes its tree; until here the journal was empty.
    for (SceneObject* r : built.roots)
        scene.AddRoot(*r);
    // Each object gets Awake and OnEnable before the next root begins. B is missing because Car is
    // inactive, and no Start appears because starts wait for a frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake A", "OnEnable A", "Awake C", "OnEnable C",
                                                   "Awake D", "OnEnable D"}));
    // One frame runs the pending starts, and D, the last root, comes last.
    fixture.runner.Step();
    EXPECT_EQ(Journal().back(), "Start D");
}

TEST_F(SceneLoaderTest, ShippedDataFailsOnAnyProblemPatchedDataLogsAndLoadsTheRest) {
    struct Case {
        const char* what;
        const char* fields;       // the fields of a probe labelled "X"
        const char* extraObject;  // a second root, or ""
        const char* problem;
    };
    // Each row breaks exactly one thing and keeps "count": 5 intact. The single problem can then
    // be matched by its text, and the count shows afterwards that the probe was still filled.
    const Case cases[] = {
        {"unknown type", R"("count": 5)",
         R"(,{"name": "B", "components": [{"type": "Game.Nope"}]})", "unknown type \"Game.Nope\""},
        {"unknown field", R"("count": 5, "speeed": 1)", "", "unknown field \"speeed\""},
        {"dangling id", R"("count": 5, "buddy": {"ref": 99})", "",
         "no object or component with id 99"},
        {"bad path", R"("count": 5, "target": {"path": "Nowhere"})", "",
         "no object at path \"Nowhere\""},
        {"wrong kind", R"("count": 5, "speed": "fast")", "", "expected number, got string"},
        {"not a component", R"("count": 5)",
         R"(,{"name": "B", "components": [{"type": "SceneTest.Cull"}]})", "not a component"},
        {"unknown layer", R"("count": 5)", R"(,{"name": "B", "layer": "Lava"})",
         "no layer \"Lava\""},
        {"unknown tag", R"("count": 5)", R"(,{"name": "B", "tag": "Boss"})", "no tag \"Boss\""},
        {"duplicate id", R"("count": 5)", R"(,{"id": 1, "name": "B"})", "id 1 is used twice"},
        {"unknown key", R"("count": 5)", R"(,{"name": "B", "colour": 1})",
         "unknown key \"colour\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row's fields follow the label of probe X, and an extra object brings its own leading
        // comma. The "dangling id" row gives {"label": "X", "count": 5, "buddy": {"ref": 99}} and
        // no second root.
        const std::string text = std::string(R"({"schema": 1, "objects": [{"id": 1, "name": "A",
            "components": [{"type": "SceneTest.Probe", "fields": {"label": "X", )") +
                                 c.fields + "}}]}" + c.extraObject + "]}";
        // The load has to throw. Reaching the line after it is recorded as a failure, but the
        // patched half of the case still runs.
        try {
            SceneLoader::BuildText(text, DataSource::Shipped, "shipped");
            ADD_FAILURE() << "shipped data loaded";
        } catch (const SceneLoadError& e) {
            // An assertion that stops the test, because the next line reads the first element.
            ASSERT_EQ(e.problems().size(), 1u) << e.what();
            EXPECT_NE(e.problems()[0].find(c.problem), std::string::npos) << e.what();
        }

        // Started after the shipped attempt, so the warning found below must come from the patched
        // load.
        Log::Capture log;
        BuiltTrees built = SceneLoader::BuildText(text, DataSource::Patched, "patched");
        ASSERT_EQ(built.problems.size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.problem)) << log.Text();
        // Root 0 is object A in each row. In the "duplicate id" row too, the first user of id 1
        // keeps its place and its data.
        Probe* p = built.roots[0]->GetComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->count, 5);  // the rest loaded
        // BuildText leaves the trees outside any scene, so they are removed here before the next
        // row builds its own.
        for (SceneObject* r : built.roots)
            DestroyImmediate(r);
    }
}

TEST_F(SceneLoaderTest, FilesThatAreNoSceneAreFormatErrors) {
    // Each text is wrong in its outer shape: the top level, the schema, the choice of "root" or
    // "objects", or the kind of a structural key. The last one breaks off inside the array and is
    // not even complete JSON.
    const std::pair<const char*, const char*> cases[] = {
        {R"([1, 2])", "is a JSON object"},
        {R"({"objects": []})", "no \"schema\""},
        {R"({"schema": 2, "objects": []})", "schema 2 is not supported"},
        {R"({"schema": 1})", "neither \"root\" nor \"objects\""},
        {R"({"schema": 1, "root": {}, "objects": []})", "both"},
        {R"({"schema": 1, "objects": [{"components": {}}]})", "\"components\" must be an array"},
        {R"({"schema": 1, "objects": [{"children": [3]}]})", "must be a JSON object"},
        {R"({"schema": 1, "objects": [)", ""},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // The data source decides how problems inside a scene are treated, not whether the file is
        // a scene, so patched data is refused here just as shipped data is.
        for (DataSource source : {DataSource::Shipped, DataSource::Patched}) {
            try {
                SceneLoader::BuildText(text, source, "bad");
                ADD_FAILURE() << "loaded";
            } catch (const SceneFormatError& e) {
                EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            }
        }
    }
}

}  // namespace
