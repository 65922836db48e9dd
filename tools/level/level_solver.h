// The level solver: plays a level source through the real game code, headless, to find which
// draw orders of its roads win, whether a winning play leaves a forklift or a pad unused, and
// whether plainer roads than the authored ones also win; and the per-level report with its
// difficulty score (levels/README.md defines it).
//
// Header only: the level tool and the game's tests share one copy.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "framework/resources/res_manager.h"
#include "game/game_seams.h"
#include "tools/level/level_play.h"
#include "tools/level/level_source.h"

namespace LevelTool {

/// The frame a level plays in for the solver: the game's seams counted, the log kept, the
/// pieces' art from a resource folder, player data in a folder of its own.
class PlayWorld {
public:
    Engine::HeadlessRunner runner{1.0 / 60.0};
    Engine::ScriptedInput* input = nullptr;
    Engine::Camera* camera = nullptr;
    double delta = 1.0 / 60.0;
    int passDialogs = 0, coins = 0;
    std::vector<std::string> errors;

    PlayWorld(const std::filesystem::path& resources, const std::filesystem::path& data)
        : store_(resources) {
        Engine::DataPaths::SetPersistentDataPath(data);
        ZPlugin::Update::ResManager::UseBuiltInStore(&store_);
        input = InstallHeadless(runner, 1080, 1920);
        Game::GameSeams::Reset();
        Game::GameSeams::HasClient = [] { return true; };
        Game::GameSeams::ShowGamePassDialog = [this] { ++passDialogs; };
        Game::GameSeams::GetTempCoin = [this] { coins += kCoinValue; };
        Game::GameSeams::ResetTempCoin = [this] { coins = 0; };
        previous_ = Engine::Log::SetSink([this](const Engine::LogEntry& e) {
            if (e.level != Engine::LogLevel::Info) errors.push_back(e.text);
        });
    }
    ~PlayWorld() {
        Engine::Log::SetSink(previous_);
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        Game::GameSeams::Reset();
        Engine::Input::Reset();
    }
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    void Frames(int n) { runner.StepFrames(n); }

private:
    Engine::AssetStore store_;
    Engine::Log::Sink previous_;
};

/// A level source the solver plays: expanded with the shipped board pieces into a scene of a
/// scratch folder.
class Solver {
public:
    explicit Solver(std::filesystem::path resources)
        : resources_(std::move(resources)),
          scratch_(std::filesystem::temp_directory_path() /
                   ("level-solver-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(scratch_ / "data");
    }
    ~Solver() {
        std::error_code ec;
        std::filesystem::remove_all(scratch_, ec);
    }
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    /// What one play of some roads did.
    struct Play {
        std::vector<RoadRun> runs;
        bool won = false;  // as the proof asks: only the last run won, nothing crashed
        int coins = 0;     // the run's coins at the end
        std::string error;
    };

    /// Plays `roads` in order on a fresh load of `level`.
    Play Run(const LevelSource& level, const std::vector<PathSource>& roads) {
        Play out;
        std::string scene;
        try {
            scene = Expand(level, ShippedOptions(resources_));
        } catch (const TemplateError& e) {
            out.error = e.what();
            return out;
        }
        {
            std::ofstream f(scratch_ / "Level_Solve.json", std::ios::binary | std::ios::trunc);
            f << scene;
        }
        PlayWorld w(resources_, scratch_ / "data");
        Game::GameManager* gm = LoadScene(w.runner, scratch_, "Level_Solve", out.error);
        if (gm == nullptr) return out;
        w.camera = gm->gameCamera.Get();
        PlayOptions o;
        o.stopAtFailure = true;
        out.runs = PlayRoads(w, *gm, level, roads, o);
        out.won = Wins(out.runs, roads.size()) && w.passDialogs == 1 && w.errors.empty();
        out.coins = w.coins;
        if (!w.errors.empty()) out.error = "logged: " + w.errors.front();
        return out;
    }

    /// Every draw order of the level's authored roads, and whether it wins (in the order
    /// std::next_permutation gives, starting from the authored one's indices sorted).
    struct Orders {
        std::size_t tried = 0;
        std::vector<std::vector<std::size_t>> winning;
    };
    /// With `untilOneFails`, stops at the first order that does not win.
    Orders DrawOrders(const LevelSource& level, bool untilOneFails = false) {
        Orders out;
        std::vector<std::size_t> order(level.solution.size());
        std::iota(order.begin(), order.end(), 0);
        do {
            std::vector<PathSource> roads;
            for (std::size_t i : order)
                roads.push_back(level.solution[i]);
            ++out.tried;
            if (Run(level, roads).won)
                out.winning.push_back(order);
            else if (untilOneFails)
                break;
        } while (std::next_permutation(order.begin(), order.end()));
        return out;
    }

    /// Whether some draw order of the authored roads other than the authored one fails.
    bool SomeOtherOrderFails(const LevelSource& level) {
        const Orders o = DrawOrders(level, true);
        return o.winning.size() < o.tried;
    }

    /// The pieces a winning play can leave unused, unless the source names them as decoys: a
    /// forklift whose road can be left undrawn, a fly ramp or change-park pad whose level wins
    /// without it (by the authored roads).
    std::vector<std::string> Unused(const LevelSource& level) {
        std::vector<std::string> out;
        auto decoy = [&](const std::string& name) {
            return std::find(level.decoys.begin(), level.decoys.end(), name) != level.decoys.end();
        };
        for (const CarSource& c : level.cars) {
            if (c.kind != "Forklift" || decoy(c.id)) continue;
            std::vector<PathSource> roads;
            for (const PathSource& p : level.solution)
                if (p.car != c.id) roads.push_back(p);
            if (Run(level, roads).won)
                out.push_back("forklift \"" + c.id +
                              "\" is never needed: the level is won without its road");
        }
        for (std::size_t i = 0; i < level.props.size(); ++i) {
            const std::string name = "props[" + std::to_string(i) + "]";
            const std::string& type = level.props[i].type;
            if ((type != "Fly" && type != "ChangePark") || decoy(name)) continue;
            LevelSource without = level;
            without.props.erase(without.props.begin() + static_cast<std::ptrdiff_t>(i));
            if (Run(without, level.solution).won)
                out.push_back(name + " (" + type +
                              ") is never needed: the level is won without it");
        }
        return out;
    }

    /// Plainer roads that also win: each normal car's road replaced by the straight line from
    /// the car to its end (the other roads as authored, in the authored order), and every road
    /// of a normal car straight at once. Each winning set found, by its roads' total length.
    std::vector<std::pair<double, std::string>> PlainerWins(const LevelSource& level) {
        std::vector<std::pair<double, std::string>> out;
        auto straight = [&](const PathSource& p) {
            const auto car = std::find_if(level.cars.begin(), level.cars.end(),
                                          [&](const CarSource& c) { return c.id == p.car; });
            const auto end =
                std::find_if(level.ends.begin(), level.ends.end(), [&](const EndSource& e) {
                    return car != level.cars.end() && e.color == car->color;
                });
            if (car == level.cars.end() || car->kind != "Normal" || end == level.ends.end())
                return p;
            // A road that already runs straight (within a few hundredths) stays as it is.
            const PathSource line{p.car, {car->position, end->position}};
            if (std::all_of(p.points.begin(), p.points.end(), [&](Vec2 v) {
                    return detail::SegmentDistance(v, line.points[0], line.points[1]) < 0.05;
                }))
                return p;
            return line;
        };
        std::vector<PathSource> all;
        for (const PathSource& p : level.solution)
            all.push_back(straight(p));
        for (std::size_t i = 0; i <= level.solution.size(); ++i) {
            std::vector<PathSource> roads = level.solution;
            std::string what;
            if (i < level.solution.size()) {
                roads[i] = straight(roads[i]);
                if (roads[i].points == level.solution[i].points) continue;
                what = "a straight road for \"" + roads[i].car + "\"";
            } else {
                roads = all;
                what = "straight roads for every car";
            }
            if (i == level.solution.size() &&
                std::equal(
                    roads.begin(), roads.end(), level.solution.begin(),
                    [](const PathSource& a, const PathSource& b) { return a.points == b.points; }))
                continue;
            if (Run(level, roads).won) out.push_back({TotalLength(roads), what});
        }
        return out;
    }

    static double TotalLength(const std::vector<PathSource>& roads) {
        double sum = 0;
        for (const PathSource& p : roads)
            for (std::size_t k = 0; k + 1 < p.points.size(); ++k)
                sum += std::hypot(p.points[k + 1].x - p.points[k].x,
                                  p.points[k + 1].z - p.points[k].z);
        return sum;
    }

private:
    std::filesystem::path resources_, scratch_;
};

/// The mechanics a level uses, by name.
inline std::set<std::string> Mechanics(const LevelSource& level) {
    std::set<std::string> out;
    for (const CarSource& c : level.cars)
        if (c.kind == "Forklift") out.insert("Forklift");
    if (!level.walls.empty()) out.insert("Wall");
    if (!level.buttonWalls.empty()) out.insert("ButtonWall");
    for (const BoxSource& o : level.obstacles)
        out.insert(o.type);
    for (const PropSource& p : level.props)
        if (p.type != "Coin" && p.type != "Key") out.insert(p.type);
    return out;
}

/// The per-level report.
struct Report {
    int normalCars = 0, forklifts = 0;
    std::set<std::string> mechanics;
    std::size_t orders = 0, winningOrders = 0;  // of the n! draw orders of the authored roads
    double authoredLength = 0, shortestLength = 0;
    std::vector<std::string> unused, plainer;
    double difficulty = 0;
};

/// The difficulty score (levels/README.md): what a player has to see and do.
inline double Difficulty(const Report& r) {
    const double orderShare =
        r.orders ? static_cast<double>(r.winningOrders) / static_cast<double>(r.orders) : 1;
    return 1.0 * r.normalCars + 0.75 * r.forklifts +
           0.75 * static_cast<double>(r.mechanics.size()) + 3.0 * (1 - orderShare) +
           r.authoredLength / 20.0 - (r.plainer.empty() ? 0.0 : 1.0);
}

inline Report MakeReport(Solver& solver, const LevelSource& level) {
    Report r;
    for (const CarSource& c : level.cars)
        (c.kind == "Forklift" ? r.forklifts : r.normalCars) += 1;
    r.mechanics = Mechanics(level);
    const Solver::Orders o = solver.DrawOrders(level);
    r.orders = o.tried;
    r.winningOrders = o.winning.size();
    r.authoredLength = r.shortestLength = Solver::TotalLength(level.solution);
    r.unused = solver.Unused(level);
    for (const auto& [length, what] : solver.PlainerWins(level)) {
        r.plainer.push_back(what);
        r.shortestLength = std::min(r.shortestLength, length);
    }
    r.difficulty = Difficulty(r);
    return r;
}

}  // namespace LevelTool
