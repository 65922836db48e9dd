// Maps an action "Module.Method" to the handler that serves it. Names compare exactly.
//
// Handlers come one by one (`Register(module, method, cb)`, `Register("Module.Method", cb)`) or
// as every marked method of an object (`Register(module, obj)`): a method reaches the peer only
// when its type registered it with the marker `RPCInvokeAttribute::Marker`:
//
//   ENGINE_REFLECT(ChatHandler) {
//       Engine::Class<ChatHandler>("Game.ChatHandler")
//           .Method("Send", &ChatHandler::Send, {"req"},
//           {ZPlugin::RPC::RPCInvokeAttribute::Marker});
//   }
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "services/rpc/rpc_messages.h"

namespace ZPlugin::RPC {

/// The marker of handler methods for `RPCRouter::Register(module, obj)`.
struct RPCInvokeAttribute {
    static constexpr const char* Marker = "RPCInvoke";
};

class RPCRouter {
public:
    RPCRouter() = default;

    /// Sets the handler of (module, method), replacing an earlier one.
    void Register(const std::string& module, const std::string& method, OnRPCReq cb);
    /// The action split at "."; anything but two parts raises std::invalid_argument
    /// ("RPC action should be Module.Method").
    void Register(std::string_view action, OnRPCReq cb);
    /// Every method of the object's registered type (and its bases) that carries the marker,
    /// under its registered name, bound to the object through its handle. A marked method that
    /// does not take one RPCReq and return nothing, or an object of an unregistered type, raises
    /// std::invalid_argument. Once the object is destroyed its handlers raise
    /// Engine::MissingReference.
    void Register(const std::string& module, Engine::Object& obj);
    /// The same for an object owned elsewhere, held weakly.
    template <class T>
    void Register(const std::string& module, const std::shared_ptr<T>& obj);

    /// The handler of the action, or null (unknown module or method, not two parts).
    OnRPCReq Get(std::string_view action) const;

    void Remove(const std::string& module);
    void Remove(const std::string& module, const std::string& method);
    void RemoveAll();

private:
    /// Pointer to the complete object of the registered type, kept alive for one call; throws
    /// Engine::MissingReference once the object is gone.
    using Resolver = std::function<std::shared_ptr<void>()>;
    void RegisterMarked(const std::string& module, const Engine::TypeInfo* type,
                        std::type_index cppType, Resolver resolve);

    std::map<std::string, std::map<std::string, OnRPCReq, std::less<>>, std::less<>> rpcMap;
};

template <class T>
void RPCRouter::Register(const std::string& module, const std::shared_ptr<T>& obj) {
    if (!obj) throw std::invalid_argument("RPC handler object is null");
    Engine::Instance instance = Engine::Instance::Of(obj.get());
    std::weak_ptr<T> weak = obj;
    Resolver resolve = [weak]() -> std::shared_ptr<void> {
        std::shared_ptr<T> strong = weak.lock();
        if (!strong) throw Engine::MissingReference("The RPC handler object has been destroyed.");
        void* complete;
        if constexpr (std::is_polymorphic_v<T>) {
            complete = dynamic_cast<void*>(strong.get());
        } else {
            complete = static_cast<void*>(strong.get());
        }
        return std::shared_ptr<void>(strong, complete);
    };
    std::type_index cppType = instance ? instance.type->CppType() : std::type_index(typeid(T));
    RegisterMarked(module, instance.type, cppType, std::move(resolve));
}

}  // namespace ZPlugin::RPC
