/*
 * Encodes form posts and records how a request ends. Abort, Finish and Fail share the done_ latch:
 * the first to set it decides the outcome, and later calls change nothing. None of them runs the
 * completion; they store results, and an abort also leaves a mark for the manager.
 */
#include "engine/net/web_request.h"

namespace Engine {

void WebForm::AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                     (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' ||
                     byte == '_';
        if (plain) {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            // Each half of the byte picks one hex digit: "&" is 0x26, so kHex[2] and kHex[6] give
            // "%26". The unsigned byte keeps both indexes within 0 to 15.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string WebForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        if (!out.empty()) out += '&';
        out += FormEncode(name);
        out += '=';
        out += FormEncode(value);
    }
    return out;
}

WebRequest::WebRequest(WebMethod method, std::string url, std::vector<WebHeader> headers,
                       std::string body, double timeout, double startTime,
                       std::uint64_t maxResponseBytes)
    : method_(method),
      url_(std::move(url)),
      headers_(std::move(headers)),
      body_(std::move(body)),
      timeout_(timeout),
      startTime_(startTime),
      maxResponseBytes_(maxResponseBytes) {}

void WebRequest::Abort() {
    if (done_) return;
    Fail(kAbortedError);
    // Asks the manager's Poll to cancel the transfer, which this call leaves with the transport.
    abortPending_ = true;
}

void WebRequest::Finish(WebResponse response) {
    if (done_) return;
    done_ = true;
    status_ = response.status;
    // Every transport is held to the limit here, whatever it let through.
    if (maxResponseBytes_ > 0 && response.body.size() > maxResponseBytes_) {
        response.transportError = kTooLargeError;
    }
    if (response.transportError == kTooLargeError) {
        // Returning before the body is moved keeps bytes_ empty, while the HTTP status stays
        // readable in status_.
        error_ = kTooLargeError;
        return;
    }
    bytes_ = std::move(response.body);
    if (!response.transportError.empty()) {
        error_ = std::move(response.transportError);
    } else if (status_ < 200 || status_ > 299) {
        error_ = "HTTP " + std::to_string(status_);
    } else {
        progress_ = 1;
    }
}

void WebRequest::Fail(std::string error) {
    if (done_) return;
    done_ = true;
    error_ = std::move(error);
}

}  // namespace Engine
