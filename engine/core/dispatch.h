// The dispatch guard: every callback the engine calls from its frame (lifecycle steps, routine
// steps, delegate listeners, queue items, module steps) goes through `Guarded`, which catches
// `std::exception` (and anything else), logs it at exception level with the context object, and
// lets the frame go on.
#pragma once

#include <exception>
#include <utility>

#include "engine/core/log.h"

namespace Engine {

class Object;

/// Runs `f`; an exception it throws is logged and swallowed. Returns whether `f` completed.
template <class F>
bool Guarded(F&& f, const Object* context = nullptr) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e, context);
    } catch (...) {
        Log::Exception("Unknown exception in a callback.", context);
    }
    return false;
}

/// Counts nested engine dispatch; `DestroyImmediate` is refused while it is non-zero.
class DispatchScope {
public:
    DispatchScope() noexcept { ++depth_; }
    ~DispatchScope() { --depth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    static bool Active() noexcept { return depth_ > 0; }

private:
    static inline thread_local int depth_ = 0;
};

}  // namespace Engine
