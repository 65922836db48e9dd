/*
 * Fills one table of function pointers per SDL library and hands it out by reference. Open loads
 * the library and binds each name into a table, Checked turns a stored error into an exception,
 * and the three accessors keep their result in a static, so each library is opened once.
 */
#include "engine/platform/sdl_library.h"

#include <stdexcept>
#include <string>

#include "engine/platform/shared_library.h"

namespace Engine::Sdl {

namespace {

template <class Table>
struct Loaded {
    Table functions;
    std::string error;
};

template <class Table>
Loaded<Table> Open(const char* fileName, void (*bindAll)(SharedLibrary&, Table&)) {
    Loaded<Table> l;
    SharedLibrary so(fileName);
    bindAll(so, l.functions);
    // The error is stored, not thrown: a throw while a static is initialised would make the next
    // call open the library again.
    l.error = so.error();
    return l;
}

template <class Table>
const Table& Checked(const Loaded<Table>& loaded) {
    if (!loaded.error.empty()) throw std::runtime_error(loaded.error);
    return loaded.functions;
}

// For example, CreateWindow becomes so.Bind(t.CreateWindow, "SDL_CreateWindow").
#define PARKING_SDL_BIND_CORE(name) so.Bind(t.name, "SDL_" #name);
#define PARKING_SDL_BIND_IMAGE(name) so.Bind(t.name, "IMG_" #name);
#define PARKING_SDL_BIND_MIXER(name) so.Bind(t.name, "Mix_" #name);
void BindCore(SharedLibrary& so, CoreFunctions& t) {
    PARKING_SDL_CORE_FUNCTIONS(PARKING_SDL_BIND_CORE)
}
void BindImage(SharedLibrary& so, ImageFunctions& t) {
    PARKING_SDL_IMAGE_FUNCTIONS(PARKING_SDL_BIND_IMAGE)
}
void BindMixer(SharedLibrary& so, MixerFunctions& t) {
    PARKING_SDL_MIXER_FUNCTIONS(PARKING_SDL_BIND_MIXER)
}
#undef PARKING_SDL_BIND_MIXER
#undef PARKING_SDL_BIND_IMAGE
#undef PARKING_SDL_BIND_CORE

}  // namespace

const CoreFunctions& Core() {
    static const auto loaded = Open<CoreFunctions>("libSDL2-2.0.so.0", BindCore);
    return Checked(loaded);
}

const ImageFunctions& Image() {
    static const auto loaded = Open<ImageFunctions>("libSDL2_image-2.0.so.0", BindImage);
    // Raises first if SDL2 itself failed, before this library's own error is looked at.
    Core();  // its error texts
    return Checked(loaded);
}

const MixerFunctions& Mixer() {
    static const auto loaded = Open<MixerFunctions>("libSDL2_mixer-2.0.so.0", BindMixer);
    Core();
    return Checked(loaded);
}

}  // namespace Engine::Sdl
