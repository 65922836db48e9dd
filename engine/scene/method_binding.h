// Calls bound in data: button, toggle and slider events and callback lists name a target
// component, the method to call and where its arguments come from. Only methods registered for the
// target's class (or a base) can be reached.
//
// In data:
//   {"target": {"ref": 12}, "type": "Game.Menu", "method": "Close",
//    "parameters": [{"obj": {"ref": 15}, "field": "score"}]}
// "type" is optional: when given, the target must be one. A parameter's value is the field or
// property `field` of `obj`, or `obj` itself when `field` is empty or names nothing.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace Engine {

struct MemberArgument {
    Ref<Object> obj;
    std::string field;

    /// The argument's value now (empty for a destroyed or missing object).
    std::any Value() const;
};

struct MethodBinding {
    Ref<Component> target;
    std::string type;
    std::string method;
    std::vector<MemberArgument> parameters;

    enum class Status {
        Ok,
        NoTarget,   // none given, or destroyed
        WrongType,  // the target is not of `type`
        NoMethod,   // empty name, or not registered for the target's class
        NotVoid,    // bound calls return nothing
    };
    /// Finds the method; on Ok, `info` and `self` are set.
    Status Resolve(const MethodInfo** info = nullptr, void** self = nullptr) const;

    /// Calls the method: with the parameters' values when the binding has parameters, else with
    /// the event's own arguments. Returns the status; nothing is called unless it is Ok. Values
    /// that do not fit the method raise ArgumentError before the call.
    Status Invoke(const std::vector<std::any>& eventArgs = {}) const;
};

/// "ok", "no target", ... for messages.
const char* MethodBindingStatusText(MethodBinding::Status status);

}  // namespace Engine
