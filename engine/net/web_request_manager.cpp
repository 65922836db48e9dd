/*
 * Starts web requests, watches their time-outs and runs their completions. Get, PostForm and Post
 * all lead to Start, which lists the request in active_ and hands it to the transport. Poll must
 * then be called regularly, as it moves transfers, expires requests and calls completions. A
 * request that fails at once, such as one with an unsupported scheme, still waits in active_ for a
 * Poll. The list shares ownership, so a request outlives a caller that drops its pointer.
 */
#include "engine/net/web_request_manager.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/net/curl_web_transport.h"

namespace Engine {

namespace {

// Only the text is folded to lower case, so the prefix must be given in lower case: "Content-Type"
// matches "content", but no text matches a prefix of "Content".
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool EqualsNoCase(const std::string& a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A header is sent as one "Name: value" line: a line break in it would forge further headers.
void CheckHeader(const WebHeader& header) {
    if (header.name.empty()) throw std::invalid_argument("web request header without a name");
    for (char c : header.name) {
        if (!IsTokenChar(c)) {
            throw std::invalid_argument("web request header name is not a token: " + header.name);
        }
    }
    // The explicit length 3 keeps the zero byte in the set, where a plain literal would end at it.
    // A zero in a value would cut the header short, as the curl transport passes the line on as a
    // C string.
    if (header.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        throw std::invalid_argument("web request header value holds a line break: " + header.name);
    }
}

std::shared_ptr<WebRequestManager>& Installed() {
    static std::shared_ptr<WebRequestManager> manager;
    return manager;
}

}  // namespace

WebRequestManager& WebRequestManager::Current() {
    if (!Installed()) throw std::logic_error("no web request manager installed");
    return *Installed();
}

void WebRequestManager::Install(std::shared_ptr<WebRequestManager> manager) {
    Installed() = std::move(manager);
}

WebRequestManager::WebRequestManager(Clock unscaledClock)
    : WebRequestManager(std::move(unscaledClock), std::make_unique<CurlWebTransport>()) {}

WebRequestManager::WebRequestManager(Clock unscaledClock, std::unique_ptr<WebTransport> transport)
    : clock_(std::move(unscaledClock)), transport_(std::move(transport)) {
    if (!clock_) throw std::invalid_argument("web request manager needs a clock");
    if (!transport_) throw std::invalid_argument("web request manager needs a transport");
}

WebRequestManager::~WebRequestManager() {
    // The curl transport keeps raw pointers to the requests, so they are cancelled before the list
    // gives up its share. Completions of requests still listed here are not run.
    for (const auto& request : active_)
        transport_->Cancel(*request);
    active_.clear();
}

std::shared_ptr<WebRequest> WebRequestManager::Get(std::string url, double timeout,
                                                   WebRequest::Completion completion,
                                                   std::uint64_t maxResponseBytes) {
    return Start(WebMethod::Get, std::move(url), {}, {}, timeout, std::move(completion),
                 maxResponseBytes);
}

std::shared_ptr<WebRequest> WebRequestManager::PostForm(std::string url, const WebForm& form,
                                                        double timeout,
                                                        WebRequest::Completion completion,
                                                        std::uint64_t maxResponseBytes) {
    std::vector<WebHeader> headers{{"Content-Type", "application/x-www-form-urlencoded"}};
    return Start(WebMethod::Post, std::move(url), std::move(headers), form.Encode(), timeout,
                 std::move(completion), maxResponseBytes);
}

std::shared_ptr<WebRequest> WebRequestManager::Post(std::string url, std::string body,
                                                    std::vector<WebHeader> headers, double timeout,
                                                    WebRequest::Completion completion,
                                                    std::uint64_t maxResponseBytes) {
    bool typed = false;
    for (const WebHeader& header : headers) {
        CheckHeader(header);
        typed = typed || EqualsNoCase(header.name, "content-type");
    }
    // The default is added only when the caller gave no content type in any letter case, so it
    // never doubles the caller's own.
    if (!typed) headers.push_back({"Content-Type", "application/octet-stream"});
    return Start(WebMethod::Post, std::move(url), std::move(headers), std::move(body), timeout,
                 std::move(completion), maxResponseBytes);
}

std::shared_ptr<WebRequest> WebRequestManager::Start(WebMethod method, std::string url,
                                                     std::vector<WebHeader> headers,
                                                     std::string body, double timeout,
                                                     WebRequest::Completion completion,
                                                     std::uint64_t maxResponseBytes) {
    std::shared_ptr<WebRequest> request(new WebRequest(method, std::move(url), std::move(headers),
                                                       std::move(body), timeout, clock_(),
                                                       maxResponseBytes));
    request->SetCompletion(std::move(completion));
    // Listed before Begin because the transport may finish the request at once, and Poll finds it
    // only through this list.
    active_.push_back(request);
    if (StartsWithNoCase(request->Url(), "http://") ||
        StartsWithNoCase(request->Url(), "https://")) {
        transport_->Begin(*request);
    } else {
        request->Fail(WebRequest::kSchemeError);
    }
    return request;
}

void WebRequestManager::Poll() {
    const double now = clock_();
    for (const auto& request : active_) {
        // Aborted requests leave the transport before it advances, so no more data is taken for
        // them.
        if (request->abortPending_) {
            request->abortPending_ = false;
            transport_->Cancel(*request);
        }
    }
    transport_->Advance();
    // Checked after Advance, so an answer completed in this Poll wins over an expired time-out.
    // With a start at 10 and a time-out of 5, the request expires once now reaches 15.
    for (const auto& request : active_) {
        if (!request->done_ && request->timeout_ > 0 &&
            now - request->startTime_ >= request->timeout_) {
            transport_->Cancel(*request);
            request->Fail(WebRequest::kTimeoutError);
        }
    }
    // Index walk: requests started by a completion join the list and are visited too.
    for (size_t i = 0; i < active_.size();) {
        if (!active_[i]->done_) {
            ++i;
            continue;
        }
        // The request leaves the list before its completion runs, because the completion may start
        // requests and make active_ reallocate. The index stays put, as the erase moves the next
        // entry into its place.
        std::shared_ptr<WebRequest> request = std::move(active_[i]);
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
        if (request->abortPending_) {
            // Aborted by an earlier completion of this walk.
            request->abortPending_ = false;
            transport_->Cancel(*request);
        }
        if (!request->completion_) continue;
        // Moved out so that it runs once, and so that a completion calling SetCompletion on its
        // request does not replace the function being executed.
        WebRequest::Completion completion = std::move(request->completion_);
        // Exceptions stop here so that the other done requests still get their completions in this
        // Poll.
        try {
            completion(*request);
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception("unknown exception in a web request completion");
        }
    }
}

}  // namespace Engine
