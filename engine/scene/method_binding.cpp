#include "engine/scene/method_binding.h"

#include "engine/reflect/reflect.h"

namespace Engine {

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
    return std::any(obj);
}

MethodBinding::Status MethodBinding::Resolve(const MethodInfo** info, void** self) const {
    Component* t = target.Get();
    if (!t) return Status::NoTarget;
    Instance inst = Instance::Of(static_cast<Object*>(t));
    if (!type.empty()) {
        const TypeInfo* wanted = TypeRegistry::Get().Find(type);
        if (!inst || !wanted || !inst.type->IsA(*wanted)) return Status::WrongType;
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
        m->Invoke(self, eventArgs);
    } else {
        std::vector<std::any> args;
        args.reserve(parameters.size());
        for (const MemberArgument& p : parameters)
            args.push_back(p.Value());
        m->Invoke(self, args);
    }
    return Status::Ok;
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
    return "?";
}

}  // namespace Engine
