// A client world over the recording Java side: the bridge's classes and the object the bridge
// resolves, every operation number answered with a Java method name of its own ("j" and the
// logical name), the fake ticked in the frame's poll step, and the platform modules installed.
// `Boot()` starts the client and answers its "init".
#pragma once

#include <memory>
#include <set>
#include <string>

#include "client/client.h"
#include "engine/core/application.h"
#include "engine/native/fake_native_side.h"
#include "services/native/native_module.h"
#include "services/service_modules.h"
#include "tests/client/support/client_fixture.h"

namespace NativeTest {

using GameClient::Client;
using ZPlugin::Data::Json::JArray;
using ZPlugin::Data::Json::JArrayPtr;
using ZPlugin::Data::Json::JObject;
using ZPlugin::Data::Json::JObjectPtr;

inline constexpr const char* kBridge = "parking.Bridge";
inline constexpr const char* kInterface = "parking.Bridge$Callback";

class NativeFixture : public ClientTest::ClientFixture {
protected:
    NativeFixture() {
        Renew();
        runner_->app().AddToSlot(Engine::FrameSlot::Poll, "NativeSide", [this] { fake->Tick(); });
        Services::LinkPlatformModules();
    }
    ~NativeFixture() override {
        runner_.reset();
        Engine::NativeSide::Install(nullptr);
        GameClient::NativeModule::ResetForTests();
    }

    /// A fresh Java side with no records, installed, and the bridge unresolved.
    void Renew() {
        GameClient::NativeModule::ResetForTests();
        fake = std::make_shared<Engine::FakeNativeSide>();
        fake->On("getV", [](const Engine::NativeArgs& args) -> Engine::NativeValue {
            return std::get<std::int32_t>(args.at(0)) == 2 ? kBridge : kInterface;
        });
        fake->On("getFunc", [this](const Engine::NativeArgs& args) -> Engine::NativeValue {
            const std::int32_t id = std::get<std::int32_t>(args.at(0));
            for (const auto& [name, number] : GameClient::NativeModule::funcIdMap) {
                if (number == id && !missing.contains(name)) return "j" + name;
            }
            return {};
        });
        fake->Return("jins", std::make_shared<Engine::NativeObject>(kBridge));
        Engine::NativeSide::Install(fake);
    }

    /// The callback id of the last "init" the bridge sent.
    std::int32_t InitId() const {
        auto calls = fake->CallsOf("jinit");
        return calls.empty() ? -2 : std::get<std::int32_t>(calls.back().args.at(0));
    }
    /// The client started, its "init" answered with `answer`, and the chain through.
    GameClient::Client* Boot(const std::string& answer = "{}") {
        GameClient::Client* client = StartClient();
        fake->Answer(InitId(), answer);
        runner_->StepUntil([] { return GameClient::Client::IsInited(); }, 10);
        return client;
    }
    GameClient::NativeModule& Native() { return *GameClient::Client::Ins()->Native; }

    std::shared_ptr<Engine::FakeNativeSide> fake;
    /// Logical names whose number the Java side does not know.
    std::set<std::string> missing;
};

}  // namespace NativeTest
