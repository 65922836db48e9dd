// SDL2, SDL2_image and SDL2_mixer as the engine calls them: opened when first needed (the window,
// the sound device, pictures SDL2_image decodes), so a headless run never loads them nor the
// fifty libraries of displays and sound servers they pull in. Each call site goes through the
// table of its library: `Sdl::Core().CreateWindow(...)` for SDL_CreateWindow.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

namespace Engine::Sdl {

// clang-format off
#define PARKING_SDL_CORE_FUNCTIONS(F) \
    F(InitSubSystem) F(QuitSubSystem) F(GetError) F(RWFromConstMem) F(FreeSurface) \
    F(LockSurface) F(UnlockSurface) F(ConvertSurfaceFormat) F(CreateWindow) F(DestroyWindow) \
    F(GetWindowSize) F(PollEvent) F(StartTextInput) F(StopTextInput) F(IsTextInputActive) \
    F(SetTextInputRect) F(GL_SetAttribute) F(GL_CreateContext) F(GL_DeleteContext) \
    F(GL_MakeCurrent) F(GL_SetSwapInterval) F(GL_SwapWindow) F(GL_GetDrawableSize) \
    F(GameControllerOpen) F(GameControllerClose) F(GameControllerFromInstanceID) \
    F(GameControllerGetJoystick) F(JoystickInstanceID)
#define PARKING_SDL_IMAGE_FUNCTIONS(F) F(Load_RW)
#define PARKING_SDL_MIXER_FUNCTIONS(F) \
    F(Init) F(Quit) F(OpenAudio) F(CloseAudio) F(AllocateChannels) F(LoadWAV_RW) F(FreeChunk) \
    F(PlayChannel) F(HaltChannel) F(Volume) F(Playing)
// clang-format on

#define PARKING_SDL_POINTER(prefix, name) decltype(&::prefix##name) name = nullptr;
#define PARKING_SDL_CORE_POINTER(name) PARKING_SDL_POINTER(SDL_, name)
#define PARKING_SDL_IMAGE_POINTER(name) PARKING_SDL_POINTER(IMG_, name)
#define PARKING_SDL_MIXER_POINTER(name) PARKING_SDL_POINTER(Mix_, name)

struct CoreFunctions {
    PARKING_SDL_CORE_FUNCTIONS(PARKING_SDL_CORE_POINTER)
};
struct ImageFunctions {
    PARKING_SDL_IMAGE_FUNCTIONS(PARKING_SDL_IMAGE_POINTER)
};
struct MixerFunctions {
    PARKING_SDL_MIXER_FUNCTIONS(PARKING_SDL_MIXER_POINTER)
};

#undef PARKING_SDL_MIXER_POINTER
#undef PARKING_SDL_IMAGE_POINTER
#undef PARKING_SDL_CORE_POINTER
#undef PARKING_SDL_POINTER

/// The library's functions, opening it on the first call; a library that cannot be opened (or
/// lacks a function) raises std::runtime_error saying so, at this and every later call.
const CoreFunctions& Core();
/// SDL2_image's (it opens SDL2 itself). Error texts come from `Core().GetError()`.
const ImageFunctions& Image();
/// SDL2_mixer's (likewise).
const MixerFunctions& Mixer();

}  // namespace Engine::Sdl
