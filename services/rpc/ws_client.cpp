/*
 * Runs RPC over one WebSocket at a time, with queued requests, heartbeats, time-outs and
 * reconnection. Socket callbacks only append actions to a locked inbox; Update drains it and acts
 * on them. Each connection has a generation number, and actions, waiting requests and replies
 * carry it so that leftovers of an old connection cannot disturb the new one. A request waits in
 * reqQueue, moves to sendingReq when sent, and leaves through Deliver with a reply or a local
 * failure. Every connection gets one closed step, tracked in pendingClosed_, which fails its
 * requests and may schedule a reconnect.
 */
#include "services/rpc/ws_client.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/net/loggable_url.h"
#include "engine/reflect/reflect.h"
#include "framework/crypto/aes_util.h"
#include "framework/crypto/crypto_error.h"
#include "json/json_exception.h"

namespace ZPlugin::RPC {

using ZPlugin::Data::Json::JObject;
using ZPlugin::Data::Json::JsonException;
using ZPlugin::Data::Json::JToken;
using ZPlugin::Security::AESUtil;
using ZPlugin::Security::CryptoError;

namespace {

// Closed sockets still finishing their closing handshake; beyond this many the oldest go at once.
constexpr std::size_t kMaxClosingSockets = 8;
// How much of an unreadable frame its error line shows.
constexpr std::size_t kBadFrameShown = 256;

// One path shared by all clients. Connect reads it, so a change affects only connections made
// afterwards.
std::string& CaFile() {
    static std::string path;
    return path;
}

std::string ParamText(const JObjectPtr& p) {
    return p ? p->ToString() : std::string();
}

std::string RetText(const JTokenPtr& t) {
    return t && !t->IsNone() ? t->ToString() : std::string();
}

// The first bytes of a text, cut back to a whole UTF-8 character.
std::string Shortened(const std::string& text) {
    // Byte 256 is the first one cut off. If it continues a character that began at byte 255, end
    // steps back to 255 and bytes 0 to 254 are kept, so the log never gets half a character.
    if (text.size() <= kBadFrameShown) return text;
    std::size_t end = kBadFrameShown;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

void LogReply(const char* arrow, const RPCReq& req, const RPCResp& resp) {
    std::string line = std::string("[WS] ") + arrow + " " + req.Action +
                       " P:" + ParamText(req.Param) + " -> E:" + resp.Error.value_or("") +
                       " R:" + RetText(resp.Ret);
    if (resp.Error) {
        Engine::Log::Error(line);
    } else {
        Engine::Log::Info(line);
    }
}

void LogCaught(std::string_view line, const std::exception& e) {
    Engine::Log::Error(line);
    Engine::Log::Exception(e);
}

}  // namespace

void WsClient::Inbox::Add(Action action) {
    {
        std::lock_guard lock(mutex);
        // Numbered under the same lock as the append, so sequence order is queue order;
        // DrainActions relies on this to tell old actions from new ones.
        action.sequence = nextSequence++;
        actions.push_back(std::move(action));
    }
    changed.notify_all();
}

WsClient::WsClient() = default;

WsClient::~WsClient() = default;

WsClient* WsClient::Create() {
    Engine::SceneObject* object = Engine::SceneObject::Create("WsClient");
    Engine::DontDestroyOnLoad(*object);
    return object->AddComponent<WsClient>();
}

float WsClient::Now() {
    return Engine::Time::realtimeSinceStartup();
}

std::int32_t WsClient::NextRequestId(std::int32_t last,
                                     const std::function<bool(std::int32_t)>& awaiting) {
    // Counts up from last, skips ids still waiting for a reply and wraps from INT32_MAX to 1. With
    // last at 7 and both 8 and 9 waiting, the result is 10.
    std::int32_t id = last;
    do {
        id = id == INT32_MAX ? 1 : id + 1;
    } while (awaiting && awaiting(id));
    return id;
}

std::shared_ptr<RPCReq> WsClient::MakeReq(const std::string& action, JObjectPtr param,
                                          OnRPCResp cb) {
    // Pushes take ids from the same counter as requests. Only requests already sent are checked,
    // since queued ones are not in sendingReq.
    nowReqID =
        NextRequestId(nowReqID, [this](std::int32_t id) { return sendingReq.count(id) > 0; });
    auto req = std::make_shared<RPCReq>(nowReqID, action, std::move(param));
    req->OnResp = std::move(cb);
    return req;
}

// --- settings and state -------------------------------------------------------------------------

void WsClient::SetCertificateAuthorityFile(std::string path) {
    CaFile() = std::move(path);
}

std::string WsClient::CertificateAuthorityFile() {
    return CaFile();
}

bool WsClient::IsConnected() const {
    return socket_ && socket_->GetState() == Engine::WebSocket::State::Open;
}

bool WsClient::WaitForSocketEvents(std::chrono::milliseconds limit) {
    std::unique_lock lock(inbox_->mutex);
    // Only looks at the inbox and takes nothing out. Local actions, such as the one queued by
    // Close, do not end the wait. The result is false when the limit passes first.
    return inbox_->changed.wait_for(lock, limit, [&] {
        return std::any_of(inbox_->actions.begin(), inbox_->actions.end(),
                           [](const Action& a) { return a.fromSocket; });
    });
}

// --- connection ---------------------------------------------------------------------------------

void WsClient::Refuse(const std::string& line) {
    Engine::Log::Error(line);
    SetEnabled(false);
}

void WsClient::Connect() {
    // A socket that is held, open or still connecting, makes this a no-op, so each failed send may
    // call it freely.
    if (socket_) return;
    reconnectAt_.reset();
    const std::string addressError = "[WS] URL错误:" + Engine::LoggableUrl(URL);
    if (URL.empty()) return Refuse(addressError);
    Engine::WebSocketOptions options;
    options.certificateAuthorityFile = CertificateAuthorityFile();
    options.maxMessageBytes = MAX_FRAME_BYTES;
    // Built into a local and stored only after every check has passed, so a refused connect leaves
    // socket_, the generation and the working keys untouched.
    std::unique_ptr<Engine::WebSocket> socket;
    try {
        socket = std::make_unique<Engine::WebSocket>(URL, std::move(options));
    } catch (const std::invalid_argument&) {
        // The socket's own text names the whole address; the log gets the loggable form only.
        return Refuse(addressError);
    }
    if (EncryptKey.empty() != EncryptIV.empty()) {
        return Refuse("[WS] EncryptKey and EncryptIV must both be set or both be empty");
    }
    if (!EncryptKey.empty()) {
        try {
            AESUtil::CheckMaterial(EncryptKey, EncryptIV);
        } catch (const CryptoError& e) {
            return Refuse(std::string("[WS] ") + e.what());  // names lengths only
        }
    }
    // Frames use these copies, so changing EncryptKey or EncryptIV during a connection takes
    // effect at the next Connect.
    key_ = EncryptKey;
    iv_ = EncryptIV;

    connTry += 1;
    if (!enabled()) SetEnabled(true);
    socket_ = std::move(socket);
    const std::uint64_t generation = socket_->Generation();
    connGeneration_ = generation;
    // Marks this connection as owing one closed step; ClosedStep removes the entry and does
    // nothing when it is already gone.
    pendingClosed_.insert(generation);
    lastPing = 0;
    lastRecv = 0;
    received_ = false;
    // The callbacks hold the inbox and not the client, so an event that arrives late touches only
    // the queue, which they keep alive.
    std::shared_ptr<Inbox> inbox = inbox_;
    socketTokens_ = {
        socket_->OnOpen([inbox, generation] {
            inbox->Add({generation, ActionKind::Opened});
        }),
        socket_->OnMessage([inbox, generation](const std::string& text) {
            inbox->Add({generation, ActionKind::Message, text});
        }),
        socket_->OnError([inbox, generation](const std::string& text) {
            inbox->Add({generation, ActionKind::Error, text});
        }),
        socket_->OnClose([inbox, generation](int, const std::string&) {
            inbox->Add({generation, ActionKind::Closed});
        }),
    };
    // Started last, when the callbacks are in place and the generation is recorded, so that no
    // early event is missed.
    socket_->Connect();
}

void WsClient::ReleaseSocket() {
    if (!socket_) return;
    // Unsubscribing first keeps later events of this socket out of the inbox. The object itself
    // moves to closing_, where it can finish its closing handshake.
    for (Engine::WebSocket::Token token : socketTokens_)
        socket_->Unsubscribe(token);
    socketTokens_.clear();
    closing_.push_back(std::move(socket_));
}

void WsClient::Close() {
    if (!socket_) return;
    const std::uint64_t generation = connGeneration_;
    // ReleaseSocket moves the owner into closing_ and leaves socket_ null, so the raw pointer is
    // taken beforehand; it stays valid because closing_ owns the object.
    Engine::WebSocket* socket = socket_.get();
    ReleaseSocket();  // nothing of it is heard from here on
    socket->Close();
    // The socket can no longer report its own close, so the closed step is queued by hand. Marked
    // as not from the socket, it may still run in the drain that is in progress.
    inbox_->Add({generation, ActionKind::Closed, {}, false});
}

void WsClient::DropClosedSockets() {
    std::erase_if(closing_, [](const std::unique_ptr<Engine::WebSocket>& s) {
        return s->GetState() == Engine::WebSocket::State::Closed;
    });
    // Released sockets are appended, so the front is the oldest.
    while (closing_.size() > kMaxClosingSockets)
        closing_.erase(closing_.begin());
}

// --- sending ------------------------------------------------------------------------------------

void WsClient::Req(const std::string& action, JObjectPtr param, OnRPCResp cb) {
    reqQueue.push_back(MakeReq(action, std::move(param), std::move(cb)));
    CheckToSend();
}

void WsClient::Push(const std::string& action, JObjectPtr param) {
    reqQueue.push_back(MakeReq(action, std::move(param), nullptr));
    CheckToSend();
}

// Skips the queue and is sent even while another request waits. It is still entered in sendingReq,
// so queued messages are held back until it is answered.
void WsClient::ReqNow(const std::string& action, JObjectPtr param, OnRPCResp cb) {
    Send(MakeReq(action, std::move(param), std::move(cb)));
}

void WsClient::PushNow(const std::string& action, JObjectPtr param) {
    Send(MakeReq(action, std::move(param), nullptr));
}

// A failed send delivers its failure, whose callback may call this again: that nested call only
// asks the outer one to look once more, so a long offline queue is a loop, not a deep recursion.
void WsClient::CheckToSend() {
    if (checking_) {
        recheck_ = true;
        return;
    }
    checking_ = true;
    do {
        recheck_ = false;
        // Queued requests go out one at a time: while any request is waiting, nothing more leaves
        // the queue. With push, request, push queued, the first two are sent and the last waits
        // for the reply.
        if (!sendingReq.empty()) break;
        while (!reqQueue.empty()) {
            std::shared_ptr<RPCReq> req = reqQueue.front();
            reqQueue.pop_front();
            Send(req);
            // After a request that failed at once, the nested call from Deliver has set recheck_,
            // so the outer loop goes on with the queue.
            if (req->NeedResp()) break;
        }
    } while (recheck_);
    checking_ = false;
}

void WsClient::Send(const std::shared_ptr<RPCReq>& req) {
    if (req->NeedResp()) {
        req->StartTime = Now();
        // Recorded before the write and before the offline branch, so a reply or a failure finds
        // its entry. The generation ties the request to the connection it was sent on.
        sendingReq[req->ID] = {req, connGeneration_};
    }
    if (IsConnected()) {
        if (WriteLog && !req->NeedResp()) {
            Engine::Log::Info("[WS] >> " + req->Action + " P:" + ParamText(req->Param));
        }
        SendFrame(connGeneration_, req->ToJson());
    } else {
        // Offline messages are not kept: a request fails at once and a push is dropped. The send
        // still serves as a trigger to connect, for the benefit of later messages.
        Fail(req, ERR_OFFLINE);
        Connect();
    }
}

void WsClient::SendFrame(std::uint64_t generation, const JObjectPtr& frame) {
    // A frame meant for an earlier connection is silently dropped, which is how a late reply to a
    // request from a closed connection ends.
    if (!socket_ || generation != connGeneration_ ||
        socket_->GetState() != Engine::WebSocket::State::Open) {
        return;
    }
    std::string text = frame->ToString();
    if (!key_.empty()) text = AESUtil::Encrypt(text, key_, iv_);
    socket_->Send(std::move(text));
}

void WsClient::Fail(const std::shared_ptr<RPCReq>& req, const char* error) {
    RPCResp resp(req, std::string(error), nullptr, nullptr);
    resp.IsNetErr = true;
    Deliver(resp);
}

void WsClient::Deliver(const RPCResp& resp) {
    const RPCReq& req = *resp.Req;
    auto awaiting = sendingReq.find(req.ID);
    // Compared by object as well as by id, since an id can be taken again after a wrap. The entry
    // goes before the callback runs, so the callback can send anew and this request cannot be
    // delivered twice. The reference stays valid because resp shares ownership.
    if (awaiting != sendingReq.end() && awaiting->second.req.get() == &req) {
        sendingReq.erase(awaiting);
    }
    if (!req.OnResp) return;
    if (WriteLog) LogReply(">>", req, resp);
    try {
        req.OnResp(resp);
    } catch (const std::exception& e) {
        LogCaught("RPC回调发生异常", e);
    }
    // The finished request may have been the one holding back the queue. This is reached even when
    // the callback threw, so one bad callback does not stall the rest.
    CheckToSend();
}

// --- the frame ----------------------------------------------------------------------------------

void WsClient::Update() {
    // Drained first, so a reply or heartbeat already in the inbox counts before the time-outs
    // below are judged.
    DrainActions();
    DropClosedSockets();
    const float now = Now();
    if (reconnectAt_ && now >= *reconnectAt_) {
        reconnectAt_.reset();
        Connect();
    }
    if (!IsConnected()) return;
    // The silence limit applies only once a frame has arrived on this connection; before that
    // lastRecv is 0 and the difference would be the whole running time.
    if (received_ && now - lastRecv >= PING_TIMEOUT) {
        Engine::Log::Error("[WS] 心跳超时，连接断开");
        Close();
        return;
    }
    if (AutoPing && now - lastPing >= PING_INTERVAL) {
        lastPing = now;
        JObjectPtr ping = JObject::New();
        ping->Set("T", "Ping");
        // The clock in whole milliseconds, so 12.5 seconds is sent as 12500. A pong bringing that
        // number back at 12.75 seconds gives a Ping of 250.
        ping->Set("P", static_cast<std::int64_t>(std::floor(static_cast<double>(now) * 1000)));
        SendFrame(connGeneration_, ping);
    }
    // Collected first because Fail runs callbacks that can change sendingReq. Each request is
    // looked up again before it fails, since an earlier callback may have settled it already.
    std::vector<std::shared_ptr<RPCReq>> late;
    for (const auto& [id, awaiting] : sendingReq) {
        if (now - awaiting.req->StartTime >= REQ_TIMEOUT) late.push_back(awaiting.req);
    }
    for (const std::shared_ptr<RPCReq>& req : late) {
        auto it = sendingReq.find(req->ID);
        if (it != sendingReq.end() && it->second.req == req) Fail(req, ERR_TIMEOUT);
    }
}

void WsClient::DrainActions() {
    std::uint64_t start;
    {
        std::lock_guard lock(inbox_->mutex);
        // Socket actions numbered from here on wait for the next drain, so a busy connection
        // cannot hold up the frame. Local actions still run in this one.
        start = inbox_->nextSequence;
    }
    std::vector<Action> later;  // socket actions that arrived during this drain
    for (;;) {
        Action action;
        {
            std::lock_guard lock(inbox_->mutex);
            if (inbox_->actions.empty()) {
                // The queue is empty at this point and the lock is held, so the postponed actions
                // go back in their original order, ahead of anything added afterwards.
                inbox_->actions.insert(inbox_->actions.begin(),
                                       std::make_move_iterator(later.begin()),
                                       std::make_move_iterator(later.end()));
                return;
            }
            action = std::move(inbox_->actions.front());
            inbox_->actions.pop_front();
        }
        if (action.fromSocket && action.sequence >= start) {
            later.push_back(std::move(action));
            continue;
        }
        Run(action);
    }
}

void WsClient::Run(const Action& action) {
    switch (action.kind) {
        case ActionKind::Opened:
            Opened(action.generation);
            break;
        case ActionKind::Message:
            Received(action.generation, action.text);
            break;
        case ActionKind::Error:
            // The socket's error texts name no address; the closed step follows.
            if (WriteLog && action.generation == connGeneration_) {
                Engine::Log::Warning("[WS] socket error: " + action.text);
            }
            break;
        case ActionKind::Closed:
            ClosedStep(action.generation, true);
            break;
    }
}

void WsClient::Opened(std::uint64_t generation) {
    if (generation != connGeneration_) return;
    if (WriteLog) Engine::Log::Info("[WS] 已连接到服务器");
    // Reset only when a connection really opens, so failed attempts keep counting towards the
    // longer reconnect interval.
    connTry = 0;
    OnConnected();
}

void WsClient::Received(std::uint64_t generation, const std::string& text) {
    const bool current = generation == connGeneration_;
    const float now = Now();
    if (current) {
        lastRecv = now;  // every frame is a sign of life, also one that cannot be read
        received_ = true;
    }
    // Starts as the raw text so that the error line below has something to show when decryption
    // itself throws.
    std::string plain = text;
    try {
        if (!key_.empty()) plain = AESUtil::Decrypt(text, key_, iv_);
        JTokenPtr root = JToken::Parse(plain);
        if (!root || !root->IsObject()) throw JsonException("The frame is not a JSON object");
        JObjectPtr data = root->AsObject();
        const std::string kind = data["T"]->AsString();
        if (kind == "Req" || kind == "Push") {
            HandleIncoming(generation, data, kind == "Req");
        } else if (kind == "Resp") {
            const std::int32_t id = data["ID"]->AsInt();
            auto awaiting = sendingReq.find(id);
            // The generation must match as well, so a reply on one connection cannot settle a
            // request sent on another. Replies of a replaced connection still count until its
            // closed step has failed the requests.
            if (awaiting == sendingReq.end() || awaiting->second.generation != generation) {
                Engine::Log::Error("收到未知请求ID " + std::to_string(id) + " 的回复");
                return;
            }
            std::shared_ptr<RPCReq> req = awaiting->second.req;
            Deliver(RPCResp(req, data));
        } else if (!current) {
            // Pings, pongs and kills of a connection that is gone concern nobody.
        } else if (kind == "Ping") {
            JTokenPtr p = data["P"];
            JObjectPtr pong = JObject::New();
            pong->Set("T", "Pong");
            pong->Set("P", p->IsNone() ? JTokenPtr(nullptr) : p);  // null is written as null
            SendFrame(generation, pong);
        } else if (kind == "Pong") {
            const std::int64_t sent = data["P"]->AsLong();
            const auto nowMs =
                static_cast<std::int64_t>(std::floor(static_cast<double>(now) * 1000));
            Ping = static_cast<std::int32_t>(nowMs - sent);
        } else if (kind == "Kill") {
            JTokenPtr r = data["R"];
            std::optional<std::string> reason;
            if (r->IsString()) reason = r->AsString();
            if (WriteLog) Engine::Log::Info("服务器要求断开连接：" + reason.value_or(""));
            // The listener runs while the socket is still held. Close then queues the closed step,
            // which fails the waiting requests and applies the usual reconnect rules.
            OnServerKill(reason);
            Close();
        }
    } catch (const std::exception& e) {
        LogCaught("[WS] 收到数据格式异常：" + Shortened(plain), e);
    }
}

void WsClient::HandleIncoming(std::uint64_t generation, const JObjectPtr& data, bool needsReply) {
    // Throws when the id or action is missing or has the wrong type; the catch in Received logs it
    // and no handler runs.
    RPCReq req(data);
    if (needsReply) {
        // The reply goes back on the connection the request came on, or nowhere.
        Engine::Ref<WsClient> self(this);
        // Copies of the request keep this callback, so a handler may reply after it has returned.
        // The handle yields null once the client is destroyed, and the reply is then dropped.
        req.OnResp = [self, generation](const RPCResp& resp) {
            WsClient* client = self.Get();
            if (client == nullptr) return;
            if (client->WriteLog) LogReply("<<", *resp.Req, resp);
            RPCResp frame = resp;
            client->SendFrame(generation, frame.ToJson());
        };
    } else if (WriteLog) {
        Engine::Log::Info("[WS] << " + req.Action + " P:" + ParamText(req.Param));
    }
    OnRPCReq handler = Router.Get(req.Action);
    if (!handler) {
        // Answers a request only; for a push OnResp is empty and nothing is sent.
        req.RetError("RPC请求不支持");
        return;
    }
    try {
        handler(req);
    } catch (const std::exception& e) {
        LogCaught("RPC处理发生异常", e);
    }
}

void WsClient::ClosedStep(std::uint64_t generation, bool mayReconnect) {
    if (pendingClosed_.erase(generation) == 0)
        return;  // ran already (a close and the socket's own)
    // Fixed before any callback runs, because a callback below may start a new connection and
    // change connGeneration_.
    const bool current = generation == connGeneration_;
    if (current) {
        if (WriteLog) Engine::Log::Info(received_ ? "[WS] 连接已断开" : "[WS] 连接失败");
        lastPing = 0;
        lastRecv = 0;
        received_ = false;
        // Released before the requests fail, so a callback that sends sees the client as offline
        // and can start a fresh connection.
        ReleaseSocket();
    }
    std::vector<std::shared_ptr<RPCReq>> failing;
    for (const auto& [id, awaiting] : sendingReq) {
        // Requests sent on a newer connection are left waiting.
        if (awaiting.generation == generation) failing.push_back(awaiting.req);
    }
    for (const std::shared_ptr<RPCReq>& req : failing) {
        auto it = sendingReq.find(req->ID);
        if (it != sendingReq.end() && it->second.req == req) Fail(req, ERR_OFFLINE);
    }
    OnClosed();
    // A failed send above may have started the next attempt already.
    if (current && mayReconnect && enabled() && AutoReconnect && !socket_) {
        // connTry counts attempts since the last successful open. While it is below RECON_TRY the
        // next attempt comes after RECON_INTERVAL, then after RECON_INTERVAL2. Update makes the
        // attempt.
        reconnectAt_ = Now() + (connTry < RECON_TRY ? RECON_INTERVAL : RECON_INTERVAL2);
    }
}

void WsClient::RunPendingClosedSteps() {
    // Works on a copy, since each step erases its own entry and its callbacks may add a new one.
    // No reconnect is scheduled from here.
    const std::set<std::uint64_t> pending = pendingClosed_;
    for (std::uint64_t generation : pending)
        ClosedStep(generation, false);
}

// --- lifecycle ----------------------------------------------------------------------------------

void WsClient::OnDisable() {
    reconnectAt_.reset();
    // The next enable starts with the short reconnect interval again.
    connTry = 0;
    Close();
    // Run the closed steps now rather than at an enable that may never come.
    RunPendingClosedSteps();
}

void WsClient::OnDestroy() {
    Close();
    RunPendingClosedSteps();
    // Destroys the sockets without waiting for their closing handshakes. The actions left in the
    // inbox are dropped next, as no further drain is to act on them.
    closing_.clear();
    std::lock_guard lock(inbox_->mutex);
    inbox_->actions.clear();
}

// Registers the settings only; connection state such as the queue, generation and working keys
// stays out of reflection.
ENGINE_REFLECT(WsClient) {
    Engine::Class<WsClient, Engine::Behaviour>("ZPlugin.RPC.WsClient")
        .Field("URL", &WsClient::URL)
        .Field("EncryptKey", &WsClient::EncryptKey)
        .Field("EncryptIV", &WsClient::EncryptIV)
        .Field("AutoReconnect", &WsClient::AutoReconnect)
        .Field("AutoPing", &WsClient::AutoPing)
        .Field("WriteLog", &WsClient::WriteLog);
}

}  // namespace ZPlugin::RPC
