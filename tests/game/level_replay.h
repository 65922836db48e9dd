// Replays a shipped level's solution through the real game code: the scene file is loaded by the
// scene manager, and each road is drawn by synthetic pointer input projected through the level
// camera (one polyline vertex per frame), one road after the other in draw order. After each
// road the board runs until it settles (every started car stopped, parked with its glide done,
// or crashed), for at most 120 s of simulated time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/file_system.h"
#include "engine/scene/scene_manager.h"
#include "game/obstacles/obstacle.h"
#include "game/props/props.h"
#include "tests/game/game_fixture.h"
#include "tools/level/level_play.h"
#include "tools/level/level_source.h"

namespace Game::Testing {

namespace fs = std::filesystem;

inline const fs::path kRepoRoot = PARKING_SOURCE_DIR;

inline std::string Slurp(const fs::path& p) {
    return Engine::FileSystem::ReadAllText(p);
}

/// The level sources in levels/, by number.
inline std::vector<fs::path> LevelSources() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(kRepoRoot / "levels"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        const std::string sa = a.stem().string(), sb = b.stem().string();
        return sa.size() != sb.size() ? sa.size() < sb.size() : sa < sb;
    });
    return out;
}

/// The level numbers, as test parameters.
inline std::vector<std::string> LevelNames() {
    std::vector<std::string> out;
    for (const fs::path& p : LevelSources())
        out.push_back(p.stem().string());
    return out;
}

inline LevelTool::LevelSource ReadLevel(const fs::path& p) {
    std::vector<std::string> problems;
    LevelTool::LevelSource level = LevelTool::Read(Slurp(p), problems);
    for (const std::string& s : problems)
        ADD_FAILURE() << p.filename().string() << ": " << s;
    return level;
}

struct ReplayOptions {
    double delta = 1.0 / 60.0;
    int width = 1080, height = 1920;
    /// Each road resampled every `resample` units and every point moved by up to `jitter`
    /// (0: the authored polylines as they stand).
    double jitter = 0, resample = 0.5;
    /// Every one-shot prop spent before the first road, as a failed earlier attempt leaves
    /// them: speed-up pads used, Limit blocks cleared.
    bool spendOneShots = false;
    /// The least gap between any two cars during the winning run.
    double clearance = 0.2;
    /// Where to leave the coins the winning run banked (optional).
    int* coinsBanked = nullptr;
    /// Called before the scene loads, and after every frame of every run (both optional).
    std::function<void(Harness&)> beforeLoad;
    std::function<void(Harness&, GameManager&)> eachFrame;

    std::string Describe() const {
        std::ostringstream s;
        s << "1/" << std::lround(1 / delta) << " s, " << width << "x" << height;
        if (jitter > 0) s << ", jittered by " << jitter;
        if (spendOneShots) s << ", one-shot props spent";
        return s.str();
    }
};

/// Loads a level scene from a folder through the scene manager and points the harness's pointer
/// at its camera; null (with a failure) when it does not load as a level.
inline GameManager* LoadLevelScene(Harness& h, const fs::path& folder, const std::string& name) {
    std::string error;
    GameManager* gm = LevelTool::LoadScene(h.runner, folder, name, error);
    EXPECT_NE(gm, nullptr) << error;
    if (gm == nullptr) return nullptr;
    h.camera = gm->gameCamera.Get();
    return gm;
}

/// Loads the level's scene, draws its solution road by road and checks every run.
inline void ReplayLevel(const std::string& number, const ReplayOptions& o) {
    SCOPED_TRACE("level " + number + " at " + o.Describe());
    const LevelTool::LevelSource level = ReadLevel(kRepoRoot / "levels" / (number + ".json"));
    Harness h(o.width, o.height, o.delta);
    if (o.beforeLoad) o.beforeLoad(h);
    GameManager* gm = LoadLevelScene(h, kRepoRoot / "assets/Scenes", "Level_" + number);
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->carBases.size(), level.cars.size());
    EXPECT_EQ(gm->roadEndPoint.size(), level.ends.size());
    EXPECT_EQ(gm->obstacles.size(), level.obstacles.size());
    // Coins and keys register with the controller; pads do not.
    EXPECT_EQ(gm->propsBases.size(),
              std::count_if(level.props.begin(), level.props.end(),
                            [](const auto& p) { return p.type == "Coin" || p.type == "Key"; }));

    if (o.spendOneShots) {
        LevelTool::SpendOneShots(*gm);
        h.Frames(1);
    }

    LevelTool::PlayOptions play;
    play.jitter = o.jitter;
    play.resample = o.resample;
    play.seed = static_cast<unsigned>(std::stoi(number));
    if (o.eachFrame) play.eachFrame = [&] { o.eachFrame(h, *gm); };
    const std::vector<LevelTool::RoadRun> runs =
        LevelTool::PlayRoads(h, *gm, level, level.solution, play);
    ASSERT_EQ(runs.size(), level.solution.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const bool last = i + 1 == runs.size();
        const LevelTool::RoadRun& run = runs[i];
        SCOPED_TRACE("road " + std::to_string(i + 1) + " of car \"" + run.car + "\"");
        if (!run.settled)
            ADD_FAILURE() << "the board did not settle in " << LevelTool::kSettleCap << " s;"
                          << run.states;
        for (const std::string& c : run.crashed)
            ADD_FAILURE() << c << " crashed";
        if (!last) {
            EXPECT_FALSE(run.won) << "won early";
        } else {
            EXPECT_GE(run.closest, o.clearance)
                << run.closestPair << " came within " << run.closest;
        }
        // The road the game kept is the one drawn.
        if (o.jitter == 0) {
            ASSERT_EQ(run.kept.size(), run.drawn.size());
            for (std::size_t k = 0; k < run.drawn.size(); ++k) {
                EXPECT_NEAR(run.kept[k].x, run.drawn[k].x, 0.05) << "point " << k;
                EXPECT_NEAR(run.kept[k].z, run.drawn[k].z, 0.05) << "point " << k;
            }
        }
    }
    // The win stays a single one.
    h.Seconds(2);
    std::string states;
    for (const auto& c : gm->carBases) {
        const Vector3 at = c->transform().position();
        states += " " + c->name() + " in state " + std::to_string(static_cast<int>(c->state)) +
                  " at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
    }
    EXPECT_TRUE(gm->isWin) << "not won:" << states;
    EXPECT_EQ(h.rec.passDialogs, 1);
    if (o.coinsBanked) *o.coinsBanked = h.rec.coins;
    for (const std::string& e : h.rec.errors)
        ADD_FAILURE() << "logged: " << e;
}

}  // namespace Game::Testing
