// Playing a level through the real game code, headless: the frame a level runs in, loading its
// scene, and drawing roads by pointer input projected through the level camera (one polyline
// vertex a frame), one after the other, each run followed to its settling (every started car
// stopped, parked with its glide done, or crashed).
//
// Header only: the game's replay proof and the level solver share one copy.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/load_queue.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/cars/car_base.h"
#include "game/game_manager.h"
#include "game/obstacles/obstacle.h"
#include "game/props/props.h"
#include "game/roads/road_base.h"
#include "tools/level/level_source.h"

namespace LevelTool {

/// The frame a level plays in: seeded random streams, the screen's size, physics, scripted
/// input and the load queue.
inline Engine::ScriptedInput* InstallHeadless(Engine::HeadlessRunner& runner, int width,
                                              int height) {
    Engine::Random::SeedAll(11);
    Engine::Screen::SetSize(width, height);
    Engine::Physics::Install(runner.app());
    Engine::Input::Install(runner.app());
    runner.app().AddToSlot(Engine::FrameSlot::Poll, "LoadQueue",
                           [] { Engine::LoadQueue::Main().Poll(); });
    return Engine::Input::SetScripted();
}

/// Loads a level scene from a folder through the scene manager; the level's controller, or
/// null with `error` set.
inline Game::GameManager* LoadScene(Engine::HeadlessRunner& runner,
                                    const std::filesystem::path& folder, const std::string& name,
                                    std::string& error) {
    Engine::SceneManager::Get().SetSceneFolder(folder.string());
    auto op = Engine::SceneManager::Get().LoadScene(name);
    runner.StepFrames(2);
    Engine::SceneManager::Get().SetSceneFolder({});
    if (!op->succeeded()) {
        error = name + ": " + op->error();
        return nullptr;
    }
    Game::GameManager* gm = Game::GameManager::Ins();
    if (gm == nullptr || !gm->gameCamera) {
        error = name + " has no level controller with a camera";
        return nullptr;
    }
    return gm;
}

inline constexpr double kSettleCap = 120.0;  // simulated seconds

/// A road as a player might draw it: resampled along its length and every point moved by up
/// to `jitter` units, from a seeded stream.
inline std::vector<Vec2> Wobble(const std::vector<Vec2>& pts, double jitter, double step,
                                unsigned seed) {
    std::vector<Vec2> out{pts.front()};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[i + 1];
        const double len = std::hypot(b.x - a.x, b.z - a.z);
        const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int k = 1; k <= n; ++k)
            out.push_back({a.x + (b.x - a.x) * k / n, a.z + (b.z - a.z) * k / n});
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> angle(0, 2 * 3.14159265358979323846), radius(0, 1);
    for (Vec2& p : out) {
        const double a = angle(rng), r = jitter * std::sqrt(radius(rng));
        p.x += r * std::cos(a);
        p.z += r * std::sin(a);
    }
    return out;
}

/// The car's footprint on the board as it stands now.
inline detail::Rect Footprint(Game::Car::CarBase& car) {
    const Engine::Vector3 p = car.transform().position();
    Engine::Vector3 half{0.5f, 0.5f, 0.8f};
    if (car.boxCollider) half = car.boxCollider->size * 0.5f;
    return {{p.x, p.z}, {half.x, half.z}, car.transform().eulerAngles().y};
}

/// Every one-shot prop spent, as a failed earlier attempt leaves them: speed-up pads used,
/// Limit blocks cleared.
inline void SpendOneShots(Game::GameManager& gm) {
    for (Game::Props::PropsSpeedUp* pad :
         Engine::SceneObject::FindObjectsOfType<Game::Props::PropsSpeedUp>()) {
        pad->isPlayedEffect = true;
        pad->sceneObject().SetActive(false);
    }
    for (const auto& ob : gm.obstacles)
        if (ob && ob->type == Game::Obstacle::ObstacleType::Limit &&
            dynamic_cast<Game::Obstacle::ObstacleStab*>(ob.Get()) == nullptr)
            ob->DestroyThis();
}

/// What one road's run did.
struct RoadRun {
    std::string car;
    bool settled = true;
    std::vector<std::string> crashed;  // the cars that crashed in it
    bool won = false;                  // the level was won by the end of it
    double closest = 1e9;              // the least gap between two cars on the ground
    std::string closestPair;
    std::vector<Vec2> drawn, kept;  // the road as drawn, and as the game kept it
    std::string states;             // the cars' states, where the run did not settle
    std::vector<std::pair<std::string, Vec2>> moved;  // loose blocks pushed off their places
};

struct PlayOptions {
    /// Each road resampled every `resample` units and every point moved by up to `jitter`
    /// (0: the polylines as they stand), from a stream seeded by `seed` and the road's place.
    double jitter = 0, resample = 0.5;
    unsigned seed = 0;
    /// Stop after the first run that crashes, wins early or does not settle.
    bool stopAtFailure = false;
    /// Called after every frame of every run.
    std::function<void()> eachFrame;
};

/// Whether the runs make a win as the proof asks: every earlier run settled crash-free
/// without a win, and the last one settled won with no crash.
inline bool Wins(const std::vector<RoadRun>& runs, std::size_t roads) {
    if (runs.size() != roads || runs.empty()) return false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const bool last = i + 1 == runs.size();
        if (!runs[i].settled || !runs[i].crashed.empty() || runs[i].won != last) return false;
    }
    return true;
}

/// Draws `roads` in order on a loaded level (a World has `input`, `camera`, `delta` and
/// `Frames(n)`), each with the pointer, and follows each run to its settling.
template <class World>
std::vector<RoadRun> PlayRoads(World& w, Game::GameManager& gm, const LevelSource& level,
                               const std::vector<PathSource>& roads, const PlayOptions& o = {}) {
    using Game::Car::CarBase;
    using Game::Car::CarState;
    std::vector<RoadRun> runs;
    // Arrivals (a normal car's glide done) since the current run started; the count outlives
    // the play, as the cars may arrive later.
    auto arrivals = std::make_shared<std::vector<int>>(gm.carBases.size(), 0);
    std::vector<int>& arrived = *arrivals;
    for (std::size_t i = 0; i < gm.carBases.size(); ++i)
        gm.carBases[i]->OnCarEnd.Add([arrivals, i] { ++(*arrivals)[i]; });
    auto settled = [&] {
        for (std::size_t i = 0; i < gm.carBases.size(); ++i) {
            CarBase& car = *gm.carBases[i];
            // A forklift drives on past its end; it is done once its road is (or the win
            // stopped it).
            if (car.carType == Game::Car::CarType::Forklift && car.state != CarState::Ready) {
                if (car.tweenCoreMove.IsActive()) return false;
                continue;
            }
            switch (car.state) {
                case CarState::Init:
                case CarState::Crash:
                case CarState::Stopped:
                    break;
                case CarState::End:
                    if (arrived[i] == 0) return false;
                    break;
                default:
                    return false;
            }
        }
        return true;
    };
    const bool changePark = std::any_of(level.props.begin(), level.props.end(),
                                        [](const PropSource& p) { return p.type == "ChangePark"; });

    for (std::size_t i = 0; i < roads.size(); ++i) {
        const PathSource& road = roads[i];
        RoadRun run;
        run.car = road.car;
        const auto car = std::find_if(level.cars.begin(), level.cars.end(),
                                      [&](const CarSource& c) { return c.id == road.car; });
        const std::size_t index = static_cast<std::size_t>(car - level.cars.begin());
        if (car == level.cars.end() || index >= gm.carBases.size() || road.points.empty()) {
            run.settled = false;
            run.states = "no car \"" + road.car + "\" on the board";
            runs.push_back(run);
            break;
        }
        CarBase* body = gm.carBases[index].Get();
        run.drawn = o.jitter > 0 ? Wobble(road.points, o.jitter, o.resample,
                                          static_cast<unsigned>(o.seed * 97 + i))
                                 : road.points;
        const std::vector<Vec2>& pts = run.drawn;

        std::fill(arrived.begin(), arrived.end(), 0);
        // A road starts on the car and a normal car's ends on its end (where no pad moves the
        // ends about); the rest is drawn on the ground.
        const bool endsOnEnd = car->kind == "Normal" && !changePark;
        auto screen = [&](Vec2 p, bool onPiece) {
            const Engine::Vector3 s = w.camera->WorldToScreenPoint(
                {static_cast<float>(p.x), static_cast<float>(onPiece ? kPivotHeight : kGroundTop),
                 static_cast<float>(p.z)});
            return Engine::Vector2{s.x, s.y};
        };
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const bool onPiece = k == 0 || (endsOnEnd && k + 1 == pts.size());
            if (k == 0)
                w.input->PointerDown(screen(pts[k], onPiece));
            else
                w.input->NextFrame().PointerMove(screen(pts[k], onPiece));
        }
        w.input->NextFrame().PointerUp();
        w.input->NextFrame();
        w.Frames(static_cast<int>(w.input->pendingFrames()));

        // The run, to its settling.
        double t = 0;
        for (; t < kSettleCap && !settled(); t += w.delta) {
            w.Frames(1);
            if (o.eachFrame) o.eachFrame();
            for (std::size_t a = 0; a < gm.carBases.size(); ++a)
                for (std::size_t b = a + 1; b < gm.carBases.size(); ++b) {
                    CarBase& ca = *gm.carBases[a];
                    CarBase& cb = *gm.carBases[b];
                    // A car in flight passes over the others.
                    if (ca.boxCollider && cb.boxCollider &&
                        std::abs(ca.boxCollider->center.y - cb.boxCollider->center.y) > 1.0f)
                        continue;
                    const double gap = detail::Gap(Footprint(ca), Footprint(cb));
                    if (gap < run.closest) {
                        run.closest = gap;
                        run.closestPair = ca.name() + " and " + cb.name();
                    }
                }
        }
        if (t >= kSettleCap) {
            run.settled = false;
            for (const auto& c : gm.carBases)
                run.states += " " + c->name() + ":" + std::to_string(static_cast<int>(c->state));
        }
        for (const auto& c : gm.carBases)
            if (c->state == CarState::Crash) run.crashed.push_back(c->name());
        run.won = gm.isWin;
        for (auto* ob : Engine::SceneObject::FindObjectsOfType<Game::Obstacle::Obstacle>()) {
            const Engine::Vector3 at = ob->transform().position();
            if (ob->type == Game::Obstacle::ObstacleType::Move &&
                std::hypot(at.x - ob->initPos.x, at.z - ob->initPos.z) > 0.05)
                run.moved.push_back({ob->name(), {at.x, at.z}});
        }
        if (body->roadBase && body->roadBase->lineRenderer)
            for (const auto& p : body->roadBase->lineRenderer->points())
                run.kept.push_back({p.position.x, p.position.z});
        const bool failed =
            !run.settled || !run.crashed.empty() || (run.won && i + 1 < roads.size());
        runs.push_back(std::move(run));
        if (failed && o.stopAtFailure) break;
    }
    return runs;
}

}  // namespace LevelTool
