// A client over the recording app side, with the account edition's peer: HTTPS on loopback,
// trusted through the test authority, its address given to the service settings. Tips, QR codes
// and browser openings are recorded; frames wait for socket activity between them.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/client_config.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/curl_web_transport.h"
#include "engine/net/web_request_manager.h"
#include "engine/platform/device.h"
#include "services/account/login_module.h"
#include "services/account/wicket_login.h"
#include "services/service_settings.h"
#include "tests/services/support/account_peer.h"
#include "tests/services/support/native_fixture.h"

namespace AccountTest {

using GameClient::WicketLogin;

/// `Base` is a client world over the recording app side (NativeFixture or one made from it).
template <class Base>
class AccountWorld : public Base {
protected:
    AccountWorld() {
        Services::ServiceSettings::Reset();
        Services::ServiceSettings::SetEnvironment("PARKING_ACCOUNT_BASE_URL", peer.Base());
        Services::ServiceSettings::SetEnvironment("PARKING_USERCENTER_BASE_URL",
                                                  "https://center.example.test/");
        WicketLogin::ResetForTests();
        Engine::CurlWebSettings settings;
        settings.certificateAuthorityFile = Engine::Testing::TestDataPath("ca.pem");
        web_ = std::make_shared<Engine::WebRequestManager>(
            [] { return Engine::Time::realtimeSinceStartupAsDouble(); },
            std::make_unique<Engine::CurlWebTransport>(settings));
        Engine::WebRequestManager::Install(web_);
        this->runner_->app().AddToSlot(Engine::FrameSlot::Poll, "web",
                                       [web = web_] { web->Poll(); });
        GameClient::Seams::ShowTip = [this](const std::string& text) { tips.push_back(text); };
        GameClient::Seams::ShowQRCodeDialog = [this](const std::string& url) {
            qrCodes.push_back(url);
        };
        Engine::Device::SetUrlLauncher([this](const std::vector<std::string>& argv) {
            browser.push_back(argv);
            return true;
        });
    }
    ~AccountWorld() override {
        this->runner_.reset();
        Engine::Device::SetUrlLauncher({});
        Engine::WebRequestManager::Install(nullptr);
        Services::ServiceSettings::Reset();
        WicketLogin::ResetForTests();
    }

    /// The client made with the account edition's flags as given, its "init" answered
    /// and, when `waitInited`, its start-up chain through (the automatic login included).
    GameClient::Client* BootAccount(bool useQuill, bool tv = false, bool log = true,
                                    bool waitInited = true) {
        GameClient::Client* client = GameClient::Client::Create();
        client->Config->TVMode = tv;
        client->Config->Log = log;
        client->Init({});
        // The edition's flags come with the app side's configuration, as on a device.
        this->fake->Answer(this->InitId(), std::string(R"({"Config":{"UseQuill":)") +
                                               (useQuill ? "true" : "false") +
                                               R"(,"QuillAppID":"app-7"}})");
        if (waitInited) Until([] { return GameClient::Client::IsInited(); });
        return client;
    }
    GameClient::LoginModule& Login() { return *GameClient::Client::Ins()->Login; }

    /// Frames of `seconds` until `done` holds (false after `maxFrames`).
    bool Until(const std::function<bool()>& done, int maxFrames = 3000,
               double seconds = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames; ++i) {
            this->runner_->Step(seconds);
            if (done()) return true;
            web_->WaitForActivity(std::chrono::milliseconds(10));
        }
        return false;
    }

    /// A login call's outcome.
    struct Result {
        bool done = false;
        ZPlugin::Data::Json::JObjectPtr value;
        WicketLogin::LoginCallback Into() {
            return [this](ZPlugin::Data::Json::JObjectPtr r) {
                done = true;
                value = r;
            };
        }
    };

    AccountPeer peer;
    std::vector<std::string> tips;
    std::vector<std::string> qrCodes;
    std::vector<std::vector<std::string>> browser;
    std::shared_ptr<Engine::WebRequestManager> web_;
};

using AccountFixture = AccountWorld<NativeTest::NativeFixture>;

}  // namespace AccountTest
