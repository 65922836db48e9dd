/*
 * Runs web requests over libcurl's multi interface, with the library's functions bound at run time
 * by the first request. Each request gets a Transfer holding its easy handle, header list and
 * received bytes; the request links to it through TransferOf, and curl carries the same pointer as
 * private data. Begin sets up and queues a transfer, Advance moves all of them and reports the
 * ended ones through Finish, and Cancel drops one without reporting. Release frees a transfer's
 * curl objects and cuts both links.
 */
#include "engine/net/curl_web_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <new>
#include <string>

#include "engine/platform/shared_library.h"

namespace Engine {

namespace {

// libcurl and what it pulls in (TLS, HTTP/2, name lookups: a fifth of the process's shared
// objects) are loaded with the first request, not with the program: most runs send none.
// clang-format off
#define PARKING_CURL_FUNCTIONS(F) \
    F(global_init) F(multi_init) F(multi_setopt) F(multi_cleanup) F(multi_add_handle) \
    F(multi_remove_handle) F(multi_perform) F(multi_info_read) F(multi_poll) F(multi_strerror) \
    F(easy_init) F(easy_setopt) F(easy_getinfo) F(easy_cleanup) F(easy_strerror) \
    F(slist_append) F(slist_free_all)
// clang-format on

struct CurlLibrary {
#define PARKING_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
    PARKING_CURL_FUNCTIONS(PARKING_CURL_POINTER)
#undef PARKING_CURL_POINTER
    /// Why the library is not there; empty once it is loaded and started.
    std::string error;
};

// Loaded and started once for the process (the global start is not thread-safe: the first
// transport's request makes it, on the main thread).
const CurlLibrary& Curl() {
    static const CurlLibrary lib = [] {
        CurlLibrary l;
        SharedLibrary so(PARKING_CURL_LIBRARY);
#define PARKING_CURL_BIND(name) so.Bind(l.name, "curl_" #name);
        PARKING_CURL_FUNCTIONS(PARKING_CURL_BIND)
#undef PARKING_CURL_BIND
        l.error = so.error();
        // The bind error is tested first because global_init may still be null when loading
        // failed.
        if (l.error.empty() && l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            l.error = "libcurl cannot be started";
        return l;
    }();
    return lib;
}

// The body as it arrives, held to the request's response limit (0: none).
struct BodySink {
    std::vector<std::uint8_t> bytes;
    std::uint64_t limit = 0;
    bool tooLarge = false;
};

// Runs inside curl: no exception may leave it, so a failed append ends the transfer instead.
// A body without a declared length is counted here against the limit.
size_t WriteBody(char* data, size_t size, size_t count, void* user) noexcept {
    auto* sink = static_cast<BodySink*>(user);
    size_t bytes = size * count;
    // Subtracting avoids an overflowing sum, and as the stored size never passes the limit, the
    // difference cannot wrap below zero. With a limit of 100 and 90 bytes held, a chunk of 10 fits
    // and one of 11 is refused.
    if (sink->limit > 0 && bytes > sink->limit - sink->bytes.size()) {
        // Returning a count other than the one offered makes curl end the transfer with a write
        // error; this flag lets Advance tell an oversized body from a failed append.
        sink->tooLarge = true;
        return 0;
    }
    try {
        sink->bytes.insert(sink->bytes.end(), data, data + bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

}  // namespace

// One running exchange. It is held by unique_ptr so that its address stays fixed while the vector
// grows: curl keeps pointers to the body, the error buffer and the struct itself.
struct CurlWebTransport::Transfer {
    WebRequest* request = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    BodySink body;
    char error[CURL_ERROR_SIZE] = {};
};

CurlWebTransport::CurlWebTransport(CurlWebSettings settings) : settings_(std::move(settings)) {}

CurlWebTransport::~CurlWebTransport() {
    // Release erases the entry from the list, which is what ends this loop. The easy handles must
    // leave the multi handle before it is cleaned up.
    while (!transfers_.empty())
        Release(transfers_.back().get());
    if (multi_) Curl().multi_cleanup(static_cast<CURLM*>(multi_));
}

const std::string& CurlWebTransport::Start() {
    const CurlLibrary& curl = Curl();
    if (curl.error.empty() && !multi_) {
        multi_ = curl.multi_init();
        if (!multi_) throw std::bad_alloc();
        curl.multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_TOTAL_CONNECTIONS,
                          settings_.maxConnections);
    }
    return curl.error;
}

void CurlWebTransport::Release(Transfer* transfer) {
    const CurlLibrary& curl = Curl();
    // The easy handle leaves the multi handle before it is freed, and the header list goes after
    // the handle that refers to it. The final erase destroys the Transfer, so the caller's pointer
    // is dead on return.
    curl.multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    curl.easy_cleanup(transfer->easy);
    curl.slist_free_all(transfer->headers);
    TransferOf(*transfer->request) = nullptr;
    std::erase_if(transfers_, [&](const auto& t) { return t.get() == transfer; });
}

void CurlWebTransport::Begin(WebRequest& request) {
    if (const std::string& error = Start(); !error.empty()) {
        Finish(request, WebResponse{error, 0, {}});
        return;
    }
    const CurlLibrary& curl = Curl();
    auto transfer = std::make_unique<Transfer>();
    transfer->request = &request;
    transfer->easy = curl.easy_init();
    if (!transfer->easy) {
        Finish(request, WebResponse{"Out of memory", 0, {}});
        return;
    }
    CURL* easy = transfer->easy;
    curl.easy_setopt(easy, CURLOPT_URL, request.Url().c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.certificateAuthorityFile.empty()) {
        curl.easy_setopt(easy, CURLOPT_CAINFO, settings_.certificateAuthorityFile.c_str());
    }
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, settings_.connectTimeoutSeconds);
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, settings_.lowSpeedBytesPerSecond);
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, settings_.lowSpeedSeconds);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    transfer->body.limit = request.MaxResponseBytes();
    if (transfer->body.limit > 0) {
        // A declared length beyond the limit is refused before any byte is taken.
        curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(transfer->body.limit));
    }
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl.easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    for (const WebHeader& header : request.Headers()) {
        std::string line = header.name + ": " + header.value;
        transfer->headers = curl.slist_append(transfer->headers, line.c_str());
    }
    if (request.Method() == WebMethod::Post) {
        // Bodies go with a known length; no "100-continue" round trip.
        transfer->headers = curl.slist_append(transfer->headers, "Expect:");
        curl.easy_setopt(easy, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once;
        // without it curl would measure the body as a C string and stop at a zero byte.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.Body().size()));
        curl.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.Body().data());
    } else {
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    CURLMcode added = curl.multi_add_handle(static_cast<CURLM*>(multi_), easy);
    // The transfer is linked and listed before the result is checked, so that Release can undo a
    // failed add in the same way as it ends any other transfer.
    TransferOf(request) = transfer.get();
    transfers_.push_back(std::move(transfer));
    if (added != CURLM_OK) {
        Release(transfers_.back().get());
        Finish(request, WebResponse{curl.multi_strerror(added), 0, {}});
    }
}

void CurlWebTransport::Cancel(WebRequest& request) {
    // Release nulls the link, so a second cancel, or one after the transfer has ended, does
    // nothing.
    if (auto* transfer = static_cast<Transfer*>(TransferOf(request))) Release(transfer);
}

void CurlWebTransport::Advance() {
    if (!multi_) return;  // nothing was ever sent
    const CurlLibrary& curl = Curl();
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl.multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl.multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        WebResponse response;
        // The result is copied now because the message does not survive removing the easy handle
        // from the multi handle.
        CURLcode result = message->data.result;
        curl.easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
        if (result == CURLE_FILESIZE_EXCEEDED || transfer->body.tooLarge) {
            response.transportError = WebRequest::kTooLargeError;
        } else {
            if (result != CURLE_OK) {
                response.transportError =
                    transfer->error[0] ? transfer->error : curl.easy_strerror(result);
            }
            response.body = std::move(transfer->body.bytes);
        }
        // The request reference is taken and the body moved out before Release destroys the
        // transfer; Finish then runs with the link already cleared.
        WebRequest& request = *transfer->request;
        Release(transfer);
        Finish(request, std::move(response));
    }
    // Ended transfers have left the list by now. An unknown length is -1 or 0 here and gives
    // progress 0, while 50 of 200 bytes gives 0.25.
    for (const auto& transfer : transfers_) {
        curl_off_t length = -1;
        curl_off_t received = 0;
        curl.easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        curl.easy_getinfo(transfer->easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        float progress = length > 0 ? std::min(1.0f, static_cast<float>(received) / length) : 0.0f;
        SetProgress(*transfer->request, progress);
    }
}

void CurlWebTransport::Wait(std::chrono::milliseconds limit) {
    if (!multi_) return;  // no transfer to wait for
    // Blocks until curl sees activity or the limit passes. It completes no request itself; that
    // takes a following Advance.
    Curl().multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(limit.count()),
                      nullptr);
}

}  // namespace Engine
