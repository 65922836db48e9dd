// How the shipped level scenes look once loaded: one board light; each end's mark lying flat
// under the end with the default park skin, its bay open towards a car driving in; forklifts
// with their model in the scene; hint roads drawn as lines through the solution; the tutorial's
// hand on level 1 only; and every coin's, pad's and fly ramp's effect playing from the pool,
// outside the props that hide themselves, when a car takes it on the winning roads.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/asset_store.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/thick_line_renderer.h"
#include "framework/resources/res_manager.h"
#include "game/board/tutorial.h"
#include "game/cars/forklift_car.h"
#include "game/fx/effect_auto_despawn.h"
#include "game/fx/effect_manager.h"
#include "game/fx/effect_mount_point.h"
#include "game/roads/road_end_point.h"
#include "tests/game/level_replay.h"

namespace Game::Testing {
namespace {

bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    return (a - b).Magnitude() <= tolerance;
}
std::string Text(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

class LevelLook : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelLook, LightMarksForkliftsAndHintLines) {
    const LevelTool::LevelSource level = ReadLevel(kRepoRoot / "levels" / (GetParam() + ".json"));
    Harness h;
    GameManager* gm = LoadLevelScene(h, kRepoRoot / "assets/Scenes", "Level_" + GetParam());
    ASSERT_NE(gm, nullptr);

    // One directional light, as the art tool made it.
    const auto lights = Engine::SceneObject::FindObjectsOfType<Engine::Light>();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_FLOAT_EQ(lights[0]->intensity, 0.75f);
    EXPECT_TRUE(Near(lights[0]->transform().eulerAngles(), {55, 325, 0}, 0.01f))
        << Text(lights[0]->transform().eulerAngles());
    EXPECT_EQ(lights[0]->transform().parent(), nullptr);

    // Each end's first child is its mark: flat, just above the ground, showing the park skin in
    // the end's tint.
    for (const auto& end : gm->roadEndPoint) {
        ASSERT_GT(end->transform().childCount(), 0);
        Engine::Transform& mark = end->transform().GetChild(0);
        EXPECT_EQ(mark.sceneObject().name(), "Mark");
        EXPECT_TRUE(Near(mark.localPosition(), {0, static_cast<float>(LevelTool::kMarkHeight), 0}));
        EXPECT_TRUE(Near(mark.localEulerAngles(), {90, 0, 0}, 0.01f));
        auto* sprite = mark.GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite->sprite, nullptr) << end->name();
        EXPECT_NEAR(mark.position().y, LevelTool::kGroundTop + 0.015, 1e-4f);
    }

    // Forklifts carry their model in the scene; normal cars load theirs when they start.
    for (const auto& car : gm->carBases) {
        if (car->carType != Car::CarType::Forklift) continue;
        ASSERT_TRUE(car->body) << car->name();
        EXPECT_GT(car->body->childCount(), 0) << car->name();
        EXPECT_FALSE(
            car->body->sceneObject().GetComponentsInChildren<Engine::MeshRenderer>(true).empty())
            << car->name() << " has no model";
    }

    // The hint roads: one line per solution road, through its points, wider and paler than a
    // drawn road and just under it.
    ASSERT_TRUE(gm->RoadTips);
    Engine::Transform& tips = gm->RoadTips->transform();
    ASSERT_EQ(tips.childCount(), static_cast<int>(level.solution.size()));
    for (std::size_t i = 0; i < level.solution.size(); ++i) {
        auto* line = tips.GetChild(static_cast<int>(i)).GetComponent<Engine::ThickLineRenderer>();
        ASSERT_NE(line, nullptr);
        const auto& pts = level.solution[i].points;
        ASSERT_EQ(line->points().size(), pts.size()) << "Tip" << i + 1;
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const Engine::LinePoint& p = line->points()[k];
            EXPECT_TRUE(Near(p.position, Vector3(static_cast<float>(pts[k].x),
                                                 static_cast<float>(LevelTool::kHintHeight),
                                                 static_cast<float>(pts[k].z))));
            EXPECT_GT(p.width, 0.2f);
            EXPECT_LT(p.color.a, 1.0f);
            EXPECT_LT(p.position.y, gm->roadHeight);
        }
        EXPECT_GT(line->points().front().rounded, 0);
        EXPECT_GT(line->points().back().rounded, 0);
    }

    // The tutorial's hand only where the source asks for it.
    const auto tutorials = Engine::SceneObject::FindObjectsOfType<Tutorial>();
    EXPECT_EQ(tutorials.size(), level.tutorial ? 1u : 0u);
    EXPECT_TRUE(h.rec.errors.empty()) << h.rec.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelLook, ::testing::ValuesIn(LevelNames()),
                         [](const auto& info) { return "Level_" + info.param; });

// A car heading +z into an end of yaw 0 comes from -z: the park skin's open side (the bottom
// of the picture, rows up from 0) must face that way once the mark lies flat.
TEST(LevelLookMarks, AnEndsBayOpensTowardsACarDrivingIntoIt) {
    Harness h;
    GameManager* gm = LoadLevelScene(h, kRepoRoot / "assets/Scenes", "Level_1");
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->roadEndPoint.empty());
    Road::RoadEndPoint& end = *gm->roadEndPoint.front();
    ASSERT_NEAR(end.transform().eulerAngles().y, 0, 1e-3);
    Engine::Transform& mark = end.transform().GetChild(0);
    const auto sprite = mark.GetComponent<Engine::SpriteRenderer>()->sprite;
    ASSERT_NE(sprite, nullptr);
    auto tex = std::dynamic_pointer_cast<const Engine::Texture2D>(sprite->texture());
    ASSERT_NE(tex, nullptr);
    const int w = tex->width(), hgt = tex->height();
    // The middle of each edge: the back line is painted, the open side is not.
    EXPECT_GT(tex->GetPixel32(w / 2, hgt - 12).a, 200) << "no back line at the top";
    EXPECT_EQ(tex->GetPixel32(w / 2, 12).a, 0) << "the bottom is not open";
    EXPECT_GT(tex->GetPixel32(12, hgt / 2).a, 200) << "no side line";

    // The picture's bottom, seen from the camera above, points to -z; it faces up.
    EXPECT_TRUE(Near(mark.TransformDirection({0, -1, 0}), {0, 0, -1}))
        << Text(mark.TransformDirection({0, -1, 0}));
    EXPECT_TRUE(Near(mark.TransformDirection({0, 0, -1}), {0, 1, 0}));
    EXPECT_TRUE(Near(mark.TransformDirection({1, 0, 0}), {1, 0, 0}));  // not mirrored
}

// Level 1's hand walks the first solution road, stop by stop, and its marker sits on the road's
// last point.
TEST(LevelLookTutorial, TheHandWalksTheFirstRoad) {
    const LevelTool::LevelSource level = ReadLevel(kRepoRoot / "levels/1.json");
    ASSERT_TRUE(level.tutorial);
    Harness h;
    GameManager* gm = LoadLevelScene(h, kRepoRoot / "assets/Scenes", "Level_1");
    ASSERT_NE(gm, nullptr);
    const auto tutorials = Engine::SceneObject::FindObjectsOfType<Tutorial>();
    ASSERT_EQ(tutorials.size(), 1u);
    Tutorial& t = *tutorials[0];
    ASSERT_TRUE(t.Img && t.PointImg);
    EXPECT_NE(t.Img->GetComponent<Engine::SpriteRenderer>()->sprite, nullptr);
    EXPECT_NE(t.PointImg->GetComponent<Engine::SpriteRenderer>()->sprite, nullptr);
    const auto& road = level.solution.front().points;
    ASSERT_EQ(t.Points.size(), road.size());
    // Above the cars, each seen over its road point on the ground (within a pixel).
    auto seenOver = [&](Vector3 p, LevelTool::Vec2 g) {
        const auto at = h.Screen(p);
        const auto ground =
            h.Screen(Vector3(static_cast<float>(g.x), static_cast<float>(LevelTool::kGroundTop),
                             static_cast<float>(g.z)));
        EXPECT_NEAR(at.x, ground.x, 1.0);
        EXPECT_NEAR(at.y, ground.y, 1.0);
    };
    for (std::size_t k = 0; k < road.size(); ++k) {
        const Vector3 p = t.Points[k]->position();
        EXPECT_GT(p.y, 2.0f);
        seenOver(p, road[k]);
    }
    seenOver(t.PointImg->transform().position(), road.back());

    // The first stop takes a second where the hand already is; half a second into the next it
    // is on its way along the road's first stretch.
    gm->state = GameState::Ready;
    h.Seconds(1.5);
    const Vector3 at = t.Img->position();
    const Vector3 a = t.Points[0]->position(), b = t.Points[1]->position();
    const float along = Vector3::Dot(at - a, b - a) / (b - a).SqrMagnitude();
    EXPECT_GT(along, 0.2f) << Text(at);
    EXPECT_LT(along, 0.95f) << Text(at);
    EXPECT_TRUE(Near(at, a + (b - a) * along, 0.01f)) << Text(at);
    EXPECT_TRUE(t.Img->sceneObject().activeSelf());
    EXPECT_TRUE(h.rec.errors.empty()) << h.rec.errors.front();
}

// The shipped levels with a coin, a speed-up pad or a fly ramp.
std::vector<std::string> LevelsWithEffects() {
    std::vector<std::string> out;
    for (const std::string& number : LevelNames()) {
        const LevelTool::LevelSource level = ReadLevel(kRepoRoot / "levels" / (number + ".json"));
        if (std::any_of(level.props.begin(), level.props.end(), [](const auto& p) {
                return p.type == "Coin" || p.type == "SpeedUp" || p.type == "Fly";
            }))
            out.push_back(number);
    }
    return out;
}

// The effects of coins, speed-up pads and fly ramps come from the pool where a car takes the
// prop on a shipped level's winning roads: a coin's and a pad's beside the prop (they hide soon
// after), a ramp's under its own mount point; and a car takes each kind the level carries.
class LevelLookEffects : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelLookEffects, EveryPropsEffectPlaysWhenACarTakesIt) {
    struct Kind {
        const char* prop;
        const char* effect;
        bool underMountPoint;
    };
    // What a prop is, by its type; null for props without an effect.
    auto kindOf = [](Props::PropsBase* p) -> const Kind* {
        static const Kind coin{"Coin", "Effect_GetCoinandKey", false},
            pad{"SpeedUp", "Effect_SpeedUpProns", false}, ramp{"Fly", "Effect_CarFly", true};
        if (dynamic_cast<Props::PropsCoin*>(p)) return &coin;
        if (dynamic_cast<Props::PropsSpeedUp*>(p)) return &pad;
        if (dynamic_cast<Props::PropsFly*>(p)) return &ramp;
        return nullptr;
    };
    std::map<std::string, int> played;  // by prop kind
    Engine::AssetStore shipped{kRepoRoot / "assets/Resources"};
    const std::string number = GetParam();
    const LevelTool::LevelSource level = ReadLevel(kRepoRoot / "levels" / (number + ".json"));
    {
        FX::EffectManager* fx = nullptr;
        std::set<std::string> seen;  // props whose effect was seen under its anchor
        ReplayOptions o;
        o.beforeLoad = [&](Harness&) {
            ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
            Engine::SceneObject* root = Engine::SceneObject::Create("Effects");
            Engine::DontDestroyOnLoad(*root);
            fx = root->AddComponent<FX::EffectManager>();
        };
        o.eachFrame = [&](Harness&, GameManager&) {
            for (auto* prop : Engine::SceneObject::FindObjectsOfType<Props::PropsBase>()) {
                const Kind* kind = kindOf(prop);
                if (kind == nullptr || seen.count(prop->name())) continue;
                ASSERT_TRUE(prop->effectMountPoint) << prop->name();
                Engine::Transform* anchor = kind->underMountPoint
                                                ? &prop->effectMountPoint->transform()
                                                : prop->effectMountPoint->mountEffect.Get();
                ASSERT_NE(anchor, nullptr) << prop->name();
                if (!kind->underMountPoint) {
                    EXPECT_FALSE(anchor->IsChildOf(prop->transform()))
                        << prop->name() << ": its effect would hide with it";
                }
                for (int c = 0; c < anchor->childCount(); ++c) {
                    Engine::Transform& child = anchor->GetChild(c);
                    if (child.GetComponent<FX::EffectAutoDespawn>() == nullptr) continue;
                    seen.insert(prop->name());
                    ++played[kind->prop];
                    EXPECT_NE(fx->effectPrefabs[kind->effect], nullptr) << kind->effect;
                    EXPECT_TRUE(Near(child.position(), anchor->position(), 0.05f)) << prop->name();
                }
            }
        };
        ReplayLevel(number, o);
    }
    for (const char* kind : {"Coin", "SpeedUp", "Fly"})
        if (std::any_of(level.props.begin(), level.props.end(),
                        [&](const auto& p) { return p.type == kind; }))
            EXPECT_GT(played[kind], 0) << "no car took a " << kind << " on a winning road";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelLookEffects, ::testing::ValuesIn(LevelsWithEffects()),
                         [](const auto& info) { return "Level_" + info.param; });

}  // namespace
}  // namespace Game::Testing
