// Mesh combining: each merged child keeps its own texture's place in the packed texture (paired
// by object, whatever order the filters and renderers come in), wheels are left whole, and the
// merged mesh sits where the children were.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "game/board/combine_mesh.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

struct MeshCombineTest : ::testing::Test {
    Engine::HeadlessRunner runner{1.0 / 60.0, Engine::ApplicationOptions{""}};
    Engine::SceneObject* car = nullptr;

    void SetUp() override {
        car = Engine::SceneObject::Create("Car");
        car->transform().SetPosition({10, 0, 0});
        car->SetActive(false);
    }

    /// A one-triangle child at `at` (UVs at the corners) drawn with a texture of one colour.
    /// `rendererFirst` adds the renderer before the filter.
    Engine::SceneObject* Part(const std::string& name, Vector3 at, Engine::Color32 colour,
                              Engine::Transform* parent = nullptr, bool rendererFirst = false) {
        Engine::SceneObject* o =
            Engine::SceneObject::Create(name, parent ? *parent : car->transform());
        o->transform().SetLocalPosition(at);
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        mesh->SetUVs({{0, 0}, {0, 1}, {1, 0}});
        mesh->SetTriangles({0, 1, 2});
        auto tex = std::make_shared<Engine::Texture2D>(16, 16);
        tex->Fill(colour);
        auto mat = std::make_shared<Engine::Material>(Engine::Shader::Find("Lit/Diffuse"));
        mat->SetMainTexture(tex);
        mat->SetColor(Engine::Color(1, 0.5f, 0.5f, 1));
        auto addRenderer = [&] { o->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(mat); };
        if (rendererFirst) addRenderer();
        o->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
        if (!rendererFirst) addRenderer();
        return o;
    }
    void Step() { runner.StepFrames(1); }
};

// The packed texture's colour under a texture coordinate.
Engine::Color32 Sample(const Engine::Texture2D& t, Vector2 uv) {
    return t.GetPixel32(static_cast<int>(uv.x * t.width()), static_cast<int>(uv.y * t.height()));
}

TEST_F(MeshCombineTest, ChildrenMergeWithTheirOwnTexturesAndWheelsStayWhole) {
    const Engine::Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // A wheel first, so index matching would hand its texture to the body; the roof adds its
    // components in the other order.
    Engine::SceneObject* wheel = Part("Wheel_FL", {0, 0, 2}, blue);
    Engine::SceneObject* hub = Part("Hub", {0, 0, 0}, blue, &wheel->transform());
    Engine::SceneObject* body = Part("Body", {0, 0, 0}, red);
    Engine::SceneObject* roof = Part("Roof", {0, 2, 0}, green, nullptr, true);
    auto* combine = car->AddComponent<Game::CombineMesh>();
    car->SetActive(true);
    Step();
    ASSERT_TRUE(combine->started());

    auto* filter = car->GetComponent<Engine::MeshFilter>();
    auto* renderer = car->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    const Engine::Mesh& merged = *filter->sharedMesh;
    ASSERT_EQ(merged.vertexCount(), 6);  // body and roof only
    EXPECT_EQ(merged.subMeshCount(), 1);
    EXPECT_EQ(merged.triangles(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));

    // Positions in the car's own space; each part's texture coordinates land on its colour.
    const auto material = renderer->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader()->name(), "Lit/Diffuse");
    EXPECT_EQ(material->color(), Engine::Color(1, 0.5f, 0.5f, 1));
    const auto atlas = std::dynamic_pointer_cast<const Engine::Texture2D>(material->mainTexture());
    ASSERT_NE(atlas, nullptr);
    EXPECT_LE(atlas->width(), Game::CombineMesh::kAtlasSize);
    const struct {
        int first;
        Vector3 offset;
        Engine::Color32 colour;
    } expected[] = {{0, {0, 0, 0}, red}, {3, {0, 2, 0}, green}};
    for (const auto& e : expected) {
        for (int k = 0; k < 3; ++k) {
            const int i = e.first + k;
            const Vector3 local = merged.vertices()[i] - e.offset;
            EXPECT_NEAR(local.x + local.y + local.z, k == 0 ? 0.0f : 1.0f, 1e-4f) << i;
        }
        // The triangle's centroid samples well inside its packed rectangle.
        const Vector2 c =
            (merged.uv()[e.first] + merged.uv()[e.first + 1] + merged.uv()[e.first + 2]) / 3.0f;
        EXPECT_EQ(Sample(*atlas, c), e.colour);
    }

    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(roof->activeSelf());
    // The wheel and its hub keep their own meshes, untouched, and stay active.
    EXPECT_TRUE(wheel->activeSelf());
    EXPECT_TRUE(hub->activeSelf());
    EXPECT_EQ(wheel->GetComponent<Engine::MeshFilter>()->sharedMesh->uv()[1], Vector2(0, 1));
    // Shared meshes are not rewritten for the merge.
    EXPECT_EQ(body->GetComponent<Engine::MeshFilter>()->sharedMesh->uv()[1], Vector2(0, 1));
}

TEST_F(MeshCombineTest, AChildWithoutARendererOrMeshIsLeftAsItIs) {
    Engine::SceneObject* body = Part("Body", {0, 0, 0}, {255, 0, 0, 255});
    Engine::SceneObject* ghost = Engine::SceneObject::Create("Ghost", car->transform());
    ghost->AddComponent<Engine::MeshFilter>()->sharedMesh =
        body->GetComponent<Engine::MeshFilter>()->sharedMesh;
    Engine::SceneObject* empty = Engine::SceneObject::Create("Empty", car->transform());
    empty->AddComponent<Engine::MeshRenderer>();
    empty->AddComponent<Engine::MeshFilter>();
    car->AddComponent<Game::CombineMesh>();
    car->SetActive(true);
    Step();
    EXPECT_EQ(car->GetComponent<Engine::MeshFilter>()->sharedMesh->vertexCount(), 3);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(ghost->activeSelf());
    EXPECT_TRUE(empty->activeSelf());
}

TEST_F(MeshCombineTest, NothingToMergeAddsNothing) {
    Part("Wheel_R", {0, 0, 0}, {0, 0, 255, 255});
    car->AddComponent<Game::CombineMesh>();
    car->SetActive(true);
    Step();
    EXPECT_EQ(car->GetComponent<Engine::MeshFilter>(), nullptr);
    EXPECT_EQ(car->GetComponent<Engine::MeshRenderer>(), nullptr);
}

}  // namespace
