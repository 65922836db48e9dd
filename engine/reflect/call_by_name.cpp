/*
 * Looks up a registered method by name on the target's class and runs it through the registry,
 * either at once with the caller's arguments or later as a timed call on the behaviour.
 */
#include "engine/reflect/call_by_name.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"

namespace Engine {

std::uint64_t InvokeByName(Behaviour& target, std::string_view method, float delay) {
    Instance inst = Instance::Of(static_cast<Object*>(&target));
    auto [m, self] = inst.Method(method);
    if (!m || !m->params.empty()) {
        Log::Error("Invoke: " + (inst ? inst.type->Name() : target.TypeName()) +
                       " registers no method " + std::string(method) + "()",
                   &target);
        return 0;
    }
    // The timed call captures this handle and tests it when it fires, so destroying the behaviour
    // during the delay turns the call into a no-op.
    Ref<Behaviour> alive(&target);
    return target.Invoke(
        [alive, m = m, self = self] {
            if (alive) m->Invoke(self, {});
        },
        delay);
}

bool CallShowArgs(Object& target, const std::vector<std::any>& args) {
    auto [m, self] = Instance::Of(&target).Method("OnUIShowArgs");
    if (!m) return false;
    m->Invoke(self, args);
    return true;
}

}  // namespace Engine
