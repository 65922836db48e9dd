// The thick line's mesh for a few point lists: segment quads as wide as their points, bevel or
// round joins on the outer side of a turn, round caps where the end point asks for them,
// repeated points ignored; and the renderer rebuilds only after SetDirty.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/thick_line_renderer.h"

namespace Engine {
namespace {

LinePoint P(float x, float z, int rounded = 0, float width = 0.2f) {
    return {{x, 0, z}, width, Color::White(), rounded};
}

TEST(ThickLineTest, MeshSizesForPointLists) {
    struct Case {
        const char* what;
        std::vector<LinePoint> points;
        int vertices, triangles;
    };
    const Case cases[] = {
        {"no points", {}, 0, 0},
        {"one plain point", {P(0, 0)}, 0, 0},
        {"one rounded point: a disc", {P(0, 0, 5)}, 1 + 11, 10},
        {"a straight segment", {P(0, 0), P(0, 1)}, 4, 2},
        {"repeated points count once", {P(0, 0), P(0, 0), P(0, 1), P(0, 1)}, 4, 2},
        {"a rounded start: cap of 10", {P(0, 0, 10), P(0, 1)}, 4 + 12, 2 + 10},
        {"both ends rounded", {P(0, 0, 3), P(0, 1, 3)}, 4 + 5 + 5, 2 + 3 + 3},
        {"a plain turn: one bevel", {P(0, 0), P(0, 1), P(1, 1)}, 8 + 3, 4 + 1},
        {"a rounded turn", {P(0, 0), P(0, 1, 4), P(1, 1)}, 8 + 6, 4 + 4},
        {"straight on: no join", {P(0, 0), P(0, 1), P(0, 2)}, 8, 4},
    };
    for (const auto& c : cases) {
        Mesh m;
        ThickLineRenderer::BuildMesh(c.points, {0, 1, 0}, m);
        EXPECT_EQ(m.vertexCount(), c.vertices) << c.what;
        EXPECT_EQ(m.GetTriangles().size(), std::size_t(c.triangles) * 3) << c.what;
        EXPECT_TRUE(m.colors().size() == m.vertices().size()) << c.what;
    }
}

TEST(ThickLineTest, GeometryFollowsWidthsTurnsAndCaps) {
    Mesh m;
    // Up the Z axis, then a right turn towards +X.
    ThickLineRenderer::BuildMesh({P(0, 0, 0, 0.4f), P(0, 2, 4, 0.2f), P(2, 2, 0, 0.2f)}, {0, 1, 0},
                                 m);
    const auto& v = m.vertices();
    // First segment: left/right of travel at half of each end's width.
    EXPECT_EQ(v[0], Vector3(-0.2f, 0, 0));
    EXPECT_EQ(v[1], Vector3(0.2f, 0, 0));
    EXPECT_EQ(v[2], Vector3(-0.1f, 0, 2));
    EXPECT_EQ(v[3], Vector3(0.1f, 0, 2));
    // A right turn leaves its gap on the left: the round join's rim runs from the left of the
    // first segment to the left of the second, at the point's half width.
    const Vector3 corner(0, 0, 2);
    for (int i = 9; i < m.vertexCount(); ++i) {
        EXPECT_NEAR(Vector3::Distance(v[i], corner), 0.1f, 1e-5f) << i;
        EXPECT_LE(v[i].x, 1e-5f) << "left of the first segment";
        EXPECT_GE(v[i].z, 2 - 1e-5f) << "ahead of the turn";
    }
    EXPECT_EQ(v[9], Vector3(-0.1f, 0, 2));
    EXPECT_EQ(v.back(), Vector3(0, 0, 2.1f));
    for (const auto& n : m.normals())
        EXPECT_EQ(n, Vector3(0, 1, 0));

    Mesh capped;
    ThickLineRenderer::BuildMesh({P(0, 0, 8, 0.2f), P(0, 1)}, {0, 1, 0}, capped);
    // The start cap bulges behind the first point, never ahead of it.
    float minZ = 0;
    for (int i = 4; i < capped.vertexCount(); ++i) {
        EXPECT_LE(capped.vertices()[i].z, 1e-5f);
        minZ = std::min(minZ, capped.vertices()[i].z);
    }
    EXPECT_NEAR(minZ, -0.1f, 1e-5f);
}

TEST(ThickLineTest, RendererRebuildsOnlyWhenMarkedDirty) {
    HeadlessRunner runner;
    auto* line = SceneObject::Create("road")->AddComponent<ThickLineRenderer>();
    line->SetPoints({P(0, 0), P(0, 1)});
    auto mesh = line->BuiltMesh();
    EXPECT_EQ(mesh->vertexCount(), 4);
    line->points().push_back(P(0, 2));
    EXPECT_EQ(line->BuiltMesh()->vertexCount(), 4) << "not dirty: the old mesh stays";
    line->SetDirty();
    EXPECT_EQ(line->BuiltMesh()->vertexCount(), 8);
    EXPECT_EQ(line->BuiltMesh(), mesh) << "the same mesh, rebuilt in place";
    EXPECT_FALSE(line->dirty());
}

}  // namespace
}  // namespace Engine
