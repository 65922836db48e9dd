// The WebSocket client against an independent peer (python3-websockets, started and stopped by
// each test on loopback): connect, send, receive, server close, failures, connect time-out,
// reconnect, wss verification, and the threading promises (synchronous unsubscribe, a handler
// destroying its own connection).
#include "engine/net/web_socket.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/engine/net/loopback_http_server.h"
#include "tests/services/peer_process.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using Testing::TestDataPath;

// The python peer, through the shared peer support.
class Peer {
public:
    explicit Peer(bool tls = false)
        : process_(std::string(PARKING_SOURCE_DIR) + "/tests/engine/net/ws_peer.py",
                   tls ? std::vector<std::string>{"--tls", TestDataPath("server.pem"),
                                                  TestDataPath("server.key")}
                       : std::vector<std::string>{}) {}
    std::string Url(const std::string& path, bool tls = false) const {
        return std::string(tls ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(Port()) + path;
    }
    int Port() const { return process_.Port(); }

private:
    ::Testing::PeerProcess process_;
};

// Collects the events of one socket as lines ("open", "msg:x", "close:1000:", "error:...").
class Recorder {
public:
    void Attach(WebSocket& socket) {
        socket.OnOpen([this] { Add("open"); });
        socket.OnMessage([this](const std::string& text) { Add("msg:" + text); });
        socket.OnClose([this](int code, const std::string& reason) {
            Add("close:" + std::to_string(code) + ":" + reason);
        });
        socket.OnError([this](const std::string&) { Add("error"); });
    }
    void Add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        changed_.notify_all();
    }
    // Real sockets: a generous deadline, never a fixed pause.
    bool WaitFor(const std::string& line) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, [&] {
            return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
        });
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

TEST(WebSocket, SendsReceivesAndClosesInOrder) {
    Peer peer;
    ASSERT_NE(peer.Port(), 0);
    WebSocket socket(peer.Url("/echo"));
    Recorder events;
    events.Attach(socket);
    EXPECT_EQ(socket.GetState(), WebSocket::State::Idle);
    EXPECT_THROW(socket.Close(1006), std::invalid_argument) << "1006 is never sent";
    EXPECT_THROW(socket.Close(1000, std::string(124, 'x')), std::invalid_argument);
    // Sent while connecting: goes out once open, in order, one write at a time.
    for (int i = 0; i < 200; ++i)
        socket.Send("n" + std::to_string(i));
    socket.Connect();
    ASSERT_TRUE(events.WaitFor("msg:n199"));
    EXPECT_EQ(socket.GetState(), WebSocket::State::Open);
    socket.Send("\xE4\xB8\xAD text");
    ASSERT_TRUE(events.WaitFor("msg:\xE4\xB8\xAD text"));
    socket.Close(1000, "finished");
    ASSERT_TRUE(events.WaitFor("close:1000:finished")) << testing::PrintToString(events.Lines());
    EXPECT_EQ(socket.GetState(), WebSocket::State::Closed);
    EXPECT_FALSE(socket.Send("late"));

    std::vector<std::string> expected{"open"};
    for (int i = 0; i < 200; ++i)
        expected.push_back("msg:n" + std::to_string(i));
    expected.push_back("msg:\xE4\xB8\xAD text");
    expected.push_back("close:1000:finished");
    EXPECT_EQ(events.Lines(), expected);
    EXPECT_THROW(socket.Connect(), std::logic_error);
}

TEST(WebSocket, ReceivesPushesAndTheServersClose) {
    Peer peer;
    WebSocket socket(peer.Url("/close"));
    Recorder events;
    events.Attach(socket);
    socket.Connect();
    ASSERT_TRUE(events.WaitFor("open"));
    socket.Send("bye");
    ASSERT_TRUE(events.WaitFor("close:4001:done"));
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"open", "close:4001:done"}));

    WebSocket pushed(peer.Url("/push"));
    Recorder pushes;
    pushes.Attach(pushed);
    pushed.Connect();
    ASSERT_TRUE(pushes.WaitFor("msg:second"));
    EXPECT_EQ(pushes.Lines(), (std::vector<std::string>{"open", "msg:welcome", "msg:second"}));
}

TEST(WebSocket, ReconnectIsANewObjectAndTheOldOneStaysQuiet) {
    Peer peer;
    auto first = std::make_unique<WebSocket>(peer.Url("/close"));
    Recorder old;
    old.Attach(*first);
    first->Connect();
    ASSERT_TRUE(old.WaitFor("open"));
    first->Send("bye");
    ASSERT_TRUE(old.WaitFor("close:4001:done"));

    WebSocket second(peer.Url("/echo"));
    Recorder now;
    now.Attach(second);
    EXPECT_GT(second.Generation(), first->Generation());
    second.Connect();
    second.Send("again");
    ASSERT_TRUE(now.WaitFor("msg:again"));
    first.reset();
    EXPECT_EQ(old.Lines().size(), 2u);
}

TEST(WebSocket, FailuresRaiseAnErrorThenTheClosedEvent) {
    // A port with nothing listening.
    int closedPort;
    {
        Peer gone;
        closedPort = gone.Port();
    }
    WebSocket refused("ws://127.0.0.1:" + std::to_string(closedPort) + "/echo");
    Recorder events;
    events.Attach(refused);
    refused.Connect();
    ASSERT_TRUE(events.WaitFor("close:1006:"));
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"error", "close:1006:"}));

    // An HTTP server that answers the upgrade with a plain page.
    Testing::LoopbackHttpServer http;
    http->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("no", "text/plain");
    });
    std::string base = http.Start();
    WebSocket wrongPeer("ws://127.0.0.1:" + std::to_string(http.Port()) + "/");
    Recorder wrong;
    wrong.Attach(wrongPeer);
    wrongPeer.Connect();
    ASSERT_TRUE(wrong.WaitFor("close:1006:"));
    EXPECT_EQ(wrong.Lines(), (std::vector<std::string>{"error", "close:1006:"}));
}

TEST(WebSocket, ConnectTimesOutWhenTheHandshakeNeverAnswers) {
    // A listening socket that never accepts: the TCP connection is made, the upgrade never
    // answered.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);

    WebSocketOptions options;
    options.connectTimeoutSeconds = 0.2;
    WebSocket socket("ws://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", options);
    Recorder events;
    std::string error;
    socket.OnError([&](const std::string& e) { error = e; });
    events.Attach(socket);
    socket.Connect();
    ASSERT_TRUE(events.WaitFor("close:1006:"));
    EXPECT_EQ(error, WebSocket::kConnectTimeoutError);
    EXPECT_EQ(socket.GetState(), WebSocket::State::Closed);
    close(listener);
}

TEST(WebSocket, SecureSocketsVerifyThePeer) {
    Peer peer(true);
    ASSERT_NE(peer.Port(), 0);
    WebSocketOptions trusted;
    trusted.certificateAuthorityFile = TestDataPath("ca.pem");
    WebSocket good(peer.Url("/echo", true), trusted);
    Recorder events;
    events.Attach(good);
    good.Connect();
    good.Send("over tls");
    ASSERT_TRUE(events.WaitFor("msg:over tls"));

    // The system's store does not know the test authority.
    WebSocket untrusting(peer.Url("/echo", true));
    Recorder refused;
    refused.Attach(untrusting);
    untrusting.Connect();
    ASSERT_TRUE(refused.WaitFor("close:1006:"));
    EXPECT_EQ(refused.Lines(), (std::vector<std::string>{"error", "close:1006:"}));

    // The certificate names 127.0.0.1 and localhost, not this address.
    WebSocket wrongName("wss://127.0.0.2:" + std::to_string(peer.Port()) + "/echo", trusted);
    Recorder misnamed;
    misnamed.Attach(wrongName);
    wrongName.Connect();
    ASSERT_TRUE(misnamed.WaitFor("close:1006:"));
    EXPECT_EQ(misnamed.Lines().front(), "error");
}

TEST(WebSocket, UnsubscribeIsSynchronous) {
    Peer peer;
    WebSocket socket(peer.Url("/flood"));
    std::atomic<bool> unsubscribed = false;
    std::atomic<bool> ranAfter = false;
    std::atomic<int> seen = 0;
    Recorder events;
    WebSocket::Token token = socket.OnMessage([&](const std::string&) {
        if (unsubscribed) ranAfter = true;
        ++seen;
    });
    std::atomic<int> later = 0;
    socket.OnMessage([&](const std::string&) {
        if (unsubscribed && ++later == 200) events.Add("later");
    });
    socket.OnMessage([&](const std::string& text) {
        if (text == "m100") events.Add("flowing");
    });
    socket.Connect();
    ASSERT_TRUE(events.WaitFor("flowing"));
    socket.Unsubscribe(token);
    unsubscribed = true;
    ASSERT_TRUE(events.WaitFor("later"));
    EXPECT_FALSE(ranAfter);
    EXPECT_GT(seen, 0);
}

TEST(WebSocket, AHandlerMayDestroyItsOwnConnection) {
    Peer peer;
    auto socket = std::make_unique<WebSocket>(peer.Url("/close"));
    Recorder events;
    socket->OnOpen([&] { socket->Send("bye"); });
    socket->OnClose([&](int, const std::string&) {
        socket.reset();  // on the I/O thread: must neither join itself nor crash
        events.Add("destroyed");
    });
    socket->Connect();
    ASSERT_TRUE(events.WaitFor("destroyed"));
}

TEST(WebSocket, RefusesAddressesItCannotSpeak) {
    for (const char* url : {"http://127.0.0.1/", "ws://", "ws:///path", "ws://:80/", "ws://host:0/",
                            "ws://host:65536/", "ws://host:8x/", "ws://user@host/", "ws://host/a b",
                            "ws://host/\r\nX-Injected: 1", "ws://[::1/", "wss//host"}) {
        EXPECT_THROW(WebSocket{url}, std::invalid_argument) << url;
    }
    for (const char* url : {"ws://host", "WS://host:1/p?q=1#frag", "wss://[::1]:9/x", "wss://h"}) {
        EXPECT_NO_THROW(WebSocket{url}) << url;
    }
}

}  // namespace
}  // namespace Engine
