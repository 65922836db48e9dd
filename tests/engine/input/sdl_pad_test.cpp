// Game pads through the SDL event mapper, headless: synthetic SDL events, controllers opened and
// closed through test hooks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/sdl_input.h"

namespace {

using Engine::InputState;
using Engine::KeyCode;
using Engine::SdlInputMapper;

// Feeds hand-made SDL events to a mapper whose open and close hooks just write to calls, so no pad
// is needed. An opened device n gets the id 100 + n, which keeps device indexes and instance ids
// apart in the checks; -1 means the open failed. The hooks capture this, so a Pads must stay where
// it was built.
struct Pads {
    SdlInputMapper mapper;
    InputState state;
    std::vector<std::string> calls;
    Pads() {
        mapper.SetControllerHooks(
            {[this](int device) {
                 calls.push_back("open " + std::to_string(device));
                 return device == 9 ? -1 : 100 + device;  // device 9 fails to open
             },
             [this](std::int32_t id) { calls.push_back("close " + std::to_string(id)); }});
    }
    void Added(int device) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEADDED;
        // SDL puts a device index in which for an added event, but an instance id for a removed
        // one and for buttons, so Added(0) is followed by calls with 100.
        e.cdevice.which = device;
        mapper.Feed(state, e);
    }
    void Removed(std::int32_t id) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEREMOVED;
        e.cdevice.which = id;
        mapper.Feed(state, e);
    }
    void PadButton(std::int32_t id, int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = id;
        e.cbutton.button = static_cast<Uint8>(button);
        mapper.Feed(state, e);
    }
    // The raw joystick event, which SDL sends alongside the controller event for the same pad.
    void JoyButton(std::int32_t id, int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.which = id;
        e.jbutton.button = static_cast<Uint8>(button);
        mapper.Feed(state, e);
    }
};

TEST(SdlPads, ControllerButtonsMapOntoOkBackAndTheArrows) {
    struct Row {
        int button;
        KeyCode key;  // None: dropped
    };
    const Row rows[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::JoystickButton0},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::JoystickButton1},
        {SDL_CONTROLLER_BUTTON_BACK, KeyCode::JoystickButton11},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DownArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RightArrow},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::None},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        Pads p;
        p.Added(0);
        ASSERT_EQ(p.mapper.controllers(), std::vector<std::int32_t>{100});
        // Starts a new frame, so the edge read below comes from this press.
        p.state.BeginFrame();
        p.PadButton(100, r.button, true);
        if (r.key == KeyCode::None) {
            // X is button 2 in SDL, so this checks that it isn't passed on under its own number.
            EXPECT_FALSE(p.state.KeyDown(static_cast<int>(KeyCode::JoystickButton0) + 2));
            continue;
        }
        EXPECT_TRUE(p.state.KeyDown(static_cast<int>(r.key)));
        p.state.BeginFrame();
        p.PadButton(100, r.button, false);
        EXPECT_TRUE(p.state.KeyUp(static_cast<int>(r.key)));
    }
}

TEST(SdlPads, AnOpenedControllersRawButtonsAreDroppedOthersKeepTheirNumbers) {
    Pads p;
    p.Added(0);
    p.state.BeginFrame();
    p.JoyButton(100, 0, true);  // the raw twin of A
    p.PadButton(100, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(p.state.KeyDown(static_cast<int>(KeyCode::JoystickButton0)));
    p.state.BeginFrame();
    // The raw release has to be dropped too, or it would let go of the key that A still holds.
    p.JoyButton(100, 0, false);
    EXPECT_TRUE(p.state.Key(static_cast<int>(KeyCode::JoystickButton0))) << "held by A alone";
    // A plain joystick (never opened as a controller) keeps its raw numbers.
    p.JoyButton(7, 3, true);
    EXPECT_TRUE(p.state.KeyDown(static_cast<int>(KeyCode::JoystickButton3)));
}

TEST(SdlPads, PluggedInOpensRemovedClosesAndAFailedOpenIsNoController) {
    Pads p;
    p.Added(0);
    // The failed open is still recorded in calls but adds no controller.
    p.Added(9);
    p.Added(1);
    EXPECT_EQ(p.mapper.controllers(), (std::vector<std::int32_t>{100, 101}));
    p.Removed(100);
    // An unknown id changes nothing, and calls shows no close for it.
    p.Removed(55);  // not ours
    EXPECT_EQ(p.mapper.controllers(), std::vector<std::int32_t>{101});
    p.state.BeginFrame();
    p.PadButton(100, SDL_CONTROLLER_BUTTON_A, true);  // a late event of the removed pad
    EXPECT_FALSE(p.state.KeyDown(static_cast<int>(KeyCode::JoystickButton0)));
    // Just 101 is still open, so calls gains one close and 100 isn't closed twice.
    p.mapper.CloseControllers();
    EXPECT_TRUE(p.mapper.controllers().empty());
    EXPECT_EQ(p.calls,
              (std::vector<std::string>{"open 0", "open 9", "open 1", "close 100", "close 101"}));
}

}  // namespace
