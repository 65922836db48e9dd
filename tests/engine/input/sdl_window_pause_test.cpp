// The window's minimise and restore pause and resume the application, as a phone does when the
// game leaves the screen; no window is needed to check the mapping.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/sdl_input.h"

namespace Engine {
namespace {

TEST(SdlWindowPause, MinimiseAndRestoreMapToPauseAndResume) {
    auto window = [](Uint8 id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        return e;
    };
    EXPECT_EQ(SdlInputMapper::PausedBy(window(SDL_WINDOWEVENT_MINIMIZED)),
              std::optional<bool>(true));
    EXPECT_EQ(SdlInputMapper::PausedBy(window(SDL_WINDOWEVENT_RESTORED)),
              std::optional<bool>(false));
    for (Uint8 other : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_SHOWN})
        EXPECT_EQ(SdlInputMapper::PausedBy(window(other)), std::nullopt);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_EQ(SdlInputMapper::PausedBy(key), std::nullopt);
}

}  // namespace
}  // namespace Engine
