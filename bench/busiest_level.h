// The busiest shipped level (most cars, then obstacles and props) and its solution drawn through
// the real input loop, shared by the level and screen benchmarks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/file_system.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "tools/level/level_source.h"

namespace LevelBench {

inline std::filesystem::path Root() {
    return PARKING_SOURCE_DIR;
}

struct Level {
    std::string scene;
    LevelTool::LevelSource source;
};

/// The shipped level with the most cars, then obstacles and props.
inline const Level& Busiest() {
    static const Level busiest = [] {
        Level best;
        std::size_t bestScore = 0;
        for (const auto& e : std::filesystem::directory_iterator(Root() / "levels")) {
            if (e.path().extension() != ".json") continue;
            std::vector<std::string> problems;
            LevelTool::LevelSource s =
                LevelTool::Read(Engine::FileSystem::ReadAllText(e.path()), problems);
            if (!problems.empty()) continue;
            const std::size_t score =
                s.cars.size() * 1000 + (s.obstacles.size() + s.walls.size()) * 10 + s.props.size();
            if (score > bestScore) {
                bestScore = score;
                best = {"Level_" + e.path().stem().string(), std::move(s)};
            }
        }
        return best;
    }();
    return busiest;
}

/// Draws every road of the solution on the loaded level with the pointer, one vertex per frame;
/// each road before the last runs its replay for a moment.
inline void DrawSolution(Engine::HeadlessRunner& runner, Engine::ScriptedInput& input,
                         const LevelTool::LevelSource& level) {
    Game::GameManager* gm = Game::GameManager::Ins();
    Engine::Camera* camera = gm->gameCamera.Get();
    for (std::size_t i = 0; i < level.solution.size(); ++i) {
        const auto& pts = level.solution[i].points;
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const bool onPiece = k == 0 || k + 1 == pts.size();
            const Engine::Vector3 w(static_cast<float>(pts[k].x),
                                    onPiece ? static_cast<float>(LevelTool::kPivotHeight) : 0,
                                    static_cast<float>(pts[k].z));
            const Engine::Vector3 s = camera->WorldToScreenPoint(w);
            if (k == 0)
                input.PointerDown({s.x, s.y});
            else
                input.NextFrame().PointerMove({s.x, s.y});
        }
        input.NextFrame().PointerUp();
        input.NextFrame();
        runner.StepFrames(static_cast<int>(input.pendingFrames()));
        if (i + 1 < level.solution.size()) runner.StepFrames(6);
    }
}

}  // namespace LevelBench
