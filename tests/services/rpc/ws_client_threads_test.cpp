// The WebSocket RPC client against an independent peer (tests/services/rpc_peer.py, python3 on
// loopback, started and stopped by each test). Frames run headless on the fake frame clock; between
// them the test waits for socket events, never for time.
#include "services/rpc/ws_client.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "tests/services/peer_process.h"

namespace RpcThreadsTest {

// Stands in for a request handler whose object dies. Fail has an empty body because the test looks
// at what the client logs and sends when the target is gone, not at what the handler does.
class Failing : public Engine::Behaviour {
public:
    void Fail(const ZPlugin::RPC::RPCReq&) {}
};

// The test registers this object with only the name "Chat" and a pointer to no particular method,
// so Fail has to be findable through reflection, with the invoke marker attached.
ENGINE_REFLECT(RpcThreadsTestTypes) {
    Engine::Class<Failing, Engine::Behaviour>("RpcThreadsTest.Failing")
        .Method("Fail", &Failing::Fail, {"req"}, {ZPlugin::RPC::RPCInvokeAttribute::Marker});
}

}  // namespace RpcThreadsTest

namespace {

using namespace std::chrono_literals;
using Engine::LogLevel;
using Testing::PeerProcess;
using ZPlugin::Data::Json::JObject;
using ZPlugin::Data::Json::JObjectPtr;
using ZPlugin::Data::Json::JTokenPtr;
using ZPlugin::RPC::RPCReq;
using ZPlugin::RPC::RPCResp;
using ZPlugin::RPC::WsClient;

// Both are sixteen bytes: a valid AES key length and the required IV length. The same pair goes to
// the peer's command line and to the client, and the cipher cases below repeat the texts, so a
// change here has to be made there too.
const std::string kKey = "K3y-0f-16-bytes!";
const std::string kIv = "iv-0f-16-bytes!!";

// Paths start at the source root from the build, so the tests do not depend on the directory they
// are run from.
std::string SourcePath(const std::string& relative) {
    return std::string(PARKING_SOURCE_DIR) + "/" + relative;
}

// A loopback port that refuses connections: bound, never listening.
class RefusingPort {
public:
    // The zeroed address leaves sin_port at 0, which asks the kernel for a free port; getsockname
    // then reads back the one it chose. If either call fails, port_ stays 0.
    RefusingPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // size is passed by value to bind but by pointer to getsockname, which reads it as the
        // buffer's capacity and writes back the length used.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    // The open descriptor is what reserves the port, so the object must outlive the connection
    // attempts aimed at it.
    ~RefusingPort() { close(fd_); }
    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// What one request's callback saw.
struct Outcome {
    // Separates "no callback yet" from "answered without an error"; in both states `error` is
    // empty.
    bool called = false;
    std::optional<std::string> error;
    bool netErr = false;
    // The reply's value as JSON text, empty both when there is no value and when the value is a
    // JSON none.
    std::string ret;
    // The ID the client gave the request, kept so that a test can look for it in a log message
    // later.
    std::int32_t id = 0;
};

// Tests start a peer, make a client and then drive frames by hand. Callbacks only record into the
// fixture's counters, outcomes and order list, and the test bodies check those between frames.
class WsClientTest : public ::testing::Test {
protected:
    // The certificate authority is static state of WsClient and would leak into later tests.
    // Resetting it here also covers a test that leaves early through a failed ASSERT.
    ~WsClientTest() override { WsClient::SetCertificateAuthorityFile({}); }

    // A second call replaces the earlier peer, so references to that one and URLs built from its
    // port go stale. The port check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    PeerProcess& StartPeer(std::vector<std::string> args = {}) {
        peer_ = std::make_unique<PeerProcess>(SourcePath("tests/services/rpc_peer.py"), args);
        EXPECT_NE(peer_->Port(), 0) << "the peer did not start";
        return *peer_;
    }
    // Needs a running peer: the port is read from the current peer_ at the time of the call.
    std::string Url(const std::string& path, const std::string& scheme = "ws") const {
        return scheme + "://127.0.0.1:" + std::to_string(peer_->Port()) + path;
    }

    // client_ moves to the newest client, and that is the one RunUntil waits on. Earlier clients
    // are not destroyed here and still bump the same opened_ and closed_ counters, so a test that
    // makes several has to count across them.
    WsClient& MakeClient(const std::string& url) {
        client_ = WsClient::Create();
        client_->URL = url;
        client_->AutoPing = false;  // tests that need pings turn them on
        client_->OnConnected.Add([this] { ++opened_; });
        client_->OnClosed.Add([this] { ++closed_; });
        return *client_;
    }
    // Connects and runs frames until the client has heard the open.
    WsClient& Connected(const std::string& url) {
        WsClient& client = MakeClient(url);
        // The counter may already be above zero. In the timeout test the second client starts with
        // opened_ at 1, so waiting for "at least one open" would return before it had connected.
        const int before = opened_;
        client.Connect();
        EXPECT_TRUE(RunUntil([&] { return opened_ > before; })) << "no open";
        return client;
    }

    // Frames of no time until `done` holds, waiting for socket events between them.
    bool RunUntil(const std::function<bool()>& done, int rounds = 400) {
        // With 50 ms per wait, the default 400 rounds give up after about 20 seconds without
        // events. The condition is checked before waiting, so one that already holds costs no
        // frame.
        for (int i = 0; i < rounds; ++i) {
            if (done()) return true;
            // Waits on the newest client, which must still be alive. The following step of zero
            // seconds handles what arrived without moving timeouts or reconnect delays forward.
            client_->WaitForSocketEvents(50ms);
            runner_.Step(0.0);
        }
        // The last round's frame may have made the condition true after its check at the top of
        // the loop.
        return done();
    }

    // Held by the fixture: a client torn down with the world still fails what awaits.
    Outcome* Await() {
        // Held through unique_ptr so that the returned address stays valid when the vector grows;
        // callbacks keep it as a raw pointer.
        outcomes_.push_back(std::make_unique<Outcome>());
        return outcomes_.back().get();
    }
    static ZPlugin::RPC::OnRPCResp Into(Outcome* o) {
        return [o](const RPCResp& r) {
            o->called = true;
            o->error = r.Error;
            o->netErr = r.IsNetErr;
            // A reply can lack a value or carry an explicit none; testing the pointer first keeps
            // the IsNone call from touching null.
            o->ret = r.Ret && !r.Ret->IsNone() ? r.Ret->ToString() : "";
            o->id = r.Req->ID;
        };
    }

    // A request (sent at once with `now`) that the peer has received; its outcome.
    Outcome* ReqSeen(WsClient& client, const std::string& action, bool now) {
        // No frame is stepped while waiting for the peer, so the request has to leave during the
        // call itself. With `now` false that holds only if nothing else awaits a reply; otherwise
        // the request would stay queued and the wait would run out.
        Outcome* outcome = Await();
        if (now) {
            client.ReqNow(action, nullptr, Into(outcome));
        } else {
            client.Req(action, nullptr, Into(outcome));
        }
        EXPECT_TRUE(peer_->WaitForLine("\"" + action + "\"", 20s)) << action;
        return outcome;
    }

    // The "A" of every request and push the peer received, in order.
    std::vector<std::string> PeerActions() {
        std::vector<std::string> actions;
        for (const std::string& line : peer_->Lines()) {
            // The peer prints received frames as "recv " followed by JSON. Other lines are
            // skipped, and substr(5) drops the prefix.
            if (line.rfind("recv ", 0) != 0) continue;
            JObjectPtr frame = JObject::Parse(line.substr(5));
            // Pings, pongs and responses are left out, which keeps the list to what the tests sent
            // by name.
            std::string kind = frame["T"]->OptString();
            if (kind == "Req" || kind == "Push") actions.push_back(frame["A"]->OptString());
        }
        return actions;
    }

    // The world goes first: what its teardown calls back still finds these.
    Engine::Log::Capture log_;
    std::unique_ptr<PeerProcess> peer_;
    std::vector<std::unique_ptr<Outcome>> outcomes_;
    std::vector<std::string> order_;
    int opened_ = 0;
    int closed_ = 0;
    // Members are destroyed in reverse order of declaration, so the runner goes before everything
    // above it. State that a callback writes to belongs above this line.
    Engine::HeadlessRunner runner_;
    WsClient* client_ = nullptr;
};

// Requests to "/hold" stay unanswered until Peer.Release arrives, which lets the test decide when
// the queue may move and compare the order on the wire.
TEST_F(WsClientTest, OneQueuedRequestAwaitsAtATimeAndPushesFollowTheirRequest) {
    StartPeer();
    WsClient& client = Connected(Url("/hold"));
    // The list lives in the fixture because these callbacks may still fire during teardown if an
    // ASSERT ends the test early.
    std::vector<std::string>& order = order_;
    auto note = [this](std::string tag) {
        return [this, tag](const RPCResp&) { order_.push_back(tag); };
    };
    // Of these five calls only T.a can go out at first. T.p1 and T.b wait for its reply, T.p2 and
    // T.c for the reply to T.b.
    client.Req("T.a", JObject::Parse(R"({"n":1})"), note("a"));
    client.Push("T.p1", nullptr);
    client.Req("T.b", nullptr, note("b"));
    client.Push("T.p2", nullptr);
    client.Req("T.c", nullptr, note("c"));
    // Each release lets the peer answer what it holds; only then may the next request go.
    std::size_t answered = 0;
    for (const char* next : {"\"T.a\"", "\"T.b\"", "\"T.c\""}) {
        ASSERT_TRUE(peer_->WaitForLine(next, 20s)) << next;
        // PushNow goes past the queue. A plain Push would wait behind the very reply it is meant
        // to release.
        client.PushNow("Peer.Release", nullptr);
        ++answered;
        ASSERT_TRUE(RunUntil([&] { return order.size() == answered; })) << next;
    }
    // ReqNow counts as awaiting: the queued request after it waits for its reply.
    client.ReqNow("T.now", nullptr, note("now"));
    client.Req("T.after", nullptr, note("after"));
    ASSERT_TRUE(peer_->WaitForLine("\"T.now\"", 20s));
    client.PushNow("Peer.Release", nullptr);
    ASSERT_TRUE(RunUntil([&] { return order.size() == 4; }));
    ASSERT_TRUE(peer_->WaitForLine("\"T.after\"", 20s));
    client.PushNow("Peer.Release", nullptr);
    ASSERT_TRUE(RunUntil([&] { return order.size() == 5; }));

    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "now", "after"}));
    // T.p1 comes after the first Release although it was pushed before it: a queued push goes only
    // once the request ahead of it is answered. T.b then follows without waiting, since a push has
    // no reply.
    EXPECT_EQ(PeerActions(),
              (std::vector<std::string>{"T.a", "Peer.Release", "T.p1", "T.b", "Peer.Release",
                                        "T.p2", "T.c", "Peer.Release", "T.now", "Peer.Release",
                                        "T.after", "Peer.Release"}));
    EXPECT_EQ(log_.Count(LogLevel::Info), 0u) << "WriteLog is off by default: " << log_.Text();
}

// Walks one client through three ways of losing a request: sent while offline, pending at a Close,
// and pending when the client is disabled. The open and close counts run on through all of them.
TEST_F(WsClientTest, OfflineRequestsFailAtOnceAndClosingFailsWhatAwaits) {
    StartPeer();
    WsClient& client = MakeClient(Url("/hold"));
    EXPECT_TRUE(client.AutoReconnect);
    EXPECT_FALSE(client.WriteLog);
    // Not connected: the queued requests fail at once, one after the other, and a connect starts.
    Outcome* first = Await();
    Outcome* second = Await();
    client.Req("T.a", nullptr, Into(first));
    client.Req("T.b", nullptr, Into(second));
    // No frame has run since the two calls, so both callbacks were invoked from inside Req.
    EXPECT_TRUE(first->called && second->called);
    EXPECT_EQ(first->error, WsClient::ERR_OFFLINE);
    EXPECT_TRUE(first->netErr && second->netErr);
    ASSERT_TRUE(RunUntil([&] { return opened_ == 1; })) << "the failed send started a connect";

    // A close fails everything that awaits a reply, in its closed step.
    Outcome* held1 = ReqSeen(client, "T.c", true);
    Outcome* held2 = ReqSeen(client, "T.d", true);
    client.Close();
    EXPECT_FALSE(held1->called) << "the closed step runs in the frame";
    runner_.Step(0.0);
    EXPECT_TRUE(held1->called && held2->called);
    EXPECT_EQ(held2->error, WsClient::ERR_OFFLINE);
    EXPECT_EQ(closed_, 1);

    // Disabling runs the closed step at once and schedules no reconnect.
    runner_.Step(1.0);  // the reconnect after the close
    // This is the second open; the first came from the connect that the failed requests had
    // started.
    ASSERT_TRUE(RunUntil([&] { return opened_ == 2; }));
    Outcome* held3 = Await();
    client.ReqNow("T.e", nullptr, Into(held3));
    // Unlike Close, whose callbacks wait for the next frame, this has to fail held3 before
    // returning; no step lies between the call and the check.
    client.SetEnabled(false);
    EXPECT_TRUE(held3->called);
    EXPECT_EQ(held3->error, WsClient::ERR_OFFLINE);
    EXPECT_EQ(closed_, 2);
    // Five seconds is well past the one-second reconnect delay, so a scheduled attempt would have
    // begun here and shown up as a socket event.
    runner_.Step(5.0);
    EXPECT_FALSE(client.WaitForSocketEvents(100ms));
    EXPECT_FALSE(client.IsConnected());
    client.Connect();  // enables the client again
    EXPECT_TRUE(client.enabled());
    ASSERT_TRUE(RunUntil([&] { return opened_ == 3; }));
    EXPECT_EQ(closed_, 2) << "the disabled connection's closed step ran once";
}

// Both limits are 30 seconds and are approached the same way: 29.9 seconds must change nothing,
// and 0.1 more must trip the limit.
TEST_F(WsClientTest, SlowRepliesTimeOutAndQuietConnectionsAreClosed) {
    StartPeer();
    WsClient& client = Connected(Url("/hold"));
    Outcome* slow = ReqSeen(client, "T.slow", false);
    runner_.Step(29.9);
    EXPECT_FALSE(slow->called);
    runner_.Step(0.1);
    ASSERT_TRUE(slow->called);
    EXPECT_EQ(slow->error, WsClient::ERR_TIMEOUT);
    EXPECT_TRUE(slow->netErr);
    // The late reply finds nothing awaiting it.
    client.PushNow("Peer.Release", nullptr);
    const std::string unknown = "收到未知请求ID " + std::to_string(slow->id) + " 的回复";
    ASSERT_TRUE(RunUntil([&] { return log_.Contains(LogLevel::Error, unknown); })) << log_.Text();
    EXPECT_TRUE(client.IsConnected());
    // Removed before StartPeer replaces its peer; a surviving client would see that connection
    // drop and go on changing the shared counters. The zero-time step lets the destruction take
    // effect.
    Engine::Destroy(&client.sceneObject());
    runner_.Step(0.0);

    // A peer that never said anything is never taken for dead; one that went quiet is.
    StartPeer();
    WsClient& quiet = Connected(Url("/silent"));
    quiet.AutoPing = true;
    // Sixty seconds is twice the silence limit, so the connection would be closed here if the
    // limit ran from the open and not from the first frame received.
    for (int i = 0; i < 60; ++i)
        runner_.Step(1.0);
    EXPECT_TRUE(quiet.IsConnected());
    bool said = false;
    quiet.Router.Register("Peer.Said", [&](const RPCReq&) { said = true; });
    // Makes the peer speak once. From that frame on, the silence limit applies.
    quiet.PushNow("Peer.Say", nullptr);
    ASSERT_TRUE(RunUntil([&] { return said; }));
    runner_.Step(29.9);
    EXPECT_TRUE(quiet.IsConnected());
    EXPECT_FALSE(log_.Contains(LogLevel::Error, "[WS] 心跳超时，连接断开"));
    runner_.Step(0.1);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "[WS] 心跳超时，连接断开"));
    EXPECT_FALSE(quiet.IsConnected());
}

// Lets the peer send requests, a push and pings, then compares everything it got back line by
// line, so an extra or misplaced frame fails the test as well.
TEST_F(WsClientTest, ServerRequestsReachTheirHandlersAndPingsAreAnswered) {
    StartPeer();
    WsClient& client = MakeClient("");
    client.URL = Url("/serverreq");
    std::vector<std::string> notes;
    client.Router.Register("Chat", "Send", [](const RPCReq& req) {
        auto ret = JObject::New();
        ret->Set("echo", req.Param["text"]);
        req.RetSuccess(ret);
    });
    client.Router.Register("Chat.Note", [&](const RPCReq& req) {
        notes.push_back(req.Param->ToString());
        // Answering a push must be harmless: the handler calls RetSuccess as it would for a
        // request, and the expected lines below hold no trace of this text.
        req.RetSuccess(JTokenPtr("a push has nobody to answer"));
    });
    // A handler whose object has died throws; the client logs it and sends nothing.
    auto* failing = Engine::SceneObject::Create("Failing")->AddComponent<RpcThreadsTest::Failing>();
    client.Router.Register("Chat", *failing);
    Engine::Destroy(&failing->sceneObject());
    client.Connect();
    // The peer's last frame is the ping without "P": once its pong is back, all were handled.
    ASSERT_TRUE(RunUntil([&] { return peer_->WaitForLine(R"("P":null)", 0ms); }));
    client.PushNow("Peer.End", nullptr);  // everything the handlers sent comes before this
    ASSERT_TRUE(peer_->WaitForLine("Peer.End", 20s));

    std::vector<std::string> received;
    for (const std::string& line : peer_->Lines())
        received.push_back(line);
    // The request to the destroyed handler has no line here, while the unsupported one gets an
    // error reply. ID 1 appears twice because the first is the peer's number echoed back and the
    // last is the client's own.
    EXPECT_EQ(received, (std::vector<std::string>{
                            R"(recv {"ID":1,"P":{"echo":"hi"},"T":"Resp"})",
                            R"(recv {"E":"RPC请求不支持","ID":3,"T":"Resp"})",
                            R"(recv {"P":123,"T":"Pong"})",
                            R"(recv {"P":null,"T":"Pong"})",
                            R"(recv {"A":"Peer.End","ID":1,"T":"Push"})",
                        }));
    EXPECT_EQ(notes, std::vector<std::string>{R"({"n":1})"});
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "RPC处理发生异常"));
    EXPECT_TRUE(log_.Contains(LogLevel::Exception, "destroyed"));
}

TEST_F(WsClientTest, APongMeasuresTheRoundTrip) {
    StartPeer();
    WsClient& client = Connected(Url("/echo"));
    EXPECT_EQ(client.Ping, 0);
    client.AutoPing = true;
    runner_.Step(1.0);  // sends a ping
    ASSERT_TRUE(peer_->WaitForLine("\"Ping\"", 20s));
    // Waits until the pong is at the socket but runs no frame, so it stays unread while the clock
    // stands still.
    ASSERT_TRUE(client.WaitForSocketEvents(20s));
    // The step moves the clock by 0.25 s before the pong is handled, giving 250 ms however long
    // the real exchange took. The tolerance of 1 allows for rounding.
    runner_.Step(0.25);  // the pong is read a quarter second of clock later
    EXPECT_NEAR(client.Ping, 250, 1);
}

TEST_F(WsClientTest, EncipheredFramesBothWaysAndHalfACipherIsRefused) {
    StartPeer({"--key", kKey, "--iv", kIv});
    WsClient& client = MakeClient(Url("/echo"));
    client.EncryptKey = kKey;
    client.EncryptIV = kIv;
    // Logging is turned on so that the search for key material at the end also covers the lines
    // written about traffic.
    client.WriteLog = true;
    client.Connect();
    ASSERT_TRUE(RunUntil([&] { return opened_ == 1; }));
    Outcome* echo = Await();
    client.Req("Echo.Say", JObject::Parse(R"({"msg":"中文 text"})"), Into(echo));
    ASSERT_TRUE(RunUntil([&] { return echo->called; }));
    EXPECT_FALSE(echo->error);
    EXPECT_EQ(echo->ret, R"({"msg":"\u4E2D\u6587 text"})");  // our writer escapes non-ASCII
    ASSERT_TRUE(peer_->WaitForLine(R"("P":{"msg":"中文 text"})", 20s)) << "the peer read our frame";
    EXPECT_TRUE(
        log_.Contains(LogLevel::Info, R"([WS] >> Echo.Say P:{"msg":"\u4E2D\u6587 text"} -> E: R:)"))
        << log_.Text();

    struct Case {
        const char* key;
        const char* iv;
        const char* error;
    };
    // Two cases set only half of the pair and two have a wrong length: "short-key" is 9 bytes and
    // "iv" is 2. The messages give the length but not the value.
    for (const Case& c : std::vector<Case>{
             {"K3y-0f-16-bytes!", "",
              "[WS] EncryptKey and EncryptIV must both be set or both be empty"},
             {"", "iv-0f-16-bytes!!",
              "[WS] EncryptKey and EncryptIV must both be set or both be empty"},
             {"short-key", "iv-0f-16-bytes!!", "[WS] AES key must be 16, 24 or 32 bytes, not 9"},
             {"K3y-0f-16-bytes!", "iv", "[WS] AES IV must be 16 bytes, not 2"},
         }) {
        WsClient& refused = MakeClient(Url("/echo"));
        refused.EncryptKey = c.key;
        refused.EncryptIV = c.iv;
        refused.Connect();
        // Checked without a frame in between: Connect itself has to log the reason and disable the
        // client, so that a bad cipher is not retried.
        EXPECT_TRUE(log_.Contains(LogLevel::Error, c.error)) << c.error;
        EXPECT_FALSE(refused.enabled());
        EXPECT_FALSE(refused.IsConnected());
    }
    for (const std::string& secret : {kKey, kIv, std::string("short-key")})
        EXPECT_FALSE(log_.AnyContains(secret)) << "the cipher material was logged";
}

TEST_F(WsClientTest, UnreadableFramesAreLoggedAndTheConnectionStays) {
    StartPeer({"--key", kKey, "--iv", kIv});
    WsClient& client = MakeClient(Url("/garbage"));
    client.EncryptKey = kKey;
    client.EncryptIV = kIv;
    client.Connect();
    const char* kBad = "[WS] 收到数据格式异常：";
    auto badCount = [&] {
        std::size_t n = 0;
        // rfind with position 0 is a starts-with test, so an entry counts only if the message
        // begins with the prefix. The comparison adds 1 or 0.
        for (const Engine::LogEntry& e : log_.Entries())
            n += e.level == LogLevel::Error && e.text.rfind(kBad, 0) == 0;
        return n;
    };
    ASSERT_TRUE(RunUntil([&] { return badCount() == 8; })) << log_.Text();
    // Valid JSON is not enough. Among these are an array, a frame without "T", one whose "T" is a
    // number, a response whose ID is text, and a request that names no action.
    for (const char* shown :
         {"not json", "[1,2]", "{\"ID\":1}", "{\"T\":5}", "{\"T\":\"Resp\",\"ID\":\"7\"}",
          "{\"T\":\"Pong\",\"P\":\"x\"}", "{\"T\":\"Req\",\"ID\":8}", "%%% not base64 %%%"}) {
        EXPECT_TRUE(log_.Contains(LogLevel::Error, std::string(kBad) + shown)) << shown;
    }
    EXPECT_EQ(log_.Count(LogLevel::Exception), 8u) << "each followed by its error";
    Outcome* echo = Await();
    client.Req("Echo.Say", JObject::Parse(R"({"ok":true})"), Into(echo));
    ASSERT_TRUE(RunUntil([&] { return echo->called; }));
    EXPECT_EQ(echo->ret, R"({"ok":true})");
    // One open and no close show that the echo above used the original connection, not a quick
    // reconnect.
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(closed_, 0);
}

TEST_F(WsClientTest, AKillClosesAndTheClientComesBackASecondLater) {
    for (const char* path : {"/kill", "/kill?bad"}) {
        StartPeer();
        // The counts expected below, one close and two opens, are per pass, so they start again
        // from zero for the second path.
        opened_ = closed_ = 0;
        WsClient& client = Connected(Url(path));
        std::vector<std::optional<std::string>> reasons;
        client.OnServerKill.Add([&](const std::optional<std::string>& r) { reasons.push_back(r); });
        client.PushNow("Peer.Hello", nullptr);
        ASSERT_TRUE(RunUntil([&] { return closed_ == 1; })) << path;
        ASSERT_EQ(reasons.size(), 1u);
        if (std::string(path) == "/kill") {
            EXPECT_EQ(reasons[0], "maintenance");
        } else {
            EXPECT_FALSE(reasons[0]) << "a reason that is not text is none";
        }
        // 0.9 s is short of the delay and must cause no socket activity; the 0.1 s after it
        // completes the second and starts the attempt.
        runner_.Step(0.9);
        EXPECT_FALSE(client.WaitForSocketEvents(100ms)) << "no reconnect before the second";
        runner_.Step(0.1);
        ASSERT_TRUE(RunUntil([&] { return opened_ == 2; })) << path;
        Engine::Destroy(&client.sceneObject());
        runner_.Step(0.0);
    }
}

TEST_F(WsClientTest, ReconnectsEverySecondForThirtyAttemptsThenEveryThirtySeconds) {
    RefusingPort refusing;
    StartPeer();
    WsClient& client = MakeClient(refusing.Url());
    // Steps the clock by `steps` one at a time until the next failed attempt; its clock time.
    auto nextFailure = [&](const std::vector<double>& steps) -> double {
        // Failed attempts are recognised by the closed count going up, so the refused connection
        // must raise OnClosed even though it never opened.
        const int before = closed_;
        double elapsed = 0;
        for (double step : steps) {
            runner_.Step(step);
            elapsed += step;
            // A failure may already be handled within the step. If not, the short wait below tells
            // whether an attempt is under way; without an event the next clock step follows.
            if (closed_ > before) return elapsed;
            if (client.WaitForSocketEvents(150ms)) {
                // Finishes the attempt in frames of zero time, so `elapsed` remains the clock time
                // at which it began.
                if (RunUntil([&] { return closed_ > before; })) return elapsed;
            }
        }
        // No attempt failed within the given steps; -1 cannot equal an expected delay.
        return -1;
    };
    client.Connect();
    ASSERT_TRUE(RunUntil([&] { return closed_ == 1; }));
    // The second half-second step reaches 1.0, where the attempt is due. The third is there so
    // that a late one reports 1.5. Halves are exact in binary, which makes comparing doubles for
    // equality sound.
    for (int attempt = 2; attempt <= 30; ++attempt)
        ASSERT_EQ(nextFailure({0.5, 0.5, 0.5}), 1.0) << "attempt " << attempt;
    EXPECT_EQ(nextFailure({29.5, 0.5, 0.5}), 30.0) << "after thirty attempts";
    EXPECT_EQ(nextFailure({29.5, 0.5, 0.5}), 30.0);

    // A successful open resets the count.
    client.URL = Url("/echo");
    // The long delay is in force by now, so a full 30 seconds must pass before the new URL is
    // tried.
    runner_.Step(30.0);
    ASSERT_TRUE(RunUntil([&] { return opened_ == 1; }));
    // Set before closing, so that the reconnect goes to the refusing port again.
    client.URL = refusing.Url();
    client.Close();
    // Runs the closed step of this Close first; otherwise nextFailure would count it as a failed
    // attempt.
    runner_.Step(0.0);
    EXPECT_EQ(nextFailure({0.5, 0.5, 0.5}), 1.0);
    EXPECT_EQ(nextFailure({0.5, 0.5, 0.5}), 1.0);
}

TEST_F(WsClientTest, AnOldConnectionsCloseLeavesTheNewOneAlone) {
    StartPeer();
    WsClient& client = Connected(Url("/hold"));
    Outcome* old = ReqSeen(client, "T.old", true);
    client.Close();
    // Two connections overlap here: the old one's closed step must fail T.old and count one close
    // without touching the new connection or scheduling a reconnect.
    client.Connect();  // the same frame: the old closed step is still queued
    ASSERT_TRUE(RunUntil([&] { return opened_ == 2; }));
    EXPECT_TRUE(old->called);
    EXPECT_EQ(old->error, WsClient::ERR_OFFLINE);
    EXPECT_EQ(closed_, 1);
    EXPECT_TRUE(client.IsConnected());

    Outcome* fresh = ReqSeen(client, "T.new", true);
    // Five seconds is enough for a stray one-second reconnect to show. T.new staying unanswered
    // shows that the old close did not fail it.
    for (int i = 0; i < 5; ++i)
        runner_.Step(1.0);
    EXPECT_FALSE(fresh->called);
    EXPECT_TRUE(client.IsConnected());
    client.PushNow("Peer.Release", nullptr);
    ASSERT_TRUE(RunUntil([&] { return fresh->called; }));
    EXPECT_FALSE(fresh->error);
    EXPECT_EQ(opened_, 2);
    EXPECT_EQ(closed_, 1);
}

TEST_F(WsClientTest, AFloodingPeerCannotHoldTheFrame) {
    StartPeer();
    WsClient& client = MakeClient(Url("/flood?n=20000"));
    std::vector<int> ticks;
    client.Router.Register("Flood.Tick",
                           [&](const RPCReq& req) { ticks.push_back(req.Param["n"]->AsInt()); });
    client.Connect();
    int framesWithTicks = 0;
    std::size_t last = 0;
    // RunUntil calls this between frames, so a changed size means that the frame just run
    // delivered ticks. The round limit is raised because the flood may be spread over many frames.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (ticks.size() != last) ++framesWithTicks;
            last = ticks.size();
            return ticks.size() == 20000;
        },
        20000));
    EXPECT_GT(framesWithTicks, 1) << "a frame runs only what had arrived when it began";
    // Consecutive numbers from 0 prove that nothing was lost, repeated or reordered when the
    // backlog was split between frames.
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(ticks[i], i);
    EXPECT_TRUE(client.IsConnected());
}

// The oversized frame must cost the connection and not reach its handler, while the usual
// one-second reconnect still applies.
TEST_F(WsClientTest, AFrameOverTheLimitClosesTheConnection) {
    StartPeer();
    WsClient& client = MakeClient(Url("/big"));
    bool blob = false;
    client.Router.Register("Big.Blob", [&](const RPCReq&) { blob = true; });
    client.Connect();
    ASSERT_TRUE(RunUntil([&] { return closed_ == 1; }));
    EXPECT_EQ(opened_, 1);
    runner_.Step(1.0);
    ASSERT_TRUE(RunUntil([&] { return opened_ == 2; })) << "reconnected";
    EXPECT_FALSE(blob);
}

TEST_F(WsClientTest, OnlyWellFormedWsAndWssAddressesConnect) {
    StartPeer();
    // The upper-case scheme checks that it is matched without regard to case.
    WsClient& plain = MakeClient("WS://127.0.0.1:" + std::to_string(peer_->Port()) + "/echo");
    plain.Connect();
    ASSERT_TRUE(RunUntil([&] { return opened_ == 1; }));

    PeerProcess tls(SourcePath("tests/services/rpc_peer.py"),
                    {"--tls", SourcePath("tests/engine/net/data/server.pem"),
                     SourcePath("tests/engine/net/data/server.key")});
    ASSERT_NE(tls.Port(), 0);
    // Has to be set before the secure client connects, since the test server's certificate is
    // checked against this authority.
    WsClient::SetCertificateAuthorityFile(SourcePath("tests/engine/net/data/ca.pem"));
    WsClient& secure = MakeClient("wss://127.0.0.1:" + std::to_string(tls.Port()) + "/echo");
    secure.Connect();
    ASSERT_TRUE(RunUntil([&] { return opened_ == 2; }));
    Outcome* echo = Await();
    secure.Req("Echo.Say", JObject::Parse(R"({"tls":1})"), Into(echo));
    ASSERT_TRUE(RunUntil([&] { return echo->called; }));
    EXPECT_EQ(echo->ret, R"({"tls":1})");

    struct Case {
        const char* url;
        const char* logged;
    };
    for (const Case& c : std::vector<Case>{
             {"http://127.0.0.1:1/", "http://127.0.0.1:1"},
             {"", "<address>"},
             {"ws://user:secret@h/", "ws://h"},
             {"ws:// h", "<address>"},
             {"ws://h:port/", "ws://h:port"},
             {"ws://[::1/", "ws://[::1"},
             {"ws://127.0.0.1:1/path?token=sentinel", nullptr},  // well formed: no error
         }) {
        WsClient& client = MakeClient(c.url);
        // Cleared per case so that an earlier address's error cannot satisfy the check.
        log_.Clear();
        client.Connect();
        if (c.logged == nullptr) {
            EXPECT_EQ(log_.Count(LogLevel::Error), 0u) << log_.Text();
            EXPECT_TRUE(client.enabled());
            // This address is accepted, so its client stays enabled and would go on trying to
            // connect; the others were disabled by Connect.
            Engine::Destroy(&client.sceneObject());
            continue;
        }
        EXPECT_TRUE(log_.Contains(LogLevel::Error, std::string("[WS] URL错误:") + c.logged))
            << c.url << "\n"
            << log_.Text();
        EXPECT_FALSE(client.enabled()) << c.url;
        EXPECT_FALSE(log_.AnyContains("secret"));
    }
    // Lets the last client's destruction run before the log is searched, so that messages from its
    // teardown are covered too. The token was in the last case, after the final Clear.
    runner_.Step(0.0);
    EXPECT_FALSE(log_.AnyContains("sentinel"));
}

}  // namespace
