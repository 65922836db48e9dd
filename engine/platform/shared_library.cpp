/*
 * Wraps dlopen and dlsym, keeping a failure as text instead of throwing.
 */
#include "engine/platform/shared_library.h"

#include <dlfcn.h>

namespace Engine {

SharedLibrary::SharedLibrary(const char* fileName) : fileName_(fileName) {
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = fileName_ + " cannot be loaded: " + (why ? why : "not found");
    }
}

void* SharedLibrary::Find(const char* name) {
    if (!handle_) return nullptr;
    void* fn = dlsym(handle_, name);
    // Only the first missing function is reported; a later one does not overwrite it.
    if (!fn && error_.empty()) error_ = fileName_ + " cannot be loaded: it lacks " + name;
    return fn;
}

}  // namespace Engine
