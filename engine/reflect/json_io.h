// The few JSON token operations the registry and the scene files need, in one place, so that the
// field converters and the loaders stay small and read the same way everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/reflect/json_fwd.h"

namespace Engine::JsonIO {

enum class Kind { None, Null, Bool, Number, String, Object, Array };

Kind KindOf(const Json::JToken& t);
/// "number", "string", ... for messages.
const char* KindText(Kind k);

/// The boolean of a Bool token.
bool GetBool(const Json::JToken& t, bool& out);
/// Any Number token as a double.
bool GetDouble(const Json::JToken& t, double& out);
/// A Number token that holds an integer (no fraction) as a 64-bit integer.
bool GetInt64(const Json::JToken& t, std::int64_t& out);
/// The text of a String token.
bool GetString(const Json::JToken& t, std::string& out);

/// Number of items of an Array or members of an Object; 0 for the other kinds.
size_t Count(const Json::JToken& t);
/// Item `i` of an Array (no range check beyond Count).
const Json::JToken& At(const Json::JToken& array, size_t i);
/// The member of an Object, or null when it has none (or the token is no Object).
const Json::JToken* Member(const Json::JToken& object, std::string_view name);
/// Calls fn(name, token) for every member of an Object, in the object's order.
template <class F>
void ForEachMember(const Json::JToken& object, F&& fn);

JsonPtr MakeNull();
JsonPtr MakeBool(bool v);
JsonPtr MakeInt(std::int64_t v);
JsonPtr MakeFloat(float v);
JsonPtr MakeDouble(double v);
JsonPtr MakeString(std::string v);
JsonPtr MakeArray();
JsonPtr MakeObject();
void Append(const JsonPtr& array, JsonPtr item);
void Set(const JsonPtr& object, const std::string& name, JsonPtr value);

/// Parses JSON text; raises the JSON library's exception on malformed text.
JsonPtr Parse(std::string_view text);
/// Writes a token as JSON text, indented when `pretty`.
std::string Write(const Json::JToken& t, bool pretty);

// Member iteration goes through a plain callback so that this header needs no JSON internals.
void ForEachMemberImpl(const Json::JToken& object, void* fn,
                       void (*call)(void*, std::string_view, const Json::JToken&));

template <class F>
void ForEachMember(const Json::JToken& object, F&& fn) {
    ForEachMemberImpl(object, &fn, [](void* f, std::string_view n, const Json::JToken& t) {
        (*static_cast<std::remove_reference_t<F>*>(f))(n, t);
    });
}

}  // namespace Engine::JsonIO
