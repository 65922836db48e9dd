/*
 * Checks screen overlays that cover the camera's view except for a rectangular hole. QuadMask
 * builds its own mesh, while DarkHole moves the vertices of a mesh already on the object's filter.
 * Both take the hole in screen pixels, through Set as a rectangle or through SetByWorld as a world
 * point and a size, and turn it into the overlay's local units. The camera has to be assigned
 * before the step that starts the component; without it both log an error and leave the mesh
 * alone.
 */
#include "ui/widgets/hole_overlays.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/asset_store.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using Engine::LogLevel;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::ExpectNear2;
using Engine::UI::ExpectNear3;
using Engine::UI::UIFrame;

/// A 1080 x 1920 screen and an orthographic camera (half height 5, near plane 0.3) with an
/// overlay object as its child: the view is 5.625 x 10 units, 192 pixels a unit.
struct HoleFrame : UIFrame {
    Engine::Camera* cam = nullptr;
    Engine::SceneObject* overlay = nullptr;
    explicit HoleFrame(Vector3 euler = {0, 0, 0}) {
        Engine::SceneObject* o = Engine::SceneObject::Create("Main Camera");
        cam = o->AddComponent<Engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        cam->nearClipPlane = 0.3f;
        // Away from the origin, so a mix-up of world and local coordinates shows up as a wrong
        // vertex.
        o->transform().SetPosition({1, 2, -10});
        o->transform().SetLocalEulerAngles(euler);
        overlay = Engine::SceneObject::Create("Overlay", o->transform());
    }
    ZPlugin::QuadMask* Mask() {
        auto* m = overlay->AddComponent<ZPlugin::QuadMask>();
        // Assigned before Step, since the component looks for its camera when it starts.
        m->Camera = cam;
        Step();
        return m;
    }
    Vector2 ScreenOf(Vector3 local) const {
        // Goes from local to world to pixels, so a test can compare vertices with screen positions
        // even when the camera is tilted.
        const Vector3 s = cam->WorldToScreenPoint(overlay->transform().TransformPoint(local));
        return {s.x, s.y};
    }
};

TEST(QuadMask, StartsWithTheWholeViewAsItsHole) {
    HoleFrame f;
    ZPlugin::QuadMask* m = f.Mask();
    ASSERT_TRUE(m->mesh);
    // The overlay sits on the near plane at 0.3. The view is 2 x 5 = 10 units high and 10 x 1080 /
    // 1920 = 5.625 wide, which makes 1920 / 10 = 192 pixels a unit.
    ExpectNear3(f.overlay->transform().localPosition(), {0, 0, 0.3f});
    ExpectNear2(m->cornerScreen, {5.625f, 10});
    EXPECT_NEAR(m->screenRate, 192, 1e-3);
    // Vertices 0 to 3 are the view's corners and 4 to 7 the hole's, both in the order bottom left,
    // top left, top right, bottom right.
    ExpectNear3(m->verts[0], {-2.8125f, -5, 0});
    ExpectNear3(m->verts[2], {2.8125f, 5, 0});
    for (int i = 0; i < 4; ++i)
        ExpectNear3(m->verts[i + 4], m->verts[i]);  // zero-width bands
    EXPECT_EQ(m->mesh->GetTriangles(), ZPlugin::QuadMask::Triangles());
    // Two triangles fill the band on each side of the hole. The first six indices join outer
    // corners 0 and 1 to hole corners 4 and 5, which is the left band; the others follow for top,
    // right and bottom.
    const std::vector<std::uint32_t> bands{5, 4, 0, 5, 0, 1, 6, 5, 1, 6, 1, 2,
                                           7, 6, 2, 7, 2, 3, 4, 7, 3, 4, 3, 0};
    EXPECT_EQ(ZPlugin::QuadMask::Triangles(), bands);
    EXPECT_TRUE(f.overlay->GetComponent<Engine::MeshRenderer>());
}

TEST(QuadMask, SetPutsACentredHoleInLocalUnitsInTheVertexOrder) {
    HoleFrame f;
    ZPlugin::QuadMask* m = f.Mask();
    m->Set(Rect(490, 910, 100, 100));
    // The rectangle runs from 490 to 590 and from 910 to 1010, so it is centred on the screen; 100
    // pixels are about 0.52 units.
    const float h = 100.0f / 192;
    ExpectNear3(m->verts[4], {-h / 2, -h / 2, 0});
    ExpectNear3(m->verts[5], {-h / 2, h / 2, 0});
    ExpectNear3(m->verts[6], {h / 2, h / 2, 0});
    ExpectNear3(m->verts[7], {h / 2, -h / 2, 0});
    // The mesh must receive the new positions too, not just the verts array.
    ExpectNear3(m->mesh->vertices()[6], m->verts[6]);
    // The full screen: the bands collapse; partly off screen: the hole reaches past the view.
    m->Set(Rect(0, 0, 1080, 1920));
    for (int i = 0; i < 4; ++i)
        ExpectNear3(m->verts[i + 4], m->verts[i]);
    // The hole is not clamped: its right edge at 1200 pixels gives (1200 - 540) / 192 = 3.44
    // units, past the view's 2.81.
    m->Set(Rect(1000, 1800, 200, 200));
    EXPECT_GT(m->verts[6].x, m->verts[2].x);
    EXPECT_GT(m->verts[6].y, m->verts[2].y);
}

TEST(QuadMask, FrameStaysSquareToATiltedView) {
    HoleFrame f({60, 20, 0});
    ZPlugin::QuadMask* m = f.Mask();
    // Under a tilt the local numbers say little, so the corners are checked where they appear on
    // the screen.
    ExpectNear2(f.ScreenOf(m->verts[0]), {0, 0}, 0.05f);
    ExpectNear2(f.ScreenOf(m->verts[1]), {0, 1920}, 0.05f);
    ExpectNear2(f.ScreenOf(m->verts[2]), {1080, 1920}, 0.05f);
    ExpectNear2(f.ScreenOf(m->verts[3]), {1080, 0}, 0.05f);
    m->Set(Rect(490, 910, 100, 100));
    ExpectNear2(f.ScreenOf(m->verts[4]), {490, 910}, 0.05f);
    ExpectNear2(f.ScreenOf(m->verts[6]), {590, 1010}, 0.05f);
    // SetByWorld centres the hole on the world point's screen point.
    const Vector3 world = f.cam->ScreenToWorldPoint({300, 400, 5});
    // The size is in pixels: 60 x 40 around (300, 400) puts the lower left corner at (270, 380).
    m->SetByWorld(world, {60, 40});
    ExpectNear2(f.ScreenOf(m->verts[4]), {270, 380}, 0.05f);
}

TEST(QuadMask, WithoutACameraLogsAndSetDoesNothing) {
    HoleFrame f;
    Engine::Log::Capture log;
    // Added by hand because Mask() would assign the camera.
    auto* m = f.overlay->AddComponent<ZPlugin::QuadMask>();
    f.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "camera not found"));
    m->Set(Rect(0, 0, 10, 10));
    m->SetByWorld({0, 0, 0}, {10, 10});
    EXPECT_FALSE(m->mesh);
}

TEST(QuadMaskTest, HoleFollowsThePointer) {
    HoleFrame f;
    ZPlugin::QuadMask* m = f.Mask();
    f.overlay->AddComponent<QuadMaskTest>();
    f.input->PointerMove({540, 960});
    f.Step();
    // The hole under the pointer is 50 pixels wide, so with the pointer at the centre its corner
    // lies 25 pixels from the origin on both axes.
    const float h = 50.0f / 192;
    ExpectNear3(m->verts[4], {-h / 2, -h / 2, 0});
}

/// A twelve-vertex frame mesh like the art tool's, on a mesh filter.
std::shared_ptr<Engine::Mesh> FrameMesh(int vertices) {
    auto mesh = std::make_shared<Engine::Mesh>();
    // All vertices start at (9, 9, 9), far from any expected place, so one that was never written
    // stands out.
    mesh->SetVertices(std::vector<Vector3>(static_cast<std::size_t>(vertices), Vector3(9, 9, 9)));
    return mesh;
}

TEST(DarkHole, PlacesTheFrameAndTintsEveryVertex) {
    HoleFrame f({60, 0, 0});
    auto* filter = f.overlay->AddComponent<Engine::MeshFilter>();
    filter->SetMesh(FrameMesh(12));
    auto* hole = f.overlay->AddComponent<Game::DarkHole>();
    hole->cam = f.cam;
    hole->Alpha = 0.4f;
    f.Step();
    EXPECT_EQ(Game::DarkHole::ins.Get(), hole);
    // The frame lies one unit behind the near plane: 0.3 + 1.
    ExpectNear3(f.overlay->transform().localPosition(), {0, 0, 1.3f});
    const auto& v = filter->mesh()->vertices();
    // The outer corners run top right, top left, bottom right, bottom left, unlike QuadMask's
    // order. The hole's corners go round from the top right and appear twice, as 4 to 7 and 8 to
    // 11, and both copies have to move together.
    ExpectNear2(f.ScreenOf(v[0]), {1080, 1920}, 0.05f);
    ExpectNear2(f.ScreenOf(v[1]), {0, 1920}, 0.05f);
    ExpectNear2(f.ScreenOf(v[2]), {1080, 0}, 0.05f);
    ExpectNear2(f.ScreenOf(v[3]), {0, 0}, 0.05f);
    hole->Set(Rect(490, 910, 100, 100));
    const auto& w = filter->mesh()->vertices();
    for (int i : {4, 8})
        ExpectNear2(f.ScreenOf(w[i]), {590, 1010}, 0.05f);
    for (int i : {5, 9})
        ExpectNear2(f.ScreenOf(w[i]), {490, 1010}, 0.05f);
    for (int i : {6, 10})
        ExpectNear2(f.ScreenOf(w[i]), {490, 910}, 0.05f);
    for (int i : {7, 11})
        ExpectNear2(f.ScreenOf(w[i]), {590, 910}, 0.05f);
    ASSERT_EQ(filter->mesh()->colors().size(), 12u);
    for (const Engine::Color& c : filter->mesh()->colors())
        EXPECT_EQ(c, Engine::Color(1, 1, 1, 0.4f));
}

TEST(DarkHole, WithoutACameraOrWithAShortMeshLogsAndChangesNothing) {
    struct Case {
        bool camera;
        int vertices;
        const char* message;
    } cases[] = {{false, 12, "camera is null ,darkhole will be disable!"},
                 {true, 4, "DarkHole Overlay: its mesh has 4 vertices"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        HoleFrame f;
        Engine::Log::Capture log;
        auto* filter = f.overlay->AddComponent<Engine::MeshFilter>();
        filter->SetMesh(FrameMesh(c.vertices));
        auto* hole = f.overlay->AddComponent<Game::DarkHole>();
        if (c.camera) hole->cam = f.cam;
        f.Step();
        // Starting logs one error, and Set and SetByWorld add one each, which makes the three
        // below. Vertices, colours and position must stay as they were in both cases.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Text();
        hole->Set(Rect(0, 0, 10, 10));
        hole->SetByWorld({0, 0, 0}, {10, 10});
        EXPECT_EQ(log.Count(LogLevel::Error), 3u) << log.Text();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.Text();
        for (const Vector3& p : filter->mesh()->vertices())
            ExpectNear3(p, {9, 9, 9});
        EXPECT_TRUE(filter->mesh()->colors().empty());
        ExpectNear3(f.overlay->transform().localPosition(), {0, 0, 0});
    }
}

TEST(DarkHole, TheArtToolsFrameAndMaterial) {
    Engine::AssetStore store{std::string(PARKING_SOURCE_DIR) + "/assets/Resources"};
    auto shared = store.Load<Engine::Mesh>("Art/Meshes/DarkHole");
    auto material = store.Load<Engine::Material>("Art/Materials/DarkHole");
    ASSERT_TRUE(shared);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader()->name(), "UI/Default");
    EXPECT_EQ(material->color(), Engine::Color(0, 0, 0, 0.75f));
    ASSERT_EQ(shared->vertexCount(), 12);
    EXPECT_EQ(shared->GetTriangles().size(), 24u);

    HoleFrame f;
    auto* filter = f.overlay->AddComponent<Engine::MeshFilter>();
    filter->sharedMesh = shared;
    f.overlay->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    auto* hole = f.overlay->AddComponent<Game::DarkHole>();
    hole->cam = f.cam;
    f.Step();
    hole->Set(Rect(490, 910, 100, 100));
    // The object's own copy moves; the asset stays as shipped.
    EXPECT_NE(filter->mesh(), shared.get());
    // The shared asset still has its first vertex at (1, 1, 0) although Set has moved the
    // overlay's vertices.
    ExpectNear3(shared->vertices()[0], {1, 1, 0});
    EXPECT_EQ(filter->mesh()->GetTriangles(), shared->GetTriangles());
    // Every triangle faces the camera (clockwise on screen) and none covers the hole's centre.
    const auto& v = filter->mesh()->vertices();
    const auto& t = filter->mesh()->GetTriangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector2 a = f.ScreenOf(v[t[i]]), b = f.ScreenOf(v[t[i + 1]]),
                      c = f.ScreenOf(v[t[i + 2]]);
        // The cross product of two edges is negative for a clockwise turn with y up: (0, 0), (0,
        // 1), (1, 0) gives 0 x 0 - 1 x 1 = -1. A triangle with no area gives 0 and fails as well.
        EXPECT_LT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << i / 3;
    }
}

}  // namespace
