// A system library opened by name when a feature first needs it, rather than by the loader at
// start-up: libraries that most runs never call (the window's, the sound's, the web's) and the
// dozens they pull in cost every start otherwise. Opened once, never closed.
#pragma once

#include <string>
#include <type_traits>

namespace Engine {

class SharedLibrary {
public:
    /// Opens the library by its file name ("libcurl.so.4"), from the system's library path.
    explicit SharedLibrary(const char* fileName);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// Points `fn` at the library's function `name` (null when it lacks one: see error()).
    template <class Fn>
    void Bind(Fn& fn, const char* name) {
        static_assert(std::is_pointer_v<Fn>);
        fn = reinterpret_cast<Fn>(Find(name));
    }

    /// Why the library or one of the functions bound is missing; empty when all are there.
    const std::string& error() const { return error_; }

private:
    void* Find(const char* name);

    std::string fileName_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace Engine
