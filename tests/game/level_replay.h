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

inline constexpr double kSettleCap = 120.0;  // simulated seconds

/// A road as a player might draw it: resampled along its length and every point moved by up
/// to `jitter` units, from a seeded stream.
inline std::vector<LevelTool::Vec2> Wobble(const std::vector<LevelTool::Vec2>& pts, double jitter,
                                           double step, unsigned seed) {
    std::vector<LevelTool::Vec2> out{pts.front()};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const LevelTool::Vec2 a = pts[i], b = pts[i + 1];
        const double len = std::hypot(b.x - a.x, b.z - a.z);
        const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int k = 1; k <= n; ++k)
            out.push_back({a.x + (b.x - a.x) * k / n, a.z + (b.z - a.z) * k / n});
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> angle(0, 2 * 3.14159265358979323846), radius(0, 1);
    for (LevelTool::Vec2& p : out) {
        const double a = angle(rng), r = jitter * std::sqrt(radius(rng));
        p.x += r * std::cos(a);
        p.z += r * std::sin(a);
    }
    return out;
}

/// The car's footprint on the board as it stands now.
inline LevelTool::detail::Rect Footprint(Car::CarBase& car) {
    const Vector3 p = car.transform().position();
    Vector3 half{0.5f, 0.5f, 0.8f};
    if (car.boxCollider) half = car.boxCollider->size * 0.5f;
    return {{p.x, p.z}, {half.x, half.z}, car.transform().eulerAngles().y};
}

/// Loads a level scene from a folder through the scene manager and points the harness's pointer
/// at its camera; null (with a failure) when it does not load as a level.
inline GameManager* LoadLevelScene(Harness& h, const fs::path& folder, const std::string& name) {
    Engine::SceneManager::Get().SetSceneFolder(folder.string());
    auto op = Engine::SceneManager::Get().LoadScene(name);
    h.Frames(2);
    Engine::SceneManager::Get().SetSceneFolder({});
    EXPECT_TRUE(op->succeeded()) << name << ": " << op->error();
    GameManager* gm = GameManager::Ins();
    EXPECT_NE(gm, nullptr) << name;
    if (!op->succeeded() || gm == nullptr || !gm->gameCamera) return nullptr;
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
        for (Props::PropsSpeedUp* pad :
             Engine::SceneObject::FindObjectsOfType<Props::PropsSpeedUp>()) {
            pad->isPlayedEffect = true;
            pad->sceneObject().SetActive(false);
        }
        for (const auto& ob : gm->obstacles)
            if (ob && ob->type == Obstacle::ObstacleType::Limit &&
                dynamic_cast<Obstacle::ObstacleStab*>(ob.Get()) == nullptr)
                ob->DestroyThis();
        h.Frames(1);
    }

    // Arrivals (a normal car's glide done) since the current run started.
    std::vector<int> arrived(gm->carBases.size(), 0);
    for (std::size_t i = 0; i < gm->carBases.size(); ++i)
        gm->carBases[i]->OnCarEnd.Add([&arrived, i] { ++arrived[i]; });
    auto settled = [&] {
        for (std::size_t i = 0; i < gm->carBases.size(); ++i) {
            Car::CarBase& car = *gm->carBases[i];
            // A forklift drives on past its end; it is done once its road is (or the win
            // stopped it).
            if (car.carType == Car::CarType::Forklift && car.state != Car::CarState::Ready) {
                if (car.tweenCoreMove.IsActive()) return false;
                continue;
            }
            switch (car.state) {
                case Car::CarState::Init:
                case Car::CarState::Crash:
                case Car::CarState::Stopped:
                    break;
                case Car::CarState::End:
                    if (arrived[i] == 0) return false;
                    break;
                default:
                    return false;
            }
        }
        return true;
    };

    for (std::size_t i = 0; i < level.solution.size(); ++i) {
        const bool last = i + 1 == level.solution.size();
        const LevelTool::PathSource& road = level.solution[i];
        SCOPED_TRACE("road " + std::to_string(i + 1) + " of car \"" + road.car + "\"");
        const auto car = std::find_if(level.cars.begin(), level.cars.end(),
                                      [&](const auto& c) { return c.id == road.car; });
        ASSERT_NE(car, level.cars.end());
        Car::CarBase* body = gm->carBases[static_cast<std::size_t>(car - level.cars.begin())].Get();
        const std::vector<LevelTool::Vec2> pts =
            o.jitter > 0 ? Wobble(road.points, o.jitter, o.resample,
                                  static_cast<unsigned>(std::stoi(number) * 97 + i))
                         : road.points;

        std::fill(arrived.begin(), arrived.end(), 0);
        // A road starts on the car and a normal car's ends on its end (where no pad moves the
        // ends about); the rest is drawn on the ground.
        const bool endsOnEnd = car->kind == "Normal" &&
                               std::none_of(level.props.begin(), level.props.end(),
                                            [](const auto& p) { return p.type == "ChangePark"; });
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const bool onPiece = k == 0 || (endsOnEnd && k + 1 == pts.size());
            const Vector3 w(
                static_cast<float>(pts[k].x),
                static_cast<float>(onPiece ? LevelTool::kPivotHeight : LevelTool::kGroundTop),
                static_cast<float>(pts[k].z));
            if (k == 0)
                h.input->PointerDown(h.Screen(w));
            else
                h.input->NextFrame().PointerMove(h.Screen(w));
        }
        h.input->NextFrame().PointerUp();
        h.input->NextFrame();
        h.Frames(static_cast<int>(h.input->pendingFrames()));

        // The run, to its settling.
        double closest = 1e9;
        std::string closestPair;
        double t = 0;
        for (; t < kSettleCap && !settled(); t += h.delta) {
            h.Frames(1);
            if (o.eachFrame) o.eachFrame(h, *gm);
            if (!last) continue;
            for (std::size_t a = 0; a < gm->carBases.size(); ++a)
                for (std::size_t b = a + 1; b < gm->carBases.size(); ++b) {
                    Car::CarBase& ca = *gm->carBases[a];
                    Car::CarBase& cb = *gm->carBases[b];
                    // A car in flight passes over the others.
                    if (ca.boxCollider && cb.boxCollider &&
                        std::abs(ca.boxCollider->center.y - cb.boxCollider->center.y) > 1.0f)
                        continue;
                    const double gap = LevelTool::detail::Gap(Footprint(ca), Footprint(cb));
                    if (gap < closest) {
                        closest = gap;
                        closestPair = ca.name() + " and " + cb.name();
                    }
                }
        }
        if (t >= kSettleCap) {
            std::string states;
            for (const auto& c : gm->carBases)
                states += " " + c->name() + ":" + std::to_string(static_cast<int>(c->state));
            ADD_FAILURE() << "the board did not settle in " << kSettleCap << " s;" << states;
        }
        for (const auto& c : gm->carBases)
            EXPECT_NE(c->state, Car::CarState::Crash) << c->name() << " crashed";
        if (!last) {
            EXPECT_FALSE(gm->isWin) << "won early";
            EXPECT_EQ(h.rec.passDialogs, 0) << "won early";
        } else {
            EXPECT_GE(closest, o.clearance) << closestPair << " came within " << closest;
        }

        // The road the game kept is the one drawn.
        ASSERT_TRUE(body->roadBase);
        if (o.jitter == 0) {
            const auto& kept = body->roadBase->lineRenderer->points();
            ASSERT_EQ(kept.size(), pts.size()) << body->name();
            for (std::size_t k = 0; k < pts.size(); ++k) {
                EXPECT_NEAR(kept[k].position.x, pts[k].x, 0.05) << body->name() << " point " << k;
                EXPECT_NEAR(kept[k].position.z, pts[k].z, 0.05) << body->name() << " point " << k;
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
    for (const std::string& e : h.rec.errors)
        ADD_FAILURE() << "logged: " << e;
}

}  // namespace Game::Testing
