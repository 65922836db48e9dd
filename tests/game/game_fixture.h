// Small levels driven headless at 1/60 s: the frame harness, and a board built in code (a
// top-down orthographic camera over a 30 x 30 ground, the level controller, and helpers that place
// cars with their roads and ends and walls, and that press, drag and release the pointer at world
// points).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/math/vector3.h"
#include "engine/core/project_settings.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/load_queue.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "framework/resources/res_manager.h"
#include "game/cars/car_base.h"
#include "game/cars/forklift_car.h"
#include "game/cars/normal_car.h"
#include "game/game_manager.h"
#include "game/game_seams.h"
#include "game/roads/road_base.h"
#include "game/roads/road_end_point.h"
#include "tests/framework/support/temp_dir.h"
#include "tools/level/level_play.h"

namespace Game::Testing {

using Engine::Vector3;

/// What the seams and the log saw.
struct Recorder {
    std::vector<std::string> sounds;
    int passDialogs = 0;
    int vibrations = 0;
    int coins = 0;
    int keys = 0;
    int counterResets = 0;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

/// A car with its road and its end (null when it has none).
struct CarParts {
    Car::CarBase* car = nullptr;
    Road::RoadBase* road = nullptr;
    Road::RoadEndPoint* end = nullptr;
};

/// The headless frame every gameplay test runs in: physics, scripted input and the load queue
/// in the frame, fixture templates as the built-in store, a fresh data folder, the seams and the
/// log recorded.
struct Harness {
    FrameworkTest::TempDir temp;
    /// Templates of this folder: "Effect_Spark", "Effect_Fade", "Prefabs/Cars/Car1R" and "Car2R".
    Engine::AssetStore store{"tests/fixtures/game/Resources"};
    /// Frames of `delta` seconds; the physics step stays 1/60 s.
    double delta;
    Engine::HeadlessRunner runner;
    Engine::ScriptedInput* input = nullptr;
    /// The camera the pointer helpers project through.
    Engine::Camera* camera = nullptr;
    Recorder rec;
    Engine::Log::Sink previousSink;

    const int carLayer = Engine::LayerMask::NameToLayer("Car");
    const int planeLayer = Engine::LayerMask::NameToLayer("Plane");
    const int endLayer = Engine::LayerMask::NameToLayer("End");
    const int wallLayer = Engine::LayerMask::NameToLayer("Wall");
    const int obstacleLayer = Engine::LayerMask::NameToLayer("Obstacle");
    const int propLayer = Engine::LayerMask::NameToLayer("Prop");

    explicit Harness(int screenW = 1080, int screenH = 1920, double frameDelta = 1.0 / 60.0)
        : delta(frameDelta), runner(frameDelta) {
        Engine::DataPaths::SetPersistentDataPath(temp / "data");
        ZPlugin::Update::ResManager::UseBuiltInStore(&store);
        input = LevelTool::InstallHeadless(runner, screenW, screenH);
        GameSeams::Reset();
        GameSeams::HasClient = [] { return true; };
        GameSeams::PlaySound = [this](const std::string& s) { rec.sounds.push_back(s); };
        GameSeams::ShowGamePassDialog = [this] { ++rec.passDialogs; };
        GameSeams::Vibrate = [this] { ++rec.vibrations; };
        GameSeams::GetTempCoin = [this] { rec.coins += 2; };
        GameSeams::GetTempKey = [this] { rec.keys += 1; };
        GameSeams::ResetTempCoin = [this] {
            rec.coins = 0;
            ++rec.counterResets;
        };
        GameSeams::ResetTempKey = [this] { rec.keys = 0; };
        previousSink = Engine::Log::SetSink([this](const Engine::LogEntry& e) {
            if (e.level == Engine::LogLevel::Info) {
                rec.infos.push_back(e.text);
            } else {
                rec.errors.push_back(e.text);
            }
        });
    }
    ~Harness() {
        Engine::Log::SetSink(previousSink);
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        GameSeams::Reset();
        Engine::Input::Reset();
    }
    Engine::Vector2 Screen(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// Press at the first point, one frame per point, release after the last.
    void Drag(std::initializer_list<Vector3> points, bool release = true) {
        bool first = true;
        for (Vector3 p : points) {
            if (first) {
                input->PointerDown(Screen(p));
                first = false;
            } else {
                input->NextFrame().PointerMove(Screen(p));
            }
        }
        if (release) input->NextFrame().PointerUp();
        input->NextFrame();
        Frames(static_cast<int>(input->pendingFrames()));
    }
    void Press(Vector3 at) {
        input->PointerDown(Screen(at));
        input->NextFrame();
        Frames(1);
    }
    void Release() {
        input->PointerUp();
        input->NextFrame();
        Frames(1);
    }
    void Frames(int n) { runner.StepFrames(n); }
    void Seconds(double s) { Frames(static_cast<int>(s / delta + 0.5)); }
};

/// A board built in code: a top-down orthographic camera over a 30 x 30 ground and the
/// controller, with helpers for cars, ends and walls and for the pointer at world points.
struct Board : Harness {
    GameManager* gm = nullptr;

    explicit Board(int screenW = 1080, int screenH = 1920, double frameDelta = 1.0 / 60.0)
        : Harness(screenW, screenH, frameDelta) {
        Engine::SceneObject* cam = Engine::SceneObject::Create("Camera");
        cam->transform().SetPosition({0, 40, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<Engine::Camera>();
        camera->orthographic = true;

        Engine::SceneObject* ground = Engine::SceneObject::Create("Plane");
        ground->SetLayer(planeLayer);
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<Engine::BoxCollider>()->size = {30, 1, 30};

        Engine::SceneObject* ctl = Engine::SceneObject::Create("GameManager");
        ctl->SetActive(false);
        gm = ctl->AddComponent<GameManager>();
        gm->gameCamera = camera;
        ctl->SetActive(true);
    }

    Road::RoadEndPoint* End(const std::string& name, Vector3 at, Car::CarColor color) {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->SetLayer(endLayer);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.2f, 1, 1.2f};
        o->SetActive(false);
        auto* end = o->AddComponent<Road::RoadEndPoint>();
        end->color = color;
        o->SetActive(true);
        return end;
    }

    /// A car at `at` facing +z, with its road and (unless `endAt` is null) its end.
    template <class Kind = Car::NormalCar>
    CarParts AddCar(const std::string& name, Vector3 at, const Vector3* endAt,
                    Car::CarColor color = Car::CarColor::Red) {
        CarParts parts;
        Engine::SceneObject* roadObj = Engine::SceneObject::Create(name + "Road");
        roadObj->SetActive(false);
        parts.road = roadObj->AddComponent<Road::RoadBase>();
        parts.road->lineRenderer = roadObj->AddComponent<Engine::ThickLineRenderer>();
        roadObj->SetActive(true);
        if (endAt != nullptr) parts.end = End(name + "End", *endAt, color);

        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->SetActive(false);
        o->SetLayer(carLayer);
        o->transform().SetPosition(at);
        auto* rb = o->AddComponent<Engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        rb->linearDamping = 3;
        rb->angularDamping = 3;
        rb->constraints.positionY = true;
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->size = {1, 1, 1.6f};
        Engine::SceneObject* bodyObj = Engine::SceneObject::Create("Body", o->transform());
        auto* car = o->AddComponent<Kind>();
        car->body = &bodyObj->transform();
        car->carType =
            std::is_same_v<Kind, Car::ForkliftCar> ? Car::CarType::Forklift : Car::CarType::Normal;
        car->thisCarColor = car->carType == Car::CarType::Forklift ? Car::CarColor::Fork : color;
        car->roadBase = parts.road;
        car->roadEndPoint = parts.end;
        o->SetActive(true);
        parts.car = car;
        return parts;
    }

    Engine::SceneObject* Wall(const std::string& name, Vector3 at, Vector3 size) {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->SetLayer(wallLayer);
        o->transform().SetPosition(at);
        o->AddComponent<Engine::BoxCollider>()->size = size;
        return o;
    }

    /// Fills a car's road directly, as drawing would (points at the car's lift).
    void SetRoad(const CarParts& p, std::initializer_list<Vector3> points) {
        p.road->Clear();
        for (Vector3 q : points)
            p.road->AddPosition(q);
    }
};

inline void ExpectXZ(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace Game::Testing
