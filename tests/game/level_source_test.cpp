// Level sources: every shipped level scene is exactly its source expanded, loads as a playable
// level and is won by drawing its solution; the static checks catch each kind of bad level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "tests/game/game_fixture.h"
#include "tools/level/level_source.h"

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const fs::path kRoot = PARKING_SOURCE_DIR;

std::vector<fs::path> Sources() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(kRoot / "levels"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

LevelTool::LevelSource ReadOk(const fs::path& p) {
    std::vector<std::string> problems;
    LevelTool::LevelSource level = LevelTool::Read(Slurp(p), problems);
    for (const std::string& s : problems)
        ADD_FAILURE() << p.filename().string() << ": " << s;
    return level;
}

TEST(LevelSources, ShippedScenesAreTheirCheckedSourcesExpanded) {
    const std::vector<fs::path> sources = Sources();
    ASSERT_FALSE(sources.empty());
    std::set<std::string> expected;
    for (const fs::path& src : sources) {
        SCOPED_TRACE(src.filename().string());
        const LevelTool::LevelSource level = ReadOk(src);
        for (const std::string& p : LevelTool::Check(level))
            ADD_FAILURE() << p;
        const std::string name = "Level_" + src.stem().string() + ".json";
        expected.insert(name);
        const fs::path scene = kRoot / "assets/Scenes" / name;
        ASSERT_TRUE(fs::exists(scene)) << name << " is missing: run level_tool";
        EXPECT_EQ(Slurp(scene), LevelTool::Expand(level))
            << name << " differs from its source: run level_tool, never edit it by hand";
    }
    // No level scene ships without a source.
    for (const auto& e : fs::directory_iterator(kRoot / "assets/Scenes")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("Level_", 0) == 0) {
            EXPECT_TRUE(expected.count(name)) << name;
        }
    }
}

// Each shipped level loads through the scene manager and is won by drawing its solution, one
// road after another in draw order, one vertex per frame, at several frame deltas (the physics
// step stays 1/60 s) and portrait screens.
TEST(LevelSources, EveryShippedLevelIsWonByItsSolution) {
    const struct {
        double delta;
        int width, height;
    } runs[] = {{1.0 / 60, 1080, 1920}, {1.0 / 30, 1080, 1920}, {1.0 / 120, 1080, 1920},
                {1.0 / 47, 1080, 1920}, {1.0 / 60, 1440, 1920}, {1.0 / 60, 1080, 2520}};
    for (const fs::path& src : Sources())
        for (const auto& run : runs) {
            SCOPED_TRACE(src.filename().string() + " at 1/" +
                         std::to_string(std::lround(1 / run.delta)) + " s, " +
                         std::to_string(run.width) + "x" + std::to_string(run.height));
            const LevelTool::LevelSource level = ReadOk(src);
            Harness h(run.width, run.height, run.delta);
            Engine::SceneManager::Get().SetSceneFolder((kRoot / "assets/Scenes").string());
            auto op = Engine::SceneManager::Get().LoadScene("Level_" + src.stem().string());
            h.Frames(2);
            ASSERT_TRUE(op->succeeded()) << op->error();
            GameManager* gm = GameManager::Ins();
            ASSERT_NE(gm, nullptr);
            ASSERT_TRUE(gm->gameCamera);
            h.camera = gm->gameCamera.Get();
            ASSERT_EQ(gm->carBases.size(), level.cars.size());
            EXPECT_EQ(gm->roadEndPoint.size(), level.ends.size());
            EXPECT_EQ(gm->obstacles.size(), level.obstacles.size());
            // Coins and keys register with the controller; pads do not.
            EXPECT_EQ(gm->propsBases.size(),
                      std::count_if(level.props.begin(), level.props.end(), [](const auto& p) {
                          return p.type == "Coin" || p.type == "Key";
                      }));

            for (std::size_t i = 0; i < level.solution.size(); ++i) {
                const auto& pts = level.solution[i].points;
                for (std::size_t k = 0; k < pts.size(); ++k) {
                    // The ends of a road are drawn on the car and on its end, the rest on the
                    // ground.
                    const bool onPiece = k == 0 || k + 1 == pts.size();
                    const Vector3 w(static_cast<float>(pts[k].x),
                                    onPiece ? static_cast<float>(LevelTool::kPivotHeight) : 0.0f,
                                    static_cast<float>(pts[k].z));
                    if (k == 0)
                        h.input->PointerDown(h.Screen(w));
                    else
                        h.input->NextFrame().PointerMove(h.Screen(w));
                }
                h.input->NextFrame().PointerUp();
                h.input->NextFrame();
                h.Frames(static_cast<int>(h.input->pendingFrames()));
                h.Seconds(i + 1 == level.solution.size() ? 10 : 0.1);
                if (i + 1 < level.solution.size()) {
                    EXPECT_FALSE(gm->isWin) << "won early";
                }
                // The road the game kept is the one drawn.
                const auto car =
                    std::find_if(level.cars.begin(), level.cars.end(),
                                 [&](const auto& c) { return c.id == level.solution[i].car; });
                ASSERT_NE(car, level.cars.end());
                Car::CarBase* body =
                    gm->carBases[static_cast<std::size_t>(car - level.cars.begin())].Get();
                ASSERT_TRUE(body->roadBase);
                const auto& kept = body->roadBase->lineRenderer->points();
                ASSERT_EQ(kept.size(), pts.size()) << body->name();
                for (std::size_t k = 0; k < pts.size(); ++k) {
                    EXPECT_NEAR(kept[k].position.x, pts[k].x, 0.05)
                        << body->name() << " point " << k;
                    EXPECT_NEAR(kept[k].position.z, pts[k].z, 0.05)
                        << body->name() << " point " << k;
                }
            }
            EXPECT_TRUE(gm->isWin);
            EXPECT_EQ(h.rec.passDialogs, 1);
            for (const auto& car : gm->carBases)
                EXPECT_NE(car->state, Car::CarState::Crash) << car->name();
            for (const std::string& e : h.rec.errors)
                ADD_FAILURE() << e;
            Engine::SceneManager::Get().SetSceneFolder({});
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
      "camera": {"position": [0, 0], "height": 40}, "ground": {"size": [30, 30]},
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
             l.solution[1].points[1] = {-3, 8.3};
         },
         "inside a HUD band"},
        {"path just under the top band",
         [](L& l) {
             l.solution[1].points[1] = {-3, 8.1};
         },
         ""},
        {"end in the bottom band",
         [](L& l) {
             l.ends[0].position = {-3, -6.6};
         },
         "inside a HUD band"},
        {"bands follow the camera",
         [](L& l) {
             l.cameraPosition = {0, 1};
             l.ends[0].position = {-3, 8.5};
             l.solution[1].points[2] = {-3, 8.5};
         },
         ""},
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

TEST(LevelSources, ReadRejectsMisshapenSources) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"camera": {}, "ground": {"size": [30, 30]}, "ends": [], "solution": []})",
         "missing \"cars\""},
        {R"({"camera": {}, "ground": {"size": [30, 30]}, "cars": [], "ends": [], "solution": [],
             "wals": []})",
         "unknown key \"wals\""},
        {R"({"camera": {}, "ground": {"size": [30]}, "cars": [], "ends": [], "solution": []})",
         "ground.size: expected [x, z]"},
        {R"({"camera": {}, "ground": {"size": [30, 30]}, "ends": [], "solution": [],
             "cars": [{"id": "a", "color": "Red", "kind": "Truck", "position": [0, 0]}]})",
         "is not Normal or Forklift"},
        {R"({"camera": {}, "ground": {"size": [30, 30]}, "ends": [], "solution": [],
             "cars": [{"id": "a", "color": "Red", "position": [0, "1"]}]})",
         "cars[0].position: expected [x, z]"},
        {R"({"camera": {"height": "high"}, "ground": {"size": [30, 30]}, "cars": [], "ends": [],
             "solution": []})",
         "camera.height: expected a number"},
        {R"({"camera": {}, "ground": {"size": [30, 30]}, "cars": [], "ends": [], "solution": [],
             "props": [{"type": "Star", "position": [0, 0]}]})",
         "unknown prop \"Star\""},
        {R"({"camera": {}, "ground": {"size": [30, 30]}, "cars": [], "ends": [], "solution": [],
             "obstacles": [{"type": "Spike", "position": [0, 0]}]})",
         "unknown obstacle \"Spike\""},
        {R"({"camera": {}, "ground": {"size": [30, 30]}, "cars": [], "ends": [],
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
