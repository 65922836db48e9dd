#include "services/rpc/rpc_messages.h"

#include <utility>

namespace ZPlugin::RPC {

using ZPlugin::Data::Json::JObject;

RPCReq::RPCReq(std::int32_t id, std::string action, JObjectPtr param)
    : ID(id), Action(std::move(action)), Param(std::move(param)) {}

RPCReq::RPCReq(const JObjectPtr& data) : ID(data["ID"]->AsInt()), Action(data["A"]->AsString()) {
    JTokenPtr p = data->Find("P");
    Param = p && p->IsObject() ? p->AsObject() : JObject::New();
}

void RPCReq::RetSuccess(JTokenPtr ret) const {
    Ret(std::nullopt, std::move(ret));
}

void RPCReq::RetError(std::string error, JTokenPtr ret) const {
    Ret(std::move(error), std::move(ret));
}

void RPCReq::Ret(std::optional<std::string> error, JTokenPtr ret) const {
    if (!OnResp) return;
    OnResp(
        RPCResp(std::make_shared<const RPCReq>(*this), std::move(error), std::move(ret), nullptr));
}

JObjectPtr RPCReq::ToJson() const {
    JObjectPtr o = JObject::New();
    o->Set("T", NeedResp() ? "Req" : "Push");
    o->Set("ID", ID);
    o->Set("A", Action);
    if (Param) o->Set("P", Param);
    return o;
}

RPCResp::RPCResp(std::shared_ptr<const RPCReq> req, std::optional<std::string> error,
                 JTokenPtr param, JObjectPtr extra)
    : Req(std::move(req)),
      Error(std::move(error)),
      Ret(std::move(param)),
      Extra(std::move(extra)) {}

RPCResp::RPCResp(std::shared_ptr<const RPCReq> req, const JObjectPtr& data) : Req(std::move(req)) {
    // Find, not the indexer: absent members cost no missing-member tokens on this hot path.
    JTokenPtr e = data->Find("E");
    if (e && e->IsString()) Error = e->AsString();
    Ret = data["P"];
    JTokenPtr ex = data->Find("EX");
    if (ex && ex->IsObject()) Extra = ex->AsObject();
}

JObjectPtr RPCResp::ToJson() const {
    JObjectPtr o = JObject::New();
    o->Set("T", "Resp");
    if (Req) o->Set("ID", Req->ID);
    if (Error) o->Set("E", *Error);
    // The missing-member token stands for "no result" and must never reach the writer; a JSON
    // null given as the result is written as one.
    if (Ret && !Ret->IsNone()) o->Set("P", Ret);
    if (Extra) o->Set("EX", Extra);
    return o;
}

}  // namespace ZPlugin::RPC
