// Registering types, next to their definition:
//
//   ENGINE_REFLECT(NormalCar) {
//       Engine::Class<Game::Car::NormalCar, Game::Car::CarBase>("Game.Car.NormalCar")
//           .Field("speed", &NormalCar::speed)
//           .Method("Stop", &NormalCar::Stop, {"force"});
//   }
//
// The block runs during static initialisation. The base type may register in another file, in
// any order: the link is resolved on first use. A member function used through a call by name
// takes its parameters by value or const reference.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/any_args.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/type_registry.h"

/// Runs the following block once during static initialisation; `tag` must be unique in the file.
#define ENGINE_REFLECT(tag)                                                                        \
    static void engine_reflect_##tag();                                                            \
    [[maybe_unused]] static const bool engine_reflect_done_##tag = (engine_reflect_##tag(), true); \
    static void engine_reflect_##tag()

namespace Engine {

namespace detail {

template <class T>
FieldInfo MakeFieldCommon(std::string name) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldCodec<T>::kind;
    f.valueType = typeid(T);
    return f;
}

std::vector<ParamInfo> MakeParams(const std::vector<std::type_index>& types,
                                  const std::vector<std::string>& names);

}  // namespace detail

/// Registers T (with an optional registered base) under a qualified name; chain the members.
template <class T, class Base = void>
class Class {
public:
    explicit Class(std::string name) : info_(&TypeRegistry::Get().Add(std::move(name), typeid(T))) {
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>, "the base must be a base class of the type");
            info_->SetBase(typeid(Base),
                           [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); });
        }
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info_->SetFactory([]() -> void* { return new T(); },
                              [](void* p) { delete static_cast<T*>(p); });
        }
    }

    /// A field from a data member.
    template <class M, class C>
    Class& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type");
        using Codec = FieldCodec<M>;
        Codec::Note(info_->Name() + "." + name);
        FieldInfo f = detail::MakeFieldCommon<M>(std::move(name));
        f.read = [member](void* self, const Json::JToken& tok, ReadContext& ctx) {
            Codec::Read(tok, static_cast<T*>(self)->*member, ctx);
        };
        f.write = [member](const void* self, WriteContext& ctx) {
            return Codec::Write(static_cast<const T*>(self)->*member, ctx);
        };
        f.get = [member](const void* self) {
            return std::any(static_cast<const T*>(self)->*member);
        };
        f.set = [member, where = info_->Name() + "." + f.name](void* self, const std::any& v) {
            static_cast<T*>(self)->*member = AnyArg<M>(v, 0, where);
        };
        f.copy = [member](void* dst, const void* src) {
            static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
        };
        if constexpr (Codec::hasRefs) {
            f.remap = [member](void* self, const RefRemap& remap) {
                Codec::Remap(static_cast<T*>(self)->*member, remap);
            };
        }
        info_->AddField(std::move(f));
        return *this;
    }

    /// A property from a getter (returning the value) and an optional setter (taking it by value
    /// or const reference); pass nullptr for a read-only property.
    template <class G, class S>
    Class& Property(std::string name, G getter, S setter) {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        using Codec = FieldCodec<V>;
        Codec::Note(info_->Name() + "." + name);
        FieldInfo f = detail::MakeFieldCommon<V>(std::move(name));
        f.write = [getter](const void* self, WriteContext& ctx) {
            return Codec::Write(std::invoke(getter, *static_cast<const T*>(self)), ctx);
        };
        f.get = [getter](const void* self) {
            return std::any(V(std::invoke(getter, *static_cast<const T*>(self))));
        };
        if constexpr (!std::is_null_pointer_v<S>) {
            f.read = [setter](void* self, const Json::JToken& tok, ReadContext& ctx) {
                V v{};
                Codec::Read(tok, v, ctx);
                std::invoke(setter, *static_cast<T*>(self), std::move(v));
            };
            f.set = [setter, where = info_->Name() + "." + f.name](void* self, const std::any& v) {
                std::invoke(setter, *static_cast<T*>(self), AnyArg<V>(v, 0, where));
            };
            f.copy = [getter, setter](void* dst, const void* src) {
                std::invoke(setter, *static_cast<T*>(dst),
                            V(std::invoke(getter, *static_cast<const T*>(src))));
            };
            if constexpr (Codec::hasRefs) {
                f.remap = [getter, setter](void* self, const RefRemap& remap) {
                    V v(std::invoke(getter, *static_cast<const T*>(self)));
                    Codec::Remap(v, remap);
                    std::invoke(setter, *static_cast<T*>(self), std::move(v));
                };
            }
        }
        info_->AddField(std::move(f));
        return *this;
    }

    /// A method by name; `paramNames` name the parameters for messages (optional); `markers`
    /// are the marker names the method carries (see MethodInfo::markers).
    template <class R, class C, class... A>
    Class& Method(std::string name, R (C::*fn)(A...), std::vector<std::string> paramNames = {},
                  std::vector<std::string> markers = {}) {
        return AddMethodImpl<R, A...>(std::move(name), fn, std::move(paramNames),
                                      std::move(markers));
    }
    template <class R, class C, class... A>
    Class& Method(std::string name, R (C::*fn)(A...) const,
                  std::vector<std::string> paramNames = {}, std::vector<std::string> markers = {}) {
        return AddMethodImpl<R, A...>(std::move(name), fn, std::move(paramNames),
                                      std::move(markers));
    }

    /// The typed opening handler of a screen ("OnUIShowArgs"); one per class.
    template <class F>
    Class& ShowArgs(F fn, std::vector<std::string> paramNames = {}) {
        return Method("OnUIShowArgs", fn, std::move(paramNames));
    }

    /// Takes the factory away: the type cannot be created by name (the engine's transforms).
    Class& NoFactory() {
        info_->SetFactory(nullptr, nullptr);
        return *this;
    }

    const TypeInfo& Info() const { return *info_; }

private:
    template <class R, class... A, class Fn>
    Class& AddMethodImpl(std::string name, Fn fn, std::vector<std::string> paramNames,
                         std::vector<std::string> markers = {}) {
        MethodInfo m;
        m.name = std::move(name);
        m.markers = std::move(markers);
        m.returnType = typeid(R);
        m.params = detail::MakeParams({std::type_index(typeid(std::decay_t<A>))...}, paramNames);
        m.invoke = MakeInvoker<T, R, A...>(fn, info_->Name() + "." + m.name);
        info_->AddMethod(std::move(m));
        return *this;
    }

    TypeInfo* info_;
};

/// Registers an enumeration under a qualified name; chain the values.
template <class E>
class Enum {
public:
    static_assert(std::is_enum_v<E>);
    explicit Enum(std::string name)
        : info_(&TypeRegistry::Get().AddEnum(std::move(name), typeid(E))) {}
    Enum& Value(std::string name, E value) {
        info_->Add(std::move(name), static_cast<std::int64_t>(value));
        return *this;
    }

private:
    EnumInfo* info_;
};

}  // namespace Engine
