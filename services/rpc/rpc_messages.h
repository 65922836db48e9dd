// The messages of the WebSocket RPC client: one request or push (`RPCReq`), one reply or local
// failure (`RPCResp`), and the handler and callback types. They know nothing of sockets; they
// only convert to and from the JSON frames:
//   request  {"T":"Req"|"Push","ID":n,"A":"Module.Method","P":{...}}
//   reply    {"T":"Resp","ID":n,"E":"error","P":result,"EX":{...}}
// Parameters of a received request come from the peer: handlers treat them as untrusted input.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "json/jtoken.h"

namespace ZPlugin::RPC {

using ZPlugin::Data::Json::JObjectPtr;
using ZPlugin::Data::Json::JTokenPtr;

class RPCReq;
class RPCResp;

/// A handler of an incoming request or push.
using OnRPCReq = std::function<void(const RPCReq&)>;
/// The callback of a request.
using OnRPCResp = std::function<void(const RPCResp&)>;

class RPCReq : public ZPlugin::Data::Json::IToJson {
public:
    std::int32_t ID = 0;
    /// "Module.Method".
    std::string Action;
    /// May be null on outgoing messages; never null on received ones.
    JObjectPtr Param;
    /// Null for a push.
    OnRPCResp OnResp;
    /// Seconds on the client's real-time clock, set when the request is sent.
    float StartTime = 0;

    RPCReq() = default;
    RPCReq(std::int32_t id, std::string action, JObjectPtr param);
    /// From a received frame: a missing or mistyped "ID" or "A" raises the JSON type error; a
    /// "P" that is not an object gives an empty object.
    explicit RPCReq(const JObjectPtr& data);

    bool NeedResp() const { return static_cast<bool>(OnResp); }

    /// Replies with a result (nothing for a push).
    void RetSuccess(JTokenPtr ret) const;
    /// Replies with an error and an optional result (nothing for a push).
    void RetError(std::string error, JTokenPtr ret = nullptr) const;

    /// {"T": "Req" with a callback, else "Push"; "ID"; "A"; "P" when `Param` is set}.
    JObjectPtr ToJson() const override;

private:
    void Ret(std::optional<std::string> error, JTokenPtr ret) const;
};

class RPCResp : public ZPlugin::Data::Json::IToJson {
public:
    /// The request answered (null for a reply made without one).
    std::shared_ptr<const RPCReq> Req;
    /// Null on success.
    std::optional<std::string> Error;
    /// The result: null when none was given; the missing-member token when a received reply
    /// had no "P".
    JTokenPtr Ret;
    /// Extra data, may be null.
    JObjectPtr Extra;
    /// The failure was local (a disconnect or a time-out), not an answer.
    bool IsNetErr = false;

    RPCResp(std::shared_ptr<const RPCReq> req, std::optional<std::string> error, JTokenPtr param,
            JObjectPtr extra);
    /// From a received frame: "E" when it is text, "P" as it stands, "EX" when it is an object.
    RPCResp(std::shared_ptr<const RPCReq> req, const JObjectPtr& data);

    bool Success() const { return !Error.has_value(); }

    /// {"T":"Resp"; "ID" when `Req` is set; "E" when set; "P" when `Ret` is neither null nor
    /// the missing-member token; "EX" when set}.
    JObjectPtr ToJson() const override;
};

}  // namespace ZPlugin::RPC
