// The level controller on small boards: the screen-ratio table, the input loop driven by a
// scripted pointer, replay, undo and reset, the win and the crash, and the end rotation.
#include <gtest/gtest.h>

#include <optional>

#include "client/client.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_module.h"
#include "game/obstacles/obstacle.h"
#include "game/props/props.h"
#include "tests/game/game_fixture.h"

namespace Game::Testing {
namespace {

using Car::CarState;

// The ratio is height over width. The band above 4:3 up to and including 16:9 gives 12, and
// everything tried outside it gives 14, so the lower bound is exclusive and the upper one
// inclusive: 1.3333334 gives 14, 1.34 and 1.7777778 give 12, 1.78 gives 14.
TEST(GameManagerCamera, OrthographicSizeFollowsTheScreenRatio) {
    struct Case {
        float ratio;
        float size;
    };
    const Case cases[] = {{1.3333334f, 14}, {1.34f, 12},      {1.5f, 12}, {1.7777778f, 12},
                          {1.78f, 14},      {2.1666667f, 14}, {1.0f, 14}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameManager::OrthographicSizeFor(c.ratio), c.size) << c.ratio;
    }
    // The screen's own division: 1920 / 1080 is exactly the 16:9 bound, 1440 / 1080 the 4:3 one.
    struct Screen {
        int w, h;
        float size;
    };
    for (const Screen& s :
         {Screen{1080, 1920, 12}, Screen{1080, 1440, 14}, Screen{1080, 2340, 14}}) {
        // No frame is stepped here, so the controller must have sized the camera while Board was
        // being built. That works because Board assigns gameCamera while the controller's object
        // is still inactive and activates it afterwards.
        Board b(s.w, s.h);
        EXPECT_EQ(b.camera->orthographicSize, s.size) << s.w << "x" << s.h;
    }
}

// --- the input loop -------------------------------------------------------------------------

struct InputBoard : Board {
    // Must stay declared above `red`: members are initialised in declaration order, and AddCar
    // reads the end's position through this pointer during the call.
    Vector3 endAt{0, 0.5f, 8};
    CarParts red = AddCar("Red", {0, 0.5f, -6}, &endAt);
};

// Each row runs on a fresh board, so no road or state leaks from one case into the next. The
// checks look at the board right after the last scripted frame, which is why a row that never
// releases can still expect Ready and Init.
TEST(GameManagerInput, ScriptedPointerTable) {
    enum class Act { Down, Move, Up, Tap };
    struct Step {
        Act act;
        Vector3 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> script;  // one step a frame
        int points;
        GameState board;
        CarState car;
        std::optional<Vector3> last;  // the road's last point (x, z)
    };
    // The camera looks straight down without perspective, so the height of a point does not change
    // where it lands on the screen; only x and z choose what the pointer touches.
    const Vector3 car{0, 0.5f, -6}, ground{5, 0, 0};
    // The ground reaches 15 units from the centre, so x = 40 in the off-board row hits nothing.
    // The road ends there with its two points, and the later move back to the origin adds none. In
    // the last row the pointer is at (0.2, 8.1), yet the road closes on (0, 8): the end's own
    // position is stored, not the touched point. The `at` of an Up step is not read.
    const Case cases[] = {
        {"press, drag and release on empty ground",
         {{Act::Down, ground}, {Act::Move, {6, 0, 0}}, {Act::Up, {}}},
         0,
         GameState::Ready,
         CarState::Init,
         {}},
        {"a tap on the car (press and release in one frame)",
         {{Act::Tap, car}},
         0,
         GameState::Ready,
         CarState::Init,
         {}},
        {"a press on the end selects nothing",
         {{Act::Down, {0, 0.5f, 8}}, {Act::Move, {0, 0, 4}}},
         0,
         GameState::Ready,
         CarState::Init,
         {}},
        {"drawing while held",
         {{Act::Down, car}, {Act::Move, {0, 0, -4}}},
         2,
         GameState::Ready,
         CarState::Init,
         Vector3{0, 0, -4}},
        {"release replays",
         {{Act::Down, car}, {Act::Move, {0, 0, -4}}, {Act::Up, {}}},
         2,
         GameState::Playing,
         CarState::Moving,
         Vector3{0, 0, -4}},
        {"sliding from the ground onto the car starts its road",
         {{Act::Down, {3, 0, -6}}, {Act::Move, car}, {Act::Move, {0, 0, -3}}},
         2,
         GameState::Ready,
         CarState::Init,
         Vector3{0, 0, -3}},
        {"off the board while held ends the road at once",
         {{Act::Down, car},
          {Act::Move, {0, 0, -3}},
          {Act::Move, {40, 0, -3}},
          {Act::Move, {0, 0, 0}}},
         2,
         GameState::Playing,
         CarState::Moving,
         Vector3{0, 0, -3}},
        {"the finger on the own end adds the end and replays",
         {{Act::Down, car}, {Act::Move, {0, 0, 0}}, {Act::Move, {0.2f, 0.5f, 8.1f}}},
         3,
         GameState::Playing,
         CarState::Moving,
         Vector3{0, 0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputBoard b;
        for (const Step& st : c.script) {
            switch (st.act) {
                case Act::Down:
                    b.input->PointerDown(b.Screen(st.at));
                    break;
                case Act::Move:
                    b.input->PointerMove(b.Screen(st.at));
                    break;
                case Act::Up:
                    b.input->PointerUp();
                    break;
                case Act::Tap:
                    b.input->Tap(b.Screen(st.at));
                    break;
            }
            // NextFrame closes the scripted frame and Frames(1) plays it, which keeps one step to
            // one frame. A Tap puts press and release into that single frame, so the board never
            // sees the pointer held across frames.
            b.input->NextFrame();
            b.Frames(1);
        }
        EXPECT_EQ(b.red.road->LinePointsCount(), c.points);
        EXPECT_EQ(b.gm->state, c.board);
        EXPECT_EQ(b.red.car->state, c.car);
        if (c.last) ExpectXZ(b.red.road->GetLastPosition(), *c.last);
    }
}

// The drag passes `false` to stay pressed, so the points can be checked while the board is still
// Ready; the release further down is what sets the car moving.
TEST(GameManagerInput, DragKeepsPointsAtLeastThreeTenthsApartAtTheCarsLift) {
    InputBoard b;
    // The car, then ground points: those nearer than 0.3 to the last kept one are dropped.
    b.Drag({{0, 0.5f, -6},
            {1, 0, -6},
            {1.1f, 0, -6},
            {1.2f, 0, -6},
            {1.32f, 0, -6},
            {1.4f, 0, -6},
            {2, 0, -6}},
           false);
    // Distances are measured from the last kept point, not from the last pointer position. After
    // 1, the points 1.1 and 1.2 are 0.1 and 0.2 away and are dropped, 1.32 is 0.32 away and is
    // kept, 1.4 is only 0.08 from that and is dropped, and 2 is kept.
    const auto& pts = b.red.road->linePoints;
    ASSERT_EQ(pts.size(), 4u);
    ExpectXZ(pts[0].position, {0, 0, -6});
    ExpectXZ(pts[1].position, {1, 0, -6});
    ExpectXZ(pts[2].position, {1.32f, 0, -6});
    ExpectXZ(pts[3].position, {2, 0, -6});
    for (const auto& p : pts)
        EXPECT_FLOAT_EQ(p.position.y, 0.5f);  // roadHeight + 0.01 x index 0
    EXPECT_EQ(pts[0].rounded, 10);
    EXPECT_EQ(pts[1].rounded, 0);
    // The renderer draws what the road holds.
    ASSERT_EQ(b.red.road->lineRenderer->points().size(), 4u);
    EXPECT_TRUE(b.red.road->lineRenderer->dirty());
    EXPECT_EQ(b.red.road->lineRenderer->points()[3].position, pts[3].position);
    EXPECT_EQ(b.gm->state, GameState::Ready);
    b.Release();
    EXPECT_EQ(b.gm->state, GameState::Playing);
    EXPECT_EQ(b.red.car->state, CarState::Moving);
}

// Red was added first and has index 0, Blue has index 1, so Blue's points lie at 0.5 + 0.01 x 1 =
// 0.51. Red has no road here, so the lift does not depend on how many roads are already drawn.
TEST(GameManagerInput, SecondCarsRoadLiesOneHundredthHigher) {
    InputBoard b;
    Vector3 blueEnd{4, 0.5f, 8};
    CarParts blue = b.AddCar("Blue", {4, 0.5f, -6}, &blueEnd, Car::CarColor::Bule);
    b.Drag({{4, 0.5f, -6}, {4, 0, -4}}, false);
    ASSERT_EQ(blue.road->LinePointsCount(), 2);
    EXPECT_FLOAT_EQ(blue.road->linePoints[1].position.y, 0.51f);
}

TEST(GameManagerInput, AMovingCarGetsNoPointsAndItsReleaseReplaysTheBoard) {
    InputBoard b;
    b.SetRoad(b.red, {{0, 0.5f, -6}, {0, 0.5f, 6}});
    // Selects the car and ends its road by hand, in place of a pointer drag, so the run starts
    // from exactly the two points set above.
    b.gm->carBase = b.red.car;
    b.gm->EndRoad();
    b.Frames(30);
    ASSERT_EQ(b.red.car->state, CarState::Moving);
    // Taken before the drag because the car goes on driving while the drag's frames play; the
    // replay is judged against this place.
    const Vector3 at = b.red.car->transform().position();
    b.Drag({at, {3, 0, at.z}, {4, 0, at.z}}, false);
    EXPECT_EQ(b.red.road->LinePointsCount(), 2);
    b.Release();
    // Replayed: back at its start and driving again.
    EXPECT_EQ(b.red.car->state, CarState::Moving);
    // The start is at z = -6 and only a frame or so of driving follows the replay. The check
    // therefore also needs the car to have got past z = -5 in the 30 frames before; a much slower
    // car would fail it even when replayed correctly.
    EXPECT_LT(b.red.car->transform().position().z, at.z - 1.0f);
}

// A press that begins on a screen belongs to the screen: the board ignores it until release.
struct ScreenOverBoard : Board {
    Engine::UI::Image* shade = nullptr;  // a board covering the level
    Engine::UI::Image* undo = nullptr;   // the HUD's undo button, low on the screen
    int undos = 0;

    // Adds a UI to the headless board: the UI module goes into the runner's app, then an event
    // system, then a canvas with a raycaster so that graphics can catch the pointer. The UI state
    // is reset through a static call first, so that a board starts without what an earlier one
    // left.
    ScreenOverBoard() {
        Engine::UI::UISystem::ResetState();
        Engine::UI::Install(runner.app());
        Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        Engine::SceneObject* canvas = Engine::SceneObject::Create("Canvas", true);
        canvas->AddComponent<Engine::UI::Canvas>();
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        canvas->AddComponent<Engine::UI::GraphicRaycaster>();
        // The shade is as large as the default 1080 x 1920 screen, so while it is active and a
        // raycast target no press reaches the level beside it.
        shade = Image(*canvas, {0, 0}, {1080, 1920});
        // Offsets count from the middle of the canvas: 800 below the middle of a 1920 high screen
        // is 160 above its lower edge.
        undo = Image(*canvas, {0, -800}, {200, 200});
        undo->sceneObject().AddComponent<Engine::UI::Button>()->onClick.AddListener([this] {
            ++undos;
            gm->Undo();
        });
        // Hidden until a test needs it, so that the first presses meet only the shade. The frame
        // after it lets the new objects come up before any pointer input.
        undo->sceneObject().SetActive(false);
        Frames(1);
    }
    static Engine::UI::Image* Image(Engine::SceneObject& canvas, Engine::Vector2 at,
                                    Engine::Vector2 size) {
        Engine::SceneObject* o = Engine::SceneObject::Create("Image", canvas.transform(), true);
        Engine::RectTransform& rt = *o->rectTransform();
        // Both anchors sit at the centre, which makes `at` an offset from the canvas centre and
        // sizeDelta the plain size of the image.
        rt.anchorMin = rt.anchorMax = Engine::Vector2(0.5f, 0.5f);
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return o->AddComponent<Engine::UI::Image>();
    }
    // Press and release fall into two successive frames, unlike Tap, so the board has a frame in
    // which it sees the pointer held. Two frames are stepped to play both.
    void Click(Engine::Vector2 screen) {
        input->PointerDown(screen);
        input->NextFrame().PointerUp();
        input->NextFrame();
        Frames(2);
    }
};

TEST(GameManagerInput, APressThatBeginsOnAScreenIsTheScreens) {
    ScreenOverBoard b;
    Vector3 endAt{0, 0.5f, 8};
    CarParts red = b.AddCar("Red", {0, 0.5f, -6}, &endAt);

    // A board covers the level: dragging from the car starts no road and replays nothing.
    b.Drag({{0, 0.5f, -6}, {0, 0, -4}, {0, 0, -2}, {0, 0, 0}});
    // The release at the end of the drag must be ignored as well: a replay resets the coin
    // counter, so zero counter resets shows that none was started.
    EXPECT_EQ(red.road->LinePointsCount(), 0);
    EXPECT_EQ(red.car->state, CarState::Init);
    EXPECT_TRUE(b.gm->drawRoadCars.empty());
    EXPECT_EQ(b.rec.counterResets, 0);

    // A graphic that lets ray casts through leaves the pointer to the board.
    b.shade->raycastTarget = false;
    // The wall covers z from -2.25 to -1.75 and the car is 1.6 long, so its nose touches when its
    // centre is near z = -3.05, well before the road's end.
    b.Wall("Wall", {0, 0.5f, -2}, {4, 1, 0.5f});
    b.Drag({{0, 0.5f, -6}, {0, 0, -4}, {0, 0, -2}, {0, 0, 0}});
    // All four points count, including the one at z = -2 that lies on the wall: a wall stops the
    // car, not the drawing.
    EXPECT_EQ(red.road->LinePointsCount(), 4);
    b.Seconds(2);
    ASSERT_EQ(red.car->state, CarState::Crash);

    // After the crash the HUD's undo only undoes: the car back at its start, its road kept.
    b.shade->sceneObject().SetActive(false);
    b.undo->sceneObject().SetActive(true);
    b.Frames(1);
    // The button's transform position is used directly as a screen position, without going through
    // the level camera as Screen() does.
    const Vector3 button = b.undo->transform().position();
    b.Click({button.x, button.y});
    EXPECT_EQ(b.undos, 1);
    EXPECT_EQ(red.car->state, CarState::Init);
    EXPECT_EQ(red.road->LinePointsCount(), 4);
    EXPECT_EQ(b.gm->state, GameState::Ready);

    // A press on the ground after a crash still resets the whole board.
    b.Drag({{0, 0.5f, -6}, {0, 0, -4}, {0, 0, -2}, {0, 0, 0}});
    b.Seconds(2);
    ASSERT_EQ(red.car->state, CarState::Crash);
    // The press alone resets the board, and the release in the next frame must not start a run
    // again. The undo counter staying at 1 shows that the roads went through the reset and not
    // through the button.
    b.Click(b.Screen({8, 0, 8}));
    EXPECT_EQ(b.undos, 1);
    EXPECT_EQ(red.road->LinePointsCount(), 0);
    EXPECT_EQ(red.car->state, CarState::Init);
}

// --- replay, undo and reset ----------------------------------------------------------------

TEST(GameManagerReplay, ReplayUndoAndResetSequence) {
    Board b;
    Vector3 redEnd{-4, 0.5f, 8}, blueEnd{4, 0.5f, 8};
    CarParts red = b.AddCar("Red", {-4, 0.5f, -6}, &redEnd);
    CarParts blue = b.AddCar("Blue", {4, 0.5f, -6}, &blueEnd, Car::CarColor::Bule);
    // The controller's events go through the client's bus.
    Engine::AssetStore shipped{"assets/Resources"};
    // Client::Create and Init run against the shipped resources, and the fixture store is put back
    // straight afterwards. The pointer must not stay on `shipped`, which is a local of this test
    // and is destroyed before the board.
    ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
    GameClient::Client* client = GameClient::Client::Create();
    ASSERT_NE(client, nullptr);
    client->Init({});
    ZPlugin::Update::ResManager::UseBuiltInStore(&b.store);
    std::vector<Car::CarBase*> undone;
    // The listener unpacks the argument with any_cast, which needs the exact type: an event sent
    // with a pointer to a derived car would throw here. The ASSERT leaves only the lambda, not the
    // test.
    GameManager::OnUndo.Register(
        [&](const GameClient::ClientEvent&, const GameClient::EventArgs& a) {
            ASSERT_EQ(a.size(), 1u);
            undone.push_back(std::any_cast<Car::CarBase*>(a[0]));
        });

    // Red drives a short road and stops short of its end.
    b.Drag({{-4, 0.5f, -6}, {-4, 0, -5}, {-4, 0, -4}});
    // One finished road means one replay, and each replay resets the coin counter once.
    EXPECT_EQ(b.rec.counterResets, 1);
    b.Seconds(1.5);
    EXPECT_EQ(red.car->state, CarState::Stopped);
    ExpectXZ(red.car->transform().position(), {-4, 0, -4}, 0.05f);

    // Blue is drawn: red replays from its start in the same frame, blue starts last.
    b.Drag({{4, 0.5f, -6}, {4, 0, -5}});
    EXPECT_EQ(red.car->state, CarState::Moving);
    EXPECT_EQ(blue.car->state, CarState::Moving);
    // Red had been standing at z = -4, so a place behind -5.5 shows that it was put back to -6
    // before driving off again.
    EXPECT_LT(red.car->transform().position().z, -5.5f);
    b.Seconds(1.5);

    // First undo: every car back to Init at its start, roads kept, nothing removed.
    b.gm->Undo();
    b.Frames(1);
    EXPECT_EQ(red.car->state, CarState::Init);
    EXPECT_EQ(blue.car->state, CarState::Init);
    ExpectXZ(red.car->transform().position(), {-4, 0, -6});
    EXPECT_EQ(red.road->LinePointsCount(), 3);
    EXPECT_EQ(blue.road->LinePointsCount(), 2);
    EXPECT_TRUE(undone.empty());
    EXPECT_EQ(b.gm->state, GameState::Ready);

    // Nothing runs now: each undo removes the latest road.
    b.gm->Undo();
    EXPECT_EQ(blue.road->LinePointsCount(), 0);
    EXPECT_EQ(red.road->LinePointsCount(), 3);
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_EQ(undone[0], blue.car);
    b.gm->Undo();
    EXPECT_EQ(red.road->LinePointsCount(), 0);
    b.gm->Undo();  // empty stack: only props and ends, state Ready
    EXPECT_EQ(undone.size(), 2u);
    EXPECT_EQ(b.gm->state, GameState::Ready);

    // A reset clears every road and the stack.
    b.Drag({{-4, 0.5f, -6}, {-4, 0, -5}});
    int resets = 0;
    GameManager::OnResetGame.Register(
        [&](const GameClient::ClientEvent&, const GameClient::EventArgs& a) {
            EXPECT_TRUE(a.empty());
            ++resets;
        });
    b.gm->ResetGame();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(red.road->LinePointsCount(), 0);
    EXPECT_TRUE(b.gm->drawRoadCars.empty());
    EXPECT_EQ(red.car->state, CarState::Init);
    EXPECT_EQ(b.gm->state, GameState::Ready);

    // The controller's end takes every listener with it.
    Engine::Destroy(&b.gm->sceneObject());
    b.Frames(1);
    b.gm = nullptr;
    GameManager::OnResetGame.Trigger();
    EXPECT_EQ(resets, 1);
    client->Destroy();
    b.Frames(1);
}

TEST(GameManagerReplay, StoppedCarIsExtendedFromItsLastPoint) {
    Board b;
    Vector3 endAt{0, 0.5f, 8};
    CarParts red = b.AddCar("Red", {0, 0.5f, -6}, &endAt);
    b.Drag({{0, 0.5f, -6}, {0, 0, -5}, {0, 0, -4}});
    b.Seconds(1.5);
    ASSERT_EQ(red.car->state, CarState::Stopped);
    // Touch the stopped car where it stands and go on: the old points stay.
    b.Drag({{0, 0.5f, -4}, {0, 0, -2}, {0, 0, 0}});
    // Three old points plus z = -2 and z = 0 make five. The press at z = -4 adds none, as it falls
    // on the road's last point.
    ASSERT_EQ(red.road->LinePointsCount(), 5);
    ExpectXZ(red.road->linePoints[0].position, {0, 0, -6});
    ExpectXZ(red.road->GetLastPosition(), {0, 0, 0});
}

// The press is spread over two frames on purpose: the first one resets the board and draws
// nothing, the second one, with the pointer still down, starts the new road.
TEST(GameManagerReplay, PressAfterACrashResetsAndDrawsOnTheNextFrame) {
    Board b;
    Vector3 endAt{0, 0.5f, 8};
    CarParts red = b.AddCar("Red", {0, 0.5f, -6}, &endAt);
    b.Wall("Wall", {0, 0.5f, -2}, {4, 1, 0.5f});
    b.Drag({{0, 0.5f, -6}, {0, 0, -4}, {0, 0, -2}, {0, 0, 0}});
    b.Seconds(2);
    ASSERT_EQ(red.car->state, CarState::Crash);
    ASSERT_EQ(b.gm->state, GameState::End);
    // The crashed car came to rest on the board somewhere; the press puts it back and draws.
    b.Frames(120);
    EXPECT_LT(red.car->rig->velocity().Magnitude(), 0.05f);
    b.input->PointerDown(b.Screen({0, 0.5f, -6}));
    b.input->NextFrame();
    b.Frames(1);
    EXPECT_EQ(b.gm->state, GameState::Ready);
    EXPECT_EQ(red.road->LinePointsCount(), 0);
    EXPECT_EQ(red.car->state, CarState::Init);
    b.Frames(1);  // still held on the car: a new road starts
    EXPECT_EQ(red.road->LinePointsCount(), 1);
}

// --- win and crash -------------------------------------------------------------------------

TEST(GameManagerWin, WinNeedsEveryNonForkliftCarParked) {
    struct Case {
        const char* name;
        CarState other;  // the state of the second car when the first parks
        bool forklift;
        bool wins;
    };
    const Case cases[] = {
        {"second parked", CarState::End, false, true},
        {"second stopped short", CarState::Stopped, false, false},
        {"second still moving", CarState::Moving, false, false},
        {"second crashed", CarState::Crash, false, false},
        {"forklift still driving", CarState::Moving, true, true},
        {"forklift waiting", CarState::Init, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        Vector3 e1{-4, 0.5f, 8}, e2{4, 0.5f, 8};
        CarParts first = b.AddCar("First", {-4, 0.5f, -6}, &e1);
        CarParts second = c.forklift ? b.AddCar<Car::ForkliftCar>("Fork", {4, 0.5f, -6}, &e2)
                                     : b.AddCar("Second", {4, 0.5f, -6}, &e2);
        // The run must be Playing, because an arrival after the run has ended wins nothing.
        b.gm->state = GameState::Playing;
        second.car->state = c.other;
        first.car->state = CarState::End;
        first.car->OnCarEnd.Invoke();
        EXPECT_EQ(b.gm->isWin, c.wins);
        EXPECT_EQ(b.rec.passDialogs, c.wins ? 1 : 0);
        EXPECT_EQ(b.gm->state, c.wins ? GameState::End : GameState::Playing);
        ASSERT_EQ(b.rec.sounds.size(), 1u);
        EXPECT_EQ(b.rec.sounds[0], "Audio/getPoint");
    }
}

void WinOnce(double delta);

TEST(GameManagerWin, ADrivenLevelWinsOnceAtAnyFrameRateAndIgnoresTheBoardAfterwards) {
    // The physics step stays 1/60 s while the frame changes: two steps a frame at 1/30, one step
    // every second frame at 1/120, and an uneven pattern at 1/47.
    for (double delta : {1.0 / 60, 1.0 / 30, 1.0 / 120, 1.0 / 47}) {
        SCOPED_TRACE(delta);
        WinOnce(delta);
    }
}

void WinOnce(double delta) {
    Board b(1080, 1920, delta);
    Vector3 e1{-4, 0.5f, 4}, e2{4, 0.5f, 4};
    CarParts red = b.AddCar("Red", {-4, 0.5f, -6}, &e1);
    b.AddCar<Car::ForkliftCar>("Fork", {4, 0.5f, -6}, &e2);
    // The forklift is drawn first, so Red's road, finished second, replays both cars together from
    // their starts.
    b.Drag({{4, 0.5f, -6}, {4, 0, -3}, {4, 0, 0}, {4, 0, 9}});
    b.Drag({{-4, 0.5f, -6}, {-4, 0, -3}, {-4, 0, 0}, {-4, 0.5f, 4}});
    // Seconds converts by the frame length, so the same four seconds are 120 frames at 1/30 and
    // 188 at 1/47.
    b.Seconds(4);
    EXPECT_EQ(red.car->state, CarState::End);
    ExpectXZ(red.car->transform().position(), e1, 0.01f);  // glided onto the end
    EXPECT_TRUE(b.gm->isWin);
    EXPECT_EQ(b.rec.passDialogs, 1);
    // Stopping the forklifts is the level-complete dialog's first step, not the controller's.

    // The HUD's undo sets Ready, but the board stays won: no input, no second win.
    b.gm->Undo();
    // Undo has put Red back at its start with its road of four points. If the drag were accepted
    // the road would change or the car would leave Init, so both are checked.
    b.Drag({{-4, 0.5f, -6}, {-4, 0, -3}, {-4, 0.5f, 4}});
    EXPECT_EQ(red.road->LinePointsCount(), 4);
    EXPECT_EQ(red.car->state, CarState::Init);
    // Recreates by hand every other condition of a win, which leaves the controller's isWin as the
    // only thing that can stop a second dialog.
    red.car->state = CarState::End;
    b.gm->state = GameState::Playing;
    red.car->OnCarEnd.Invoke();
    EXPECT_EQ(b.rec.passDialogs, 1);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(b.rec.errors.empty()) << b.rec.errors.front();
}

TEST(GameManagerCrash, OnlyTheFirstCrashOfARunCounts) {
    Board b;
    Vector3 e1{-4, 0.5f, 8};
    CarParts red = b.AddCar("Red", {-4, 0.5f, -6}, &e1);
    // The first crash moves the board from Playing to End, and the second one finds it there and
    // does nothing: one vibration, one sound, one log line.
    b.gm->state = GameState::Playing;
    b.gm->isWin = false;
    red.car->OnCarCrash.Invoke();
    red.car->OnCarCrash.Invoke();
    EXPECT_EQ(b.gm->state, GameState::End);
    EXPECT_FALSE(b.gm->isWin);
    EXPECT_EQ(b.rec.vibrations, 1);
    EXPECT_EQ(std::count(b.rec.sounds.begin(), b.rec.sounds.end(), "Audio/Crash"), 1);
    EXPECT_EQ(std::count(b.rec.infos.begin(), b.rec.infos.end(), "Car crashed. Game Over."), 1);
    // A car reaching its end after the game over plays its sound but wins nothing.
    red.car->state = CarState::End;
    red.car->OnCarEnd.Invoke();
    EXPECT_EQ(std::count(b.rec.sounds.begin(), b.rec.sounds.end(), "Audio/getPoint"), 1);
    EXPECT_FALSE(b.gm->isWin);
    EXPECT_EQ(b.rec.passDialogs, 0);
}

TEST(GameManagerCrash, TwoCarsMeetingEndTheRunOnce) {
    Board b;
    Vector3 e1{-4, 0.5f, 8}, e2{4, 0.5f, 8};
    CarParts red = b.AddCar("Red", {-3, 0.5f, 0}, &e1);
    CarParts blue = b.AddCar("Blue", {3, 0.5f, 0}, &e2, Car::CarColor::Bule);
    // Both roads run along z = 0 in opposite directions, Blue from 3 to -6 and Red from -3 to 6,
    // so the cars must meet. Finishing Red's road replays Blue as well, which gives both their
    // full distance of 6 between them.
    b.Drag({{3, 0.5f, 0}, {1, 0, 0}, {-6, 0, 0}});
    b.Drag({{-3, 0.5f, 0}, {-1, 0, 0}, {6, 0, 0}});
    b.Seconds(1);
    EXPECT_EQ(red.car->state, CarState::Crash);
    EXPECT_EQ(blue.car->state, CarState::Crash);
    // Both cars crash, yet the player feels one: the first event ends the run and the other is
    // ignored.
    EXPECT_EQ(b.rec.vibrations, 1);
    EXPECT_FALSE(red.car->rig->isKinematic);  // pushed as a dynamic body
}

// --- the parking ends --------------------------------------------------------------------------

TEST(GameManagerEnds, ChangeParkPointRotatesAndReturns) {
    Board b;
    const Vector3 a{-4, 0.5f, 8}, c{0, 0.5f, 8}, d{4, 0.5f, 8};
    // The order of creation is the order of rotation. Each end moves to the place of the one made
    // after it, and the last takes the first one's place.
    Road::RoadEndPoint* e1 = b.End("E1", a, Car::CarColor::Red);
    Road::RoadEndPoint* e2 = b.End("E2", c, Car::CarColor::Bule);
    Road::RoadEndPoint* e3 = b.End("E3", d, Car::CarColor::Green);
    b.gm->ChangeParkPoint();
    ExpectXZ(e1->transform().position(), c);
    ExpectXZ(e2->transform().position(), d);
    ExpectXZ(e3->transform().position(), a);
    b.gm->ChangeParkPoint();
    ExpectXZ(e1->transform().position(), d);
    ExpectXZ(e2->transform().position(), a);
    ExpectXZ(e3->transform().position(), c);
    b.gm->ChangeParkPoint();  // a full turn
    ExpectXZ(e1->transform().position(), a);
    // One step forward and one back must cancel out, which ties the two directions to the same
    // order.
    b.gm->ChangeParkPoint();
    b.gm->ChangeParkPointBack();
    ExpectXZ(e1->transform().position(), a);
    ExpectXZ(e2->transform().position(), c);
    ExpectXZ(e3->transform().position(), d);
}

TEST(GameManagerEnds, FewerThanTwoEndsStayPutAndEndsWithoutControllerAreNotRegistered) {
    Board b;
    Road::RoadEndPoint* only = b.End("Only", {1, 0.5f, 1}, Car::CarColor::Red);
    b.gm->ChangeParkPoint();
    ExpectXZ(only->transform().position(), {1, 0, 1});
    // An end made while no controller exists is left alone.
    Engine::Destroy(&b.gm->sceneObject());
    b.Frames(1);
    Road::RoadEndPoint* stray = b.End("Stray", {2, 0.5f, 2}, Car::CarColor::Bule);
    // The stray end still records its own start point without a controller and, unlike the cars
    // and props in the next test, logs nothing.
    EXPECT_EQ(GameManager::Ins(), nullptr);
    EXPECT_EQ(stray->initPoint.x, 2);
    EXPECT_TRUE(b.rec.errors.empty());
}

TEST(GameManagerRegistration, CarsObstaclesCoinsAndKeysWithoutControllerLogAndAreSkipped) {
    Board b;
    Engine::Destroy(&b.gm->sceneObject());
    b.Frames(1);
    CarParts lone = b.AddCar("Lone", {0, 0.5f, 0}, nullptr);
    EXPECT_EQ(lone.car->state, CarState::Init);
    // The type travels as a std::type_identity value, so the lambda can be called without naming a
    // template argument. The object is inactive while the component is added, so the component
    // first wakes on SetActive(true), as the fixture's cars do.
    auto make = [&](const char* name, auto tag) {
        using T = typename decltype(tag)::type;
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->SetActive(false);
        o->AddComponent<T>();
        o->SetActive(true);
    };
    make("Block", std::type_identity<Obstacle::Obstacle>{});
    make("Coin", std::type_identity<Props::PropsCoin>{});
    make("Key", std::type_identity<Props::PropsKey>{});
    b.Frames(2);
    // One message each from the car, the obstacle, the coin and the key. The car was added without
    // an end, and its road logs nothing of its own.
    ASSERT_EQ(b.rec.errors.size(), 4u);
    for (const std::string& e : b.rec.errors)
        EXPECT_NE(e.find("has no level controller"), std::string::npos) << e;
}

}  // namespace
}  // namespace Game::Testing
