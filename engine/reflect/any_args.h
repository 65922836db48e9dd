// Dynamically typed arguments: packing values into std::any lists and unpacking them into typed
// parameters. Unpacking takes exact types, plus int -> float/double and int32 -> int64; text
// arrives as std::string (PackArgs turns C strings into std::string). An empty value becomes the
// empty form of a nullable parameter (callbacks, shared assets, pointers, handles). Anything else
// is an ArgumentError that names the position, the expected and the received type.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace Engine {

/// Marks parameter types that take an empty argument as their empty value. Handles specialise it.
template <class T>
struct IsNullableArg : std::is_pointer<T> {};
template <class... F>
struct IsNullableArg<std::function<F...>> : std::true_type {};
template <class T>
struct IsNullableArg<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullableArg<std::optional<T>> : std::true_type {};
template <class T>
struct IsNullableArg<Ref<T>> : std::true_type {};

namespace detail {
template <class T>
struct IsRefArg : std::false_type {};
template <class T>
struct IsRefArg<Ref<T>> : std::true_type {
    using Element = T;
};
[[noreturn]] void ThrowArgMismatch(const std::string& where, size_t index, std::type_index expected,
                                   const std::any& got);
}  // namespace detail

/// Converts one dynamically typed value to T, or returns false.
template <class T>
bool TryAnyTo(const std::any& a, T& out) {
    using D = std::decay_t<T>;
    if (const D* p = std::any_cast<D>(&a)) {
        out = *p;
        return true;
    }
    if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        if (const int* i = std::any_cast<int>(&a)) {
            out = static_cast<D>(*i);
            return true;
        }
    }
    if constexpr (std::is_same_v<D, std::int64_t>) {
        if (const std::int32_t* i = std::any_cast<std::int32_t>(&a)) {
            out = *i;
            return true;
        }
    }
    if constexpr (std::is_same_v<D, std::string>) {
        if (const char* const* c = std::any_cast<const char*>(&a)) {
            out = *c ? std::string(*c) : std::string();
            return true;
        }
    }
    if constexpr (detail::IsRefArg<D>::value) {
        // A handle of the general object type (a bound argument) fits when the object is one.
        if (const Ref<Object>* r = std::any_cast<Ref<Object>>(&a)) {
            if (!r->Get()) {
                out = D{};
                return true;
            }
            D cast = r->template As<typename detail::IsRefArg<D>::Element>();
            if (!cast.Get()) return false;
            out = cast;
            return true;
        }
    }
    if constexpr (IsNullableArg<D>::value && std::is_default_constructible_v<D>) {
        if (!a.has_value()) {
            out = D{};
            return true;
        }
    }
    return false;
}

/// Converts argument `index` of a call described by `where` to T; ArgumentError when it does not
/// fit.
template <class T>
std::decay_t<T> AnyArg(const std::any& a, size_t index, const std::string& where) {
    std::decay_t<T> out{};
    if (!TryAnyTo(a, out)) detail::ThrowArgMismatch(where, index, typeid(std::decay_t<T>), a);
    return out;
}

/// One value for an argument list: C strings become std::string.
template <class T>
std::any PackArg(T&& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_array_v<std::remove_reference_t<T>>) {
        return std::any(std::string(v));
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return std::any(std::string(v ? v : ""));
    } else {
        return std::any(D(std::forward<T>(v)));
    }
}

/// A dynamically typed argument list from values.
template <class... A>
std::vector<std::any> PackArgs(A&&... a) {
    std::vector<std::any> out;
    out.reserve(sizeof...(A));
    (out.push_back(PackArg(std::forward<A>(a))), ...);
    return out;
}

namespace detail {

template <class R, class Fn, class... A, size_t... I>
std::any CallUnpacked(const Fn& fn, const std::vector<std::any>& args, const std::string& where,
                      std::index_sequence<I...>) {
    // Every argument is converted before the call, so a mismatch never half-runs the method.
    std::tuple<std::decay_t<A>...> values{AnyArg<A>(args[I], I, where)...};
    if constexpr (std::is_void_v<R>) {
        fn(std::get<I>(values)...);
        return {};
    } else {
        return std::any(fn(std::get<I>(values)...));
    }
}

}  // namespace detail

/// An invoker for a member function of T over a dynamically typed argument list.
template <class T, class R, class... A, class Fn>
MethodInfo::Invoker MakeInvoker(Fn member, std::string where) {
    static_assert(
        ((!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>)&&...),
        "methods called by name take their parameters by value or const reference");
    return [member, where](void* self, const std::vector<std::any>& args) -> std::any {
        T* obj = static_cast<T*>(self);
        auto call = [obj, member](auto&&... v) -> decltype(auto) {
            return (obj->*member)(std::forward<decltype(v)>(v)...);
        };
        return detail::CallUnpacked<R, decltype(call), A...>(call, args, where,
                                                             std::index_sequence_for<A...>{});
    };
}

}  // namespace Engine
