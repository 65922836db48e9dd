// The errors the asset loaders document for content they cannot read. A fuzz target runs a load
// through ExpectLoaderErrorsOnly: one of these is a refusal and fine, anything else escaping is a
// fault and stops the run with the loader's name and the error. PrepareWorld sets up what the
// loaders need before the first input.
#pragma once

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_data.h"
#include "framework/crypto/crypto_error.h"

namespace FuzzSupport {

/// Templates and scenes are built as object trees: they need the engine's world. The log is
/// silenced (refusals are logged, and the runs would spend their time writing them).
inline void PrepareWorld() {
    static Engine::HeadlessRunner runner;
    Engine::Log::SetSink([](const Engine::LogEntry&) {});
}

/// For ExpectOnly: a reader that documents no error at all.
struct NoError {};

[[noreturn]] inline void Escaped(const char* loader, const char* what) {
    std::fprintf(stderr, "%s: an undocumented error escaped: %s\n", loader, what);
    __builtin_trap();
}

/// Runs `load`; the documented error `Documented` (and its kin) is accepted, any other exception
/// is a fault.
template <class Documented, class F>
void ExpectOnly(const char* loader, F&& load) {
    try {
        load();
    } catch (const Documented&) {
    } catch (const std::exception& e) {
        Escaped(loader, e.what());
    } catch (...) {
        Escaped(loader, "(not a std::exception)");
    }
}

/// Runs a load by file type, when the loader is not known in advance (a bundle's records): any
/// loader's documented error is accepted.
template <class F>
void ExpectLoaderErrorsOnly(const char* what, F&& load) {
    try {
        load();
    } catch (const std::invalid_argument&) {  // materials, meshes, atlases, fonts
    } catch (const Engine::TextureDecodeError&) {
    } catch (const Engine::AudioClipError&) {
    } catch (const Engine::SceneFormatError&) {        // templates
    } catch (const ZPlugin::Security::CryptoError&) {  // key assets
    } catch (const std::exception& e) {
        Escaped(what, e.what());
    } catch (...) {
        Escaped(what, "(not a std::exception)");
    }
}

}  // namespace FuzzSupport
