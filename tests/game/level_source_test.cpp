// Level sources: every shipped level scene is exactly its source expanded with the shipped board
// pieces; the static checks catch each kind of bad level; the expansion inlines board-piece
// templates and builds column and button-wall frames that move their pieces on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"
#include "json/jtoken.h"
#include "tests/game/game_fixture.h"
#include "tests/game/level_replay.h"
#include "tools/level/level_source.h"
#include "ui/sprite/pot_sprite.h"

namespace Game::Testing {
namespace {

namespace Json = ZPlugin::Data::Json;

// The first line where two texts differ, for a short failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(sa, la));
        const bool hb = static_cast<bool>(std::getline(sb, lb));
        if (!ha && !hb) return "";
        if (!ha || !hb || la != lb)
            return "line " + std::to_string(line) + ":\n  shipped:  " + (ha ? la : "(end)") +
                   "\n  expanded: " + (hb ? lb : "(end)");
    }
}

class LevelRegeneration : public ::testing::TestWithParam<std::string> {};

// Every source in levels/ passes its checks and its shipped scene is exactly its expansion with
// the shipped board pieces.
TEST_P(LevelRegeneration, ShippedSceneIsTheCheckedSourceExpanded) {
    const LevelTool::LevelSource level = ReadLevel(kRepoRoot / "levels" / (GetParam() + ".json"));
    for (const std::string& p : LevelTool::Check(level))
        ADD_FAILURE() << p;
    const fs::path scene = kRepoRoot / "assets/Scenes" / ("Level_" + GetParam() + ".json");
    ASSERT_TRUE(fs::exists(scene)) << scene.filename().string() << " is missing: run level_tool";
    const std::string shipped = Slurp(scene);
    for (const std::string& p : LevelTool::CheckScene(shipped))
        ADD_FAILURE() << scene.filename().string() << ": " << p;
    const std::string diff = FirstDifference(
        shipped,
        LevelTool::Expand(level, LevelTool::ShippedOptions(kRepoRoot / "assets/Resources")));
    EXPECT_EQ(diff, "") << scene.filename().string()
                        << " differs from its source: run level_tool, never edit it by hand";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelRegeneration, ::testing::ValuesIn(LevelNames()),
                         [](const auto& info) { return "Level_" + info.param; });

// The shipped levels together show the player every car kind, prop and obstacle.
TEST(LevelSources, ShippedLevelsTogetherUseEveryPiece) {
    std::set<std::string> used;
    for (const fs::path& src : LevelSources()) {
        const LevelTool::LevelSource level = ReadLevel(src);
        for (const auto& c : level.cars)
            used.insert(c.kind);
        if (!level.walls.empty()) used.insert("Wall");
        if (!level.buttonWalls.empty()) used.insert("ButtonWall");
        for (const auto& o : level.obstacles)
            used.insert(o.type);
        for (const auto& p : level.props)
            used.insert(p.type);
    }
    std::set<std::string> all{"Normal", "Forklift", "Wall", "ButtonWall"};
    all.insert(LevelTool::ObstacleTypes().begin(), LevelTool::ObstacleTypes().end());
    for (const auto& [type, name] : LevelTool::PropTypes())
        all.insert(type);
    for (const std::string& piece : all)
        EXPECT_TRUE(used.count(piece)) << "no shipped level has a " << piece;
}

TEST(LevelSources, EveryShippedLevelSceneHasASource) {
    ASSERT_FALSE(LevelSources().empty());
    std::set<std::string> expected;
    for (const std::string& n : LevelNames())
        expected.insert("Level_" + n + ".json");
    for (const auto& e : fs::directory_iterator(kRepoRoot / "assets/Scenes")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("Level_", 0) == 0) {
            EXPECT_TRUE(expected.count(name)) << name;
        }
    }
}

bool HasProblem(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

// A small good level the check cases below each break in one way.
LevelTool::LevelSource GoodLevel() {
    std::vector<std::string> problems;
    LevelTool::LevelSource level = LevelTool::Read(R"({
      "camera": {"position": [0, 0], "height": 40}, "ground": {"size": [30, 34]},
      "cars": [{"id": "r", "color": "Red", "position": [-3, -5]},
               {"id": "f", "kind": "Forklift", "color": "Fork", "position": [3, -5]}],
      "ends": [{"color": "Red", "position": [-3, 6]}],
      "walls": [{"position": [0, 0], "size": [0.5, 4]}],
      "obstacles": [{"type": "Limit", "position": [3, 0]}],
      "props": [{"type": "Coin", "position": [-3, 0]}],
      "solution": [{"car": "f", "path": [[3, -5], [3, 7]]},
                   {"car": "r", "path": [[-3, -5], [-3, 0], [-3, 6]]}]})",
                                                   problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return level;
}

TEST(LevelSources, StaticChecksFindEachFault) {
    using L = LevelTool::LevelSource;
    struct Case {
        const char* name;
        std::function<void(L&)> edit;
        const char* problem;  // a part of the expected message; empty = no problem
    };
    const Case cases[] = {
        {"good", [](L&) {}, ""},
        {"second red end",
         [](L& l) {
             l.ends.push_back({"Red", {0, 6}});
         },
         "more than one Red end"},
        {"end without a car",
         [](L& l) {
             l.ends.push_back({"Green", {0, 6}});
         },
         "the Green end has no car"},
        {"car without an end", [](L& l) { l.cars[0].color = "Yellow"; }, "has no Yellow end"},
        {"two cars for one end",
         [](L& l) {
             l.cars.push_back({"r2", "Normal", "Red", {0, -5}});
             l.solution.push_back({"r2", {{0, -5}, {0, 6}}});
         },
         "more than one Red car"},
        {"forklift not Fork", [](L& l) { l.cars[1].color = "Red"; }, "must be coloured Fork"},
        {"Fork on a normal car", [](L& l) { l.cars[1].kind = "Normal"; },
         "coloured Fork but is not a forklift"},
        {"unknown colour", [](L& l) { l.ends[0].color = "Blue"; }, "is not one of"},
        {"path for no car", [](L& l) { l.solution[0].car = "x"; }, "unknown car \"x\""},
        {"car without a path", [](L& l) { l.solution.pop_back(); },
         "car \"r\" has no solution path"},
        {"two paths for a car", [](L& l) { l.solution.push_back(l.solution[0]); },
         "more than one solution path"},
        {"road not starting on its car",
         [](L& l) {
             l.solution[1].points[0] = {-3, -4};
         },
         "does not start on the car"},
        {"road ending beside its end",
         [](L& l) {
             l.solution[1].points[2] = {-3, 6.7};
         },
         "does not end on its end"},
        {"turned end holds the road's end",
         [](L& l) {
             l.ends[0].yaw = 45;
             l.solution[1].points[2] = {-3, 6.8};
         },
         ""},
        {"duplicate car id", [](L& l) { l.cars[1].id = "r"; }, "not unique"},
        // Cars are 1 x 1.6: side by side 1.0 apart they touch, 0.9 apart they overlap, and a
        // car turned across its neighbour reaches 0.8 sideways.
        {"cars touching",
         [](L& l) {
             l.cars[1].position = {-2, -5};
             l.solution[0].points[0] = {-2, -5};
         },
         ""},
        {"cars overlapping",
         [](L& l) {
             l.cars[1].position = {-2.1, -5};
         },
         "car \"r\" overlaps car \"f\""},
        {"turned car overlapping",
         [](L& l) {
             l.cars[1].position = {-1.8, -5};
             l.cars[1].yaw = 90;
         },
         "car \"r\" overlaps car \"f\""},
        {"car on a wall",
         [](L& l) {
             l.cars[0].position = {0.5, 0};
         },
         "overlaps walls[0]"},
        {"obstacle in a wall",
         [](L& l) {
             l.obstacles[0].position = {0.6, 1};
         },
         "walls[0] overlaps obstacles[0]"},
        {"board too wide",
         [](L& l) {
             l.props[0].position = {-5.6, 0};
         },
         "off the board"},
        {"path off the board",
         [](L& l) {
             l.solution[1].points[0] = {6.1, -5};
         },
         "off the board"},
        {"path in the top band",
         [](L& l) {
             l.solution[1].points[1] = {-3, 9.1};
         },
         "inside a HUD band"},
        {"path high up, the roof of a car on it seen below the band",
         [](L& l) {
             l.solution[1].points[1] = {-3, 8.8};
         },
         ""},
        {"path just under the top band",
         [](L& l) {
             l.solution[1].points[1] = {-3, 8.1};
         },
         ""},
        {"end in the bottom band",
         [](L& l) {
             l.ends[0].position = {-3, -7.8};
         },
         "inside a HUD band"},
        {"bands follow the camera",
         [](L& l) {
             l.cameraPosition = {0, 1};
             l.ends[0].position = {-3, 8.5};
             l.solution[1].points[2] = {-3, 8.5};
         },
         ""},
        {"fifteen coins bank thirty",
         [](L& l) {
             for (int i = 0; i < 14; ++i)
                 l.props.push_back({"Coin", {-5.0 + 0.7 * i, 2}});
         },
         ""},
        {"sixteen coins bank thirty-two",
         [](L& l) {
             for (int i = 0; i < 15; ++i)
                 l.props.push_back({"Coin", {-5.0 + 0.7 * i, 2}});
         },
         "16 coins would bank 32"},
        {"button wall across a car",
         [](L& l) {
             l.buttonWalls.push_back({{-5, 3}, {3, -5}, {3, 0.5}});
         },
         "car \"f\" overlaps buttonWalls[0]"},
        {"button off the board",
         [](L& l) {
             l.buttonWalls.push_back({{-5.8, 3}, {4, 3}, {1, 0.5}});
         },
         "buttonWalls[0] button at x"},
        {"column pieces wait under the board",
         [](L& l) {
             l.obstacles.push_back({"Column", {-3, -2}, {1, 1}, 0, {{3, -5}}});
         },
         ""},
        {"column piece in the top band",
         [](L& l) {
             l.obstacles.push_back({"Column", {-3, -2}, {1, 1}, 0, {{3, 8.6}}});
         },
         "obstacles[1] piece at z"},
        {"coin under a car",
         [](L& l) {
             l.props[0].position = {-3, -4.5};
         },
         "props[0] sweeps under car \"r\""},
        {"key clear of a car at rest but not as it spins",
         [](L& l) {
             l.props.push_back({"Key", {-3, -3.6}});
         },
         "props[1] sweeps under car \"r\""},
        {"fly ramp beside a car (it does not spin)",
         [](L& l) {
             l.props.push_back({"Fly", {-3, -3.6}});
         },
         ""},
        {"fly ramp under a car",
         [](L& l) {
             l.props.push_back({"Fly", {-3, -4.5}});
         },
         "props[1] lies under car \"r\""},
        {"column trigger under a car",
         [](L& l) {
             l.obstacles.push_back({"Column", {3, -4}, {2, 1}, 0, {{0, 5}}});
         },
         "obstacles[1] lies under car \"f\""},
        {"camera too far", [](L& l) { l.cameraHeight = 120; }, "camera height"},
        {"ground too small",
         [](L& l) {
             l.groundSize = {20, 30};
         },
         "does not cover the view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        L level = GoodLevel();
        c.edit(level);
        const std::vector<std::string> problems = LevelTool::Check(level);
        if (!*c.problem) {
            for (const std::string& p : problems)
                ADD_FAILURE() << "unexpected: " << p;
            continue;
        }
        EXPECT_TRUE(HasProblem(problems, c.problem))
            << "no \"" << c.problem << "\" among " << problems.size() << " problems";
    }
}

// Every placed piece's position and turn.
void EachPlace(LevelTool::LevelSource& l, const std::function<void(LevelTool::Vec2&, double&)>& f) {
    for (auto& c : l.cars)
        f(c.position, c.yaw);
    for (auto& e : l.ends)
        f(e.position, e.yaw);
    for (auto& w : l.walls)
        f(w.position, w.yaw);
    for (auto& o : l.obstacles)
        f(o.position, o.yaw);
    for (auto& p : l.props)
        f(p.position, p.yaw);
}

// Two sources are the same level when their layouts match once colours, coins and keys, a shift
// and a mirror are taken out; the shipped levels are all different.
TEST(LevelSources, LayoutsMatchUnderShiftsMirrorsAndColours) {
    using L = LevelTool::LevelSource;
    const struct {
        const char* name;
        std::function<void(L&)> edit;
        bool same;
    } cases[] = {
        {"shifted",
         [](L& l) { EachPlace(l, [](LevelTool::Vec2& p, double&) {
                        p = {p.x + 1, p.z - 0.5};
                    }); },
         true},
        {"mirrored left to right",
         [](L& l) {
             EachPlace(l, [](LevelTool::Vec2& p, double& yaw) {
                 p.x = -p.x;
                 yaw = -yaw;
             });
         },
         true},
        {"another colour",
         [](L& l) {
             l.cars[0].color = "Green";
             l.ends[0].color = "Green";
         },
         true},
        {"a coin moved",
         [](L& l) {
             l.props[0].position = {-2, 2};
         },
         true},
        {"a wall moved",
         [](L& l) {
             l.walls[0].position = {0.5, 0};
         },
         false},
        {"a car turned", [](L& l) { l.cars[0].yaw = 90; }, false},
        {"a block more",
         [](L& l) {
             l.obstacles.push_back({"Fixed", {0, 5}});
         },
         false},
    };
    const std::string good = LevelTool::NormalisedLayout(GoodLevel());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        L level = GoodLevel();
        c.edit(level);
        EXPECT_EQ(LevelTool::NormalisedLayout(level) == good, c.same);
    }
    // Every shipped pair differs: each layout once, by the first source that has it.
    std::map<std::string, fs::path> seen;
    for (const fs::path& src : LevelSources()) {
        const auto [at, fresh] = seen.emplace(LevelTool::NormalisedLayout(ReadLevel(src)), src);
        if (!fresh)
            ADD_FAILURE() << src.filename().string() << " has the layout of "
                          << at->second.filename().string();
    }
    // The tool's own search of a folder finds no twin of a shipped level.
    const fs::path first = LevelSources().front();
    EXPECT_TRUE(LevelTool::SameLayouts(first, ReadLevel(first)).empty()) << first.string();
}

// The ground of a shipped level carries the background quad, lying flat and facing the camera
// above it, its box still the board's surface.
TEST(LevelSources, TheGroundCarriesTheBackgroundQuadFacingTheCamera) {
    LevelTool::ExpandOptions o;
    o.potSprite = true;
    o.potSpriteSizeField = "_size";
    Harness h;
    FrameworkTest::TempDir dir;
    std::ofstream(dir / "Level_Ground.json") << LevelTool::Expand(GoodLevel(), o);
    GameManager* gm = LoadLevelScene(h, dir.Path(), "Level_Ground");
    ASSERT_NE(gm, nullptr);
    Engine::SceneObject* ground = Engine::SceneObject::FindWithTag("VariableBG");
    ASSERT_NE(ground, nullptr);
    auto* quad = ground->GetComponent<ZPlugin::PotSprite>();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->_size.x, 3000);
    // The quad's front (its -z) looks up; the box is 30 x 1 x 30 in the world with its top at 0.
    const Vector3 front = ground->transform().rotation() * Vector3(0, 0, -1);
    EXPECT_NEAR(front.y, 1, 1e-5);
    const Vector3 side = ground->transform().rotation() * Vector3(0, 30, 0);
    EXPECT_NEAR(std::abs(side.z), 30, 1e-4);
    // Drawing still lands on the ground.
    h.Drag({{-3, 0.5f, -5}, {-3, 0, -2}, {-3, 0, 1}});
    EXPECT_EQ(gm->carBases[0]->roadBase->LinePointsCount(), 3);
    EXPECT_TRUE(h.rec.errors.empty()) << h.rec.errors.front();
}

// The HUD bands on screens with and without cut-outs: the safe area moves a band inwards and,
// when it is smaller than the reference screen, shrinks both.
TEST(LevelSources, HudBandsFollowTheScreenAndItsSafeArea) {
    const struct {
        LevelTool::DeviceView view;
        double ortho, halfWidth, top, bottom;
    } cases[] = {
        {{"16:9", 1080, 1920}, 12, 6.75, 8.25, 7.5},
        {{"4:3", 1536, 2048}, 14, 10.5, 9.625, 8.75},
        // Taller than the game area's tallest shape: the HUD sits in the bars' gap.
        {{"21:9", 1080, 2520}, 14, 6, 869.28 * 28 / 2520, 809.28 * 28 / 2520},
        // A 120-pixel cut-out: the safe area is 1800 high, so the bands shrink to 15/16.
        {{"16:9 cut-out", 1080, 1920, 120, 0},
         12,
         6.75,
         (840 - 281.25) * 24 / 1920,
         (960 - 337.5) * 24 / 1920},
        {{"16:9 gesture bar", 1080, 1920, 0, 60},
         12,
         6.75,
         (960 - 290.625) * 24 / 1920,
         (900 - 348.75) * 24 / 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view.name);
        EXPECT_EQ(LevelTool::OrthographicSize(c.view.width, c.view.height), c.ortho);
        const LevelTool::ViewLimits l = LevelTool::Limits(c.view);
        EXPECT_NEAR(l.halfWidth, c.halfWidth, 1e-3);
        EXPECT_NEAR(l.top, c.top, 1e-3);
        EXPECT_NEAR(l.bottom, c.bottom, 1e-3);
        // The same from the platform's screen and safe area.
        Engine::Screen::SetSize(c.view.width, c.view.height);
        Engine::Screen::SetSafeAreaOverride(Engine::Rect(
            0, static_cast<float>(c.view.insetBottom), static_cast<float>(c.view.width),
            static_cast<float>(c.view.height - c.view.insetTop - c.view.insetBottom)));
        const LevelTool::ViewLimits p = LevelTool::Limits(
            Engine::Screen::Width(), Engine::Screen::Height(), Engine::Screen::SafeArea());
        Engine::Screen::SetSafeAreaOverride(std::nullopt);
        EXPECT_NEAR(p.top, c.top, 1e-3);
        EXPECT_NEAR(p.bottom, c.bottom, 1e-3);
    }
    // Side insets narrow the safe area: below the reference width, both bands shrink.
    const LevelTool::ViewLimits narrow =
        LevelTool::Limits(1080, 1920, Engine::Rect(54, 0, 972, 1920));
    EXPECT_NEAR(narrow.top, (960 - 300 * 0.9) * 24 / 1920, 1e-3);
    EXPECT_NEAR(narrow.bottom, (960 - 360 * 0.9) * 24 / 1920, 1e-3);
}

// Hint roads carry their points; they are numbered only when one road sweeps over a car that
// waits for its own, so the draw order matters.
TEST(LevelSources, HintRoadsKeepTheirPointsAndAreNumberedWhenTheOrderMatters) {
    LevelTool::LevelSource level = GoodLevel();
    EXPECT_FALSE(LevelTool::DrawOrderMatters(level));
    std::string scene = LevelTool::Expand(level);
    EXPECT_EQ(scene.find("\"Number"), std::string::npos);
    Json::JTokenPtr doc = Json::JToken::Parse(scene);
    Json::JTokenPtr tips;
    for (int i = 0; i < (*doc)["objects"]->Count(); ++i)
        if ((*(*doc)["objects"])[i]["name"]->OptString() == "RoadTips")
            tips = (*(*doc)["objects"])[i];
    ASSERT_TRUE(tips);
    // Each hint is a line through its road's points, a little wider and paler than a drawn
    // road, just under it, with round ends; unnumbered, it has no children.
    Json::JTokenPtr tip2 = (*(*tips)["children"])[1];
    EXPECT_EQ(tip2["name"]->OptString(), "Tip2");
    EXPECT_TRUE((*tip2)["children"]->IsNone());
    Json::JTokenPtr line = (*(*tip2)["components"])[0];
    EXPECT_EQ(line["type"]->OptString(), "Engine.ThickLineRenderer");
    Json::JTokenPtr points = (*(*line)["fields"])["points"];
    ASSERT_EQ(points->Count(), 3);
    EXPECT_EQ((*points)[2]->ToString(),
              R"({"position":[-3,0.485,6],"width":0.3,"color":[1,1,1,0.55],"rounded":10})");
    EXPECT_TRUE((*(*points)[1])["rounded"]->IsNone());
    EXPECT_EQ((*(*points)[0])["rounded"]->AsInt(), 10);

    // Blocks and walls that only a forklift clears, across the red car's road.
    {
        LevelTool::LevelSource stab = GoodLevel();
        stab.obstacles.push_back({"Stab", {-3, 3}, {1, 1}, 0, {}});
        EXPECT_TRUE(LevelTool::DrawOrderMatters(stab));
        LevelTool::LevelSource button = GoodLevel();
        button.buttonWalls.push_back({{4.5, 7}, {-3, 3}, {2, 0.5}});
        EXPECT_TRUE(LevelTool::DrawOrderMatters(button));
        LevelTool::LevelSource fixed = GoodLevel();  // crashes whatever the order
        fixed.obstacles.push_back({"Fixed", {-3, 3}, {1, 1}, 0, {}});
        EXPECT_FALSE(LevelTool::DrawOrderMatters(fixed));
    }

    // The red car now drives across the forklift's start: the forklift must go first.
    level.solution[1].points = {{-3, -5}, {0, -4.5}, {3, -4.5}, {3, 0}, {-3, 6}};
    EXPECT_TRUE(LevelTool::DrawOrderMatters(level));
    scene = LevelTool::Expand(level);
    EXPECT_NE(scene.find("{\"name\": \"Number1\", \"transform\": {\"position\": [3, 0.485, -5]}}"),
              std::string::npos);
    EXPECT_NE(scene.find("\"Number2\""), std::string::npos);
}

// Every coin, key, speed-up pad and fly ramp gets a mount point; those that hide themselves play
// their effects under an anchor beside them. The scene check finds each way that can go wrong.
TEST(LevelSources, TheSceneCheckFlagsPropsWithoutAWorkingMountPoint) {
    LevelTool::LevelSource level = GoodLevel();
    level.props.push_back({"Key", {-4.5, 2}, 0});
    level.props.push_back({"SpeedUp", {-1.5, 2}, 0});
    level.props.push_back({"Fly", {1.5, 2}, 0});
    const std::string good = LevelTool::Expand(level);
    EXPECT_EQ(LevelTool::CheckScene(good), std::vector<std::string>{});
    // The coin is props[0]: its mount point is id 1000 and its anchor "Coin1Effects" id 1001.
    ASSERT_NE(good.find(R"("effectMountPoint": {"ref": 1000})"), std::string::npos);
    ASSERT_NE(good.find(R"({"id": 1001, "name": "Coin1Effects")"), std::string::npos);
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    const struct {
        const char* what;
        std::string scene;
        const char* problem;
    } cases[] = {
        {"no mount point", with(R"(, "fields": {"effectMountPoint": {"ref": 1000}})", ""),
         "Coin1: no effect mount point"},
        {"a reference to something else",
         with(R"({"effectMountPoint": {"ref": 1000}})", R"({"effectMountPoint": {"ref": 200}})"),
         "Coin1: its effectMountPoint is not an FX.EffectMountPoint"},
        {"nowhere for effects to go",
         with(R"("mountEffect": {"ref": 1001})", R"("mountEffect": null)"),
         "Coin1: its mount point has no mountEffect"},
        {"effects under a coin that hides",
         with(R"("mountEffect": {"ref": 1001})", R"("mountEffect": {"path": "."})"),
         "Coin1: its effects play under the prop itself"},
        {"not JSON", "{", "not valid JSON"},
        {"blank text", " \n", "the scene must be a JSON object"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(HasProblem(LevelTool::CheckScene(c.scene), c.problem)) << c.what;
    // A fly ramp stays where it is: its effects may play under it.
    EXPECT_EQ(good.find(R"("name": "Fly4Effects")"), std::string::npos);
}

// Board pieces with a template get it as their "Model" child, scaled to their size, its ids
// moved clear of the scene's; pieces without one get none; a broken template is reported.
TEST(LevelSources, BoardTemplatesAreInlinedAsModels) {
    LevelTool::ExpandOptions o;
    o.templates = LevelTool::BoardTemplatesIn("tests/fixtures/level/Resources");
    const std::string scene = LevelTool::Expand(GoodLevel(), o);
    Json::JTokenPtr doc = Json::JToken::Parse(scene);
    Json::JTokenPtr wall, coin, obstacle;
    for (int i = 0; i < (*doc)["objects"]->Count(); ++i) {
        Json::JTokenPtr obj = (*(*doc)["objects"])[i];
        const std::string name = obj["name"]->OptString();
        if (name == "Wall1") wall = obj;
        if (name == "Coin1") coin = obj;
        if (name == "Obstacle1") obstacle = obj;
    }
    ASSERT_TRUE(wall && coin && obstacle);
    Json::JTokenPtr model = (*(*wall)["children"])[0];
    EXPECT_EQ(model["name"]->OptString(), "Model");
    EXPECT_EQ((*(*model)["transform"])["scale"]->ToString(), "[0.5,0.8,4]");
    EXPECT_EQ((*model)["id"]->AsInt(), 11001);
    Json::JTokenPtr mount = (*(*(*(*model)["children"])[0])["components"])[1];
    EXPECT_EQ((*(*mount)["fields"])["mountEffect"]->ToString(), R"({"ref":11001})");
    EXPECT_EQ((*(*coin)["children"])[0]["name"]->OptString(), "Model");
    EXPECT_TRUE((*obstacle)["children"]->IsNone());  // no "ObstacleLimit" template

    // The inlined scene still loads, every reference resolving.
    Harness h;
    FrameworkTest::TempDir dir;
    std::ofstream(dir / "Level_Pieces.json") << scene;
    EXPECT_NE(LoadLevelScene(h, dir.Path(), "Level_Pieces"), nullptr);
    EXPECT_TRUE(h.rec.errors.empty()) << h.rec.errors.front();

    o.templates = LevelTool::BoardTemplatesIn("tests/fixtures/level/Broken");
    EXPECT_THROW(LevelTool::Expand(GoodLevel(), o), LevelTool::TemplateError);
}

// A column's pieces wait under the board until a car enters its trigger, then stand on the
// board behind it; a button wall is down while the forklift stands on its button; a Move block is
// a body a forklift can push; a Stab comes back at every reset.
TEST(LevelSources, ColumnAndButtonWallFramesMoveTheirPiecesOnTheBoard) {
    const float kPivot = static_cast<float>(LevelTool::kPivotHeight),
                kGround = static_cast<float>(LevelTool::kGroundTop);
    const LevelTool::LevelSource level = ReadLevel("tests/fixtures/level/pieces.json");
    for (const std::string& p : LevelTool::Check(level))
        ADD_FAILURE() << p;
    Harness h;
    FrameworkTest::TempDir dir;
    std::ofstream(dir / "Level_Pieces.json") << LevelTool::Expand(level);
    GameManager* gm = LoadLevelScene(h, dir.Path(), "Level_Pieces");
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->obstacles.size(), 3u);
    auto* column = dynamic_cast<Obstacle::ObstacleColumn*>(gm->obstacles[0].Get());
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->column.size(), 1u);
    Engine::Transform& piece = *column->column[0];
    ExpectXZ(piece.position(), {4, kGround, -4.5f});
    EXPECT_LT(piece.position().y, -20);
    auto* move = gm->obstacles[1]->GetComponent<Engine::Rigidbody>();
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(move->isKinematic);
    EXPECT_EQ(gm->obstacles[1]->type, Obstacle::ObstacleType::Move);
    EXPECT_NE(dynamic_cast<Obstacle::ObstacleStab*>(gm->obstacles[2].Get()), nullptr);
    EXPECT_EQ(gm->obstacles[2]->type, Obstacle::ObstacleType::Limit);
    Engine::SceneObject* wall = Engine::SceneObject::Find("ButtonWall1");
    ASSERT_NE(wall, nullptr);
    Engine::Transform* wallTop = wall->transform().Find("Wall");
    ASSERT_NE(wallTop, nullptr);
    EXPECT_FLOAT_EQ(wallTop->position().y, kPivot);

    // The forklift parks on the button: the wall goes under the board.
    h.Drag({{-4, kPivot, -5}, {-4, kGround, -2.5f}, {-4, kGround, 0}});
    h.Seconds(2.5);
    EXPECT_LT(wallTop->position().y, -20);
    // The red car drives over where the wall stood and sets the column off on its way.
    h.Drag({{4, kPivot, -5}, {4, kGround, -2}, {4, kGround, 1}, {4, kGround, 4}, {4, kPivot, 6}});
    h.Seconds(4);
    EXPECT_TRUE(gm->isWin);
    EXPECT_NEAR(piece.position().y, kPivot, 1e-3);
    EXPECT_LT(wallTop->position().y, -20);
    EXPECT_TRUE(h.rec.errors.empty()) << h.rec.errors.front();

    // Undo: the forklift goes back, leaving the button; the wall comes up, the column goes away.
    gm->Undo();
    h.Seconds(1);
    EXPECT_NEAR(wallTop->position().y, kPivot, 1e-3);
    EXPECT_LT(piece.position().y, -20);
}

TEST(LevelSources, ReadRejectsMisshapenSources) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "ends": [], "solution": []})",
         "missing \"cars\""},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "cars": [], "ends": [], "solution": [],
             "wals": []})",
         "unknown key \"wals\""},
        {R"({"camera": {}, "ground": {"size": [30]}, "cars": [], "ends": [], "solution": []})",
         "ground.size: expected [x, z]"},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "ends": [], "solution": [],
             "cars": [{"id": "a", "color": "Red", "kind": "Truck", "position": [0, 0]}]})",
         "is not Normal or Forklift"},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "ends": [], "solution": [],
             "cars": [{"id": "a", "color": "Red", "position": [0, "1"]}]})",
         "cars[0].position: expected [x, z]"},
        {R"({"camera": {"height": "high"}, "ground": {"size": [30, 34]}, "cars": [], "ends": [],
             "solution": []})",
         "camera.height: expected a number"},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "cars": [], "ends": [], "solution": [],
             "props": [{"type": "Star", "position": [0, 0]}]})",
         "unknown prop \"Star\""},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "cars": [], "ends": [], "solution": [],
             "obstacles": [{"type": "Spike", "position": [0, 0]}]})",
         "unknown obstacle \"Spike\""},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "cars": [], "ends": [], "solution": [],
             "obstacles": [{"type": "Fixed", "position": [0, 0], "size": [2, 1]}]})",
         "only a Column has \"size\""},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "cars": [], "ends": [], "solution": [],
             "obstacles": [{"type": "Column", "position": [0, 0]}]})",
         "pieces: expected at least one"},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "cars": [], "ends": [], "solution": [],
             "buttonWalls": [{"position": [0, 0], "size": [2, 1]}]})",
         "missing \"button\""},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "cars": [], "ends": [], "solution": [],
             "buttonWalls": [{"button": [1, 1], "position": [0, 0], "size": [2, 1], "wall": 1}]})",
         "unknown key \"wall\""},
        {R"({"camera": {}, "ground": {"size": [30, 34]}, "cars": [], "ends": [],
             "solution": [{"car": "a", "path": [[0, 0]]}]})",
         "at least two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        LevelTool::Read(c.text, problems);
        EXPECT_TRUE(HasProblem(problems, c.problem))
            << "no \"" << c.problem << "\"" << (problems.empty() ? "" : ", got: " + problems[0]);
    }
}

}  // namespace
}  // namespace Game::Testing
