/*
 * On waking, calls a registered method by name on another script and uses its bool answer to
 * switch a list of objects. Each failure returns before anything is switched, so the objects then
 * keep the state they had.
 */
#include "screens/widgets/show_by_func.h"

#include <any>

#include "engine/core/format/composite_format.h"
#include "engine/core/log.h"
#include "engine/reflect/reflect.h"
#include "engine/reflect/type_registry.h"

void ShowByFunc::Awake() {
    Behaviour::Awake();
    Engine::Behaviour* target = InvokeTarget.Get();
    if (!target || FuncName.empty()) return;
    const Engine::Instance inst = Engine::Instance::Of(static_cast<Engine::Object*>(target));
    // The lookup gives the method together with the pointer it must be called on; Invoke needs
    // that `self`, not `target`.
    const auto [method, self] = inst
                                    ? inst.Method(FuncName)
                                    : std::pair<const Engine::MethodInfo*, void*>{nullptr, nullptr};
    if (!method) {
        Engine::Log::Error(
            Engine::FormatInvariant("ShowByFunc: {0}.{1} not found!", target->TypeName(), FuncName),
            this);
        return;
    }
    const std::any result = method->Invoke(self, {});
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must be
    // exactly bool: an int result ends in the error below.
    const bool* answer = std::any_cast<bool>(&result);
    if (!answer) {
        Engine::Log::Error(Engine::FormatInvariant("ShowByFunc: {0}.{1} should return bool!",
                                                   target->TypeName(), FuncName),
                           this);
        return;
    }
    // The comparison doubles as a "not": with Show false, an answer of false makes the objects
    // visible.
    const bool visible = *answer == Show;
    if (Targets.empty()) {
        sceneObject().SetActive(visible);
        return;
    }
    for (const auto& t : Targets)
        if (t) t->SetActive(visible);
}

ENGINE_REFLECT(ShowByFunc) {
    Engine::Class<ShowByFunc, Engine::Behaviour>("ShowByFunc")
        .Field("InvokeTarget", &ShowByFunc::InvokeTarget)
        .Field("FuncName", &ShowByFunc::FuncName)
        .Field("Show", &ShowByFunc::Show)
        .Field("Targets", &ShowByFunc::Targets);
}
