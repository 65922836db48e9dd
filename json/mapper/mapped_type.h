// MappedType: what the object mapper knows of one C++ type, learned from the type itself when a
// mapper call names it (ToJson<T>, ToObject<T>, RegisterExporter<T>, ...), together with every
// type inside it (list items, dictionary keys and values, optional values).
//
// The shapes follow what the mapper does with a value: texts and the plain numbers and bools are
// written directly; lists (std::vector) and dictionaries (std::map with text, integer or enum
// keys) are walked; std::optional is the nullable form; enumerations travel as numbers; classes
// registered with the type registry are records read and written by member name; the engine's
// maths, curve, handle and asset types keep the form of their registry converters; the other
// small integer and character types go through exporters and importers.
//
// The registry describes a record's fields only by their C++ type, so a field whose type no mapper
// call has named yet has no MappedType; the mapper then uses the field's own registry converter.
// DescribeType<T>() names a type ahead of use.
#pragma once

#include <any>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/reflect/field_codec.h"
#include "engine/reflect/type_registry.h"
#include "json/json_exception.h"
#include "json/json_reader.h"
#include "json/json_writer.h"

namespace ZPlugin::Data::Json {

enum class MappedShape {
    Plain,  // small integers and characters: exporters and importers only
    String,
    Int,
    Long,
    Float,
    Double,
    Bool,
    Enum,
    List,
    Dictionary,
    Nullable,
    Record,
    Codec,  // engine value types in their registry converter's form
};

class MappedType {
public:
    virtual ~MappedType() = default;
    MappedType(const MappedType&) = delete;
    MappedType& operator=(const MappedType&) = delete;

    std::type_index Type() const { return type_; }
    /// Readable name for messages ("int", "Game.Car.NormalCar", "vector<string>").
    const std::string& Name() const { return name_; }
    MappedShape Shape() const { return shape_; }
    /// List items, dictionary values, the value of an optional; null otherwise.
    const MappedType* Element() const { return element_; }
    /// Dictionary keys; null otherwise.
    const MappedType* Key() const { return key_; }
    /// JSON null reads as the default value (texts, lists, dictionaries, records).
    bool NullAsDefault() const {
        return shape_ == MappedShape::String || shape_ == MappedShape::List ||
               shape_ == MappedShape::Dictionary || shape_ == MappedShape::Record;
    }

    /// A default value.
    virtual std::any Create() const = 0;
    /// The value held by `a`, or null when it holds none of this type.
    virtual const void* Ptr(const std::any& a) const = 0;
    virtual void* Ptr(std::any& a) const = 0;
    virtual std::any Copy(const void* value) const = 0;

    // Lists.
    virtual void ForEachItem(const void*, const std::function<void(const void*)>&) const {}
    virtual void Add(void*, std::any&&) const {}
    // Dictionaries: entries by the text of their key.
    virtual void ForEachEntry(const void*,
                              const std::function<void(const std::string&, const void*)>&) const {}
    /// Adds an entry; the key text is converted to the key type (JsonException when it cannot be).
    virtual void AddEntry(void*, const std::string&, std::any&&) const {}
    // Nullable values.
    virtual const void* Inner(const void*) const { return nullptr; }
    virtual std::any Wrap(std::any&& inner) const { return std::move(inner); }
    // Enumerations.
    /// Written as an unsigned 64-bit number (unsigned 32- or 64-bit underlying type).
    bool UnsignedWide() const { return unsigned_wide_; }
    /// Written as a signed 64-bit number.
    bool SignedWide() const { return signed_wide_; }
    virtual std::int64_t EnumValue(const void*) const { return 0; }
    /// The enumeration value of an int32_t, int64_t or uint64_t; false when out of range.
    virtual bool EnumFrom(const std::any&, std::any&) const { return false; }
    // Texts, plain numbers and bools written directly.
    virtual void WriteDirect(const void*, JsonWriter&) const {}
    // Records.
    using Conversion = std::any (*)(const std::any&);
    /// The implicit conversion from a JSON value type, or null.
    virtual Conversion FindConversion(std::type_index) const { return nullptr; }
    /// The registered instance behind a value (by its dynamic type); empty when unregistered.
    virtual Engine::Instance Record(const void*) const { return {}; }
    // Engine value types.
    virtual void WriteCodec(const void*, JsonWriter&) const {}
    /// Reads the value starting at the reader's current token.
    virtual std::any ReadCodec(JsonReader&) const { return {}; }

    /// The description of a type named before, or null.
    static const MappedType* Find(std::type_index type);
    /// The description of T (made on first use, from any thread).
    template <class T>
    static const MappedType& Of();

protected:
    MappedType(std::type_index type, std::string name, MappedShape shape)
        : type_(type), name_(std::move(name)), shape_(shape) {}
    static const MappedType& Keep(std::unique_ptr<MappedType> type);

    std::type_index type_;
    std::string name_;
    MappedShape shape_;
    const MappedType* element_ = nullptr;
    const MappedType* key_ = nullptr;
    bool unsigned_wide_ = false;
    bool signed_wide_ = false;
};

/// Names T (and the types inside it) to the mapper ahead of use, so that record fields of that
/// type follow the mapper's rules rather than their registry converter's.
template <class T>
void DescribeType() {
    (void)MappedType::Of<T>();
}

namespace mapper_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Item = T;
};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};

template <class T>
constexpr bool IsPlain =
    std::is_same_v<T, char> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t> ||
    std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> ||
    std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::uint64_t>;

template <class T>
constexpr bool IsCodec =
    std::is_class_v<T>&& Engine::detail::IsKnownClass<T> && !std::is_same_v<T, std::string> &&
    !IsVector<T>::value && !IsMap<T>::value && !IsOptional<T>::value;

template <class T>
constexpr MappedShape ShapeOf() {
    if constexpr (std::is_same_v<T, std::string>)
        return MappedShape::String;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return MappedShape::Int;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return MappedShape::Long;
    else if constexpr (std::is_same_v<T, float>)
        return MappedShape::Float;
    else if constexpr (std::is_same_v<T, double>)
        return MappedShape::Double;
    else if constexpr (std::is_same_v<T, bool>)
        return MappedShape::Bool;
    else if constexpr (IsPlain<T>)
        return MappedShape::Plain;
    else if constexpr (std::is_enum_v<T>)
        return MappedShape::Enum;
    else if constexpr (IsVector<T>::value)
        return MappedShape::List;
    else if constexpr (IsMap<T>::value)
        return MappedShape::Dictionary;
    else if constexpr (IsOptional<T>::value)
        return MappedShape::Nullable;
    else if constexpr (IsCodec<T>)
        return MappedShape::Codec;
    else {
        static_assert(std::is_class_v<T>, "the mapper has no rule for this type");
        return MappedShape::Record;
    }
}

/// "Can't assign value '{0}' (type {1}) to type {2}".
[[noreturn]] void ThrowCantAssign(const std::string& value, const std::string& valueType,
                                  const std::string& target);
/// The registered name of a type, or its compiler name.
std::string DisplayName(std::type_index type);
/// A registry converter's problem as the mapper's error.
class ThrowingReadContext : public Engine::ReadContext {
public:
    void Problem(const std::string& message) override;
};

template <class T>
std::string NameOf() {
    if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "int";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "long";
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return "ulong";
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return "uint";
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return "short";
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return "ushort";
    else if constexpr (std::is_same_v<T, std::int8_t>)
        return "sbyte";
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return "byte";
    else if constexpr (std::is_same_v<T, char>)
        return "char";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (IsVector<T>::value)
        return "vector<" + NameOf<typename IsVector<T>::Item>() + ">";
    else if constexpr (IsMap<T>::value)
        return "map<" + NameOf<typename IsMap<T>::Key>() + ", " +
               NameOf<typename IsMap<T>::Value>() + ">";
    else if constexpr (IsOptional<T>::value)
        return "optional<" + NameOf<typename IsOptional<T>::Value>() + ">";
    else
        return Engine::TypeDisplayName(typeid(T));
}

/// The value an item read from JSON stands for: empty (null) is the default value.
template <class E>
E Take(std::any&& a) {
    if (!a.has_value()) return E{};
    if (E* e = std::any_cast<E>(&a)) return std::move(*e);
    throw JsonException("Can't assign a value of type " + DisplayName(a.type()) + " to type " +
                        NameOf<E>());
}

template <class T>
bool ParseInteger(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        const auto v = static_cast<std::int64_t>(key);
        const Engine::EnumInfo* e = Engine::TypeRegistry::Get().FindEnum(typeid(K));
        const std::string* name = e ? e->NameOf(v) : nullptr;
        return name ? *name : std::to_string(v);
    } else {
        static_assert(std::is_integral_v<K> && !std::is_same_v<K, bool>,
                      "dictionary keys are texts, integers or enumerations");
        return std::to_string(key);
    }
}

template <class K>
K KeyFrom(const std::string& text) {
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else if constexpr (std::is_enum_v<K>) {
        using U = std::underlying_type_t<K>;
        std::int64_t v = 0;
        const Engine::EnumInfo* e = Engine::TypeRegistry::Get().FindEnum(typeid(K));
        if (e && e->Parse(text, v)) return static_cast<K>(v);
        U u{};
        if (ParseInteger(text, u)) return static_cast<K>(u);
        ThrowCantAssign(text, "string", NameOf<K>());
    } else {
        K k{};
        if (!ParseInteger(text, k)) ThrowCantAssign(text, "string", NameOf<K>());
        return k;
    }
}

template <class U>
bool InRange(const std::any& n, U& out) {
    if (const auto* i = std::any_cast<std::int32_t>(&n))
        return std::in_range<U>(*i) && (out = static_cast<U>(*i), true);
    if (const auto* l = std::any_cast<std::int64_t>(&n))
        return std::in_range<U>(*l) && (out = static_cast<U>(*l), true);
    if (const auto* u = std::any_cast<std::uint64_t>(&n))
        return std::in_range<U>(*u) && (out = static_cast<U>(*u), true);
    return false;
}

template <class T>
class MappedTypeOf final : public MappedType {
public:
    MappedTypeOf() : MappedType(typeid(T), NameOf<T>(), ShapeOf<T>()) {
        static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                      "mapped types are default-constructible and copyable");
        if constexpr (IsVector<T>::value) {
            element_ = &MappedType::Of<typename IsVector<T>::Item>();
        } else if constexpr (IsMap<T>::value) {
            key_ = &MappedType::Of<typename IsMap<T>::Key>();
            element_ = &MappedType::Of<typename IsMap<T>::Value>();
        } else if constexpr (IsOptional<T>::value) {
            element_ = &MappedType::Of<typename IsOptional<T>::Value>();
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            unsigned_wide_ = std::is_same_v<U, std::uint32_t> || std::is_same_v<U, std::uint64_t>;
            signed_wide_ = std::is_same_v<U, std::int64_t>;
        }
    }

    std::any Create() const override { return std::any(T{}); }
    const void* Ptr(const std::any& a) const override { return std::any_cast<T>(&a); }
    void* Ptr(std::any& a) const override { return std::any_cast<T>(&a); }
    std::any Copy(const void* value) const override { return std::any(*Cast(value)); }

    void ForEachItem(const void* list, const std::function<void(const void*)>& fn) const override {
        if constexpr (IsVector<T>::value) {
            for (const auto& item : *Cast(list)) {
                const typename IsVector<T>::Item copy_or_ref = item;  // bit proxies of bool lists
                fn(&copy_or_ref);
            }
        }
    }
    void Add(void* list, std::any&& item) const override {
        if constexpr (IsVector<T>::value) {
            static_cast<T*>(list)->push_back(Take<typename IsVector<T>::Item>(std::move(item)));
        }
    }

    void ForEachEntry(
        const void* dict,
        const std::function<void(const std::string&, const void*)>& fn) const override {
        if constexpr (IsMap<T>::value) {
            for (const auto& [k, v] : *Cast(dict))
                fn(KeyText(k), &v);
        }
    }
    void AddEntry(void* dict, const std::string& key, std::any&& value) const override {
        if constexpr (IsMap<T>::value) {
            using K = typename IsMap<T>::Key;
            using V = typename IsMap<T>::Value;
            static_cast<T*>(dict)->insert_or_assign(KeyFrom<K>(key), Take<V>(std::move(value)));
        }
    }

    const void* Inner(const void* opt) const override {
        if constexpr (IsOptional<T>::value) {
            const T& o = *Cast(opt);
            return o ? &*o : nullptr;
        } else {
            return nullptr;
        }
    }
    std::any Wrap(std::any&& inner) const override {
        if constexpr (IsOptional<T>::value) {
            if (!inner.has_value()) return std::any(T{});
            return std::any(T(Take<typename IsOptional<T>::Value>(std::move(inner))));
        } else {
            return std::move(inner);
        }
    }

    std::int64_t EnumValue(const void* value) const override {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(*Cast(value)));
        } else {
            return 0;
        }
    }
    bool EnumFrom(const std::any& number, std::any& out) const override {
        if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> u{};
            if (!InRange(number, u)) return false;
            out = std::any(static_cast<T>(u));
            return true;
        } else {
            return false;
        }
    }

    void WriteDirect(const void* value, JsonWriter& w) const override {
        if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::int32_t> ||
                      std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double> || std::is_same_v<T, bool>) {
            w.Write(*Cast(value));
        }
    }

    Conversion FindConversion(std::type_index from) const override {
        Conversion op = nullptr;
        if constexpr (ShapeOf<T>() == MappedShape::Record) {
            Probe<std::int32_t>(from, op);
            Probe<std::int64_t>(from, op);
            Probe<std::uint64_t>(from, op);
            Probe<float>(from, op);
            Probe<double>(from, op);
            Probe<std::string>(from, op);
            Probe<bool>(from, op);
        }
        return op;
    }
    Engine::Instance Record(const void* value) const override {
        if constexpr (ShapeOf<T>() == MappedShape::Record) {
            return Engine::Instance::Of(const_cast<T*>(Cast(value)));
        } else {
            return {};
        }
    }

    void WriteCodec(const void* value, JsonWriter& w) const override {
        if constexpr (IsCodec<T>) {
            Engine::WriteContext ctx;
            Engine::FieldCodec<T>::Write(*Cast(value), ctx)->Write(w);
        }
    }
    std::any ReadCodec(JsonReader& reader) const override {
        if constexpr (IsCodec<T>) {
            JTokenPtr token = JToken::ParseToken(reader);
            ThrowingReadContext ctx;
            ctx.where = name_;
            T v{};
            Engine::FieldCodec<T>::Read(*token, v, ctx);
            return std::any(std::move(v));
        } else {
            return {};
        }
    }

private:
    static const T* Cast(const void* p) { return static_cast<const T*>(p); }

    // An implicit conversion taken only when it narrows nothing (a constructor from int does
    // not silently take 1.5).
    template <class J>
    static void Probe(std::type_index from, Conversion& op) {
        if constexpr (std::is_convertible_v<const J&, T> &&
                      requires { T{std::declval<const J&>()}; }) {
            if (from == typeid(J)) {
                op = [](const std::any& a) -> std::any {
                    return std::any(T{std::any_cast<const J&>(a)});
                };
            }
        }
    }
};

}  // namespace mapper_detail

template <class T>
const MappedType& MappedType::Of() {
    using D = std::remove_cv_t<T>;
    static const MappedType& type = Keep(std::make_unique<mapper_detail::MappedTypeOf<D>>());
    return type;
}

}  // namespace ZPlugin::Data::Json
