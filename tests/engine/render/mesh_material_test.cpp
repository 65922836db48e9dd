// Meshes built by code (checked attribute counts and indices, sub-meshes, normals, combining with
// matrices) and the mesh filter's instance; materials (defaults, named properties, globals, copies
// that are other materials) and shaders by name.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"

namespace Engine {
namespace {

// Shared by the mesh tests, which rely on what it lacks as well as what it has: one sub-mesh,
// three vertices with UVs, but no normals or colours. Positions go in first because triangle
// indices are checked against the vertex count.
std::shared_ptr<Mesh> Triangle() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m->SetUVs({{0, 0}, {0, 1}, {1, 0}});
    m->SetTriangles({0, 1, 2});
    return m;
}

TEST(MeshTest, RejectsBadTrianglesAndMismatchedAttributesWithoutChange) {
    auto m = Triangle();
    // Read after the setup calls, so the equality further down shows that a rejected call leaves
    // even the version alone.
    const auto before = m->version();
    // Each call breaks one rule: two indices make no whole triangle, index 3 is past the last of
    // three vertices, one normal cannot serve three vertices, and sub-mesh 1 does not exist.
    EXPECT_THROW(m->SetTriangles({0, 1}), std::invalid_argument);
    EXPECT_THROW(m->SetTriangles({0, 1, 3}), std::out_of_range);
    EXPECT_THROW(m->SetNormals({{0, 0, 1}}), std::invalid_argument);
    EXPECT_THROW(m->GetTriangles(1), std::out_of_range);
    EXPECT_EQ(m->GetTriangles(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(m->version(), before);

    // New positions drop attributes whose count no longer fits.
    m->SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}});
    EXPECT_TRUE(m->uv().empty());
    EXPECT_GT(m->version(), before);
    EXPECT_EQ(m->bounds().size(), Vector3(2, 2, 0));
    // Writing sub-mesh 2 of a one-sub-mesh mesh grows the list to three and leaves the skipped one
    // empty. Index 3 is accepted now that there are four vertices.
    m->SetTriangles({1, 3, 2}, 2);
    EXPECT_EQ(m->subMeshCount(), 3);
    EXPECT_TRUE(m->GetTriangles(1).empty());
}

TEST(MeshTest, NormalsOfClockwiseTrianglesFaceTheViewer) {
    auto quad = Primitives::Quad();
    // Clearing the normals first means the check cannot pass on those the quad was built with.
    quad->SetNormals({});
    quad->RecalculateNormals();
    for (const auto& n : quad->normals())
        EXPECT_EQ(n, Vector3(0, 0, -1));
    auto box = Primitives::Box({2, 2, 2});
    auto given = box->normals();
    box->RecalculateNormals();  // shared-corner faces are split, so each face keeps its own
    EXPECT_EQ(box->normals(), given);
}

TEST(MeshTest, CombineAppliesEachMatrixAndKeepsOrMergesSubMeshes) {
    auto tri = Triangle();
    auto quad = Primitives::Quad({2, 2});
    std::vector<CombineInstance> parts{
        {tri, -1, Matrix4x4::Translate({10, 0, 0})},
        {quad, -1, Matrix4x4::TRS({0, 5, 0}, Quaternion::Euler({0, 90, 0}), {1, 1, 1})},
    };
    Mesh merged;
    merged.CombineMeshes(parts, true);
    // Three triangle vertices come first, then four from the quad, so the quad's vertex k lands at
    // 3 + k.
    ASSERT_EQ(merged.vertexCount(), 7);
    EXPECT_EQ(merged.subMeshCount(), 1);
    EXPECT_EQ(merged.vertices()[2], Vector3(11, 0, 0));
    // The quad's (-1, -1, 0) corner turned a quarter about Y and lifted by 5.
    EXPECT_EQ(merged.vertices()[3], Vector3(0, 4, 1));
    // The quad's own indices 0, 1, 2, 2, 3, 0 move up by the three vertices before them.
    EXPECT_EQ(merged.GetTriangles(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 5, 6, 3}));
    // The quad faces -Z, and the quarter turn about Y that takes +Z to +X takes -Z to -X. The lift
    // by 5 must not enter into a direction.
    EXPECT_EQ(merged.normals()[3], Vector3(-1, 0, 0)) << "normals turn with the matrix";
    EXPECT_EQ(merged.normals()[0], Vector3(0, 1, 0)) << "missing normals are filled";
    EXPECT_EQ(merged.colors()[0], Color::White()) << "missing colours are filled";
    EXPECT_EQ(merged.uv()[5], Vector2(1, 1));

    Mesh separate;
    separate.CombineMeshes(parts, false);
    EXPECT_EQ(separate.subMeshCount(), 2);
    // Sub-meshes share one vertex list, so the second still counts from 3 rather than from 0.
    EXPECT_EQ(separate.GetTriangles(1), (std::vector<std::uint32_t>{3, 4, 5, 5, 6, 3}));

    Mesh scaled;
    // Scaling Z by -1 turns the quad's normal (0, 0, -1) into (0, 0, 1).
    scaled.CombineMeshes(std::vector<CombineInstance>{{quad, 0, Matrix4x4::Scale({1, 1, -1})}});
    EXPECT_EQ(scaled.normals()[0], Vector3(0, 0, 1)) << "a mirror flips the normal";
}

TEST(MeshTest, FilterInstanceIsACopyMadeOnFirstAccess) {
    HeadlessRunner runner;
    auto shared = Triangle();
    auto* o = SceneObject::Create("o");
    auto* f = o->AddComponent<MeshFilter>();
    f->sharedMesh = shared;
    Mesh* own = f->mesh();
    EXPECT_NE(own, shared.get());
    EXPECT_NE(own->id(), shared->id());
    EXPECT_EQ(f->mesh(), own);
    own->SetVertices({{5, 5, 5}, {0, 1, 0}, {1, 0, 0}});
    EXPECT_EQ(shared->vertices()[0], Vector3(0, 0, 0)) << "the shared mesh is untouched";
    // Making the copy also redirects sharedMesh to it, so only the local pointer here still
    // reaches the original.
    EXPECT_EQ(f->sharedMesh.get(), own);
}

TEST(MaterialTest, PropertiesDefaultsGlobalsAndCopies) {
    // Globals are static state that outlives a test, so they are cleared at both ends; a leftover
    // would otherwise show through in the default values read below.
    Shader::ClearGlobals();
    Material m(Shader::Find("Unlit/Texture"));
    EXPECT_EQ(m.color(), Color::White());
    EXPECT_EQ(m.GetColor("_TintColor"), Color::Clear());
    EXPECT_EQ(m.mainTexture(), nullptr);
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(m.renderQueue(), kRenderQueueGeometry);

    Shader::SetGlobalColor("_Wind", Color(0.1f, 0.2f, 0.3f, 0.4f));
    // A lookup tries the material's own value, then the global, then a default. HasProperty
    // reports just the first, hence false while the global is readable.
    EXPECT_EQ(m.GetColor("_Wind"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetVector("_Wind"), Vector4(0.1f, 0.2f, 0.3f, 0.4f)) << "one slot per name";
    EXPECT_FALSE(m.HasProperty("_Wind"));
    m.SetColor("_Wind", Color::Red());
    EXPECT_EQ(m.GetColor("_Wind"), Color::Red()) << "the material's own value wins";

    auto tex = std::make_shared<Texture2D>(2, 2);
    m.SetMainTexture(tex);
    m.SetMainTextureOffset({0.5f, 0});
    m.SetFloat("_Cutoff", 0.25f);
    Material copy(m);
    // The copy points at the same texture object; values such as _Cutoff are separate, as the
    // later write to the copy shows.
    EXPECT_EQ(copy.mainTexture(), tex);
    EXPECT_EQ(copy.mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_EQ(copy.GetFloat("_Cutoff"), 0.25f);
    EXPECT_NE(&copy, &m);
    copy.SetFloat("_Cutoff", 1);
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0.25f);

    Material other(Shader::Find("Lit/Diffuse"));
    other.CopyPropertiesFromMaterial(m);
    EXPECT_EQ(other.shader()->name(), "Lit/Diffuse") << "the shader stays";
    // The global _Wind is still set to another colour, so red can only have come from the copied
    // properties.
    EXPECT_EQ(other.GetColor("_Wind"), Color::Red());
    m.SetShader(Shader::Find("UI/Default"));
    // The queue follows the shader: geometry under Unlit/Texture, transparent once UI/Default
    // replaces it.
    EXPECT_EQ(m.renderQueue(), kRenderQueueTransparent);
    Shader::ClearGlobals();
}

TEST(ShaderTest, FindsTheBuiltInNamesAndAnswersNullForOthers) {
    for (const char* name :
         {"Unlit/Sprite/Transparent", "Unlit/Sprite/Opaque", "UI/Default", "UI/Default-Grey",
          "Particles/Blended", "Road/ThickLine", "Lit/Diffuse", "Unlit/Texture"}) {
        auto s = Shader::Find(name);
        // Stops the test before the name is read through a null pointer.
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->name(), name);
    }
    EXPECT_EQ(Shader::Find("Legacy/Nothing"), nullptr);
    EXPECT_TRUE(Shader::Find("Unlit/Sprite/Transparent")->transparent());
    EXPECT_FALSE(Shader::Find("Unlit/Sprite/Opaque")->transparent());
    EXPECT_EQ(Shader::Find("UI/Default-Grey")->info().program, ShaderProgram::Grey);
}

}  // namespace
}  // namespace Engine
