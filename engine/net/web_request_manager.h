// Starts web requests and polls them once a frame on the main thread.
//
// Requests run side by side. Each `Poll` reads the engine's unscaled clock once, moves every
// transfer on, ends the requests whose time-out has run out ("Request timeout"), and then runs
// the completion of every request that is done, in start order, each inside a guard that logs
// an exception and goes on. A completion may start new requests. Destroying the manager drops
// the requests still running, without completions.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/net/web_transport.h"

namespace Engine {

class WebRequestManager {
public:
    /// Seconds of unscaled engine time (not slowed by the game's time scale).
    using Clock = std::function<double()>;

    /// Requests go over libcurl with default settings.
    explicit WebRequestManager(Clock unscaledClock);
    WebRequestManager(Clock unscaledClock, std::unique_ptr<WebTransport> transport);
    ~WebRequestManager();
    WebRequestManager(const WebRequestManager&) = delete;
    WebRequestManager& operator=(const WebRequestManager&) = delete;

    /// GET of `url`. `timeout` in seconds, 0 for none. `maxResponseBytes` (0: no limit) ends a
    /// request whose body grows past it with "Response too large", its bytes dropped.
    std::shared_ptr<WebRequest> Get(std::string url, double timeout = 0,
                                    WebRequest::Completion completion = {},
                                    std::uint64_t maxResponseBytes = 0);
    /// Form POST of `form`, fields in their order.
    std::shared_ptr<WebRequest> PostForm(std::string url, const WebForm& form, double timeout = 0,
                                         WebRequest::Completion completion = {},
                                         std::uint64_t maxResponseBytes = 0);
    /// POST of a raw body with the given headers, in their order ("Content-Type" defaults to
    /// application/octet-stream). Throws std::invalid_argument for a header name that is not a
    /// token or a value holding a line break.
    std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                     std::vector<WebHeader> headers, double timeout = 0,
                                     WebRequest::Completion completion = {},
                                     std::uint64_t maxResponseBytes = 0);

    /// The frame's step: see above.
    void Poll();

    /// Requests started and not yet completed.
    std::size_t ActiveCount() const { return active_.size(); }

    /// The manager the game's requests go through; throws std::logic_error when none was
    /// installed.
    static WebRequestManager& Current();
    /// Installs it (null removes it): the application at start-up, next to registering `Poll`
    /// in the frame; tests in their set-up.
    static void Install(std::shared_ptr<WebRequestManager> manager);

    /// Blocks until a transfer has something to do or `limit` passes; for tools and tests that
    /// drive real sockets (the frame never waits).
    void WaitForActivity(std::chrono::milliseconds limit) { transport_->Wait(limit); }

private:
    std::shared_ptr<WebRequest> Start(WebMethod method, std::string url,
                                      std::vector<WebHeader> headers, std::string body,
                                      double timeout, WebRequest::Completion completion,
                                      std::uint64_t maxResponseBytes);

    Clock clock_;
    std::unique_ptr<WebTransport> transport_;
    std::vector<std::shared_ptr<WebRequest>> active_;
};

}  // namespace Engine
