// A headless application whose frames poll an installed web request manager, over the fake
// transport or over curl (trusting the loopback test authority). Real sockets are waited on
// between frames, never slept on.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/net/curl_web_transport.h"
#include "engine/net/web_request_manager.h"
#include "tests/engine/net/loopback_http_server.h"

namespace FrameworkTest {

class WebFrames {
public:
    enum class Transport { Fake, Curl };

    explicit WebFrames(Transport transport) {
        std::unique_ptr<Engine::WebTransport> carrier;
        if (transport == Transport::Fake) {
            auto fake = std::make_unique<Engine::FakeWebTransport>();
            fake_ = fake.get();
            carrier = std::move(fake);
        } else {
            Engine::CurlWebSettings settings;
            settings.certificateAuthorityFile = Engine::Testing::TestDataPath("ca.pem");
            carrier = std::make_unique<Engine::CurlWebTransport>(settings);
        }
        web_ = std::make_shared<Engine::WebRequestManager>(
            [] { return Engine::Time::realtimeSinceStartupAsDouble(); }, std::move(carrier));
        Engine::WebRequestManager::Install(web_);
        runner_.app().AddToSlot(Engine::FrameSlot::Poll, "WebRequests",
                                [web = web_.get()] { web->Poll(); });
    }
    ~WebFrames() {
        runner_.app().Shutdown();
        Engine::WebRequestManager::Install(nullptr);
    }
    WebFrames(const WebFrames&) = delete;
    WebFrames& operator=(const WebFrames&) = delete;

    Engine::FakeWebTransport& Fake() { return *fake_; }
    Engine::WebRequestManager& Web() { return *web_; }
    Engine::HeadlessRunner& Runner() { return runner_; }

    /// One frame of `seconds` of real time.
    void Frame(double seconds = 1.0 / 60.0) { runner_.Step(seconds); }
    /// Frames until `done` holds, waiting up to 10 ms for socket activity between them; false
    /// when `maxFrames` ran out.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000,
                     double seconds = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames; ++i) {
            Frame(seconds);
            if (done()) return true;
            web_->WaitForActivity(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    Engine::HeadlessRunner runner_;
    Engine::FakeWebTransport* fake_ = nullptr;
    std::shared_ptr<Engine::WebRequestManager> web_;
};

}  // namespace FrameworkTest
