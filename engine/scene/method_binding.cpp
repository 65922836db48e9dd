/*
 * Finds and calls component methods that are named in data. InvokeBoundCalls walks a list of
 * bindings, and MethodBinding::Invoke resolves each one afresh, collects its arguments and makes
 * the call. Failures to resolve come back as a Status, while arguments that do not fit arrive as
 * ArgumentError; InvokeBoundCalls turns both into log entries.
 */
#include "engine/scene/method_binding.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"

namespace Engine {

// The quoted names are the keys used in data, so a C++ member can be renamed without touching data
// as long as its string stays.
ENGINE_REFLECT(MethodBindingTypes) {
    Class<MemberArgument>("Engine.MemberArgument")
        .Field("obj", &MemberArgument::obj)
        .Field("field", &MemberArgument::field);
    Class<MethodBinding>("Engine.MethodBinding")
        .Field("target", &MethodBinding::target)
        .Field("type", &MethodBinding::type)
        .Field("method", &MethodBinding::method)
        .Field("parameters", &MethodBinding::parameters);
}

std::any MemberArgument::Value() const {
    Object* o = obj.Get();
    if (!o) return {};
    if (!field.empty()) {
        Instance inst = Instance::Of(o);
        auto [f, self] = inst.Field(field);
        if (f && f->get) return f->get(self);
    }
    // Reached when no field is named, or when the named one is not found or has no getter. The
    // argument is then the Ref itself, not a raw pointer.
    return std::any(obj);
}

// The checks run in a fixed order and the first failure decides the status. Both output pointers
// may be null and are written only on Ok, so a caller can use this purely as a check.
MethodBinding::Status MethodBinding::Resolve(const MethodInfo** info, void** self) const {
    Component* t = target.Get();
    if (!t) return Status::NoTarget;
    Instance inst = Instance::Of(static_cast<Object*>(t));
    if (!type.empty()) {
        const TypeInfo* wanted = TypeRegistry::Get().Find(type);
        if (!wanted) return Status::WrongType;
        // A target of the wrong type is replaced by the first component on the same object that is
        // of the wanted type or derives from it. A binding whose target is an object's first
        // component can so reach a Game.Menu beside it.
        if (!inst || !inst.type->IsA(*wanted)) {
            inst = {};
            for (Component* c : t->sceneObject().GetAllComponents()) {
                Instance other = Instance::Of(static_cast<Object*>(c));
                if (other && other.type->IsA(*wanted)) {
                    inst = other;
                    break;
                }
            }
            if (!inst) return Status::WrongType;
        }
    }
    if (method.empty()) return Status::NoMethod;
    auto [m, p] = inst.Method(method);
    if (!m) return Status::NoMethod;
    if (!m->ReturnsVoid()) return Status::NotVoid;
    if (info) *info = m;
    if (self) *self = p;
    return Status::Ok;
}

MethodBinding::Status MethodBinding::Invoke(const std::vector<std::any>& eventArgs) const {
    const MethodInfo* m = nullptr;
    void* self = nullptr;
    const Status s = Resolve(&m, &self);
    if (s != Status::Ok) return s;
    if (parameters.empty()) {
        // A method without parameters can be bound to an event that carries a value: for an event
        // with 0.5 it gets an empty list, while a method with parameters gets the 0.5.
        m->Invoke(self, m->params.empty() ? std::vector<std::any>{} : eventArgs);
    } else {
        // Bound parameters replace the event's arguments entirely. They are read at each call, so
        // a field such as "score" passes its current value.
        std::vector<std::any> args;
        args.reserve(parameters.size());
        for (const MemberArgument& p : parameters)
            args.push_back(p.Value());
        m->Invoke(self, args);
    }
    return Status::Ok;
}

void InvokeBoundCalls(const std::vector<MethodBinding>& calls, const Object& owner,
                      std::string_view event, const std::vector<std::any>& eventArgs) {
    // A snapshot: a call may change the list it came from.
    const std::vector<MethodBinding> snapshot = calls;
    for (const MethodBinding& call : snapshot) {
        std::string problem;
        try {
            const MethodBinding::Status s = call.Invoke(eventArgs);
            // Also covers a target destroyed by an earlier call in the same list, since each
            // binding is resolved just before its call.
            if (s == MethodBinding::Status::NoTarget) continue;
            if (s != MethodBinding::Status::Ok) problem = MethodBindingStatusText(s);
        } catch (const ArgumentError& e) {
            problem = e.what();
        }
        if (!problem.empty())
            Log::Error(owner.name() + ": " + std::string(event) + " cannot call \"" + call.method +
                       "\": " + problem);
    }
}

const char* MethodBindingStatusText(MethodBinding::Status status) {
    switch (status) {
        case MethodBinding::Status::Ok:
            return "ok";
        case MethodBinding::Status::NoTarget:
            return "no target";
        case MethodBinding::Status::WrongType:
            return "the target is of another type";
        case MethodBinding::Status::NoMethod:
            return "no such registered method";
        case MethodBinding::Status::NotVoid:
            return "the method returns a value";
    }
    // Reached only for a value outside the enum. The switch has no default, so compilers that
    // check enum switches can point out a status without a text.
    return "?";
}

}  // namespace Engine
