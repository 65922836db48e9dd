/*
 * Wraps the JSON library for the field converters, so that they test, read and build tokens
 * without naming its classes. The getters check the kind first and, on a mismatch, return false
 * with the output untouched. Element access and appending do no such check and rely on the caller
 * having made sure of the kind.
 */
#include "engine/reflect/json_io.h"

#include <cmath>

namespace Engine::JsonIO {

using namespace ZPlugin::Data::Json;

Kind KindOf(const JToken& t) {
    // Kind must keep the same numeric values as the library's token types, since the number is
    // carried over without a mapping.
    return static_cast<Kind>(static_cast<int>(t.Type()));
}

const char* KindText(Kind k) {
    switch (k) {
        case Kind::None:
            return "nothing";
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "bool";
        case Kind::Number:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Object:
            return "object";
        case Kind::Array:
            return "array";
    }
    // Reached only by a number outside the listed kinds, which the cast in KindOf could let
    // through.
    return "?";
}

bool GetBool(const JToken& t, bool& out) {
    if (!t.IsBool()) return false;
    out = t.AsBool();
    return true;
}

bool GetDouble(const JToken& t, double& out) {
    if (!t.IsNumber()) return false;
    out = t.AsDouble();
    return true;
}

bool GetInt64(const JToken& t, std::int64_t& out) {
    if (!t.IsNumber()) return false;
    // Integer tokens are read directly, since a detour through double would round large 64-bit
    // values.
    if (dynamic_cast<const JInt*>(&t) || dynamic_cast<const JLong*>(&t)) {
        out = t.AsLong();
        return true;
    }
    // Numbers with a fraction or an exponent arrive as floats; an integral one still counts.
    const double d = t.AsDouble();
    // So 3e2 is read as 300 while 2.5 is refused. The limit lies just below 2^53 (about 9.007e15),
    // past which a double can no longer hold every whole number.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return false;
    out = static_cast<std::int64_t>(d);
    return true;
}

bool GetString(const JToken& t, std::string& out) {
    if (!t.IsString()) return false;
    out = static_cast<const JString&>(t).value();
    return true;
}

size_t Count(const JToken& t) {
    return t.IsArray() || t.IsObject() ? static_cast<size_t>(t.Count()) : 0;
}

// Unchecked: the token must be an array and i less than Count(array).
const JToken& At(const JToken& array, size_t i) {
    return **(static_cast<const JArray&>(array).begin() + static_cast<std::ptrdiff_t>(i));
}

const JToken* Member(const JToken& object, std::string_view name) {
    if (!object.IsObject()) return nullptr;
    // The object keeps its own share of the member, so the raw pointer stays valid.
    return static_cast<const JObject&>(object).Find(name).get();
}

// The callable travels as an untyped pointer that only call knows how to use, so this one compiled
// function serves callbacks of every type.
void ForEachMemberImpl(const JToken& object, void* fn,
                       void (*call)(void*, std::string_view, const JToken&)) {
    if (!object.IsObject()) return;
    const auto& o = static_cast<const JObject&>(object);
    for (auto it = o.begin(); it != o.end(); ++it)
        call(fn, it.key(), **it);
}

JsonPtr MakeNull() {
    return JsonPtr(JNull::New());
}
JsonPtr MakeBool(bool v) {
    return JsonPtr(JBool::New(v));
}
JsonPtr MakeInt(std::int64_t v) {
    // 2147483647 still fits the 32-bit token and 2147483648 takes the 64-bit one; GetInt64 accepts
    // both.
    if (v >= INT32_MIN && v <= INT32_MAX) return JsonPtr(JInt::New(static_cast<int32_t>(v)));
    return JsonPtr(JLong::New(v));
}
JsonPtr MakeFloat(float v) {
    return JsonPtr(JFloat::New(v));
}
JsonPtr MakeDouble(double v) {
    return JsonPtr(JDouble::New(v));
}
JsonPtr MakeString(std::string v) {
    return JsonPtr(JString::New(std::move(v)));
}
JsonPtr MakeArray() {
    return JsonPtr(JArray::New());
}
JsonPtr MakeObject() {
    return JsonPtr(JObject::New());
}

void Append(const JsonPtr& array, JsonPtr item) {
    // The cast is unchecked, so array must hold an array token such as MakeArray returns.
    static_cast<JArray&>(*array).Add(std::move(item));
}

void Set(const JsonPtr& object, const std::string& name, JsonPtr value) {
    object->Set(std::string_view(name), std::move(value));
}

JsonPtr Parse(std::string_view text) {
    return JToken::Parse(text);
}

std::string Write(const JToken& t, bool pretty) {
    return pretty ? t.ToFormatString() : t.ToString();
}

}  // namespace Engine::JsonIO
