// The generated board art: the committed files are exactly what the art tool makes, and every
// car model, effect, board piece, park skin and background loads through the game's resource
// loader from the shipped folder and is fit for its use (cars inside the collider footprint and
// free of colliders, effects that finish so their pool gets them back, park skins the end's tint
// can colour, the catalogue's icons, opaque backgrounds).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/file_system.h"
#include "engine/reflect/field_codec.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/ui_module.h"
#include "framework/resources/atlas.h"
#include "framework/resources/res_manager.h"
#include "framework/resources/u_resources.h"
#include "game/fx/effect_auto_despawn.h"
#include "game/fx/effect_manager.h"
#include "tools/art/art_assets.h"

namespace {

namespace fs = std::filesystem;
using ZPlugin::Update::UResources;

const fs::path kResources = fs::path(PARKING_SOURCE_DIR) / "assets" / "Resources";

/// The shipped store behind the game's loader, and behind assets named inside templates.
struct ShippedArt : ::testing::Test {
    Engine::HeadlessRunner runner;
    Engine::AssetStore store{kResources};
    std::vector<std::string> errors;
    Engine::Log::Sink previous;

    void SetUp() override {
        ZPlugin::Update::ResManager::UseBuiltInStore(&store);
        Engine::SetAssetResolver([this](const std::string& path, const Engine::AssetType& type) {
            return store.Load(path, type);
        });
        previous = Engine::Log::SetSink([this](const Engine::LogEntry& e) {
            if (e.level != Engine::LogLevel::Info) errors.push_back(e.text);
        });
    }
    void TearDown() override {
        Engine::Log::SetSink(previous);
        Engine::SetAssetResolver([](const std::string& path, const Engine::AssetType& type) {
            return Engine::AssetStore::Main().Load(path, type);
        });
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        for (const std::string& e : errors)
            ADD_FAILURE() << "logged: " << e;
    }

    std::shared_ptr<const Engine::SceneTemplate> Template(const std::string& path) {
        auto t = UResources::Load<Engine::SceneTemplate>(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
};

/// The box around every mesh of a tree, in the root's frame.
struct Extent {
    Engine::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    void Add(Engine::Vector3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};
Extent MeshExtent(const Engine::SceneObject& root) {
    Extent e;
    for (auto* filter : root.GetComponentsInChildren<Engine::MeshFilter>(true)) {
        const Engine::Transform& t = filter->sceneObject().transform();
        for (Engine::Vector3 v : filter->sharedMesh->vertices())
            e.Add(root.transform().InverseTransformPoint(t.TransformPoint(v)));
    }
    return e;
}

/// Every renderer has its mesh and one lit material per sub-mesh.
void ExpectDrawable(const Engine::SceneObject& root, const std::string& what) {
    const auto filters = root.GetComponentsInChildren<Engine::MeshFilter>(true);
    ASSERT_FALSE(filters.empty()) << what;
    for (auto* filter : filters) {
        ASSERT_NE(filter->sharedMesh, nullptr) << what << " " << filter->sceneObject().name();
        auto* renderer = filter->sceneObject().GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << what;
        ASSERT_EQ(renderer->sharedMaterials.size(),
                  static_cast<size_t>(filter->sharedMesh->subMeshCount()))
            << what;
        for (const auto& m : renderer->sharedMaterials) {
            ASSERT_NE(m, nullptr) << what;
            ASSERT_NE(m->shader(), nullptr) << what;
            EXPECT_EQ(m->shader()->name(), "Lit/Diffuse") << what;
        }
    }
}

TEST(ArtTool, CommittedFilesAreExactlyWhatTheToolMakes) {
    const std::vector<Art::GeneratedFile> files = Art::GenerateAll();
    std::set<std::string> made;
    for (const auto& f : files) {
        made.insert(f.path);
        const fs::path p = kResources / f.path;
        ASSERT_TRUE(fs::exists(p)) << f.path << " is not committed: run art_tool";
        EXPECT_TRUE(Engine::FileSystem::ReadAllText(p) == f.bytes)
            << f.path << " differs from what art_tool makes: run it and commit the result";
    }
    for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), kResources).generic_string();
        if (Art::IsGenerated(rel)) {
            EXPECT_TRUE(made.count(rel)) << rel << " is stale";
        }
    }
}

TEST_F(ShippedArt, EveryCarModelLoadsFitsTheColliderAndHasWheelsButNoColliders) {
    std::vector<std::string> paths{Art::kForkliftPath};
    for (int i = 1; i <= Art::kCarShapes; ++i)
        for (const Art::CarColour& c : Art::CarColours())
            paths.push_back(Art::CarModelPath(i, c.letter));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto model = Template(path);
        ASSERT_NE(model, nullptr);
        const Engine::SceneObject& root = model->root();
        ExpectDrawable(root, path);
        EXPECT_TRUE(root.GetComponentsInChildren<Engine::Collider>(true).empty());
        int wheels = 0;
        for (int i = 0; i < root.transform().childCount(); ++i)
            wheels += root.transform().GetChild(i).sceneObject().name() == "Wheel" ? 1 : 0;
        EXPECT_GE(wheels, 4);
        // The car's box collider is 1 x 1 x 1.6 around the pivot.
        const Extent e = MeshExtent(root);
        EXPECT_GE(e.lo.x, -0.5f);
        EXPECT_LE(e.hi.x, 0.5f);
        EXPECT_GE(e.lo.y, -0.5f);
        EXPECT_LE(e.hi.y, 0.5f);
        EXPECT_GE(e.lo.z, -0.8f);
        EXPECT_LE(e.hi.z, 0.8f);
        EXPECT_NEAR(e.lo.y, -0.5f, 1e-3f) << "the wheels stand on the ground";
    }
    // The paint is the colour of the end the car parks on.
    auto red = Template("Prefabs/Cars/Car3R"), blue = Template("Prefabs/Cars/Car3B");
    ASSERT_TRUE(red && blue);
    const auto paint = [](const Engine::SceneTemplate& t) {
        return t.root().GetComponent<Engine::MeshRenderer>()->sharedMaterials.at(0)->color();
    };
    EXPECT_GT(paint(*red).r, 0.8f);
    EXPECT_GT(paint(*blue).b, 0.8f);
    EXPECT_EQ(red->root().GetComponent<Engine::MeshFilter>()->sharedMesh,
              blue->root().GetComponent<Engine::MeshFilter>()->sharedMesh)
        << "the colours share one body mesh";
}

TEST_F(ShippedArt, BoardPiecesAreVisualOnlyAndSizedToTheirCell) {
    for (const std::string& piece : Art::BoardPieces()) {
        SCOPED_TRACE(piece);
        auto t = Template(Art::BoardPiecePath(piece));
        ASSERT_NE(t, nullptr);
        ExpectDrawable(t->root(), piece);
        for (auto* c : t->root().GetComponentsInChildren<Engine::Component>(true)) {
            const std::string type = c->TypeName();
            EXPECT_TRUE(type == "Transform" || type == "MeshFilter" || type == "MeshRenderer")
                << type;
        }
        const Extent e = MeshExtent(t->root());
        if (piece == "Coin" || piece == "Key") {
            EXPECT_NEAR(e.lo.y + e.hi.y, 0.0f, 1e-3f) << "floats centred on its pivot";
        } else {
            EXPECT_NEAR(e.lo.y, -0.5f, 1e-3f) << "stands on the ground below its pivot";
        }
        if (piece != "EndMark") {
            EXPECT_GE(e.lo.x, -0.5f);
            EXPECT_LE(e.hi.x, 0.5f);
            EXPECT_GE(e.lo.z, -0.5f);
            EXPECT_LE(e.hi.z, 0.5f);
        }
    }
    // The wall is the unit block the level tool scales.
    const Extent wall = MeshExtent(Template(Art::BoardPiecePath("Wall"))->root());
    EXPECT_NEAR(wall.hi.y - wall.lo.y, 1.0f, 1e-4f);
    EXPECT_NEAR(wall.hi.x - wall.lo.x, 1.0f, 1e-4f);
    EXPECT_NEAR(wall.hi.z - wall.lo.z, 1.0f, 1e-4f);
}

TEST_F(ShippedArt, TheBoardLightShinesDownOnTheBoard) {
    auto t = Template(Art::BoardPiecePath("Light"));
    ASSERT_NE(t, nullptr);
    const auto* light = t->root().GetComponent<Engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_GT(light->intensity, 0.5f);
    EXPECT_LT(t->root().transform().forward().y, -0.7f);
}

TEST_F(ShippedArt, EveryEffectPlaysFromThePoolAndComesBackWhenItsParticlesDie) {
    auto* manager = Engine::SceneObject::Create("Effects")->AddComponent<FX::EffectManager>();
    const std::vector<Art::Effect> effects = Art::Effects();
    std::vector<Engine::SceneObject*> played;
    for (const Art::Effect& fx : effects) {
        SCOPED_TRACE(fx.name);
        auto t = Template(fx.name);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->root().GetComponent<FX::EffectAutoDespawn>(), nullptr);
        // Rising sprays point their cone up.
        for (auto* ps : t->root().GetComponentsInChildren<Engine::ParticleSystem>(true)) {
            if (ps->shape == Engine::ParticleShape::Cone) {
                EXPECT_GT(ps->sceneObject().transform().forward().y, 0.99f);
            }
        }
        Engine::SceneObject* instance = manager->PlayEffect(fx.name, {0, 0.5f, 0}, nullptr);
        ASSERT_NE(instance, nullptr);
        played.push_back(instance);
    }
    runner.StepFrames(6);
    for (auto* instance : played) {
        EXPECT_TRUE(instance->activeSelf());
        EXPECT_GT(instance->GetComponent<Engine::ParticleSystem>()->particleCount(), 0)
            << instance->name();
    }
    runner.StepFrames(150);  // 2.5 s: every effect is short
    for (auto* instance : played)
        EXPECT_FALSE(instance->activeSelf()) << instance->name() << " never went back";
    for (const char* name :
         {"Effect_Smoke", "Effect_CarCrash", "Effect_SpeedUp", "Effect_SpeedUpProns",
          "Effect_GetCoinandKey", "Effect_CarFly", "Effect_ParkR", "Effect_ParkB", "Effect_ParkG",
          "Effect_ParkY", "Effect_BoxOpen", "Effect_GameWin", "Effect_GetDoubleCoin"})
        EXPECT_NE(manager->effectPrefabs[name], nullptr) << name;
}

// Effects played at a screen's anchor draw in the UI camera's pass above the screen's graphics,
// and the screens' own effects are sized in reference pixels (the board's in board units).
TEST_F(ShippedArt, EffectsDrawAboveTheScreensAndTheScreensEffectsAtTheUIsScale) {
    Engine::UI::Install(runner.app());
    for (const Art::Effect& fx : Art::Effects()) {
        auto t = Template(fx.name);
        ASSERT_NE(t, nullptr);
        const bool screen = fx.name == "Effect_GameWin" || fx.name == "Effect_GetDoubleCoin" ||
                            fx.name == "Effect_BoxOpen";
        for (auto* ps : t->root().GetComponentsInChildren<Engine::ParticleSystem>(true)) {
            EXPECT_EQ(ps->sortingOrder, 500) << fx.name;
            if (screen) {
                EXPECT_GE(ps->startSize.min, 10) << fx.name << " is too small for the UI";
            } else {
                EXPECT_LT(ps->startSize.max, 2) << fx.name << " is not sized for the board";
            }
        }
    }
    // The start scene's UI camera and canvas with a dialog on it, an effect anchor in the dialog.
    const auto built = Engine::SceneLoader::BuildText(R"({"schema": 1, "objects": [
      {"id": 1, "name": "UICamera", "transform": {"position": [0, 10000, -1000]},
       "components": [{"type": "Engine.Camera", "fields": {"orthographic": true,
         "orthographicSize": 960, "nearClipPlane": 1, "farClipPlane": 2000, "depth": 10}}]},
      {"name": "Canvas", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
       "components": [{"type": "Engine.UI.Canvas", "fields": {"renderMode": "ScreenSpaceCamera",
         "worldCamera": {"ref": 1}, "planeDistance": 1000, "sortingOrder": 20}},
        {"type": "Engine.UI.CanvasScaler"}],
       "children": [{"name": "Panel", "rectTransform": {"sizeDelta": [900, 900]},
         "components": [{"type": "Engine.UI.Image", "fields": {
           "sprite": {"atlas": "UI", "sprite": "Panel"}, "type": "Sliced"}}],
         "children": [{"name": "EffPot", "rectTransform": {"anchoredPosition": [0, 200]}}]}]}]})",
                                                      Engine::DataSource::Shipped, "ui");
    for (Engine::SceneObject* r : built.roots)
        Engine::SceneManager::GetActiveScene().AddRoot(*r);
    auto* manager = Engine::SceneObject::Create("Effects")->AddComponent<FX::EffectManager>();
    runner.StepFrames(2);
    const Engine::Vector3 at = Engine::SceneObject::Find("EffPot")->transform().position();
    ASSERT_NE(manager->PlayEffect("Effect_GameWin", at, nullptr), nullptr);
    runner.StepFrames(6);
    Engine::DrawList list;
    Engine::Graphics::BuildDrawList(list);
    const Engine::CameraPass* ui = nullptr;
    for (const Engine::CameraPass& p : list.passes)
        if (p.camera && p.camera->sceneObject().name() == "UICamera") ui = &p;
    ASSERT_NE(ui, nullptr);
    int lastGraphic = -1, firstParticle = -1, particles = 0;
    for (int i = 0; i < static_cast<int>(ui->items.size()); ++i) {
        const bool particle = ui->items[std::size_t(i)].renderer.Get() == nullptr;
        if (particle) {
            ++particles;
            if (firstParticle < 0) firstParticle = i;
        } else {
            lastGraphic = i;
        }
    }
    EXPECT_GT(particles, 0) << "the UI camera does not see the effect";
    EXPECT_GE(lastGraphic, 0);
    EXPECT_GT(firstParticle, lastGraphic) << "the effect draws under the dialog";
}

TEST_F(ShippedArt, TheAtlasUIHoldsWhiteParkSkinsAndTheCatalogueIcons) {
    auto atlas = UResources::Load<ZPlugin::Update::Atlas>("UI");
    ASSERT_NE(atlas, nullptr);
    for (int i = 1; i <= Art::kParkCount; ++i) {
        const std::string name = Art::ParkSkinName(i);
        SCOPED_TRACE(name);
        auto sprite = atlas->GetSprite(name);
        ASSERT_NE(sprite, nullptr);
        // Bigger than a parked car (1 x 1.6), so the car sits inside its marking.
        EXPECT_GT(sprite->worldSize().x, 1.0f);
        EXPECT_GT(sprite->worldSize().y, 1.6f);
        const auto tex = std::dynamic_pointer_cast<const Engine::Texture2D>(sprite->texture());
        ASSERT_NE(tex, nullptr);
        const Engine::Rect r = sprite->rect();
        int drawn = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y) {
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                const Engine::Color32 p = tex->GetPixel32(x, y);
                if (p.a == 0) continue;
                ++drawn;
                // White wherever it shows, so the tint alone gives the colour.
                ASSERT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << x << "," << y;
            }
        }
        EXPECT_GT(drawn, 1000) << "a visible marking";
    }
    // The default skin, as scene data names it, is the atlas's first one.
    auto park1 = UResources::Load<Engine::Sprite>(Art::kDefaultParkSprite);
    ASSERT_NE(park1, nullptr);
    EXPECT_EQ(park1->worldSize(), atlas->GetSprite("Park1")->worldSize());
    // The shop's and the key chest's sprites of the catalogue.
    std::vector<std::string> icons{"Icon_Main_13"};
    for (int i = 1; i <= Art::kCarShapes; ++i)
        icons.push_back("Car" + std::to_string(i));
    for (int i = 1; i <= Art::kBackgroundCount; ++i)
        icons.push_back("Skin" + std::to_string(i));
    for (const std::string& name : icons)
        EXPECT_NE(atlas->GetSprite(name), nullptr) << name;
}

// The tutorial's hand points with its fingertip at the sprite's pivot (its centre): nothing of
// it lies above the centre, and the finger runs down from there. Its marker is a ring that
// leaves the target visible through its middle.
TEST_F(ShippedArt, TheTutorialHandPointsFromTheSpritesPivot) {
    auto hand = UResources::Load<Engine::Sprite>(Art::kTutorialHandSprite);
    auto marker = UResources::Load<Engine::Sprite>(Art::kTutorialMarkerSprite);
    ASSERT_TRUE(hand && marker);
    EXPECT_EQ(hand->pivot(), Engine::Vector2(0.5f, 0.5f));
    const auto tex = std::dynamic_pointer_cast<const Engine::Texture2D>(hand->texture());
    ASSERT_NE(tex, nullptr);
    const int w = tex->width(), h = tex->height();
    for (int y = h / 2 + 4; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(tex->GetPixel32(x, y).a, 0) << "above the fingertip at " << x << "," << y;
    EXPECT_EQ(tex->GetPixel32(w / 2, h / 2 - 10).a, 255);  // the finger, just under its tip
    EXPECT_EQ(tex->GetPixel32(w / 2, h / 2 - 10), Engine::Color32(255, 255, 255, 255));
    // Readable on any ground: a dark outline round the white.
    const Engine::Color32 rim = tex->GetPixel32(w / 2 - 10, h / 2 - 20);
    EXPECT_GT(rim.a, 200);
    EXPECT_LT(rim.r, 100);
    EXPECT_GT(hand->worldSize().x, 0.8f);  // about a finger's road width and more
    EXPECT_LT(hand->worldSize().x, 2.0f);

    const auto ring = std::dynamic_pointer_cast<const Engine::Texture2D>(marker->texture());
    ASSERT_NE(ring, nullptr);
    const int rw = ring->width();
    EXPECT_EQ(ring->GetPixel32(rw / 2, 9).a, 255);       // the rim
    EXPECT_LT(ring->GetPixel32(rw / 2, rw / 2).a, 128);  // the see-through middle
    EXPECT_EQ(ring->GetPixel32(0, 0).a, 0);
}

TEST_F(ShippedArt, BackgroundsAreOpaqueTextures) {
    for (int i = 1; i <= Art::kBackgroundCount; ++i) {
        const std::string path = Art::BackgroundPath(i);
        SCOPED_TRACE(path);
        auto tex = UResources::Load<Engine::Texture2D>(path);
        ASSERT_NE(tex, nullptr);
        EXPECT_GE(tex->height(), tex->width()) << "portrait, as the view is";
        for (int y = 0; y < tex->height(); y += 7)
            for (int x = 0; x < tex->width(); x += 7)
                ASSERT_EQ(tex->GetPixel32(x, y).a, 255);
    }
}

// What a player sees of a colour on the board: its luminance and where it lies in the chroma
// plane (red at 0 degrees, green at 120, blue at 240; grey at the centre).
struct Seen {
    double luminance, a, b;
};
Seen SeenColour(Art::Rgba c) {
    return {0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b, c.r - (c.g + c.b) / 2,
            0.8660254 * (c.g - c.b)};
}
/// The larger of the luminance and the chroma difference.
double Contrast(Art::Rgba x, Art::Rgba y) {
    const Seen p = SeenColour(x), q = SeenColour(y);
    return std::max(std::abs(p.luminance - q.luminance), std::hypot(p.a - q.a, p.b - q.b));
}

// Every solid piece (what a car crashes on) stands out from every background: its mean colour as
// the level camera sees it (faces weighted by their area towards the camera) differs from the
// background's mean in luminance or in hue.
TEST(ArtTool, SolidPiecesStandOutFromEveryBackground) {
    constexpr double kLeast = 0.12;
    const double pitch = 60 * 3.14159265358979 / 180;
    const Art::V3 toCamera{0, std::sin(pitch), -std::cos(pitch)};
    std::vector<Art::Rgba> backgrounds;
    for (int i = 1; i <= Art::kBackgroundCount; ++i) {
        const Art::Canvas bg = Art::Background(i);
        Art::Rgba sum{0, 0, 0, 1};
        for (int y = 0; y < bg.height(); ++y)
            for (int x = 0; x < bg.width(); ++x) {
                sum.r += bg.at(x, y).r;
                sum.g += bg.at(x, y).g;
                sum.b += bg.at(x, y).b;
            }
        backgrounds.push_back(Art::Scaled(sum, 1.0 / (bg.width() * bg.height())));
    }
    for (const char* piece : {"Wall", "ObstacleFixed", "ObstacleMove", "ObstacleLimit", "Column",
                              "Stab", "ButtonWall"}) {
        Art::MeshBuilder m(1);
        Art::BuildPiece(piece, m);
        Art::Rgba mean{0, 0, 0, 1};
        double weight = 0;
        const auto& pos = m.positions();
        const auto& col = m.colours();
        const auto& tris = m.subMeshes()[0];
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const Art::V3 a = pos[tris[t]], b = pos[tris[t + 1]], c = pos[tris[t + 2]];
            const Art::V3 n = Art::Cross(b - a, c - a);  // twice the area, outwards
            const double w = std::max(0.0, Art::Dot(n, toCamera));
            for (std::uint32_t k : {tris[t], tris[t + 1], tris[t + 2]}) {
                mean.r += w * col[k].r / 3;
                mean.g += w * col[k].g / 3;
                mean.b += w * col[k].b / 3;
            }
            weight += w;
        }
        ASSERT_GT(weight, 0) << piece;
        mean = Art::Scaled(mean, 1 / weight);
        for (std::size_t i = 0; i < backgrounds.size(); ++i)
            EXPECT_GE(Contrast(mean, backgrounds[i]), kLeast)
                << piece << " on " << Art::BackgroundPath(static_cast<int>(i) + 1);
    }
}

}  // namespace
