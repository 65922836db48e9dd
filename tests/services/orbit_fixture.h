// A headless world for the analytics client: a fresh persistent data folder, a manual wall
// clock, the network reachable, a service address, the old preferences in a store of the test,
// and the web requests polled in the frame. Requests go to a fake transport that records what
// a service would have received (inflated) and answers as the test says; RestartProcess() stands
// for a new process over the same files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/web_request_manager.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/device.h"
#include "engine/platform/preference_store.h"
#include "json/jtoken.h"
#include "services/analytics/orbit_center.h"
#include "services/analytics/orbit_files.h"
#include "services/analytics/raw_deflate.h"
#include "services/service_settings.h"

namespace OrbitTest {

using ZPlugin::Data::Json::JArray;
using ZPlugin::Data::Json::JArrayPtr;
using ZPlugin::Data::Json::JObject;
using ZPlugin::Data::Json::JObjectPtr;
using ZPlugin::Data::Json::JToken;
using ZPlugin::Data::Json::JTokenPtr;
using ZPlugin::OrbitCenter::OrbitCenter;
using ZPlugin::OrbitCenter::OrbitFiles;

/// The identity a test hands to Init; every read is counted.
class TestConfig : public ZPlugin::OrbitCenter::OrbitConfig {
public:
    std::string appId = "5B0F7C19E3A84D6F92C1B7E0A4D35F8C";
    std::string udid = "device-1";
    std::string pkgType = "desktop";
    std::string pkgVersion = "12.-1";
    std::string infoText = R"({"os":"linux","model":"pc","lang":"en"})";

    std::string AppID() const override { return appId; }
    std::string UDID() const override { return udid; }
    std::string PkgType() const override { return pkgType; }
    std::string PkgVersion() const override { return pkgVersion; }
    JObjectPtr DeviceInfo() const override { return JObject::OptParse(infoText); }
};

/// One request as the service got it.
struct Received {
    std::string path;
    std::string text;  // the inflated body
    JTokenPtr P;
};

class OrbitFixture : public ::testing::Test {
public:
    static constexpr std::int64_t kStart = 1'800'000'000;  // Unix seconds

    OrbitFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // tmpfs where there is one: every event is a flushed file replace, and the crash
        // table replays a whole upload for each of its operations.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        dir_ = base / ("orbit_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
                       info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Engine::DataPaths::SetPersistentDataPath(dir_ / "data");
        prefs_ = std::make_unique<Engine::PreferenceStore>(dir_ / "prefs.json");
        OrbitCenter::UseOldPreferences(prefs_.get());
        clock_.Set(kStart * 1000);
        Engine::WallClock::SetCurrent(&clock_);
        Engine::Network::SetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Services::ServiceSettings::Reset();
        Services::ServiceSettings::SetEnvironment("PARKING_BASE_URL", "https://orbit.test");
        OrbitCenter::ResetForTests();
        StartWorld();
    }
    ~OrbitFixture() override {
        runner_.reset();
        Engine::WebRequestManager::Install(nullptr);
        OrbitCenter::ResetForTests();
        OrbitCenter::UseOldPreferences(nullptr);
        Services::ServiceSettings::Reset();
        Engine::Network::SetReachability(std::nullopt);
        Engine::WallClock::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    /// A new process over the same files: a new world and request manager (requests in flight
    /// are dropped unanswered) and the client's static state as a new process finds it.
    void RestartProcess() {
        runner_.reset();
        OrbitCenter::ResetForTests();
        StartWorld();
    }

    /// Init with the test's identity.
    void Init() { OrbitCenter::Init(config_); }

    /// One frame of `seconds`; the wall clock moves by `wallSeconds`.
    void Frame(double seconds = 1.0, std::int64_t wallSeconds = 0) {
        clock_.Advance(wallSeconds * 1000);
        runner_->Step(seconds);
    }
    /// Frames of 1 s with the wall clock moving along, until nothing is in flight and no event
    /// file is left (or `maxFrames` ran).
    bool FlushAll(int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            if (EventFiles().empty() && fake_->Pending().empty() && i > 0) return true;
            Frame(1.0, 1);
        }
        return false;
    }

    /// Answers the request with a status and body (applied at the next poll).
    void Answer(std::size_t pendingIndex, long status, std::string body) {
        auto pending = fake_->Pending();
        ASSERT_LT(pendingIndex, pending.size());
        fake_->Respond(*pending[pendingIndex], status, std::move(body));
    }
    void FailPending(std::size_t pendingIndex, std::string error) {
        auto pending = fake_->Pending();
        ASSERT_LT(pendingIndex, pending.size());
        fake_->FailTransport(*pending[pendingIndex], std::move(error));
    }

    /// The event file numbers on disk, ascending.
    std::vector<std::string> EventFiles() const {
        std::vector<std::string> names;
        for (const std::string& name : OrbitFiles::List("orbit/event"))
            if (name != "pending") names.push_back(name);
        return names;
    }
    JArrayPtr FileArray(const std::string& relative) const {
        auto text = OrbitFiles::Read(relative);
        return text ? JArray::OptParse(*text, nullptr) : nullptr;
    }
    JObjectPtr FileObject(const std::string& relative) const {
        auto text = OrbitFiles::Read(relative);
        return text ? JObject::OptParse(*text, nullptr) : nullptr;
    }
    /// Every event the service got in upload batches, in order.
    std::vector<JTokenPtr> UploadedEvents() const {
        std::vector<JTokenPtr> events;
        for (const Received& r : received_)
            if (r.path == "/api/report/upload")
                for (int i = 0; i < r.P["logs"]->Count(); ++i)
                    events.push_back(r.P["logs"][i]);
        return events;
    }
    std::vector<Received> Uploads() const {
        std::vector<Received> out;
        for (const Received& r : received_)
            if (r.path == "/api/report/upload") out.push_back(r);
        return out;
    }

    std::filesystem::path dir_;
    Engine::ManualWallClock clock_;
    std::unique_ptr<Engine::PreferenceStore> prefs_;
    std::shared_ptr<TestConfig> config_ = std::make_shared<TestConfig>();
    std::unique_ptr<Engine::HeadlessRunner> runner_;
    std::shared_ptr<Engine::WebRequestManager> web_;
    Engine::FakeWebTransport* fake_ = nullptr;
    std::vector<Received> received_;
    /// How the fake service answers at once (nullopt: the request stays pending).
    std::function<std::optional<Engine::WebResponse>(const Received&)> answer_ =
        [](const Received&) -> std::optional<Engine::WebResponse> {
        return Engine::WebResponse{{}, 200, Bytes(R"({"P":{"hbTime":0}})")};
    };

    static std::vector<std::uint8_t> Bytes(std::string_view text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }

private:
    void StartWorld() {
        runner_ = std::make_unique<Engine::HeadlessRunner>();
        auto transport = std::make_unique<Engine::FakeWebTransport>();
        fake_ = transport.get();
        fake_->SetResponder([this](const Engine::WebRequest& request) {
            Received r;
            const std::string url = request.Url();
            r.path = url.substr(url.find('/', url.find("://") + 3));
            r.text = ZPlugin::OrbitCenter::RawInflate(request.Body());
            r.P = (*JObject::Parse(r.text))["P"];
            received_.push_back(r);
            return answer_(r);
        });
        web_ = std::make_shared<Engine::WebRequestManager>(
            [] { return Engine::Time::realtimeSinceStartupAsDouble(); }, std::move(transport));
        Engine::WebRequestManager::Install(web_);
        runner_->app().AddToSlot(Engine::FrameSlot::Poll, "web", [web = web_] { web->Poll(); });
    }
};

}  // namespace OrbitTest
