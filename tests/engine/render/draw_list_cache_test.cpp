// The draw list keeps its list of active renderers until the world's structure changes, and the
// transforms keep their world matrices until they move. Each case changes the world during a
// frame, after a frame that filled the caches, and compares the list with one built after every
// cache was forgotten, and each item's matrix with one made afresh from the local placements.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "tests/engine/core/change_in_update.h"

namespace Engine {
namespace {

using Change = Testing::ChangeInUpdate;

// Runs each change inside a live frame and holds the cached result against one made from nothing.
// Board builds a small scene whose first Step fills the caches; the script's action makes the
// change during the second Step, and ItemsOf copies out the list that frame left. After
// ForgetCaches the list is built again and compared item by item. Since both lists read their
// matrices from the same transforms, FreshWorld multiplies the local placements up the parent
// chain, caching nothing, as an independent measure. The second test watches one mesh through a
// weak pointer to see that the list drops it.
Matrix4x4 FreshWorld(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? FreshWorld(*t.parent()) * local : local;
}

// Owns its name and copies the values, since the list it came from is written over by the next
// frame. Texture and shader are bare addresses that keep nothing alive and serve only to be
// compared.
struct Item {
    std::string name;
    Matrix4x4 matrix;
    const Texture* texture;
    Color color;
    Vector2 offset, scale;
    const Shader* shader;
    int queue;
};

// Keeps the order of passes and items, so comparing two results index by index also checks the
// draw order. Every item must have a renderer: particle items carry none and would be a null
// dereference here.
std::vector<Item> ItemsOf(const DrawList& list) {
    std::vector<Item> out;
    for (const auto& pass : list.passes)
        for (const auto& item : pass.items)
            out.push_back({item.renderer->sceneObject().name(), item.matrix,
                           item.material.mainTexture.get(), item.material.color,
                           item.material.mainTextureOffset, item.material.mainTextureScale,
                           item.material.shader.get(), item.material.renderQueue});
    return out;
}

// Two hierarchies, root with car and wheel below it and other with parked below it. All five quads
// share one material, so a change to it shows in every item. Members are built in declared order:
// the runner exists before the constructor creates objects and is destroyed after the other
// members.
struct Board {
    HeadlessRunner runner;
    std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    Change* change = nullptr;
    SceneObject *root = nullptr, *car = nullptr, *wheel = nullptr, *other = nullptr;

    Board() {
        Screen::SetSize(540, 960);
        Graphics::SetBackend(nullptr);
        // Ties the draw to the runner's app, so that a Step also leaves a new list in the null
        // back end.
        Graphics::Install(runner.app());
        auto* cam = SceneObject::Create("cam");
        cam->transform().SetPosition({0, 0, -20});
        cam->AddComponent<Camera>();
        change = SceneObject::Create("script")->AddComponent<Change>();
        root = Quad("root", nullptr, {0, 0, 0});
        car = Quad("car", &root->transform(), {1, 0, 0});
        wheel = Quad("wheel", &car->transform(), {0, -1, 0});
        other = Quad("other", nullptr, {-2, 1, 0});
        Quad("parked", &other->transform(), {0, 1, 0});
    }

    // The position is relative to the parent, so the wheel at (0, -1, 0) under the car at (1, 0,
    // 0) stands at (1, -1, 0) in the world.
    SceneObject* Quad(const char* name, Transform* parent, Vector3 local) {
        auto* o = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
        o->transform().SetLocalPosition(local);
        o->AddComponent<MeshFilter>()->sharedMesh = Primitives::Quad();
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return o;
    }
};

TEST(DrawListCache, RefreshesWhatChangedAsAFullRebuildWould) {
    struct Case {
        const char* what;
        std::function<void(Board&)> change;
    } cases[] = {
        {"a parent moved",
         [](Board& b) {
             // Only the root's placement is written, yet the car must come out at (4, 2, 0) and
             // the wheel at (4, 1, 0): a move has to reach every cached matrix below it.
             b.root->transform().SetPosition({3, 2, 0});
         }},
        {"a parent turned",
         [](Board& b) {
             b.car->transform().SetLocalEulerAngles({0, 0, 90});
         }},
        {"a scale changed",
         [](Board& b) {
             b.root->transform().SetLocalScale({2, 2, 2});
         }},
        {"a child re-parented, keeping its local placement",
         [](Board& b) { b.wheel->transform().SetParent(&b.other->transform(), false); }},
        {"a child re-parented to the root",
         [](Board& b) { b.car->transform().SetParent(nullptr, true); }},
        {"a parent moved out of view",
         [](Board& b) {
             b.root->transform().SetPosition({500, 0, 0});
         }},
        {"a mesh replaced by one out of view",
         [](Board& b) {
             // The wheel stays where it is and only its mesh's bounds lie 900 units aside, so
             // culling must read the bounds of the new mesh and not those kept from the last
             // frame.
             auto far = std::make_shared<Mesh>();
             far->SetVertices({{900, 0, 0}, {901, 0, 0}, {900, 1, 0}});
             far->SetTriangles({0, 1, 2});
             b.wheel->GetComponent<MeshFilter>()->sharedMesh = far;
         }},
        {"a sibling moved first", [](Board& b) { b.other->transform().SetAsFirstSibling(); }},
        {"an object disabled", [](Board& b) { b.car->SetActive(false); }},
        {"a renderer disabled",
         [](Board& b) { b.wheel->GetComponent<MeshRenderer>()->SetEnabled(false); }},
        {"a renderer added",
         [](Board& b) {
             auto* o = SceneObject::Create("late", b.car->transform());
             o->AddComponent<MeshFilter>()->sharedMesh = Primitives::Quad();
             o->AddComponent<MeshRenderer>()->SetSharedMaterial(b.material);
         }},
        {"an order in layer changed",
         [](Board& b) { b.wheel->GetComponent<MeshRenderer>()->sortingOrder = -1; }},
        {"a sorting layer changed",
         [](Board& b) { b.car->GetComponent<MeshRenderer>()->sortingLayerName = "Back"; }},
        {"the settings' sorting layers changed",
         [](Board&) {
             // Swaps the two layers loaded before the first frame: other, which is in Back, goes
             // from first to last although no renderer was touched.
             ProjectSettings::Get().LoadFromText(R"({"sortingLayers": ["Default", "Back"]})");
         }},
        {"a material's main texture set",
         [](Board& b) {
             b.material->SetMainTexture(std::make_shared<Texture2D>(2, 2));
             b.material->SetMainTextureOffset({0.5f, 0});
         }},
        {"a material's colour set", [](Board& b) { b.material->SetColor(Color::Red()); }},
        {"a material's colour set by name",
         [](Board& b) { b.material->SetColor("_Color", Color::Blue()); }},
        {"a material's colour set as a vector",
         [](Board& b) {
             b.material->SetVector("_Color", {0.25f, 0.5f, 0.75f, 1});
         }},
        {"a material's main texture set by name",
         [](Board& b) { b.material->SetTexture("_MainTex", std::make_shared<Texture2D>(4, 4)); }},
        {"a material's main texture offset set by name",
         [](Board& b) {
             b.material->SetTextureOffset("_MainTex", {0, 0.25f});
         }},
        {"a material's main texture scale set",
         [](Board& b) {
             b.material->SetMainTextureScale({3, 1});
         }},
        {"a material's main texture scale set by name",
         [](Board& b) {
             b.material->SetTextureScale("_MainTex", {1, 4});
         }},
        {"a material's shader and queue set",
         [](Board& b) {
             b.material->SetShader(Shader::Find("Unlit/Sprite/Transparent"));
             b.material->SetRenderQueue(3100);
         }},
        {"a material's values copied from another",
         [](Board& b) {
             // This material is gone when the lambda returns, so the values must have been copied
             // into b.material by then.
             Material other(nullptr);
             other.SetColor(Color::Green());
             other.SetMainTextureScale({2, 3});
             b.material->CopyPropertiesFromMaterial(other);
         }},
        {"a renderer destroyed", [](Board& b) { Destroy(b.wheel->GetComponent<MeshRenderer>()); }},
        {"an object destroyed, then its parent moved",
         [](Board& b) {
             Destroy(b.car);
             b.root->transform().SetPosition({0, 4, 0});
             // Until the frame ends its subtree still follows the parent it left.
             const Transform& wheel = b.wheel->transform();
             EXPECT_EQ(wheel.localToWorldMatrix(), FreshWorld(wheel));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // World and settings outlive a Board, so both are put back before the next one is built;
        // otherwise objects of the last case could be drawn too.
        World::Get().Reset();
        ProjectSettings::Get().LoadFromText(R"({"sortingLayers": ["Back", "Default"]})");
        Board b;
        b.other->GetComponent<MeshRenderer>()->sortingLayerName = "Back";
        b.runner.Step();  // fills the caches
        b.change->action = [&] { c.change(b); };
        b.runner.Step();
        // Copied before the rebuild. No Step comes between the two lists, so the scene they
        // describe is the same.
        const std::vector<Item> kept = ItemsOf(Graphics::nullBackend()->lastList());
        Graphics::ForgetCaches();
        DrawList full;
        Graphics::BuildDrawList(full);
        const std::vector<Item> rebuilt = ItemsOf(full);
        ASSERT_EQ(kept.size(), rebuilt.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].name, rebuilt[i].name);
            EXPECT_EQ(kept[i].matrix, rebuilt[i].matrix) << kept[i].name;
            EXPECT_EQ(kept[i].texture, rebuilt[i].texture) << kept[i].name;
            EXPECT_EQ(kept[i].color, rebuilt[i].color) << kept[i].name;
            EXPECT_EQ(kept[i].offset, rebuilt[i].offset) << kept[i].name;
            EXPECT_EQ(kept[i].scale, rebuilt[i].scale) << kept[i].name;
            EXPECT_EQ(kept[i].shader, rebuilt[i].shader) << kept[i].name;
            EXPECT_EQ(kept[i].queue, rebuilt[i].queue) << kept[i].name;
        }
        // The values a draw takes are the material's own.
        for (const auto& pass : full.passes)
            for (const auto& item : pass.items) {
                // The item holds copies taken when the list was built, and nothing has changed the
                // material since, so they must equal its getters, by whichever setter the value
                // went in.
                const Material& m = *item.material.material;
                EXPECT_EQ(item.material.mainTexture, m.mainTexture());
                EXPECT_EQ(item.material.color, m.color());
                EXPECT_EQ(item.material.mainTextureOffset, m.mainTextureOffset());
                EXPECT_EQ(item.material.mainTextureScale, m.mainTextureScale());
            }
        // Every drawn object's matrix is its placement's, and the next frame agrees.
        for (const auto& pass : full.passes)
            for (const auto& item : pass.items)
                EXPECT_EQ(item.matrix, FreshWorld(item.renderer->transform()))
                    << item.renderer->sceneObject().name();
        b.runner.Step();
        EXPECT_EQ(ItemsOf(Graphics::nullBackend()->lastList()).size(), rebuilt.size());
    }
    World::Get().Reset();
    ProjectSettings::Get().ResetToDefaults();
}

// Items are written over those of the frame before: what is no longer drawn must not stay held.
TEST(DrawListCache, WhatIsNoLongerDrawnIsLetGo) {
    struct Case {
        const char* what;
        std::function<void(Board&)> change;
    } cases[] = {
        {"its mesh replaced",
         [](Board& b) { b.wheel->GetComponent<MeshFilter>()->sharedMesh = Primitives::Quad(); }},
        {"its object destroyed", [](Board& b) { Destroy(b.wheel); }},
        {"the camera disabled, its mesh replaced",
         [](Board& b) {
             // With its only camera off, the frame has no camera pass to write over the old items,
             // so the mesh must be let go without new items replacing them.
             SceneObject::Find("cam")->GetComponent<Camera>()->SetEnabled(false);
             b.wheel->GetComponent<MeshFilter>()->sharedMesh = Primitives::Quad();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        Board b;
        // Needs Primitives::Quad() to hand out a new mesh per call: a mesh shared with the other
        // quads would never expire.
        std::shared_ptr<Mesh> mesh = Primitives::Quad();
        b.wheel->GetComponent<MeshFilter>()->sharedMesh = mesh;
        b.runner.Step();
        // Proves that the wheel was drawn, and its mesh taken into the list, before the change.
        ASSERT_EQ(ItemsOf(Graphics::nullBackend()->lastList()).size(), 5u);
        std::weak_ptr<Mesh> drawn = mesh;
        // From here on the wheel's filter and the drawn list are what can keep the mesh alive;
        // drawn only watches.
        mesh.reset();
        c.change(b);
        b.runner.Step();
        EXPECT_TRUE(drawn.expired());
    }
    World::Get().Reset();
}

}  // namespace
}  // namespace Engine
