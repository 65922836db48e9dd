// Delegate<Args...>: a multicast list of listeners.
//
// Listeners are removed by identity: the token returned by Add, or the (target, member function)
// pair they were added with. The list is copy-on-write: adding or removing makes a new list, and
// Invoke walks the list it started with, so invoking allocates nothing and listeners may add or
// remove listeners (a listener added during an invoke is first called by the next one; one
// removed during an invoke is not called after its removal). Listeners bound to an engine object
// are skipped once the object is destroyed. Each listener runs under the dispatch guard, so one
// that throws is logged and the rest still run. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/dispatch.h"
#include "engine/core/object.h"

namespace Engine {

template <class... Args>
class Delegate {
public:
    using Token = std::uint64_t;
    using Function = std::function<void(Args...)>;

    /// Adds a listener; the token removes it again.
    Token Add(Function fn) {
        auto e = std::make_shared<Entry>();
        e->token = NextToken();
        e->fn = std::move(fn);
        Append(e);
        return e->token;
    }

    /// Adds a member function of a target. For engine objects the target is held by handle and
    /// skipped once destroyed. Adding the same pair twice calls it twice.
    template <class T>
    Token Add(T* target, void (T::*method)(Args...)) {
        auto e = std::make_shared<Entry>();
        e->token = NextToken();
        e->target = target;
        e->key = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, T>) {
            const Object* o = target;
            e->slot = o->SlotIndex();
            e->generation = o->Generation();
            e->weak = true;
        }
        e->fn = [target, method](Args... args) { (target->*method)(args...); };
        Append(e);
        return e->token;
    }

    /// Removes the listener of a token; false when it is not in the list.
    bool Remove(Token token) {
        return RemoveFirst([&](const Entry& e) { return e.token == token; });
    }

    /// Removes the first listener added with this target and member function.
    template <class T>
    bool Remove(T* target, void (T::*method)(Args...)) {
        auto key = KeyOf(method);
        const void* t = target;
        return RemoveFirst([&](const Entry& e) { return e.target == t && e.key == key; });
    }

    void Clear() {
        if (list_) {
            for (const auto& e : *list_)
                e->removed = true;
        }
        list_.reset();
    }

    std::size_t Count() const { return list_ ? list_->size() : 0; }
    bool empty() const { return Count() == 0; }

    /// Calls every listener in the order they were added.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> list = list_;  // keeps this invoke's list alive
        if (!list) return;
        for (const auto& e : *list) {
            if (e->removed) continue;
            if (e->weak && Object::Resolve(e->slot, e->generation) == nullptr) continue;
            Guarded([&] { e->fn(args...); });
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        Token token = 0;
        Function fn;
        const void* target = nullptr;
        Key key{};
        std::uint32_t slot = 0, generation = 0;
        bool weak = false;
        mutable bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member function pointer too large");
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    static Token NextToken() {
        static Token next = 0;
        return ++next;
    }

    void Append(const std::shared_ptr<Entry>& e) {
        auto next = std::make_shared<List>();
        if (list_) {
            next->reserve(list_->size() + 1);
            *next = *list_;
        }
        next->push_back(e);
        list_ = std::move(next);
    }

    template <class Pred>
    bool RemoveFirst(Pred pred) {
        if (!list_) return false;
        for (std::size_t i = 0; i < list_->size(); ++i) {
            const auto& e = (*list_)[i];
            if (e->removed || !pred(*e)) continue;
            e->removed = true;
            auto next = std::make_shared<List>(*list_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list_ = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
            return true;
        }
        return false;
    }

    std::shared_ptr<const List> list_;
};

}  // namespace Engine
