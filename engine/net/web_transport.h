// The moving part under the web request manager: something that carries requests to a server
// and back. The curl transport does it for real; the fake transport records requests and lets a
// test answer them. Transports are driven on the main thread only, from the manager's `Poll`.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/net/web_request.h"

namespace Engine {

class WebTransport {
public:
    virtual ~WebTransport() = default;

    /// Starts carrying `request`; it stays alive until it is finished or cancelled.
    virtual void Begin(WebRequest& request) = 0;
    /// Stops a transfer that was begun and not finished; nothing is reported for it afterwards.
    virtual void Cancel(WebRequest& request) = 0;
    /// Moves transfers on without blocking: finishes the ended ones and updates progress.
    virtual void Advance() = 0;
    /// Blocks until some transfer has something to do or `limit` passes (tools and tests only;
    /// the frame never waits).
    virtual void Wait(std::chrono::milliseconds limit) = 0;

protected:
    static void Finish(WebRequest& request, WebResponse response) {
        request.Finish(std::move(response));
    }
    static void SetProgress(WebRequest& request, float progress) {
        if (!request.done_) request.progress_ = progress;
    }
    static void*& TransferOf(WebRequest& request) { return request.transfer_; }
};

/// A transport with no network: records every request and answers what the test tells it.
/// Answers given between polls take effect in the next `Advance`, as a real transfer would.
class FakeWebTransport : public WebTransport {
public:
    /// Answers a request as soon as it begins (applied at the next `Advance`); return nothing to
    /// leave it pending for `Respond` and friends.
    using Responder = std::function<std::optional<WebResponse>(const WebRequest&)>;

    void SetResponder(Responder responder) { responder_ = std::move(responder); }

    /// What went out: a copy of each request begun, in order (cancelled ones included).
    struct Sent {
        WebMethod method;
        std::string url;
        std::vector<WebHeader> headers;
        std::string body;
    };
    const std::vector<Sent>& Begun() const { return begun_; }
    /// Requests begun and neither answered nor cancelled, in order.
    std::vector<WebRequest*> Pending() const;

    void Respond(WebRequest& request, long status, std::string body);
    void FailTransport(WebRequest& request, std::string error);
    void Progress(WebRequest& request, float progress);

    void Begin(WebRequest& request) override;
    void Cancel(WebRequest& request) override;
    void Advance() override;
    void Wait(std::chrono::milliseconds) override {}

private:
    struct Pend {
        WebRequest* request;
        std::optional<WebResponse> answer;
        std::optional<float> progress;
    };
    Pend* Find(WebRequest& request);

    Responder responder_;
    std::vector<Sent> begun_;
    std::vector<Pend> pending_;
};

}  // namespace Engine
