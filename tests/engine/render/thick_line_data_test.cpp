// A thick line whose points come from scene data: they load with every field of a point, draw
// at once, survive a copy of the object, and write back to data that loads to the same line. A
// point with a misspelt field is a problem of shipped data.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/thick_line_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_loader.h"

namespace Engine {
namespace {

std::string SceneWithPoints(const std::string& points) {
    return R"({"schema": 1, "objects": [{"name": "Tip1", "components": [
        {"type": "Engine.ThickLineRenderer", "fields": {"points": )" +
           points + "}}]}]}";
}

ThickLineRenderer& LineOf(const BuiltTrees& built) {
    auto* line = built.roots.at(0)->GetComponent<ThickLineRenderer>();
    if (line == nullptr) throw std::runtime_error("no line");
    return *line;
}

void ExpectSamePoints(const std::vector<LinePoint>& a, const std::vector<LinePoint>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_FLOAT_EQ(a[i].width, b[i].width) << i;
        EXPECT_EQ(a[i].color, b[i].color) << i;
        EXPECT_EQ(a[i].rounded, b[i].rounded) << i;
    }
}

TEST(ThickLineData, PointsLoadDrawCopyAndWriteBackUnchanged) {
    HeadlessRunner runner;
    const std::string points = R"([
        {"position": [0, 0.45, -5], "width": 0.3, "color": [1, 1, 1, 0.5], "rounded": 10},
        {"position": [0, 0.45, 0], "width": 0.3, "color": [1, 1, 1, 0.5]},
        {"position": [2.5, 0.45, 5], "width": 0.25, "color": [0.5, 0.75, 1, 0.5], "rounded": 4}])";
    BuiltTrees built = SceneLoader::BuildText(SceneWithPoints(points), DataSource::Shipped, "tips");
    ThickLineRenderer& line = LineOf(built);
    ASSERT_EQ(line.points().size(), 3u);
    EXPECT_EQ(line.points()[2].position, Vector3(2.5f, 0.45f, 5));
    EXPECT_FLOAT_EQ(line.points()[2].width, 0.25f);
    EXPECT_EQ(line.points()[2].color, Color(0.5f, 0.75f, 1, 0.5f));
    EXPECT_EQ(line.points()[0].rounded, 10);
    EXPECT_EQ(line.points()[1].rounded, 0);         // omitted: the default
    EXPECT_FLOAT_EQ(line.points()[1].width, 0.3f);  // as given, not the default 0.2
    EXPECT_TRUE(line.dirty());
    EXPECT_TRUE(line.HasContent());
    EXPECT_GT(line.BuiltMesh()->vertexCount(), 0);

    // A copy of the object draws the same line.
    SceneObject* copy = Instantiate(*built.roots[0]);
    ASSERT_NE(copy, nullptr);
    ExpectSamePoints(copy->GetComponent<ThickLineRenderer>()->points(), line.points());

    // Written back as data, the points load again unchanged.
    const TypeInfo* type = TypeRegistry::Get().Find("Engine.ThickLineRenderer");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField("points");
    ASSERT_NE(field, nullptr);
    WriteContext w;
    const std::string written = JsonIO::Write(*field->write(&line, w), false);
    BuiltTrees again =
        SceneLoader::BuildText(SceneWithPoints(written), DataSource::Shipped, "tips again");
    ExpectSamePoints(LineOf(again).points(), line.points());

    for (SceneObject* root : {built.roots[0], again.roots[0], copy})
        DestroyImmediate(root);
}

TEST(ThickLineData, AMisspeltPointFieldFailsShippedData) {
    HeadlessRunner runner;
    try {
        SceneLoader::BuildText(SceneWithPoints(R"([{"position": [0, 0, 0], "widht": 0.3}])"),
                               DataSource::Shipped, "tips");
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        ASSERT_FALSE(e.problems().empty());
        EXPECT_NE(e.problems().front().find("widht"), std::string::npos) << e.problems().front();
    }
}

}  // namespace
}  // namespace Engine
