/*
 * Steps a PotSprite in a headless runner and reads back the mesh and material it produces. Setters
 * only mark the sprite through _needUpdate, and the next frame does the rebuild, so each test
 * writes values, steps, then inspects. The mesh's version number shows whether a rebuild took
 * place. The last test gives the object its renderer and filter beforehand.
 */
#include "ui/sprite/pot_sprite.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using ZPlugin::PotSprite;

struct PotSpriteTest : ::testing::Test {
    Engine::HeadlessRunner runner{1.0 / 60.0, Engine::ApplicationOptions{""}};

    PotSprite* Make(Vector2 size) {
        Engine::SceneObject* o = Engine::SceneObject::Create("Background");
        auto* s = o->AddComponent<PotSprite>();
        // Written straight to the field, not through SetSize, so it has to happen before the first
        // frame builds the mesh.
        s->_size = size;
        return s;
    }
    void Step(int frames = 1) { runner.StepFrames(frames); }
};

TEST_F(PotSpriteTest, FirstFrameBuildsACentredQuadInWorldUnits) {
    PotSprite* s = Make({1080, 1920});
    s->Color = Engine::Color(0.5f, 0.25f, 1, 1);
    Step();

    auto* filter = s->GetComponent<Engine::MeshFilter>();
    auto* renderer = s->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    const Engine::Mesh& m = *filter->sharedMesh;
    // The filter must hold the sprite's own mesh, not a copy, or later rebuilds would not reach
    // the renderer.
    EXPECT_EQ(&m, s->mesh.get());
    // 100 size units make one world unit: 1080 gives a width of 10.8 and x of ±5.4, 1920 gives a
    // height of 19.2 and y of ±9.6. The order is bottom-left, top-left, top-right, bottom-right,
    // and the uv and index lists below depend on it.
    const std::vector<Vector3> want = {
        {-5.4f, -9.6f, 0}, {-5.4f, 9.6f, 0}, {5.4f, 9.6f, 0}, {5.4f, -9.6f, 0}};
    ASSERT_EQ(m.vertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(m.vertices()[i].x, want[i].x, 1e-5f) << i;
        EXPECT_NEAR(m.vertices()[i].y, want[i].y, 1e-5f) << i;
        EXPECT_EQ(m.vertices()[i].z, 0.0f);
    }
    EXPECT_EQ(m.uv(), (std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    // Two triangles share the diagonal from corner 0 to corner 2, both wound clockwise with x
    // right and y up.
    EXPECT_EQ(m.GetTriangles(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    ASSERT_EQ(m.colors().size(), 4u);
    for (const Engine::Color& c : m.colors())
        EXPECT_EQ(c, s->Color);
    EXPECT_NEAR(m.bounds().size().x, 10.8f, 1e-4f);
    EXPECT_NEAR(m.bounds().size().y, 19.2f, 1e-4f);
    EXPECT_EQ(renderer->sharedMaterial(), s->_material);
    EXPECT_EQ(s->_material->shader()->name(), "Unlit/Sprite/Opaque");
    EXPECT_FALSE(s->_needUpdate);
}

TEST_F(PotSpriteTest, OnlyARealChangeRebuildsAndOnlyOnce) {
    PotSprite* s = Make({200, 100});
    // Written before the first frame: applied by the first rebuild.
    auto tex = std::make_shared<Engine::Texture2D>(4, 4);
    s->SetTexture(tex);
    s->SetTransparent(true);
    Step();
    EXPECT_EQ(s->_material->mainTexture(), tex);
    EXPECT_EQ(s->_material->shader()->name(), "Unlit/Sprite/Transparent");
    // Baseline for the comparisons below: an equal version later means the mesh was left alone.
    const auto built = s->mesh->version();

    // The same values again: nothing marked, nothing rebuilt.
    s->SetSize({200, 100});
    s->SetTexture(tex);
    s->SetTransparent(true);
    // The setters compare with the current value, so repeating one does not set the flag.
    EXPECT_FALSE(s->_needUpdate);
    Step();
    EXPECT_EQ(s->mesh->version(), built);

    // Several changes in one frame: one rebuild at its end.
    s->SetSize({400, 100});
    s->SetTexture(nullptr);
    s->SetTransparent(false);
    EXPECT_TRUE(s->_needUpdate);
    Step();
    const auto rebuilt = s->mesh->version();
    EXPECT_GT(rebuilt, built);
    // 400 / 100 = 4 world units, so the rebuild used the new size.
    EXPECT_NEAR(s->mesh->bounds().size().x, 4.0f, 1e-5f);
    EXPECT_EQ(s->_material->mainTexture(), nullptr);
    EXPECT_EQ(s->_material->shader()->name(), "Unlit/Sprite/Opaque");
    // Idle frames after the rebuild must leave the version as it is, which shows the mark was used
    // up.
    Step(3);
    EXPECT_EQ(s->mesh->version(), rebuilt);
}

TEST_F(PotSpriteTest, KeepsARendererAndFilterAlreadyOnTheObject) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Background");
    auto* renderer = o->AddComponent<Engine::MeshRenderer>();
    auto* filter = o->AddComponent<Engine::MeshFilter>();
    auto* s = o->AddComponent<PotSprite>();
    Step();
    // One of each means the sprite took over the existing components; a second pair would draw the
    // quad apart from the renderer set up here.
    EXPECT_EQ(o->GetComponents<Engine::MeshRenderer>().size(), 1u);
    EXPECT_EQ(o->GetComponents<Engine::MeshFilter>().size(), 1u);
    EXPECT_EQ(renderer->sharedMaterial(), s->_material);
    EXPECT_EQ(filter->sharedMesh.get(), s->mesh.get());
}

}  // namespace
