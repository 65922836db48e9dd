// The client module that starts the analytics client with the game's identity and forwards named
// game events to the app side's analytics. Its nested OrbitConfig is the identity the analytics
// client, the pay orders and the update check read; every property is computed when read.
#pragma once

#include <string>

#include "client/base_module.h"
#include "services/analytics/orbit_config.h"
#include "services/native/native_module.h"

namespace GameClient {

class AnalytcsModule : public BaseModule {
public:
    class OrbitConfig : public ZPlugin::OrbitCenter::OrbitConfig {
    public:
        std::string AppID() const override;
        /// The bridge's device id (the engine's without a bridge).
        std::string UDID() const override;
        /// Asked from the app side at every read ("" without a bridge).
        std::string PkgType() const override;
        /// The build's version code, ".", the patch version code (-1 without a patch).
        std::string PkgVersion() const override;
        /// Asked from the app side at every read (an empty object without a bridge).
        ZPlugin::Data::Json::JObjectPtr DeviceInfo() const override;
    };

    /// Starts the analytics client, records the device's account ("none"), then `cb`.
    void Init(Action cb) override;
    void Ready() override {}
    void Destroy() override {}
    void OnStart() {}
    void OnEnd() {}

    void SetAccount(const std::string& id, const std::string& name);
    void SetValid();
    /// Forwards a game event to the app side; `label` is not used. Strings and numbers stay as
    /// they are, anything else goes as its text (a bool "True"/"False", null ""); null sends an
    /// empty map.
    void Event(const std::string& id, const std::string& label,
               const ZPlugin::Data::Json::JObjectPtr& param);

    /// The report parameters of an event's values, in order.
    static NativeModule::ReportParams Convert(const ZPlugin::Data::Json::JObjectPtr& param);
};

/// The game's analytics events, each named by its id.
class StatEvent {
public:
    explicit StatEvent(std::string id) : _id(std::move(id)) {}
    /// Sends the event through the client's analytics module (nothing without one).
    void Trigger(const ZPlugin::Data::Json::JObjectPtr& param = nullptr) const;
    const std::string& Id() const { return _id; }

    static const StatEvent 开局;
    static const StatEvent 复活;
    static const StatEvent 点击成就;
    static const StatEvent 进入新手引导;
    static const StatEvent 通过新手引导;
    static const StatEvent 跳过新手引导;
    static const StatEvent 点击分享;
    static const StatEvent 点击排行榜;

private:
    std::string _id;
};

}  // namespace GameClient
