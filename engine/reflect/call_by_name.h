// Calls that data names: a registered method of an object's class, found by name, and the typed
// opening handler of a screen. Only what a class registered can be reached this way (a patched
// template may name anything), never a general symbol lookup.
#pragma once

#include <any>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class Object;
class Behaviour;

/// Calls the parameterless registered method `method` of the behaviour's class (or a base) after
/// `delay` seconds of game time; nothing runs once the behaviour is destroyed. Returns the timed
/// call's id (for Behaviour::CancelInvoke), or 0 with an error logged when the class registers no
/// such method.
std::uint64_t InvokeByName(Behaviour& target, std::string_view method, float delay);

/// The typed opening handler of a screen: when the object's class registers "OnUIShowArgs", calls
/// it with the arguments spread over its parameters and returns true; false when it has none.
/// A wrong count or type raises ArgumentError (the call does not happen).
bool CallShowArgs(Object& target, const std::vector<std::any>& args);

}  // namespace Engine
