// RequestAPI against the independent peer tests/services/analytics_peer.py on loopback, started
// and stopped by each test, with the web requests polled in the frame: a request's outcome, the
// peer's record of each request, and its answer modes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/net/web_request_manager.h"
#include "json/json_writer.h"
#include "json/jtoken.h"
#include "services/analytics/orbit_center.h"
#include "services/service_settings.h"
#include "tests/services/orbit_fixture.h"
#include "tests/services/peer_process.h"

namespace OrbitTest {

using namespace std::chrono_literals;
using ZPlugin::Data::Json::JsonWriter;

/// One outcome as the callback got it.
struct Outcome {
    bool done = false;
    std::optional<std::string> netErr, err;
    JTokenPtr ret;
};

class OrbitPeerFixture : public ::testing::Test {
protected:
    OrbitPeerFixture() {
        Services::ServiceSettings::Reset();
        if (peer_.Port() != 0)
            Services::ServiceSettings::SetEnvironment("PARKING_BASE_URL", BaseUrl() + "/");
        OrbitCenter::ResetForTests();
        web_ = std::make_shared<Engine::WebRequestManager>(
            [] { return Engine::Time::realtimeSinceStartupAsDouble(); });
        Engine::WebRequestManager::Install(web_);
        runner_.app().AddToSlot(Engine::FrameSlot::Poll, "web", [web = web_] { web->Poll(); });
    }
    ~OrbitPeerFixture() override {
        Engine::WebRequestManager::Install(nullptr);
        Services::ServiceSettings::Reset();
        OrbitCenter::ResetForTests();
    }

    OrbitCenter::ApiCallback Into(Outcome& o) {
        return [&o](const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                    JTokenPtr ret) {
            o.done = true;
            o.netErr = netErr;
            o.err = err;
            o.ret = ret;
        };
    }
    /// Frames (real sockets: a generous deadline, never a fixed pause) until `done` holds.
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 4000 && !done(); ++i) {
            web_->WaitForActivity(5ms);
            runner_.Step(1.0 / 60);
        }
        return done();
    }
    Outcome Request(const std::string& action, JObjectPtr p) {
        Outcome o;
        OrbitCenter::RequestAPI(action, p, Into(o));
        EXPECT_TRUE(RunUntil([&] { return o.done; }));
        return o;
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(peer_.Port()); }
    /// The peer's record of the next request, running frames meanwhile.
    JObjectPtr Printed() {
        for (int i = 0; i < 4000; ++i) {
            const std::vector<std::string>& lines = peer_.Lines();
            if (lines.size() > printed_) return JObject::OptParse(lines[printed_++], nullptr);
            web_->WaitForActivity(5ms);
            runner_.Step(1.0 / 60);
        }
        return nullptr;
    }
    /// Switches the peer's answers ("normal", "hold", "500", "nonjson", "error", "body").
    void Mode(const std::string& mode, const std::string& body = {}) {
        JObjectPtr order = JObject::New();
        order->Set("mode", JToken::Create(mode));
        order->Set("body", JToken::Create(body));
        auto request = web_->Post(BaseUrl() + "/control", JsonWriter::CompactText(*order),
                                  {{"Content-Type", "application/json"}});
        ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
        ASSERT_EQ(request->Error(), "");
    }

    Testing::PeerProcess peer_{std::string(PARKING_SOURCE_DIR) +
                               "/tests/services/analytics_peer.py"};
    std::size_t printed_ = 0;
    Engine::HeadlessRunner runner_;
    std::shared_ptr<Engine::WebRequestManager> web_;
};

}  // namespace OrbitTest
