// The controller of one level scene: it turns the finger into a road for one car, replays every
// car that has run together with the car just drawn, resets and undoes, rotates the parking ends
// when a change-park pad is crossed, and detects the win (every car but the forklifts parked)
// and the game over (the first crash). Cars, obstacles, coins, keys and ends register with it
// when they are created, so the scene creates the controller first.
//
// A won board takes no more input for the rest of the scene, and a controller wins once at most.
// A press that begins over a UI graphic that blocks ray casts belongs to the screens: the
// controller ignores that pointer until it is released.
#pragma once

#include <array>
#include <vector>

#include "client/client_event.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "framework/pool/singleton.h"
#include "game/game_state.h"

namespace Engine {
class Camera;
class SceneObject;
}  // namespace Engine
namespace Game::Car {
class CarBase;
}
namespace Game::Obstacle {
class Obstacle;
}
namespace Game::Props {
class PropsBase;
}
namespace Game::Road {
class RoadEndPoint;
}

namespace Game {

class GameManager : public BraeUtility::Singleton<GameManager> {
public:
    /// Bus events (they reach listeners while a client exists). Raised by `ResetGame` with no
    /// arguments; nothing in the game listens; cleared with the controller.
    static inline GameClient::ClientEvent OnResetGame;
    /// Raised by `Undo` with one argument, the car (`Car::CarBase*`) whose road was removed.
    static inline GameClient::ClientEvent OnUndo;

    // --- scene data ------------------------------------------------------------------------
    Engine::Ref<Engine::Camera> gameCamera;
    float roadHeight = 0.5f;
    Engine::Ref<Engine::SceneObject> RoadTips;

    // --- state -----------------------------------------------------------------------------
    // Registered objects in registration order, held by handle: one destroyed on its own is
    // skipped.
    std::vector<Engine::Ref<Car::CarBase>> carBases;
    std::vector<Engine::Ref<Obstacle::Obstacle>> obstacles;
    std::vector<Engine::Ref<Props::PropsBase>> propsBases;
    GameState state = GameState::Ready;
    Engine::Ref<Car::CarBase> carBase;
    std::array<Engine::RaycastHit, 10> raycastHits{};
    std::vector<Engine::Ref<Car::CarBase>> drawRoadCars;  // a stack: the back is the top
    std::vector<Engine::Ref<Road::RoadEndPoint>> roadEndPoint;
    bool isWin = false;
    bool isShowTips = false;
    Engine::Vector3 temp;

    // --- registration ----------------------------------------------------------------------
    void AddCar(Car::CarBase* car);
    void AddObstacle(Obstacle::Obstacle* obstacle);
    void AddProps(Props::PropsBase* props);
    void AddroadEndPoint(Road::RoadEndPoint* end);

    // --- the board -------------------------------------------------------------------------
    /// Ends the road being drawn and replays every car that has run, the drawn one last.
    void EndRoad();
    /// Stops a run with every road kept; with nothing run, removes the latest road.
    void Undo();
    /// Clears every road and puts everything back.
    void ResetGame();
    void OnCarEnd();
    void OnCarCrash();
    /// Every end moves to the next end's place, the last to the first's.
    void ChangeParkPoint();
    void ChangeParkPointBack();
    void RefreshMod();
    void TipsAwake();
    void Init();

    /// The orthographic size for a screen of height over width `r`.
    static float OrthographicSizeFor(float r);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// The live objects of a registration list, in order (a snapshot).
    template <class T>
    static std::vector<T*> Live(const std::vector<Engine::Ref<T>>& list) {
        std::vector<T*> out;
        out.reserve(list.size());
        for (const auto& r : list) {
            if (T* p = r.Get()) out.push_back(p);
        }
        return out;
    }

private:
    int IndexOf(const Car::CarBase* car) const;
    float Lift() const;
    bool hasWon_ = false;
    /// The pointer was pressed over a screen: ignored until it is released.
    bool pointerOnUI_ = false;
};

}  // namespace Game
