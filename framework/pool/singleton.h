// A static access point to the one live instance of a scene manager. The
// scene holds the object; nothing is made on demand, so callers expect null
// before the object's creation step and after its destruction. A second
// instance replaces the first, and destroying a stale instance leaves the
// newer one in place.
#pragma once

#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace BraeUtility {

template <class T>
class Singleton : public Engine::Behaviour {
public:
    /// The live instance, or null.
    static T* Ins() { return instance_.Get(); }

protected:
    /// Derived creation steps call this first.
    void Awake() override {
        // The class must name itself: class EffectManager : public Singleton<EffectManager>.
        static_assert(std::is_base_of_v<Singleton<T>, T>, "Singleton<T> must be a base of T");
        Behaviour::Awake();
        instance_ = static_cast<T*>(this);
    }
    /// Derived destruction steps call this first.
    void OnDestroy() override {
        Behaviour::OnDestroy();
        // The handle died at Destroy; compare identities, not liveness.
        if (instance_.id() == GetInstanceID()) instance_ = nullptr;
    }

private:
    static inline Engine::Ref<T> instance_;
};

}  // namespace BraeUtility
