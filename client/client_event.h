// A numbered event handle of the client's event bus. Handles usually sit in
// static fields of the class that raises them; the listeners live in the
// client's EventModule, so every operation here forwards to Client::Ins()->Event
// and does nothing while no client (or no event module) exists.
#pragma once

#include <any>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace GameClient {

class ClientEvent;

/// The arguments of a trigger.
using EventArgs = std::vector<std::any>;
/// A listener: the handle that fired and the trigger's arguments.
using EventListener = std::function<void(const ClientEvent&, const EventArgs&)>;

/// What a registration is known by: the token Register returned, or the
/// (object, method) pair it was made with.
struct EventListenerKey {
    std::uint64_t token = 0;
    const void* target = nullptr;
    std::vector<unsigned char> method;  // the member pointer's bytes; empty for plain functions
    // Set for engine objects: a destroyed target is skipped.
    std::uint32_t slot = 0, generation = 0;
    bool engineObject = false;
};

class ClientEvent {
public:
    /// Takes the next ID; the first handle made has ID 1.
    ClientEvent() : ID(++EvtID) {}
    ClientEvent(const ClientEvent&) = delete;
    ClientEvent& operator=(const ClientEvent&) = delete;

    const int ID;

    /// Registers a listener; the token removes it again (0 when no client exists).
    std::uint64_t Register(EventListener listener) const;
    /// Registers a member function of an object.
    template <class T>
    std::uint64_t Register(T* target,
                           void (T::*method)(const ClientEvent&, const EventArgs&)) const {
        return RegisterKeyed(MakeKey(target, method),
                             [target, method](const ClientEvent& e, const EventArgs& a) {
                                 (target->*method)(e, a);
                             });
    }
    void Remove(std::uint64_t token) const;
    /// Removes the last registration of this object and method.
    template <class T>
    void Remove(T* target, void (T::*method)(const ClientEvent&, const EventArgs&)) const {
        RemoveKeyed(MakeKey(target, method));
    }
    void Trigger(EventArgs args = {}) const;
    void RemoveAll() const;

    template <class T, class M>
    static EventListenerKey MakeKey(T* target, M method) {
        EventListenerKey key;
        key.target = target;
        key.method.resize(sizeof(M));
        std::memcpy(key.method.data(), &method, sizeof(M));
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            const Engine::Object* o = target;
            key.slot = o->SlotIndex();
            key.generation = o->Generation();
            key.engineObject = true;
        }
        return key;
    }

private:
    std::uint64_t RegisterKeyed(EventListenerKey key, EventListener listener) const;
    void RemoveKeyed(const EventListenerKey& key) const;

    static inline int EvtID = 0;
};

}  // namespace GameClient
