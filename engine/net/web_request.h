// One HTTP exchange made through the web request manager: what was asked (method, address,
// headers, body, time-out) and, once done, what came back (error text, status, bytes, progress).
//
// Requests are made, polled and completed on the main thread only. A request is done exactly
// once: by its transfer ending, by its time-out on the engine's unscaled clock, or by `Abort`.
// Its completion runs in the manager's `Poll`, never inside the call that started or ended it.
// A request is an async operation, so a routine can `co_await WaitFor(request)`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/async_operation.h"

namespace Engine {

class WebRequest;
class WebRequestManager;
class WebTransport;

/// One request header, sent as "Name: value" in the given order.
struct WebHeader {
    std::string name;
    std::string value;
};

/// Fields of a form post, sent application/x-www-form-urlencoded in the order they were added.
class WebForm {
public:
    /// Appends a field; names may repeat.
    void AddField(std::string name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
    /// The encoded body: "a=1&b=x+y", bytes outside [A-Za-z0-9*-._] as %XX, space as '+'.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

/// Percent-encodes one form name or value as `WebForm::Encode` does.
std::string FormEncode(std::string_view text);

/// What a transport reports when a transfer ends.
struct WebResponse {
    /// Empty when the exchange itself worked (whatever the status).
    std::string transportError;
    /// The HTTP status; 0 when no answer arrived.
    long status = 0;
    std::vector<std::uint8_t> body;
};

enum class WebMethod { Get, Post };

class WebRequest : public AsyncOperation {
public:
    using Completion = std::function<void(WebRequest&)>;

    /// Error text of a request whose time-out ran out on the engine's clock.
    static constexpr const char* kTimeoutError = "Request timeout";
    /// Error text of an aborted request.
    static constexpr const char* kAbortedError = "Request aborted";
    /// Error text of an address whose scheme is not http or https.
    static constexpr const char* kSchemeError = "Unsupported URL scheme";
    /// Error text of a response body beyond the request's limit (its bytes are dropped).
    static constexpr const char* kTooLargeError = "Response too large";

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // --- what was asked
    WebMethod Method() const { return method_; }
    const std::string& Url() const { return url_; }
    const std::vector<WebHeader>& Headers() const { return headers_; }
    const std::string& Body() const { return body_; }
    /// Seconds on the engine's unscaled clock; 0 or less means none.
    double Timeout() const { return timeout_; }
    /// The unscaled time at which the request was started.
    double StartTime() const { return startTime_; }
    /// The largest response body accepted, in bytes; 0 means no limit.
    std::uint64_t MaxResponseBytes() const { return maxResponseBytes_; }

    // --- what came back
    bool IsDone() const { return done_; }
    /// Empty on success; else the transport's error text, "HTTP nnn" for a status outside
    /// 200-299, or one of the texts above ("Response too large" wins over the status).
    const std::string& Error() const { return error_; }
    /// The HTTP status, 0 when none arrived.
    long ResponseCode() const { return status_; }
    /// Download progress 0..1; 0 while the length is unknown, 1 once done successfully.
    float Progress() const { return progress_; }
    /// The response body (also kept for an error status).
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    /// The response body as text (bytes unchanged, expected to be UTF-8).
    std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }

    // --- as an async operation (routines wait on these)
    bool isDone() const override { return done_; }
    float progress() const override { return progress_; }

    /// Sets the completion, called once in the `Poll` that sees the request done.
    void SetCompletion(Completion completion) { completion_ = std::move(completion); }

    /// Stops the transfer: the request is done at once with "Request aborted" (unless it was
    /// done already); its completion follows in the next `Poll`.
    void Abort();

private:
    friend class WebRequestManager;
    friend class WebTransport;

    WebRequest(WebMethod method, std::string url, std::vector<WebHeader> headers, std::string body,
               double timeout, double startTime, std::uint64_t maxResponseBytes);

    void Finish(WebResponse response);
    void Fail(std::string error);

    WebMethod method_;
    std::string url_;
    std::vector<WebHeader> headers_;
    std::string body_;
    double timeout_ = 0;
    double startTime_ = 0;
    std::uint64_t maxResponseBytes_ = 0;

    bool done_ = false;
    bool abortPending_ = false;
    std::string error_;
    long status_ = 0;
    float progress_ = 0;
    std::vector<std::uint8_t> bytes_;
    Completion completion_;
    // The transport's own per-transfer state.
    void* transfer_ = nullptr;
};

}  // namespace Engine
