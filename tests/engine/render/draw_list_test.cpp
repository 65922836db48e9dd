// The front end's draw list as the null back end keeps it: which renderers each camera draws
// (culling mask, layer cull distances, the view, inactive and disabled renderers), the order of
// passes (cameras with a target texture first, then by depth) and of items (opaque first, then
// sorting layer, order in layer, hierarchy), and that materials are taken as they stood when the
// frame was drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace Engine {
namespace {

// Builds small scenes, runs a frame and reads back the list the null back end kept, without
// looking at pixels. Tests place cameras and quads through the helpers, set the fields in question
// and call Frame, which steps the runner and returns a reference to that list; Names turns one
// pass into object names so that a whole order can be compared at once. The list is written over
// by the next frame, so a test reads what it needs before calling Frame again.
struct DrawListTest : ::testing::Test {
    HeadlessRunner runner;
    // The shader decides the group a quad is drawn in: this one goes with the opaque items, the
    // sprite shader below with the blended ones that follow them.
    std::shared_ptr<const Material> opaque =
        std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    std::shared_ptr<const Material> blended =
        std::make_shared<Material>(Shader::Find("Unlit/Sprite/Transparent"));

    void SetUp() override {
        Screen::SetSize(540, 960);
        Graphics::SetBackend(nullptr);
        Graphics::Install(runner.app());
    }

    // depth orders the passes and has nothing to do with at.z. The rotation is left alone, so the
    // camera looks along +Z: from z = -10 it sees what stands at z = 0.
    Camera* MakeCamera(const char* name, Vector3 at, float depth = 0) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }

    MeshRenderer* MakeQuad(const char* name, Vector3 at, std::shared_ptr<const Material> m,
                           Transform* parent = nullptr) {
        auto* o = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
        // Set after the parent is known, and in world units: a child at (0, 0, 0) stands at the
        // origin wherever its parent is.
        o->transform().SetPosition(at);
        o->AddComponent<MeshFilter>()->sharedMesh = Primitives::Quad();
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }

    const DrawList& Frame() {
        runner.Step();
        return Graphics::nullBackend()->lastList();
    }

    static std::vector<std::string> Names(const CameraPass& pass) {
        std::vector<std::string> out;
        for (const auto& item : pass.items)
            out.push_back(item.renderer->sceneObject().name());
        return out;
    }
};

TEST_F(DrawListTest, OpaqueFirstThenSortingLayerOrderAndHierarchy) {
    ProjectSettings::Get().LoadFromText(R"({"sortingLayers": ["Back", "Default", "Front"]})");
    MakeCamera("cam", {0, 0, -10});
    auto* parent = MakeQuad("parent", {0, 0, 0}, blended);
    auto* child = MakeQuad("child", {0, 0, 0}, blended, &parent->transform());
    // The order of 50 does not move it back: opaque items come first, whatever order the blended
    // ones have.
    MakeQuad("wall", {0, 0, 1}, opaque)->sortingOrder = 50;
    MakeQuad("late sibling", {0, 0, 0}, blended);
    auto* under = MakeQuad("under", {0, 0, 0}, blended);
    under->sortingOrder = -1;
    auto* front = MakeQuad("front", {0, 0, 0}, blended);
    front->sortingLayerName = "Front";
    // The layer outranks the order: front with -100 still comes last, and back with 100 comes
    // before under with -1.
    front->sortingOrder = -100;
    auto* back = MakeQuad("back", {0, 0, 0}, blended);
    back->sortingLayerName = "Back";
    back->sortingOrder = 100;
    auto* unknown = MakeQuad("unknown layer", {0, 0, 0}, blended);
    unknown->sortingLayerName = "Nope";  // counts as Default
    child->sortingOrder = 0;

    const DrawList& list = Frame();
    ASSERT_EQ(list.passes.size(), 1u);
    EXPECT_EQ(Names(list.passes[0]),
              (std::vector<std::string>{"wall", "back", "under", "parent", "child", "late sibling",
                                        "unknown layer", "front"}));
    ProjectSettings::Get().ResetToDefaults();
}

TEST_F(DrawListTest, CamerasCullByMaskDistanceViewAndState) {
    Camera* cam = MakeCamera("cam", {0, 0, -10});
    cam->cullingMask = ~(1 << 5);
    // Measured from the camera at z = -10: the quad at z = 5 is 15 away and stays, the one at z =
    // 40 is 50 away and goes.
    cam->layerCullDistances[6] = 20;
    MakeQuad("seen", {0, 0, 0}, opaque);
    MakeQuad("masked", {0, 0, 0}, opaque)->sceneObject().SetLayer(5);
    auto* nearOne = MakeQuad("near on layer 6", {0, 0, 5}, opaque);
    nearOne->sceneObject().SetLayer(6);
    MakeQuad("far on layer 6", {0, 0, 40}, opaque)->sceneObject().SetLayer(6);
    MakeQuad("behind", {0, 0, -20}, opaque);
    MakeQuad("off to the side", {100, 0, 0}, opaque);
    MakeQuad("past far plane", {0, 0, 2000}, opaque);
    MakeQuad("inactive", {0, 0, 0}, opaque)->sceneObject().SetActive(false);
    MakeQuad("disabled", {0, 0, 0}, opaque)->SetEnabled(false);
    MakeQuad("no material", {0, 0, 0}, nullptr);
    auto* empty = MakeQuad("empty mesh", {0, 0, 0}, opaque);
    // A mesh without triangles gives no item, just as the quad without a material above gives
    // none.
    empty->GetComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>();

    const DrawList& list = Frame();
    ASSERT_EQ(list.passes.size(), 1u);
    // Each of the other quads fails a single test, so a check that stops working shows up here as
    // that quad's name.
    EXPECT_EQ(Names(list.passes[0]), (std::vector<std::string>{"seen", "near on layer 6"}));
}

TEST_F(DrawListTest, CamerasWithATargetGoFirstThenPassesFollowDepth) {
    // The shop's preview camera lies deeper than the UI that shows its picture, and still draws
    // first: the raw image shows this frame's picture, not the last one.
    Camera* ui = MakeCamera("ui", {0, 0, -10}, 5);
    // Clears depth only, so the picture of the world pass before it stays.
    ui->clearFlags = CameraClearFlags::Depth;
    Camera* world = MakeCamera("world", {0, 0, -10}, -1);
    // By depth alone the order would be world (-1), ui (5), shop (20); the target set below is
    // what brings the shop to the front.
    Camera* shop = MakeCamera("shop", {0, 0, -10}, 20);
    auto target = std::make_shared<RenderTexture>(128, 64);
    Graphics::SetTargetTexture(*shop, target);
    MakeQuad("quad", {0, 0, 0}, opaque);

    const DrawList& list = Frame();
    ASSERT_EQ(list.passes.size(), 3u);
    EXPECT_EQ(list.passes[0].camera.Get(), shop);
    EXPECT_EQ(list.passes[1].camera.Get(), world);
    EXPECT_EQ(list.passes[2].camera.Get(), ui);
    EXPECT_EQ(list.passes[0].target, target);
    EXPECT_EQ(list.passes[0].targetWidth, 128);
    EXPECT_EQ(list.passes[0].pixelRect, Rect(0, 0, 128, 64));
    EXPECT_EQ(list.passes[1].target, nullptr);
    EXPECT_EQ(list.passes[1].pixelRect, Rect(0, 0, 540, 960));
    EXPECT_EQ(list.passes[2].clearFlags, CameraClearFlags::Depth);
    Graphics::SetTargetTexture(*shop, nullptr);
    EXPECT_EQ(shop->targetWidth(), 540);
}

TEST_F(DrawListTest, MaterialInstanceIsMadeOnceAndTheListKeepsTheFrameValues) {
    MakeCamera("cam", {0, 0, -10});
    auto shared = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    shared->SetColor(Color::Red());
    auto* a = MakeQuad("a", {0, 0, 0}, shared);
    auto* b = MakeQuad("b", {0, 0, 0}, shared);

    // The first call clones the shared material and puts the clone in its place, so a later change
    // of colour reaches this renderer alone.
    Material* own = a->material();
    EXPECT_EQ(a->material(), own) << "one instance, made on first access";
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->sharedMaterial().get(), own);
    EXPECT_EQ(b->sharedMaterial(), shared) << "the other renderer keeps the shared material";
    own->SetColor(Color::Green());

    const DrawList& list = Frame();
    ASSERT_EQ(list.passes.at(0).items.size(), 2u);
    EXPECT_EQ(list.passes[0].items[0].material.color, Color::Green());
    EXPECT_EQ(list.passes[0].items[1].material.color, Color::Red());
    // No frame runs after this, so the list still holds the green it copied when the frame was
    // drawn.
    own->SetColor(Color::Blue());
    EXPECT_EQ(list.passes[0].items[0].material.color, Color::Green()) << "a snapshot";

    // Assigning another shared material drops the instance; the next access clones that one.
    a->SetSharedMaterial(shared);
    EXPECT_NE(a->material(), own);
    EXPECT_EQ(a->material()->color(), Color::Red());
}

TEST_F(DrawListTest, SubMeshesDrawWithTheirOwnMaterialsAndReuseTheLast) {
    MakeCamera("cam", {0, 0, -10});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({2, 3, 0}, 1);
    mesh->SetTriangles({0, 1, 3}, 2);
    auto* r = MakeQuad("multi", {0, 0, 0}, opaque);
    r->GetComponent<MeshFilter>()->sharedMesh = mesh;
    auto second = std::make_shared<Material>(Shader::Find("Lit/Diffuse"));
    // Two materials for three sub-meshes: index 2 is past the end and is held to the last one,
    // index 1.
    r->sharedMaterials = {opaque, second};

    // The reference stays good because Frame returns the back end's own list and not a copy.
    const auto& items = Frame().passes.at(0).items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].subMesh, 0);
    EXPECT_EQ(items[0].material.material, opaque);
    EXPECT_EQ(items[1].material.material, second);
    EXPECT_EQ(items[2].subMesh, 2);
    EXPECT_EQ(items[2].material.material, second);
}

TEST_F(DrawListTest, SpriteRendererDrawsItsTextureTintedAtItsPivot) {
    MakeCamera("cam", {0, 0, -10});
    auto tex = std::make_shared<Texture2D>(200, 100);
    auto* o = SceneObject::Create("sprite");
    auto* sr = o->AddComponent<SpriteRenderer>();
    // The rectangle takes 100 x 50 pixels of a 200 x 100 texture. At 100 pixels a unit the quad is
    // 1 x 0.5; its texture coordinates begin at x = 100 / 200 = 0.5 and reach up to y = 50 / 100 =
    // 0.5. With the pivot at (0, 0) the first corner lies on the object's origin.
    sr->sprite = Sprite::Create(tex, Rect(100, 0, 100, 50), {0, 0});
    sr->color = Color(1, 0, 0, 0.5f);

    const auto& items = Frame().passes.at(0).items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].material.mainTexture, tex);
    EXPECT_EQ(items[0].material.shader->name(), "Unlit/Sprite/Transparent");
    const Mesh& quad = *items[0].mesh;
    EXPECT_EQ(quad.vertices()[0], Vector3(0, 0, 0));
    EXPECT_EQ(quad.vertices()[2], Vector3(1, 0.5f, 0));
    EXPECT_EQ(quad.colors()[1], Color(1, 0, 0, 0.5f));
    EXPECT_NEAR(quad.uv()[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(quad.uv()[2].y, 0.5f, 1e-6f);

    sr->flipX = true;
    const auto& flipped = *Frame().passes.at(0).items.at(0).mesh;
    // Vertex 0 goes from x = 0 to x = 1: the quad mirrors within its own span, as a mirror about
    // the pivot would leave that corner at 0.
    EXPECT_EQ(flipped.vertices()[0], Vector3(1, 0, 0)) << "flipping rebuilds the quad";
}

// A screen overlay in the way UI canvases without a camera are: drawn in pixels, clipped.
struct OverlayQuad : Renderer {
    std::shared_ptr<const Mesh> mesh = Primitives::Quad({100, 100});
    // Answering true keeps the quad out of the camera passes and puts it in the closing pass,
    // where world units are pixels.
    bool IsScreenOverlay() const override { return true; }
    Bounds worldBounds() const override { return mesh->bounds(); }
    void Collect(DrawSink& sink) override {
        sink.AddClipped(mesh, 0, sharedMaterial(), transform().localToWorldMatrix(), nullptr,
                        Rect(10, 20, 30, 40));
    }
};

TEST_F(DrawListTest, ScreenOverlaysComeLastInOnePixelPass) {
    MakeCamera("cam", {0, 0, -10})->cullingMask = 0;  // sees nothing, overlays included
    auto* hud = SceneObject::Create("hud");
    hud->transform().SetPosition({270, 480, 0});
    hud->AddComponent<OverlayQuad>()->SetSharedMaterial(blended);
    MakeQuad("world", {0, 0, 0}, opaque);

    const DrawList& list = Frame();
    ASSERT_EQ(list.passes.size(), 2u);
    EXPECT_TRUE(list.passes[0].items.empty());
    const CameraPass& overlay = list.passes[1];
    EXPECT_EQ(overlay.camera, nullptr);
    EXPECT_EQ(overlay.pixelRect, Rect(0, 0, 540, 960));
    EXPECT_EQ(overlay.clearFlags, CameraClearFlags::Depth);
    ASSERT_EQ(overlay.items.size(), 1u);
    EXPECT_TRUE(overlay.items[0].clipped);
    EXPECT_EQ(overlay.items[0].clip, Rect(10, 20, 30, 40));
    // Pixel units: the quad's centre lands at the screen's centre.
    const Vector3 centre = (overlay.projection * overlay.view * overlay.items[0].matrix)
                               .MultiplyPoint(Vector3::Zero());
    // In clip space 0 is the middle of the range from -1 to 1: 270 / 540 * 2 - 1 = 0, and the same
    // for 480 of 960.
    EXPECT_NEAR(centre.x, 0, 1e-5f);
    EXPECT_NEAR(centre.y, 0, 1e-5f);
}

TEST_F(DrawListTest, ParticlesSortWithTheRenderersAndFaceTheCamera) {
    MakeCamera("cam", {0, 0, -10});
    MakeQuad("over", {0, 0, 0}, blended)->sortingOrder = 2;
    MakeQuad("under", {0, 0, 0}, blended)->sortingOrder = 0;
    auto* fx = SceneObject::Create("coin fx")->AddComponent<ParticleSystem>();
    fx->sortingOrder = 1;
    // No steady stream and one burst of three at time 0 make the count exact; with no speed and a
    // point shape the particles stay at z = 0.
    fx->rateOverTime = 0;
    fx->startSpeed = {0, 0};
    fx->shape = ParticleShape::Point;
    fx->bursts = {{0, 3}};
    fx->Play();
    fx->Simulate(0.01f);
    ASSERT_EQ(fx->particleCount(), 3);

    const auto& items = Frame().passes.at(0).items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].renderer->sceneObject().name(), "under");
    // An effect has no renderer to point at; its item names where it came from through source
    // instead.
    EXPECT_EQ(items[1].source.Get(), fx);
    EXPECT_EQ(items[1].renderer, nullptr);
    EXPECT_EQ(items[1].material.shader->name(), "Particles/Blended");
    EXPECT_EQ(items[1].mesh->vertexCount(), 12) << "a quad a particle";
    EXPECT_EQ(items[2].renderer->sceneObject().name(), "over");
    // The quads face the camera: flat in the plane it looks at.
    for (const auto& v : items[1].mesh->vertices())
        EXPECT_NEAR(v.z, 0, 1e-4f);

    fx->sceneObject().SetLayer(5);
    Camera* cam = Camera::allCameras().front();
    cam->cullingMask = ~(1 << 5);
    EXPECT_EQ(Frame().passes.at(0).items.size(), 2u) << "the culling mask holds for effects";
}

}  // namespace
}  // namespace Engine
