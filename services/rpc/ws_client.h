// A JSON remote-procedure client over one WebSocket connection.
//
// It sends requests that expect a reply and one-way pushes, routes the server's requests and
// pushes to handlers through `Router`, keeps the connection alive with pings, closes a connection
// that has gone quiet, fails requests that wait too long, reconnects by itself and can encipher
// every frame with AES (zero padding, Base64; both key and IV set, or neither). It is an engine
// script on a persistent object; its per-frame update is where everything the socket reports is
// handled, on the main thread.
//
// Threads: each connection attempt is its own Engine::WebSocket. Its handlers only append an
// action {connection generation, kind, text} to a locked queue; `Update` runs them. An action of
// an earlier connection never touches the current one: its replies still reach the requests sent
// on it, its closed step fails those requests and raises `OnClosed`, nothing more. A frame runs
// the socket actions present when it began (plus the closed steps the main thread adds
// meanwhile), so a flooding peer cannot hold the frame.
//
// Clock: `Time::realtimeSinceStartup` (not slowed by the game's time scale), for pings, time-outs
// and the reconnect delay alike. `WriteLog` lines carry parameters and results: off by default.
// The address is only ever logged in its loggable form; the key and IV never.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/net/web_socket.h"
#include "services/rpc/rpc_messages.h"
#include "services/rpc/rpc_router.h"

namespace ZPlugin::RPC {

class WsClient : public Engine::Behaviour {
public:
    // --- constants (seconds; RECON_TRY counts attempts)
    static constexpr float PING_INTERVAL = 1;
    static constexpr float PING_TIMEOUT = 30;
    static constexpr float REQ_TIMEOUT = 30;
    static constexpr float RECON_INTERVAL = 1;
    static constexpr int RECON_TRY = 30;
    static constexpr float RECON_INTERVAL2 = 30;
    static constexpr const char* ERR_OFFLINE = "与服务器的连接已断开";
    static constexpr const char* ERR_TIMEOUT = "请求超时";
    /// The largest frame accepted from the server; a bigger one closes the connection.
    static constexpr std::size_t MAX_FRAME_BYTES = 1 << 20;

    // --- settings (scene fields; set before Connect)
    /// "ws://" or "wss://" address of the server.
    std::string URL;
    std::string EncryptKey;
    std::string EncryptIV;
    bool AutoReconnect = true;
    bool AutoPing = true;
    bool WriteLog = false;

    // --- public state
    RPCRouter Router;
    Engine::Delegate<> OnConnected;
    Engine::Delegate<> OnClosed;
    /// The server's reason, or none when its "R" was not text.
    Engine::Delegate<const std::optional<std::string>&> OnServerKill;
    /// The last measured round trip in milliseconds; 0 until a pong arrives.
    std::int32_t Ping = 0;

    WsClient();
    ~WsClient() override;

    /// A new object "WsClient", kept across scene loads, carrying a new client.
    static WsClient* Create();

    void Connect();
    void Close();
    /// A socket exists and is open.
    bool IsConnected() const;

    /// A request, queued: one queued request awaits its reply at a time.
    void Req(const std::string& action, JObjectPtr param, OnRPCResp cb);
    /// A push, queued.
    void Push(const std::string& action, JObjectPtr param);
    /// A request sent at once; it counts as awaiting, so queued items wait for its reply too.
    void ReqNow(const std::string& action, JObjectPtr param, OnRPCResp cb);
    /// A push sent at once.
    void PushNow(const std::string& action, JObjectPtr param);

    /// PEM file of the authorities trusted for wss, for every client of the process; empty for
    /// the system's store.
    static void SetCertificateAuthorityFile(std::string path);
    static std::string CertificateAuthorityFile();

    /// Blocks until a socket action is queued or `limit` passes; for tests and tools that drive
    /// real sockets (the frame never waits). Returns whether an action is queued.
    bool WaitForSocketEvents(std::chrono::milliseconds limit);

    /// The id after `last`: 1 after INT32_MAX, skipping ids that still await a reply.
    static std::int32_t NextRequestId(std::int32_t last,
                                      const std::function<bool(std::int32_t)>& awaiting);

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class ActionKind { Opened, Message, Error, Closed };
    struct Action {
        Action() = default;
        Action(std::uint64_t g, ActionKind k, std::string t = {}, bool socket = true)
            : generation(g), kind(k), text(std::move(t)), fromSocket(socket) {}
        std::uint64_t generation = 0;
        ActionKind kind = ActionKind::Opened;
        std::string text;
        bool fromSocket = true;
        std::uint64_t sequence = 0;
    };
    // Shared with the socket handlers, which may outlive nothing but this.
    struct Inbox {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Action> actions;
        std::uint64_t nextSequence = 0;
        void Add(Action action);
    };
    struct Awaiting {
        std::shared_ptr<RPCReq> req;
        std::uint64_t generation = 0;
    };

    static float Now();
    std::shared_ptr<RPCReq> MakeReq(const std::string& action, JObjectPtr param, OnRPCResp cb);

    void CheckToSend();
    void Send(const std::shared_ptr<RPCReq>& req);
    void SendFrame(std::uint64_t generation, const JObjectPtr& frame);
    void Deliver(const RPCResp& resp);
    void Fail(const std::shared_ptr<RPCReq>& req, const char* error);

    void DrainActions();
    void Run(const Action& action);
    void Opened(std::uint64_t generation);
    void Received(std::uint64_t generation, const std::string& text);
    void HandleIncoming(std::uint64_t generation, const JObjectPtr& data, bool needsReply);
    void ClosedStep(std::uint64_t generation, bool mayReconnect);
    void RunPendingClosedSteps();
    void Refuse(const std::string& line);
    void ReleaseSocket();
    void DropClosedSockets();

    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::list<std::shared_ptr<RPCReq>> reqQueue;
    std::map<std::int32_t, Awaiting> sendingReq;

    std::unique_ptr<Engine::WebSocket> socket_;
    std::vector<Engine::WebSocket::Token> socketTokens_;
    /// Closed sockets finishing their closing handshake, unheard.
    std::vector<std::unique_ptr<Engine::WebSocket>> closing_;
    /// The generation of the latest connection started (0 before the first).
    std::uint64_t connGeneration_ = 0;
    /// Connections started whose closed step has not run yet.
    std::set<std::uint64_t> pendingClosed_;
    std::string key_, iv_;  // the cipher of the current connection; empty for plain frames

    std::int32_t nowReqID = 0;
    std::int32_t connTry = 0;
    float lastPing = 0;
    float lastRecv = 0;
    bool received_ = false;  // anything received on the current connection
    std::optional<float> reconnectAt_;

    bool checking_ = false;
    bool recheck_ = false;
};

}  // namespace ZPlugin::RPC
