/*
 * Does the non-template work behind the field converters: the codec templates call in here for
 * number arrays, enums, nested records, curves and assets. A read reports bad data through
 * ReadContext::Problem and carries on, while writing an unregistered record or passing a
 * mismatched argument throws. ctx.where is shared by nested reads, so a function that extends it
 * for a member or item puts the old text back before it returns.
 */
#include "engine/reflect/field_codec.h"

#include <mutex>

#include "engine/core/log.h"

namespace Engine {

namespace {

// A function-local static is built on first use, so a resolver can be installed even during the
// static initialisation of another source file.
AssetResolver& Resolver() {
    static AssetResolver resolver;
    return resolver;
}

}  // namespace

void SetAssetResolver(AssetResolver resolver) {
    Resolver() = std::move(resolver);
}

std::shared_ptr<const Asset> ResolveAsset(const std::string& path, const AssetType& type) {
    const AssetResolver& r = Resolver();
    // Calling an empty std::function would throw, so with no resolver installed every asset comes
    // back null.
    return r ? r(path, type) : nullptr;
}

// --- contexts -------------------------------------------------------------

void ReadContext::Problem(const std::string& message) {
    // Container and asset codecs compare problems.size() before and after a nested read, so the
    // entry added here is also how they learn that the read failed.
    problems.push_back(message);
}

std::shared_ptr<const Asset> ReadContext::LoadAsset(const std::string& path,
                                                    const AssetType& type) {
    // An asset file its loader cannot read is a problem of this field, not of the whole load.
    try {
        return ResolveAsset(path, type);
    } catch (const std::exception& e) {
        // The entry also keeps the asset codec from reporting the same path again: it sees that
        // the list grew and returns before its own "no such asset" message.
        Problem(where + ": \"" + path + "\": " + e.what());
        return nullptr;
    }
}

Object* ReadContext::ResolveReference(const Json::JToken&) {
    Problem(where + ": references are not resolved here");
    return nullptr;
}

// This base version looks no further than the target itself; searching a scene object's components
// is left to an override.
Object* ReadContext::AdaptReference(Object* target, bool (*accepts)(Object*)) {
    return target && accepts(target) ? target : nullptr;
}

JsonPtr WriteContext::WriteReference(const Object*) {
    return JsonIO::MakeNull();
}

std::string WriteContext::AssetPath(const Asset&) {
    return {};
}

// --- helpers --------------------------------------------------------------

namespace detail {

void BadKind(const Json::JToken& t, const char* wanted, ReadContext& ctx) {
    ctx.Problem(ctx.where + ": expected " + wanted + ", got " +
                JsonIO::KindText(JsonIO::KindOf(t)));
}

// Fills out completely for the n numbers given or leaves it untouched on failure. Slots past n
// keep what the caller put there: a colour given as [1, 0, 0] has n = 3, so out[3] stays at the 1
// the codec preset. maxCount must not exceed the 8 slots of tmp.
bool ReadFloats(const Json::JToken& t, float* out, size_t minCount, size_t maxCount,
                ReadContext& ctx) {
    if (JsonIO::KindOf(t) != JsonIO::Kind::Array) {
        BadKind(t, "array of numbers", ctx);
        return false;
    }
    const size_t n = JsonIO::Count(t);
    if (n < minCount || n > maxCount) {
        ctx.Problem(ctx.where + ": expected " + std::to_string(minCount) +
                    (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                    " numbers, got " + std::to_string(n));
        return false;
    }
    float tmp[8];
    for (size_t i = 0; i < n; ++i) {
        double d = 0;
        if (!JsonIO::GetDouble(JsonIO::At(t, i), d)) {
            BadKind(JsonIO::At(t, i), "number", ctx);
            return false;
        }
        tmp[i] = static_cast<float>(d);
        // Tested after narrowing, because 1e39 is finite as a double but infinite as a float.
        if (!std::isfinite(tmp[i])) {
            ctx.Problem(ctx.where + ": the number is not finite");
            return false;
        }
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = tmp[i];
    return true;
}

JsonPtr WriteFloats(const float* v, size_t n) {
    JsonPtr a = JsonIO::MakeArray();
    for (size_t i = 0; i < n; ++i)
        JsonIO::Append(a, JsonIO::MakeFloat(v[i]));
    return a;
}

// The data drives the walk, not the field list, so a field the data omits keeps its value. Each
// good member is stored straight into self, and an unknown or bad one is reported without stopping
// the rest.
void ReadRecord(const TypeInfo* type, std::type_index cpp, void* self, const Json::JToken& t,
                ReadContext& ctx) {
    if (!type) {
        ctx.Problem(ctx.where + ": record type " + TypeDisplayName(cpp) + " is not registered");
        return;
    }
    if (JsonIO::KindOf(t) != JsonIO::Kind::Object) return BadKind(t, "object", ctx);
    const std::string base = ctx.where;
    JsonIO::ForEachMember(t, [&](std::string_view name, const Json::JToken& value) {
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = type->FindField(name, &owner);
        ctx.where = base + "." + std::string(name);
        if (!f || !f->read) {
            ctx.Problem(ctx.where + ": " + type->Name() + " has no field '" + std::string(name) +
                        "'");
            return;
        }
        // The field may belong to a base class, so self is first converted to the owner that
        // FindField returned; its reader expects a pointer to that class.
        f->read(type->Upcast(self, *owner), value, ctx);
    });
    ctx.where = base;
}

JsonPtr WriteRecord(const TypeInfo* type, std::type_index cpp, const void* self,
                    WriteContext& ctx) {
    // WriteContext has no problem list, so an unregistered type is thrown as an error here instead
    // of being noted as it is in ReadRecord.
    if (!type) throw FieldError("record type " + TypeDisplayName(cpp) + " is not registered");
    JsonPtr o = JsonIO::MakeObject();
    for (const auto& [owner, f] : type->AllFields()) {
        if (f->write) JsonIO::Set(o, f->name, f->write(type->Upcast(self, *owner), ctx));
    }
    return o;
}

// Passes remap down to each field that has a remap function, which is how references inside nested
// records are reached. An unregistered type has no known fields and is left alone.
void RemapRecord(const TypeInfo* type, void* self, const RefRemap& remap) {
    if (!type) return;
    for (const auto& [owner, f] : type->AllFields()) {
        if (f->remap) f->remap(type->Upcast(self, *owner), remap);
    }
}

// A string must match a registered name, but an integer is taken as it stands, even when no name
// belongs to it or the enum is not registered. That lets the bare numbers WriteEnum falls back to
// be read again.
bool ReadEnum(std::type_index type, const Json::JToken& t, std::int64_t& out, ReadContext& ctx) {
    const EnumInfo* e = TypeRegistry::Get().FindEnum(type);
    std::string name;
    if (JsonIO::GetString(t, name)) {
        if (e && e->Parse(name, out)) return true;
        ctx.Problem(ctx.where + ": \"" + name + "\" is no value of " + TypeDisplayName(type));
        return false;
    }
    if (JsonIO::GetInt64(t, out)) return true;
    BadKind(t, "enum name or number", ctx);
    return false;
}

JsonPtr WriteEnum(std::type_index type, std::int64_t v) {
    const EnumInfo* e = TypeRegistry::Get().FindEnum(type);
    const std::string* name = e ? e->NameOf(v) : nullptr;
    return name ? JsonIO::MakeString(*name) : JsonIO::MakeInt(v);
}

}  // namespace detail

void FieldCodec<ResponseCurve>::Read(const Json::JToken& t, ResponseCurve& v, ReadContext& ctx) {
    if (JsonIO::KindOf(t) != JsonIO::Kind::Array) return detail::BadKind(t, "array of keys", ctx);
    // Keys are gathered aside and become the curve only at the end, so one bad key leaves the old
    // curve whole.
    std::vector<CurveKey> keys;
    const std::string base = ctx.where;
    for (size_t i = 0; i < JsonIO::Count(t); ++i) {
        ctx.where = base + "[" + std::to_string(i) + "]";
        // Reset for each key so that omitted slopes are zero: [0.5, 1] becomes time 0.5, value 1,
        // inSlope 0, outSlope 0.
        float f[4] = {0, 0, 0, 0};
        if (!detail::ReadFloats(JsonIO::At(t, i), f, 2, 4, ctx)) {
            ctx.where = base;
            return;
        }
        keys.push_back(CurveKey{f[0], f[1], f[2], f[3]});
    }
    ctx.where = base;
    v = ResponseCurve(std::move(keys));
}

JsonPtr FieldCodec<ResponseCurve>::Write(const ResponseCurve& v, WriteContext&) {
    JsonPtr a = JsonIO::MakeArray();
    for (const CurveKey& k : v.keys()) {
        // The order must match the one Read uses. Both slopes are written even when zero, so a key
        // read from two numbers is written as four.
        const float f[4] = {k.time, k.value, k.inSlope, k.outSlope};
        JsonIO::Append(a, detail::WriteFloats(f, 4));
    }
    return a;
}

namespace detail {

// The types decide how many parameters there are. Two types with the single name "a" give one
// parameter called "a" and one with an empty name; surplus names are ignored.
std::vector<ParamInfo> MakeParams(const std::vector<std::type_index>& types,
                                  const std::vector<std::string>& names) {
    std::vector<ParamInfo> out;
    out.reserve(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        out.push_back(ParamInfo{i < names.size() ? names[i] : std::string(), types[i]});
    }
    return out;
}

[[noreturn]] void ThrowArgMismatch(const std::string& where, size_t index, std::type_index expected,
                                   const std::any& got) {
    // An empty std::any reports its type as void, so it is shown as "null" instead.
    throw ArgumentError(where + ": argument " + std::to_string(index) + " expected " +
                        TypeDisplayName(expected) + ", got " +
                        (got.has_value() ? TypeDisplayName(got.type()) : std::string("null")));
}

}  // namespace detail

}  // namespace Engine
