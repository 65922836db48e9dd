// JSON converters for the closed set of field kinds. FieldCodec<T> says which kind a C++ field type
// is, reads it from a token and writes it back. A field type outside the set fails to compile,
// except class types, which are nested records and must be registered (TypeRegistry::Validate
// reports the ones that are not).
//
// Forms in data: numbers and bools as JSON numbers and bools; enums by name or number; vectors,
// quaternions and colours as arrays of numbers ([x, y, z], [x, y, z, w], [r, g, b] or
// [r, g, b, a] in 0..1); rects as [x, y, width, height]; curves as an array of keys
// [time, value, inSlope, outSlope]; lists as arrays; maps as objects; optional values as the value
// or null; records as objects by field name; assets as their resource path; references as
// {"ref": id} or {"path": "Child/Grandchild", "type": "Qualified.Type"} (see scene_format.h).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/curve/response_curve.h"
#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/math/vector4.h"
#include "engine/core/object.h"
#include "engine/platform/asset.h"
#include "engine/reflect/json_io.h"
#include "engine/reflect/type_registry.h"

namespace Engine {

/// What a field converter may ask of the loader while it reads data.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    /// A problem with the data at the current place. Strict contexts (shipped data) make the load
    /// fail; lenient ones (patched data) log it and go on. Either way the field keeps its value.
    virtual void Problem(const std::string& message);
    /// The asset at a resource path if it is a `type`, or null when there is none.
    virtual std::shared_ptr<const Asset> LoadAsset(const std::string& path, const AssetType& type);
    /// The object or component a reference token names, or null (the loader reports why).
    virtual Object* ResolveReference(const Json::JToken& token);
    /// The object a reference field of some type takes for a resolved target: the target when it
    /// is accepted, else (for a scene object) its first accepted component, else null.
    virtual Object* AdaptReference(Object* target, bool (*accepts)(Object*));

    /// Where the converter is, for messages ("Board/Car1 Game.Car.NormalCar.speed").
    std::string where;
    std::vector<std::string> problems;
};

/// What a field converter may ask while it writes data.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    /// The token for a reference to an object or component; null token when it cannot be named.
    virtual JsonPtr WriteReference(const Object* target);
    /// The resource path of an asset, or empty when unknown.
    virtual std::string AssetPath(const Asset& asset);
};

/// The hook through which assets referenced by resource path in data are found. The asset store
/// installs it; until then (and in tests that install nothing) assets resolve to null.
using AssetResolver =
    std::function<std::shared_ptr<const Asset>(const std::string& path, const AssetType& type)>;
void SetAssetResolver(AssetResolver resolver);
std::shared_ptr<const Asset> ResolveAsset(const std::string& path, const AssetType& type);

template <class T, class Enable = void>
struct FieldCodec;

/// Codecs of kinds that cannot hold references inherit this.
struct NoRefs {
    static constexpr bool hasRefs = false;
    template <class T>
    static void Remap(T&, const RefRemap&) {}
};

namespace detail {

void BadKind(const Json::JToken& t, const char* wanted, ReadContext& ctx);
bool ReadFloats(const Json::JToken& t, float* out, size_t minCount, size_t maxCount,
                ReadContext& ctx);
JsonPtr WriteFloats(const float* v, size_t n);
void ReadRecord(const TypeInfo* type, std::type_index cpp, void* self, const Json::JToken& t,
                ReadContext& ctx);
JsonPtr WriteRecord(const TypeInfo* type, std::type_index cpp, const void* self, WriteContext& ctx);
void RemapRecord(const TypeInfo* type, void* self, const RefRemap& remap);
bool ReadEnum(std::type_index type, const Json::JToken& t, std::int64_t& out, ReadContext& ctx);
JsonPtr WriteEnum(std::type_index type, std::int64_t v);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<std::shared_ptr<const T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
constexpr bool IsKnownClass =
    std::is_same_v<T, std::string> || IsVector<T>::value || IsStringMap<T>::value ||
    IsOptional<T>::value || IsAsset<T>::value || IsRef<T>::value || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> ||
    std::is_same_v<T, Color> || std::is_same_v<T, Rect> || std::is_same_v<T, ResponseCurve>;

}  // namespace detail

// --- scalars

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : NoRefs {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>,
                  "integer fields are int32 or int64");
    static constexpr FieldKind kind =
        std::is_same_v<T, std::int32_t> ? FieldKind::Int : FieldKind::Long;
    static void Note(const std::string&) {}
    static void Read(const Json::JToken& t, T& v, ReadContext& ctx) {
        std::int64_t n = 0;
        if (!JsonIO::GetInt64(t, n)) return detail::BadKind(t, "integer", ctx);
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) {
            return ctx.Problem(ctx.where + ": " + std::to_string(n) + " is out of range");
        }
        v = static_cast<T>(n);
    }
    static JsonPtr Write(const T& v, WriteContext&) { return JsonIO::MakeInt(v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : NoRefs {
    static constexpr FieldKind kind =
        std::is_same_v<T, float> ? FieldKind::Float : FieldKind::Double;
    static void Note(const std::string&) {}
    static void Read(const Json::JToken& t, T& v, ReadContext& ctx) {
        double d = 0;
        if (!JsonIO::GetDouble(t, d)) return detail::BadKind(t, "number", ctx);
        if (!std::isfinite(static_cast<T>(d))) {
            return ctx.Problem(ctx.where + ": the number is not finite");
        }
        v = static_cast<T>(d);
    }
    static JsonPtr Write(const T& v, WriteContext&) {
        if constexpr (std::is_same_v<T, float>)
            return JsonIO::MakeFloat(v);
        else
            return JsonIO::MakeDouble(v);
    }
};

template <>
struct FieldCodec<bool> : NoRefs {
    static constexpr FieldKind kind = FieldKind::Bool;
    static void Note(const std::string&) {}
    static void Read(const Json::JToken& t, bool& v, ReadContext& ctx) {
        if (!JsonIO::GetBool(t, v)) detail::BadKind(t, "bool", ctx);
    }
    static JsonPtr Write(const bool& v, WriteContext&) { return JsonIO::MakeBool(v); }
};

template <>
struct FieldCodec<std::string> : NoRefs {
    static constexpr FieldKind kind = FieldKind::String;
    static void Note(const std::string&) {}
    static void Read(const Json::JToken& t, std::string& v, ReadContext& ctx) {
        if (JsonIO::KindOf(t) == JsonIO::Kind::Null) {
            v.clear();
            return;
        }
        if (!JsonIO::GetString(t, v)) detail::BadKind(t, "string", ctx);
    }
    static JsonPtr Write(const std::string& v, WriteContext&) { return JsonIO::MakeString(v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : NoRefs {
    static constexpr FieldKind kind = FieldKind::Enum;
    static void Note(const std::string&) {}
    static void Read(const Json::JToken& t, T& v, ReadContext& ctx) {
        std::int64_t n = 0;
        if (detail::ReadEnum(typeid(T), t, n, ctx)) v = static_cast<T>(n);
    }
    static JsonPtr Write(const T& v, WriteContext&) {
        return detail::WriteEnum(typeid(T), static_cast<std::int64_t>(v));
    }
};

// --- maths

template <class T, size_t N, size_t Min = N>
struct FloatArrayCodec : NoRefs {
    static void Note(const std::string&) {}
    static void Read(const Json::JToken& t, T& v, ReadContext& ctx) {
        float f[N];
        Store(v, f);
        if constexpr (std::is_same_v<T, Color>) f[3] = 1.0f;  // [r, g, b] is opaque
        if (detail::ReadFloats(t, f, Min, N, ctx)) Load(v, f);
    }
    static JsonPtr Write(const T& v, WriteContext&) {
        float f[N];
        Store(v, f);
        return detail::WriteFloats(f, N);
    }
    static void Store(const T& v, float* f) {
        if constexpr (std::is_same_v<T, Color>) {
            f[0] = v.r, f[1] = v.g, f[2] = v.b, f[3] = v.a;
        } else if constexpr (std::is_same_v<T, Rect>) {
            f[0] = v.x, f[1] = v.y, f[2] = v.width, f[3] = v.height;
        } else {
            f[0] = v.x, f[1] = v.y;
            if constexpr (N > 2) f[2] = v.z;
            if constexpr (N > 3) f[3] = v.w;
        }
    }
    static void Load(T& v, const float* f) {
        if constexpr (std::is_same_v<T, Color>) {
            v.r = f[0], v.g = f[1], v.b = f[2], v.a = f[3];
        } else if constexpr (std::is_same_v<T, Rect>) {
            v.x = f[0], v.y = f[1], v.width = f[2], v.height = f[3];
        } else {
            v.x = f[0], v.y = f[1];
            if constexpr (N > 2) v.z = f[2];
            if constexpr (N > 3) v.w = f[3];
        }
    }
};

template <>
struct FieldCodec<Vector2> : FloatArrayCodec<Vector2, 2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
};
template <>
struct FieldCodec<Vector3> : FloatArrayCodec<Vector3, 3> {
    static constexpr FieldKind kind = FieldKind::Vector3;
};
template <>
struct FieldCodec<Vector4> : FloatArrayCodec<Vector4, 4> {
    static constexpr FieldKind kind = FieldKind::Vector4;
};
template <>
struct FieldCodec<Quaternion> : FloatArrayCodec<Quaternion, 4> {
    static constexpr FieldKind kind = FieldKind::Quaternion;
};
template <>
struct FieldCodec<Color> : FloatArrayCodec<Color, 4, 3> {
    static constexpr FieldKind kind = FieldKind::Color;
};
template <>
struct FieldCodec<Rect> : FloatArrayCodec<Rect, 4> {
    static constexpr FieldKind kind = FieldKind::Rect;
};

template <>
struct FieldCodec<ResponseCurve> : NoRefs {
    static constexpr FieldKind kind = FieldKind::Curve;
    static void Note(const std::string&) {}
    static void Read(const Json::JToken& t, ResponseCurve& v, ReadContext& ctx);
    static JsonPtr Write(const ResponseCurve& v, WriteContext& ctx);
};

// --- references and assets

namespace detail {
/// Makes a handle from a resolved target when it has the wanted type; reports a mismatch.
template <class T>
Ref<T> RefFromObject(Object* target, ReadContext& ctx) {
    if (!target) return Ref<T>();
    Object* o =
        ctx.AdaptReference(target, [](Object* x) { return dynamic_cast<T*>(x) != nullptr; });
    if (!o) {
        ctx.Problem(ctx.where + ": " + target->ToString() + " is no " + TypeDisplayName(typeid(T)));
        return Ref<T>();
    }
    return Ref<T>(dynamic_cast<T*>(o));
}
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::Reference;
    static void Note(const std::string&) {}
    static void Read(const Json::JToken& t, Ref<T>& v, ReadContext& ctx) {
        if (JsonIO::KindOf(t) == JsonIO::Kind::Null) {
            v = Ref<T>();
            return;
        }
        v = detail::RefFromObject<T>(ctx.ResolveReference(t), ctx);
    }
    static JsonPtr Write(const Ref<T>& v, WriteContext& ctx) {
        const T* p = v.Get();
        return p ? ctx.WriteReference(p) : JsonIO::MakeNull();
    }
    static constexpr bool hasRefs = true;
    static void Remap(Ref<T>& v, const RefRemap& remap) {
        if (Object* o = v.Get()) {
            Object* n = remap(o);
            if (n != o) v = Ref<T>(dynamic_cast<T*>(n));
        }
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<const T>> : NoRefs {
    static_assert(std::is_base_of_v<Asset, T>, "shared fields hold assets");
    static constexpr FieldKind kind = FieldKind::Asset;
    static void Note(const std::string&) {}
    static void Read(const Json::JToken& t, std::shared_ptr<const T>& v, ReadContext& ctx) {
        if (JsonIO::KindOf(t) == JsonIO::Kind::Null) {
            v.reset();
            return;
        }
        std::string path;
        if (!JsonIO::GetString(t, path)) return detail::BadKind(t, "resource path", ctx);
        const size_t before = ctx.problems.size();
        auto asset = ctx.LoadAsset(path, AssetTypeOf<T>());
        if (ctx.problems.size() != before) return;
        if (!asset || !asset->Type().IsA(AssetTypeOf<T>())) {
            return ctx.Problem(ctx.where + ": no " + std::string(T::kAssetTypeName) + " \"" + path +
                               "\"");
        }
        v = std::static_pointer_cast<const T>(asset);
    }
    static JsonPtr Write(const std::shared_ptr<const T>& v, WriteContext& ctx) {
        if (!v) return JsonIO::MakeNull();
        std::string path = ctx.AssetPath(*v);
        return path.empty() ? JsonIO::MakeNull() : JsonIO::MakeString(std::move(path));
    }
};

// --- containers

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::List;
    static void Note(const std::string& where) { FieldCodec<T>::Note(where); }
    static void Read(const Json::JToken& t, std::vector<T>& v, ReadContext& ctx) {
        if (JsonIO::KindOf(t) != JsonIO::Kind::Array) return detail::BadKind(t, "array", ctx);
        const size_t n = JsonIO::Count(t);
        std::vector<T> out(n);
        const std::string base = ctx.where;
        const size_t before = ctx.problems.size();
        for (size_t i = 0; i < n; ++i) {
            ctx.where = base + "[" + std::to_string(i) + "]";
            T item{};  // a temporary, so that lists of bools (bit proxies) read the same way
            FieldCodec<T>::Read(JsonIO::At(t, i), item, ctx);
            out[i] = std::move(item);
        }
        ctx.where = base;
        // A list with a bad item keeps its old value whole rather than a list with a hole.
        if (ctx.problems.size() == before) v = std::move(out);
    }
    static JsonPtr Write(const std::vector<T>& v, WriteContext& ctx) {
        JsonPtr a = JsonIO::MakeArray();
        for (const T& e : v)
            JsonIO::Append(a, FieldCodec<T>::Write(e, ctx));
        return a;
    }
    static constexpr bool hasRefs = FieldCodec<T>::hasRefs;
    static void Remap(std::vector<T>& v, const RefRemap& remap) {
        for (T& e : v)
            FieldCodec<T>::Remap(e, remap);
    }
};

template <class T>
struct FieldCodec<std::map<std::string, T>> {
    static constexpr FieldKind kind = FieldKind::Map;
    static void Note(const std::string& where) { FieldCodec<T>::Note(where); }
    static void Read(const Json::JToken& t, std::map<std::string, T>& v, ReadContext& ctx) {
        if (JsonIO::KindOf(t) != JsonIO::Kind::Object) return detail::BadKind(t, "object", ctx);
        std::map<std::string, T> out;
        const std::string base = ctx.where;
        const size_t before = ctx.problems.size();
        JsonIO::ForEachMember(t, [&](std::string_view name, const Json::JToken& item) {
            ctx.where = base + "." + std::string(name);
            FieldCodec<T>::Read(item, out[std::string(name)], ctx);
        });
        ctx.where = base;
        if (ctx.problems.size() == before) v = std::move(out);
    }
    static JsonPtr Write(const std::map<std::string, T>& v, WriteContext& ctx) {
        JsonPtr o = JsonIO::MakeObject();
        for (const auto& [k, e] : v)
            JsonIO::Set(o, k, FieldCodec<T>::Write(e, ctx));
        return o;
    }
    static constexpr bool hasRefs = FieldCodec<T>::hasRefs;
    static void Remap(std::map<std::string, T>& v, const RefRemap& remap) {
        for (auto& [k, e] : v)
            FieldCodec<T>::Remap(e, remap);
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static constexpr FieldKind kind = FieldKind::Optional;
    static void Note(const std::string& where) { FieldCodec<T>::Note(where); }
    static void Read(const Json::JToken& t, std::optional<T>& v, ReadContext& ctx) {
        if (JsonIO::KindOf(t) == JsonIO::Kind::Null) {
            v.reset();
            return;
        }
        T inner = v.value_or(T{});
        const size_t before = ctx.problems.size();
        FieldCodec<T>::Read(t, inner, ctx);
        if (ctx.problems.size() == before) v = std::move(inner);
    }
    static JsonPtr Write(const std::optional<T>& v, WriteContext& ctx) {
        return v ? FieldCodec<T>::Write(*v, ctx) : JsonIO::MakeNull();
    }
    static constexpr bool hasRefs = FieldCodec<T>::hasRefs;
    static void Remap(std::optional<T>& v, const RefRemap& remap) {
        if (v) FieldCodec<T>::Remap(*v, remap);
    }
};

// --- nested records: any other class type, registered with Class<T>

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && !detail::IsKnownClass<T>>> {
    static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "a record field type must be default-constructible and copyable");
    static constexpr FieldKind kind = FieldKind::Record;
    static void Note(const std::string& where) {
        TypeRegistry::Get().NoteRecordUse(typeid(T), where);
    }
    static void Read(const Json::JToken& t, T& v, ReadContext& ctx) {
        detail::ReadRecord(TypeRegistry::Get().Find<T>(), typeid(T), &v, t, ctx);
    }
    static JsonPtr Write(const T& v, WriteContext& ctx) {
        return detail::WriteRecord(TypeRegistry::Get().Find<T>(), typeid(T), &v, ctx);
    }
    // Whether a record holds references is known only at run time, from its registered fields.
    static constexpr bool hasRefs = true;
    static void Remap(T& v, const RefRemap& remap) {
        detail::RemapRecord(TypeRegistry::Get().Find<T>(), &v, remap);
    }
};

}  // namespace Engine
