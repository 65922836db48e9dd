/*
 * Keeps a two-level table from module and method name to handler, and fills it from single
 * callbacks or from the marked methods of a reflected object. Object registration wraps each
 * method in a lambda that first resolves the live object and then invokes the method, so a handler
 * never runs on a destroyed one. Lookup splits the action the same way as registration does.
 */
#include "services/rpc/rpc_router.h"

#include <any>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ZPlugin::RPC {

namespace {

// "Module.Method" split at every "."; true only for exactly two parts.
bool SplitAction(std::string_view action, std::string_view& module, std::string_view& method) {
    // "Chat.Send" has its dot at 4 and gives "Chat" and "Send"; "A.B.C" fails. Empty parts pass,
    // so "Chat." gives an empty method name. The results are views into action and live no longer
    // than its text.
    const auto dot = action.find('.');
    if (dot == std::string_view::npos) return false;
    if (action.find('.', dot + 1) != std::string_view::npos) return false;
    module = action.substr(0, dot);
    method = action.substr(dot + 1);
    return true;
}

}  // namespace

void RPCRouter::Register(const std::string& module, const std::string& method, OnRPCReq cb) {
    rpcMap[module][method] = std::move(cb);
}

void RPCRouter::Register(std::string_view action, OnRPCReq cb) {
    std::string_view module, method;
    if (!SplitAction(action, module, method)) {
        throw std::invalid_argument("RPC action should be Module.Method");
    }
    Register(std::string(module), std::string(method), std::move(cb));
}

void RPCRouter::Register(const std::string& module, Engine::Object& obj) {
    Engine::Instance instance = Engine::Instance::Of(&obj);
    Engine::Ref<Engine::Object> ref(obj);
    Resolver resolve = [ref]() -> std::shared_ptr<void> {
        Engine::Object& live = *ref;  // throws MissingReference once destroyed
        // An aliasing pointer with no owner: it carries the address of the complete object but
        // does not keep it alive, unlike the resolver for shared_ptr objects.
        return std::shared_ptr<void>(std::shared_ptr<void>(), dynamic_cast<void*>(&live));
    };
    std::type_index cppType = instance ? instance.type->CppType() : std::type_index(typeid(obj));
    RegisterMarked(module, instance.type, cppType, std::move(resolve));
}

void RPCRouter::RegisterMarked(const std::string& module, const Engine::TypeInfo* type,
                               std::type_index cppType, Resolver resolve) {
    if (type == nullptr) {
        throw std::invalid_argument("RPC handler object of an unregistered type: " +
                                    Engine::TypeDisplayName(cppType));
    }
    // Check everything first, so a bad method registers nothing; a derived type's method hides
    // a base method of the same name.
    std::vector<const Engine::MethodInfo*> found;
    std::set<std::string, std::less<>> names;
    for (const Engine::TypeInfo* t = type; t != nullptr; t = t->Base()) {
        for (const Engine::MethodInfo& m : t->OwnMethods()) {
            // Names are recorded for marked methods only, so an unmarked method in a derived type
            // does not hide a marked one in a base. A hidden base method is skipped before its
            // signature is checked.
            if (!m.HasMarker(RPCInvokeAttribute::Marker) || !names.insert(m.name).second) continue;
            if (!m.ReturnsVoid() || m.params.size() != 1 ||
                m.params[0].type != std::type_index(typeid(RPCReq))) {
                throw std::invalid_argument("RPC handler " + t->Name() + "." + m.name +
                                            " must take one RPCReq and return nothing");
            }
            found.push_back(&m);
        }
    }
    for (const Engine::MethodInfo* m : found) {
        // The handler stores raw pointers to the type and method records, which must outlive it.
        Register(module, m->name, [type, m, resolve](const RPCReq& req) {
            std::shared_ptr<void> complete = resolve();
            // A method found on a base type expects a pointer to that base, which can differ from
            // the address of the complete object, hence the upcast to the method's owner.
            m->Invoke(type->Upcast(complete.get(), *m->owner), {std::any(req)});
        });
    }
}

OnRPCReq RPCRouter::Get(std::string_view action) const {
    std::string_view module, method;
    if (!SplitAction(action, module, method)) return nullptr;
    auto m = rpcMap.find(module);
    if (m == rpcMap.end()) return nullptr;
    auto h = m->second.find(method);
    // Returns a copy, so a handler may remove itself or its module from the router while it runs.
    return h == m->second.end() ? nullptr : h->second;
}

void RPCRouter::Remove(const std::string& module) {
    rpcMap.erase(module);
}

void RPCRouter::Remove(const std::string& module, const std::string& method) {
    auto m = rpcMap.find(module);
    if (m != rpcMap.end()) m->second.erase(method);
}

void RPCRouter::RemoveAll() {
    rpcMap.clear();
}

}  // namespace ZPlugin::RPC
