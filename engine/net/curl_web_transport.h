// Web requests over libcurl's multi interface, driven without blocking from the main thread.
//
// Only http and https are spoken; redirects are followed to https addresses only, up to a limit;
// TLS peers and host names are always verified (a certificate-authority file may replace the
// system store, for loopback TLS tests). No verbose output, no content decoding, no signals.
// The connect time-out and the low-speed limit are safety nets for stalled transfers; the
// request's own time-out counts on the engine's clock in the manager.
//
// libcurl is loaded with the first request of the process (a system without it fails each
// request with an error text); a transport that never sends leaves it unloaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_transport.h"

namespace Engine {

struct CurlWebSettings {
    /// PEM file of trusted authorities; empty for the system's store.
    std::string certificateAuthorityFile;
    long connectTimeoutSeconds = 30;
    /// A transfer slower than this many bytes a second for `lowSpeedSeconds` fails.
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 60;
    long maxRedirects = 5;
    /// Connections open at once (0: no limit); requests beyond it wait their turn inside curl.
    long maxConnections = 0;
};

class CurlWebTransport : public WebTransport {
public:
    explicit CurlWebTransport(CurlWebSettings settings = {});
    ~CurlWebTransport() override;
    CurlWebTransport(const CurlWebTransport&) = delete;
    CurlWebTransport& operator=(const CurlWebTransport&) = delete;

    void Begin(WebRequest& request) override;
    void Cancel(WebRequest& request) override;
    void Advance() override;
    void Wait(std::chrono::milliseconds limit) override;

private:
    struct Transfer;
    /// Loads libcurl and makes the multi handle when first needed; the error text, if any.
    const std::string& Start();
    void Release(Transfer* transfer);

    CurlWebSettings settings_;
    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace Engine
