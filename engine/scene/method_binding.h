// Calls bound in data: button, toggle and slider events and callback lists name a target
// component, the method to call and where its arguments come from. Only methods registered for the
// target's class (or a base) can be reached.
//
// In data:
//   {"target": {"ref": 12}, "type": "Game.Menu", "method": "Close",
//    "parameters": [{"obj": {"ref": 15}, "field": "score"}]}
// "type" is optional: when given, the target must be one, or an object holding one (a target
// given by path is its object's first component, so the binding then reaches the component of
// `type` beside it). A parameter's value is the field or property `field` of `obj`, or `obj`
// itself when `field` is empty or names nothing.
//
// Widgets keep such lists for their events (a button's "onClick", a toggle's "onValueChanged");
// they run before the listeners added in code. Loading checks every list: a binding that does not
// resolve is a problem of its field (shipped data fails to load).
#pragma once

#include <any>
#include <string>
#include <string_view>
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
    /// the event's own arguments (none for a method that takes none). Returns the status; nothing
    /// is called unless it is Ok. Values that do not fit the method raise ArgumentError before the
    /// call.
    Status Invoke(const std::vector<std::any>& eventArgs = {}) const;
};

/// "ok", "no target", ... for messages.
const char* MethodBindingStatusText(MethodBinding::Status status);

/// Runs an event's bound calls in their order. A destroyed target is skipped; any other binding
/// that fails (it does not resolve, or its values do not fit) logs one error naming `owner`, the
/// event and the method, and the rest still run.
void InvokeBoundCalls(const std::vector<MethodBinding>& calls, const Object& owner,
                      std::string_view event, const std::vector<std::any>& eventArgs = {});

}  // namespace Engine
