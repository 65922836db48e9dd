// UIEvent: the listener list of a widget event (a button's click, a toggle's change). Listeners
// are added as functions (removed by the returned token) or as member functions of a target
// (removed by the same pair); a destroyed target's listener is skipped. Built on Delegate, so
// listeners may add and remove listeners while it runs.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/delegate.h"

namespace Engine::UI {

template <class... Args>
class UIEvent {
public:
    using Token = std::uint64_t;
    Token AddListener(std::function<void(Args...)> fn) { return d_.Add(std::move(fn)); }
    template <class T>
    Token AddListener(T* target, void (T::*method)(Args...)) {
        return d_.Add(target, method);
    }
    bool RemoveListener(Token token) { return d_.Remove(token); }
    template <class T>
    bool RemoveListener(T* target, void (T::*method)(Args...)) {
        return d_.Remove(target, method);
    }
    void RemoveAllListeners() { d_.Clear(); }
    std::size_t listenerCount() const { return d_.Count(); }
    void Invoke(Args... args) const { d_.Invoke(args...); }

private:
    Delegate<Args...> d_;
};

}  // namespace Engine::UI
