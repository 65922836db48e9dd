/*
 * Runs one WebSocket client connection on a worker thread that drives its own io_context. The
 * constructor parses the address and picks a plain or a TLS session; Connect starts the worker,
 * while Send and Close post their work to it, so the outgoing queue and its flags need no lock. On
 * the worker the steps chain through completions: name lookup, TCP connect, TLS if secure,
 * handshake, then a read that restarts itself after each message. Listeners are shared between
 * threads under the dispatch lock, and the state is atomic.
 */
#include "engine/net/web_socket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/net/loggable_url.h"

namespace Engine {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

struct Address {
    bool secure = false;
    std::string host;
    std::string port;
    std::string hostHeader;
    std::string target;
};

[[noreturn]] void BadAddress(const std::string& url, const char* why) {
    throw std::invalid_argument("bad WebSocket address (" + std::string(why) +
                                "): " + LoggableUrl(url));
}

// ws-URI = "ws:" "//" host [ ":" port ] path [ "?" query ]; no user part, no spaces or controls
// (they would reach the handshake's request line and headers).
Address ParseAddress(const std::string& url) {
    for (char c : url) {
        // Plain char may be signed: without the cast a byte above 0x7F could turn negative and be
        // refused as a control character.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) BadAddress(url, "space or control character");
    }
    Address address;
    std::string lower;
    for (char c : url.substr(0, 6))
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    size_t start;
    if (lower.rfind("ws://", 0) == 0) {
        start = 5;
    } else if (lower.rfind("wss://", 0) == 0) {
        start = 6;
        address.secure = true;
    } else {
        BadAddress(url, "scheme is not ws or wss");
    }
    // The authority ends at the first of these, so an '@' later in the path or query is allowed.
    size_t end = url.find_first_of("/?#", start);
    std::string authority =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string rest = end == std::string::npos ? "" : url.substr(end);
    if (authority.find('@') != std::string::npos) BadAddress(url, "user part");

    std::string port;
    bool bracketed = false;
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) BadAddress(url, "unclosed [");
        address.host = authority.substr(1, close - 1);
        bracketed = true;
        std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') BadAddress(url, "text after ]");
            port = after.substr(1);
            if (port.empty()) BadAddress(url, "empty port");
        }
    } else {
        size_t colon = authority.find(':');
        address.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) BadAddress(url, "empty port");
        }
    }
    if (address.host.empty()) BadAddress(url, "no host");
    if (!port.empty()) {
        // The length and digit tests come first so that stoi can neither throw nor overflow; 0 and
        // 65536 then fail the range test.
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(port) < 1 || std::stoi(port) > 65535) {
            BadAddress(url, "port");
        }
    }
    const char* defaultPort = address.secure ? "443" : "80";
    address.port = port.empty() ? defaultPort : port;
    address.hostHeader = bracketed ? "[" + address.host + "]" : address.host;
    if (!port.empty() && port != defaultPort) address.hostHeader += ":" + port;

    rest = rest.substr(0, rest.find('#'));
    address.target = rest.empty() || rest[0] != '/' ? "/" + rest : rest;
    return address;
}

// A number is taken before the address is parsed, so a constructor that throws still uses one up:
// numbers are unique and increasing but may have gaps.
std::atomic<std::uint64_t> nextGeneration{1};

}  // namespace

// Everything the worker touches. The worker shares ownership of it, so it outlives a WebSocket
// that is destroyed inside a handler.
struct WebSocket::Impl {
    enum class Kind { Open, Message, Close, Error };
    // Only the function that fits `kind` is filled in; `text` serves both messages and errors.
    struct Listener {
        Kind kind;
        std::function<void()> open;
        std::function<void(const std::string&)> text;
        std::function<void(int, const std::string&)> close;
    };

    Impl(Address a, WebSocketOptions o) : address(std::move(a)), options(std::move(o)) {}
    virtual ~Impl() = default;

    virtual void Start() = 0;
    virtual void DoClose(int code, const std::string& reason) = 0;
    virtual void Flush() = 0;

    Token Subscribe(Listener listener) {
        std::lock_guard lock(dispatch);
        Token token = nextToken++;
        listeners.emplace(token, std::move(listener));
        return token;
    }

    // Runs the handlers of one kind in subscription order, holding the dispatch lock so that
    // an unsubscribe from another thread waits for the handler that is running.
    template <class Call>
    void Raise(Kind kind, Call&& call) {
        std::lock_guard lock(dispatch);
        // The tokens are copied first because a handler may subscribe or unsubscribe and so change
        // the map. A listener added during an event does not get that event, and one removed by an
        // earlier handler is skipped by the lookup below.
        std::vector<Token> tokens;
        for (const auto& [token, listener] : listeners) {
            if (listener.kind == kind) tokens.push_back(token);
        }
        for (Token token : tokens) {
            auto it = listeners.find(token);
            if (it == listeners.end()) continue;
            // A copy, so that the function stays alive while it runs even if it unsubscribes
            // itself or destroys the connection.
            Listener listener = it->second;
            try {
                call(listener);
            } catch (const std::exception& e) {
                // A throwing error handler is not reported, as that would call the same handlers
                // again, possibly without end.
                if (kind != Kind::Error)
                    RaiseError(std::string("WebSocket handler failed: ") + e.what());
            } catch (...) {
                if (kind != Kind::Error) RaiseError("WebSocket handler failed");
            }
        }
    }
    void RaiseError(const std::string& error) {
        Raise(Kind::Error, [&](Listener& l) { l.text(error); });
    }

    // --- worker side
    void Enqueue(std::string text) {
        // Send tested the state on the caller's thread; it may have changed before this ran.
        if (closedRaised || state == State::Closing) return;
        outbox.push_back(std::move(text));
        Flush();
    }
    void Opened() {
        state = State::Open;
        Raise(Kind::Open, [](Listener& l) { l.open(); });
        // Starts on the text queued while connecting. Text sent by an open handler is posted, so
        // it lines up behind that.
        Flush();
    }
    void Closed(int code, const std::string& reason) {
        // The read and the completion of our own close can both report the end; the first one
        // counts.
        if (closedRaised) return;
        closedRaised = true;
        // Set before the event, so that a close handler calling Send gets false.
        state = State::Closed;
        outbox.clear();
        Raise(Kind::Close, [&](Listener& l) { l.close(code, reason); });
    }
    // A failure that ends the connection: error first (unless the user asked for the end).
    void Failed(const std::string& error) {
        if (closedRaised) return;
        if (!closeRequested) RaiseError(error);
        Closed(kAbnormalClosure, "");
    }

    Address address;
    WebSocketOptions options;
    std::atomic<State> state{State::Idle};

    // Recursive because handlers run with it held and may subscribe, unsubscribe or destroy the
    // connection, and a failing handler raises an error event from inside Raise.
    std::recursive_mutex dispatch;
    std::map<Token, Listener> listeners;
    Token nextToken = 1;

    std::mutex threadMutex;
    std::thread thread;
    // The default id matches no running thread, so until the worker stores its own the destructor
    // takes the joining path.
    std::atomic<std::thread::id> workerId{};

    // Worker-only state.
    std::deque<std::string> outbox;
    // True while the front of `outbox` is being written; the stream allows one message write at a
    // time.
    bool writing = false;
    bool closeRequested = false;
    bool closedRaised = false;
    // Makes ConnectFailed report the time-out and not the error of the step it interrupted.
    bool timedOut = false;

    // Declared last among the base members' users: streams in the derived session are
    // destroyed before the context.
    net::io_context ioc;
    std::optional<ssl::context> tls;
};

namespace {

// The connection over either stream type, with the TLS parts chosen at compile time. Completions
// capture a bare `this`, which holds because the worker owns a reference for as long as it runs
// the context.
template <class Stream>
class Session : public WebSocket::Impl {
public:
    // MakeStream reads `options` and fills `tls`; both are ready because the base is built before
    // `ws`.
    Session(Address a, WebSocketOptions o) : Impl(std::move(a), std::move(o)), ws(MakeStream()) {}

    void Start() override {
        state = WebSocket::State::Connecting;
        // One deadline covers lookup, TCP connect, TLS and the WebSocket handshake together. On
        // expiry the handler only closes the socket; the interrupted step then fails and reports
        // through ConnectFailed.
        timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(options.connectTimeoutSeconds)));
        timer.async_wait([this](beast::error_code ec) {
            if (ec || state != WebSocket::State::Connecting) return;
            timedOut = true;
            Abandon();
        });
        resolver.async_resolve(address.host, address.port,
                               [this](beast::error_code ec, tcp::resolver::results_type results) {
                                   if (ec) return ConnectFailed(ec);
                                   beast::get_lowest_layer(ws).async_connect(
                                       results, [this](beast::error_code ec, const tcp::endpoint&) {
                                           if (ec) return ConnectFailed(ec);
                                           SecureStep();
                                       });
                               });
    }

    void DoClose(int code, const std::string& reason) override {
        // There is no peer to send a close frame to yet. The interrupted step ends in
        // ConnectFailed, where `closeRequested` holds back the error event and leaves a closed
        // event with 1006.
        if (state == WebSocket::State::Connecting) {
            closeRequested = true;
            Abandon();
        } else if (state == WebSocket::State::Open) {
            closeRequested = true;
            // From here Flush starts no new write, so text still queued behind a write in progress
            // is not sent.
            state = WebSocket::State::Closing;
            websocket::close_reason why;
            why.code = static_cast<std::uint16_t>(code);
            why.reason = reason;
            ws.async_close(why, [this](beast::error_code ec) {
                // A completed closing handshake carries no error; it is turned into `closed` so
                // that Ended reports the peer's code and not a failure.
                Ended(ec ? ec : beast::error_code(websocket::error::closed));
            });
        }
    }

    void Flush() override {
        if (writing || outbox.empty() || state != WebSocket::State::Open) return;
        writing = true;
        ws.text(true);
        // The buffer points into the queued string, so the string stays at the front until the
        // write completes. Appending to a deque does not move it.
        ws.async_write(net::buffer(outbox.front()), [this](beast::error_code ec, size_t) {
            writing = false;
            if (ec) return;  // the read side reports how the connection ended
            outbox.pop_front();
            Flush();
        });
    }

private:
    static constexpr bool kSecure = !std::is_same_v<Stream, beast::tcp_stream>;

    websocket::stream<Stream> MakeStream() {
        if constexpr (kSecure) {
            tls.emplace(ssl::context::tls_client);
            tls->set_verify_mode(ssl::verify_peer);
            if (options.certificateAuthorityFile.empty()) {
                tls->set_default_verify_paths();
            } else {
                beast::error_code ec;
                tls->load_verify_file(options.certificateAuthorityFile, ec);
                // A missing file leaves nothing trusted: the handshake then fails and says so.
            }
            return websocket::stream<Stream>(ioc, *tls);
        } else {
            return websocket::stream<Stream>(ioc);
        }
    }

    void SecureStep() {
        if constexpr (kSecure) {
            auto& stream = ws.next_layer();
            beast::error_code ignored;
            net::ip::make_address(address.host, ignored);
            // Server name indication takes host names only, so it is set just when the host does
            // not parse as an IP address.
            if (ignored) SSL_set_tlsext_host_name(stream.native_handle(), address.host.c_str());
            stream.set_verify_mode(ssl::verify_peer);
            // Without this, a valid certificate issued for some other host would be accepted.
            stream.set_verify_callback(ssl::host_name_verification(address.host));
            stream.async_handshake(ssl::stream_base::client, [this](beast::error_code ec) {
                if (ec) return ConnectFailed(ec);
                Handshake();
            });
        } else {
            Handshake();
        }
    }

    void Handshake() {
        // The WebSocket stream brings its own time-outs, and Beast wants those of the TCP stream
        // off so that the two do not clash.
        beast::get_lowest_layer(ws).expires_never();
        ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        if (options.maxMessageBytes > 0) ws.read_message_max(options.maxMessageBytes);
        ws.async_handshake(address.hostHeader, address.target, [this](beast::error_code ec) {
            if (ec) return ConnectFailed(ec);
            timer.cancel();
            // Reading starts after the open handlers have run, so no message event can come before
            // the opened event.
            Opened();
            Read();
        });
    }

    void Read() {
        ws.async_read(buffer, [this](beast::error_code ec, size_t) {
            // Our own close cancels the read; the close's completion reports the end.
            if (ec == net::error::operation_aborted && state == WebSocket::State::Closing) return;
            if (ec) return Ended(ec);
            std::string text = beast::buffers_to_string(buffer.data());
            // Emptied before the next read, which would otherwise append to this message.
            buffer.consume(buffer.size());
            Raise(Kind::Message, [&](Listener& l) { l.text(text); });
            // One read at a time, begun after the handlers return: a slow handler holds up all the
            // worker's reads and writes.
            Read();
        });
    }

    // A close frame gives its own code and reason; any other error goes through Failed and ends as
    // 1006.
    void Ended(beast::error_code ec) {
        timer.cancel();
        if (ec == websocket::error::closed) {
            // A close frame without a status reads as 1005, "no status received".
            int code = ws.reason().code == websocket::close_code::none ? 1005 : ws.reason().code;
            Closed(code, std::string(ws.reason().reason.c_str()));
        } else {
            Failed(ec.message());
        }
        Abandon();
    }

    void ConnectFailed(beast::error_code ec) {
        timer.cancel();
        Failed(timedOut ? std::string(WebSocket::kConnectTimeoutError) : ec.message());
        Abandon();
    }

    // Closing the socket makes pending operations complete with an error. Once none are left, the
    // io_context runs out of work and the worker returns.
    void Abandon() {
        resolver.cancel();
        beast::get_lowest_layer(ws).close();
    }

    websocket::stream<Stream> ws;
    tcp::resolver resolver{ioc};
    net::steady_timer timer{ioc};
    beast::flat_buffer buffer;
};

}  // namespace

WebSocket::WebSocket(std::string url, WebSocketOptions options)
    : url_(std::move(url)), generation_(nextGeneration++) {
    Address address = ParseAddress(url_);
    if (address.secure) {
        impl_ = std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(std::move(address),
                                                                                std::move(options));
    } else {
        impl_ =
            std::make_shared<Session<beast::tcp_stream>>(std::move(address), std::move(options));
    }
}

WebSocket::~WebSocket() {
    {
        // Waits for a handler running on the worker, unless this is that handler.
        std::lock_guard lock(impl_->dispatch);
        // With the map empty, a Raise still in progress finds none of its remaining tokens, so no
        // further handler starts.
        impl_->listeners.clear();
    }
    // Without the stop, the join would wait for the connection to end by itself. The dispatch lock
    // is released by now because the worker may need it to finish.
    impl_->ioc.stop();
    std::thread worker;
    {
        std::lock_guard lock(impl_->threadMutex);
        if (!impl_->thread.joinable()) return;
        if (std::this_thread::get_id() == impl_->workerId.load()) {
            impl_->thread.detach();  // the worker keeps the state alive until it returns
            return;
        }
        // Moved out so that the join happens without `threadMutex`, which a worker that has just
        // started still has to take.
        worker = std::move(impl_->thread);
    }
    worker.join();
}

WebSocket::Token WebSocket::OnOpen(std::function<void()> handler) {
    return impl_->Subscribe({Impl::Kind::Open, std::move(handler), {}, {}});
}

WebSocket::Token WebSocket::OnMessage(std::function<void(const std::string&)> handler) {
    return impl_->Subscribe({Impl::Kind::Message, {}, std::move(handler), {}});
}

WebSocket::Token WebSocket::OnClose(std::function<void(int, const std::string&)> handler) {
    return impl_->Subscribe({Impl::Kind::Close, {}, {}, std::move(handler)});
}

WebSocket::Token WebSocket::OnError(std::function<void(const std::string&)> handler) {
    return impl_->Subscribe({Impl::Kind::Error, {}, std::move(handler), {}});
}

void WebSocket::Unsubscribe(Token token) {
    std::lock_guard lock(impl_->dispatch);
    impl_->listeners.erase(token);
}

void WebSocket::Connect() {
    std::lock_guard lock(impl_->threadMutex);
    State expected = State::Idle;
    // Only one caller can leave Idle. A socket closed before it was connected is refused here too.
    if (!impl_->state.compare_exchange_strong(expected, State::Connecting)) {
        throw std::logic_error("a WebSocket connects once; make a new one to reconnect: " +
                               LoggableUrl(url_));
    }
    // A bare pointer, since the handler is stored in the context that Impl owns: a shared one
    // would keep Impl alive through itself if the handler never ran.
    Impl* impl = impl_.get();
    // Posted before the thread exists, so that `run` finds work and does not return at once.
    net::post(impl->ioc, [impl] { impl->Start(); });
    impl_->thread = std::thread([self = impl_] {
        { std::lock_guard started(self->threadMutex); }  // `thread` is assigned from here on
        self->workerId = std::this_thread::get_id();
        self->ioc.run();
    });
}

bool WebSocket::Send(std::string text) {
    // Idle is accepted too: the text waits in the io_context until Connect starts the worker, then
    // in `outbox` until the connection opens.
    State state = impl_->state;
    if (state == State::Closing || state == State::Closed) return false;
    Impl* impl = impl_.get();
    net::post(impl->ioc,
              [impl, text = std::move(text)]() mutable { impl->Enqueue(std::move(text)); });
    return true;
}

void WebSocket::Close(int code, std::string reason) {
    // 1004 to 1006 and 1015 are reserved and may not appear in a close frame; 4000, for an
    // application's own use, passes.
    bool sendable = (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) ||
                    (code >= 3000 && code <= 4999);
    if (!sendable) throw std::invalid_argument("WebSocket close code " + std::to_string(code));
    // A control frame carries at most 125 bytes, and the code takes two of them.
    if (reason.size() > 123) throw std::invalid_argument("WebSocket close reason over 123 bytes");
    State expected = State::Idle;
    // Before Connect there is no worker to raise events, so this ends without a closed event.
    if (impl_->state.compare_exchange_strong(expected, State::Closed)) return;
    Impl* impl = impl_.get();
    net::post(impl->ioc, [impl, code, reason = std::move(reason)] { impl->DoClose(code, reason); });
}

WebSocket::State WebSocket::GetState() const {
    return impl_->state;
}

}  // namespace Engine
