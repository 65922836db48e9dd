/*
 * Drives the board from Update, which casts a ray from the pointer, picks a car and appends points
 * to that car's road. Lifting the finger, sliding off the drawable layers or reaching the car's
 * own end calls EndRoad, which starts the earlier cars and the drawn one and enters Playing. Cars
 * report back through the two events that AddCar subscribes to, and a win or a crash moves the
 * state to End. After a crash the next press restarts the board. `carBase` holds the selected car
 * and is null between strokes.
 */
#include "game/game_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/screen.h"
#include "engine/reflect/reflect.h"
#include "engine/render/camera.h"
#include "game/cars/car_base.h"
#include "game/cars/forklift_car.h"
#include "game/fx/camera_shake.h"
#include "game/game_seams.h"
#include "game/obstacles/obstacle.h"
#include "game/props/props_base.h"
#include "game/roads/road_base.h"
#include "game/roads/road_end_point.h"

namespace Game {

using Car::CarBase;
using Car::CarState;
using Engine::Vector3;

namespace {
/// Cars, ground and parking ends: the layers a finger can draw on.
constexpr std::uint32_t kDrawMask = 0xE00;
// Compared with a squared distance, so new ground points lie at least 0.3 units from the last one:
// a 0.2 step gives 0.04 and is skipped, a 0.4 step gives 0.16 and is added.
constexpr float kMinPointSpacingSq = 0.09f;
}  // namespace

// The lower bound is exclusive and the upper one inclusive. A 1200 by 1920 screen has r = 1.6 and
// gets 12, while 1080 by 2400 has r = 2.22 and gets 14.
float GameManager::OrthographicSizeFor(float r) {
    return (r > 1.3333334f && r <= 1.7777778f) ? 12.0f : 14.0f;
}

void GameManager::Awake() {
    Singleton::Awake();
    if (gameCamera) {
        gameCamera->orthographicSize = 14.0f;
        const int w = Engine::Screen::Width(), h = Engine::Screen::Height();
        // A screen without a size yet keeps the 14 set above and avoids a division by zero.
        if (w > 0 && h > 0) {
            gameCamera->orthographicSize =
                OrthographicSizeFor(static_cast<float>(h) / static_cast<float>(w));
        }
    }
    // Anything added before this point is dropped, so objects must register after Awake.
    carBases.clear();
    obstacles.clear();
    propsBases.clear();
    roadEndPoint.clear();
    drawRoadCars.clear();
    for (auto& h : raycastHits)
        h.Clear();
    isWin = false;
    state = GameState::Ready;
}

void GameManager::OnDestroy() {
    Singleton::OnDestroy();
    // Cars that outlive the controller must drop its handlers, or a later crash or arrival would
    // call into a destroyed object.
    for (CarBase* car : Live(carBases)) {
        car->OnCarCrash.Remove(this, &GameManager::OnCarCrash);
        car->OnCarEnd.Remove(this, &GameManager::OnCarEnd);
    }
    // These events are static, so their listeners would otherwise carry over to the next
    // controller.
    OnResetGame.RemoveAll();
    OnUndo.RemoveAll();
}

// --- registration ------------------------------------------------------------------------------

void GameManager::AddCar(CarBase* car) {
    carBases.push_back(car);
    car->OnCarCrash.Add(this, &GameManager::OnCarCrash);
    car->OnCarEnd.Add(this, &GameManager::OnCarEnd);
    // EndRoad and Undo skip cars in Init, so a new car takes no part in a replay until it has been
    // drawn.
    car->state = CarState::Init;
    car->Shark();
}

void GameManager::AddObstacle(Obstacle::Obstacle* obstacle) {
    obstacles.push_back(obstacle);
}
void GameManager::AddProps(Props::PropsBase* props) {
    propsBases.push_back(props);
}
void GameManager::AddroadEndPoint(Road::RoadEndPoint* end) {
    roadEndPoint.push_back(end);
}

int GameManager::IndexOf(const CarBase* car) const {
    if (car == nullptr) return -1;
    for (std::size_t i = 0; i < carBases.size(); ++i) {
        if (carBases[i].Get() == car) return static_cast<int>(i);
    }
    return -1;
}

// Gives each car's road its own height, 0.01 above that of the car registered before it, so
// crossing roads do not share a plane. With roadHeight 0.5 the third car draws at 0.52. With no
// car selected the index is -1, so callers select one first.
float GameManager::Lift() const {
    return roadHeight + 0.01f * static_cast<float>(IndexOf(carBase.Get()));
}

// --- the input loop ----------------------------------------------------------------------------

void GameManager::Update() {
    // A press that begins on a screen (a board, the HUD's buttons, the settings panel) belongs to
    // the UI: the board ignores that pointer until it is released.
    if (Engine::Input::GetPointerDown()) pointerOnUI_ = Engine::Input::IsPointerOverBlockingUI();
    if (pointerOnUI_) {
        if (!Engine::Input::GetPointer()) pointerOnUI_ = false;
        return;
    }
    // A won board waits for the next level; the HUD's undo may set Ready, the win stays.
    if (isWin) return;
    if (state == GameState::Init || state == GameState::End) {
        // This press is spent on the restart. If the finger stays down, drawing can begin on the
        // next frame, when the state is Ready.
        if (Engine::Input::GetPointerDown()) {
            ResetGame();
            Undo();
        }
        return;
    }
    if (!Engine::Input::GetPointer()) {
        if (Engine::Input::GetPointerUp()) EndRoad();
        return;
    }
    if (!gameCamera) return;

    const Engine::Vector2 screen = Engine::Input::pointerPosition();
    const Engine::Ray ray = gameCamera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
    // Cleared first so that slots this cast leaves unfilled test as empty below.
    for (auto& h : raycastHits)
        h.Clear();
    Engine::Physics::RaycastNonAlloc(ray, raycastHits, 100.0f, kDrawMask);

    const Engine::RaycastHit* main = nullptr;
    // The last filled slot becomes `main`, which alone decides the car and ground cases further
    // down.
    for (int i = static_cast<int>(raycastHits.size()) - 1; i >= 0; --i) {
        if (raycastHits[static_cast<std::size_t>(i)]) {
            main = &raycastHits[static_cast<std::size_t>(i)];
            break;
        }
    }

    // The finger reached the selected car's own end: the road ends on it.
    if (carBase && carBase->roadEndPoint && carBase->roadBase) {
        const Road::RoadEndPoint* end = carBase->roadEndPoint.Get();
        // Every hit is searched here, since the end's collider need not be the one in `main`. The
        // road takes the end's own x and z rather than the touched point, so it finishes at the
        // end's centre.
        for (const auto& h : raycastHits) {
            if (!h) continue;
            const Engine::SceneObject* o = h.sceneObject();
            if (o == nullptr || o->GetComponentInParent<Road::RoadEndPoint>() != end) continue;
            const Vector3 e = end->transform().position();
            carBase->roadBase->AddPosition(Vector3(e.x, Lift(), e.z));
            EndRoad();
            return;
        }
    }

    if (main == nullptr) {
        if (carBase) EndRoad();
        return;
    }
    const Engine::SceneObject* hitObject = main->sceneObject();
    const int hitLayer = hitObject->layer();

    if (!carBase && hitLayer == Engine::LayerMask::NameToLayer("Car")) {
        CarBase* car = hitObject->GetComponentInParent<CarBase>();
        // A car outside the list has no index, and so no height for its road.
        if (car == nullptr || IndexOf(car) < 0) return;
        carBase = car;
        // Only a car still in Init gets a fresh road, starting at its own position. A car that has
        // already run is still selected, and releasing the pointer sends it off again through
        // EndRoad.
        if (car->state == CarState::Init) {
            car->ClearRoad();
            const Vector3 at = car->transform().position();
            if (car->roadBase) car->roadBase->AddPosition(Vector3(at.x, Lift(), at.z));
            // One entry per car: a redrawn car keeps its place in the undo stack.
            if (std::find(drawRoadCars.begin(), drawRoadCars.end(), Engine::Ref<CarBase>(car)) ==
                drawRoadCars.end())
                drawRoadCars.push_back(car);
        }
        if (car->state == CarState::Moving || car->state == CarState::Stopped) return;
    }

    if (carBase && carBase->roadBase && hitLayer == Engine::LayerMask::NameToLayer("Plane")) {
        const Vector3 p(main->point.x, Lift(), main->point.z);
        Road::RoadBase& road = *carBase->roadBase;
        // With one point or fewer the spacing test is skipped, so the first ground point counts
        // however close to the car it is.
        if (road.LinePointsCount() > 1 &&
            (p - road.GetLastPosition()).SqrMagnitude() < kMinPointSpacingSq)
            return;
        if (carBase->state != CarState::Moving) road.AddPosition(p);
    }
}

// --- replay, undo, reset -----------------------------------------------------------------------

void GameManager::EndRoad() {
    CarBase* drawn = carBase.Get();
    if (drawn == nullptr) return;
    state = GameState::Playing;
    for (CarBase* car : Live(carBases)) {
        // The drawn car is held back until obstacles, props and parking ends are in their starting
        // layout again. Cars still in Init have no run to replay.
        if (car == drawn || car->state == CarState::Init) continue;
        car->ResetCar();
        car->ReadyToMove();
        car->StartMove();
    }
    for (Obstacle::Obstacle* o : Live(obstacles))
        o->OnUndo(nullptr);
    for (Props::PropsBase* p : Live(propsBases))
        p->ResetProps();
    ChangeParkPointBack();
    carBase = nullptr;
    drawn->ResetCar();
    drawn->ReadyToMove();
    drawn->StartMove();
    // The replay can pick up the same coins and keys again, so the counters restart to keep them
    // from counting twice.
    GameSeams::Call(GameSeams::ResetTempCoin);
    GameSeams::Call(GameSeams::ResetTempKey);
}

void GameManager::Undo() {
    bool anyReset = false;
    for (CarBase* car : Live(carBases)) {
        if (car->state == CarState::Init) continue;
        car->ResetCar();
        anyReset = true;
        for (Obstacle::Obstacle* o : Live(obstacles))
            o->OnUndo(car);
    }
    // Reached with an effect only when no car needed stopping, so a single undo never both stops a
    // run and removes a road.
    if (!anyReset && !drawRoadCars.empty()) {
        CarBase* top = drawRoadCars.back().Get();
        // A destroyed car leaves an empty handle, which is popped without raising the event.
        if (top == nullptr) {
            drawRoadCars.pop_back();
        } else if (top->state == CarState::Init) {
            top->ClearRoad();
            drawRoadCars.pop_back();
            OnUndo.Trigger({top});
        }
    }
    for (Props::PropsBase* p : Live(propsBases))
        p->ResetProps();
    state = GameState::Ready;
    GameSeams::Call(GameSeams::ResetTempCoin);
    GameSeams::Call(GameSeams::ResetTempKey);
    ChangeParkPointBack();
}

void GameManager::ResetGame() {
    state = GameState::Init;
    // `hasWon_` stays set, so a reset cannot lead to a second win dialog.
    isWin = false;
    drawRoadCars.clear();
    carBase = nullptr;
    for (CarBase* car : Live(carBases)) {
        car->ResetCar();
        car->ClearRoad();
    }
    OnResetGame.Trigger();
    for (Obstacle::Obstacle* o : Live(obstacles))
        o->ResetGame();
    ChangeParkPointBack();
    state = GameState::Ready;
}

// --- win and crash -----------------------------------------------------------------------------

void GameManager::OnCarEnd() {
    GameSeams::Call(GameSeams::PlaySound, std::string("Audio/getPoint"));
    // A car may still arrive after a crash has ended the board; it gets its sound but cannot turn
    // the loss into a win.
    if (state != GameState::Playing && state != GameState::Ready) return;
    if (hasWon_) return;
    // The arriving car must already be in End when it raises the event, or it would block its own
    // win here. Destroyed cars are not counted.
    for (CarBase* car : Live(carBases)) {
        if (car->state == CarState::End || dynamic_cast<Car::ForkliftCar*>(car) != nullptr)
            continue;
        return;
    }
    state = GameState::End;
    isWin = true;
    hasWon_ = true;
    GameSeams::Call(GameSeams::ShowGamePassDialog);
}

void GameManager::OnCarCrash() {
    // Later crashes of the same run are ignored, so shake, vibration and sound come once.
    if (state == GameState::End) return;
    isWin = false;
    state = GameState::End;
    if (FX::CameraShake* shake = FX::CameraShake::Ins()) shake->ShakeFor(0.2f, 0.2f);
    GameSeams::Call(GameSeams::Vibrate);
    GameSeams::Call(GameSeams::PlaySound, std::string("Audio/Crash"));
    Engine::Log::Info("Car crashed. Game Over.");
}

// --- parking ends ------------------------------------------------------------------------------

void GameManager::ChangeParkPoint() {
    const std::vector<Road::RoadEndPoint*> ends = Live(roadEndPoint);
    if (ends.size() < 2) return;
    // Saved before the loop because the first step overwrites it. Ends standing at A, B, C finish
    // at B, C, A. Each step reads the next end before that one is moved.
    temp = ends.front()->transform().position();
    for (std::size_t i = 0; i < ends.size(); ++i) {
        Engine::Transform& t = ends[i]->transform();
        if (i + 1 < ends.size()) {
            t.SetPosition(ends[i + 1]->transform().position());
        } else {
            t.SetPosition(temp);
        }
    }
}

void GameManager::ChangeParkPointBack() {
    // Runs at every replay, undo and reset, so shifts made in one run do not add up in the next.
    for (Road::RoadEndPoint* end : Live(roadEndPoint))
        end->ResetPOS();
}

void GameManager::RefreshMod() {
    for (CarBase* car : Live(carBases)) {
        if (car->carType != Car::CarType::Forklift) car->RefreshPrefab();
    }
}

void GameManager::TipsAwake() {
    isShowTips = true;
    if (RoadTips) RoadTips->SetActive(true);
}

void GameManager::Init() {
    isWin = false;
    state = GameState::Ready;
}

ENGINE_REFLECT(GameManager) {
    Engine::Enum<GameState>("Game.GameState")
        .Value("Init", GameState::Init)
        .Value("Playing", GameState::Playing)
        .Value("End", GameState::End)
        .Value("Ready", GameState::Ready);
    Engine::Class<GameManager, Engine::Behaviour>("Game.GameManager")
        .Field("gameCamera", &GameManager::gameCamera)
        .Field("roadHeight", &GameManager::roadHeight)
        .Field("RoadTips", &GameManager::RoadTips);
}

}  // namespace Game
