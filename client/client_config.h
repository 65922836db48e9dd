// The client's configuration: build settings read once from the enciphered
// text asset "ClientConfig", and feature flags and limits looked up by key in
// three JSON layers that arrive at run time (the Android side's "init" answer
// and price updates, the analytics server's configuration, the Android side's
// "Config.Update" events). Every layer update re-derives all flag fields, so
// the game reads plain fields. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "json/jtoken.h"

namespace GameClient {

/// The build configuration cannot be used: start-up must stop (running on with
/// version code 0 would make the patch updater throw away every downloaded file).
class ClientConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Something that takes the build settings from a JSON object.
class IBuildConfig {
public:
    virtual ~IBuildConfig() = default;
    virtual void Set(ZPlugin::Data::Json::JObjectPtr data) = 0;
};

class ClientConfig : public IBuildConfig, public ZPlugin::Data::Json::IToJson {
public:
    using JObjectPtr = ZPlugin::Data::Json::JObjectPtr;
    using JTokenPtr = ZPlugin::Data::Json::JTokenPtr;
    using JArrayPtr = ZPlugin::Data::Json::JArrayPtr;

    /// The resource path of the enciphered build configuration.
    static constexpr std::string_view ASSET_NAME = "ClientConfig";

    ClientConfig();
    ~ClientConfig() override;
    ClientConfig(const ClientConfig&) = delete;
    ClientConfig& operator=(const ClientConfig&) = delete;

    /// The configuration of the build: the asset through the patch overlay; a
    /// downloaded one that is unusable is logged and the built-in one read
    /// instead. Raises ClientConfigError when the built-in one is missing,
    /// cannot be deciphered or is not a JSON object.
    static std::unique_ptr<ClientConfig> Load();
    /// The JSON object of an enciphered configuration text; raises
    /// ClientConfigError saying what is wrong.
    static JObjectPtr Decipher(std::string_view enciphered);
    /// The "VersionCode" of the built-in configuration asset, never of a downloaded one: the
    /// patch updater's version code (a patch made for an older version must not keep the old
    /// patches alive after an upgrade). 0 when the built-in asset is unusable.
    static std::int32_t BuiltInVersionCode();

    // --- build settings ----------------------------------------------------------------
    std::string Version;
    std::int32_t VersionCode = 0;
    bool TVMode = false;
    /// Developer start (`parking --tv`): TVMode reads true, as a TV build's configuration has it.
    static inline bool developerTVMode = false;
    bool Log = false;
    bool ShowFPS = false;

    /// Reads the build settings (missing members keep their defaults) and
    /// listens to the analytics client's server configuration.
    void Set(JObjectPtr data) override;
    /// {"TVMode", "Log", "ShowFPS"}.
    JObjectPtr ToJson() const override;
    /// Stops listening to the server configuration (the client is going away).
    void Detach();

    // --- layered settings -----------------------------------------------------------------
    std::string TypeName = "test";
    bool CanAutoLogin = false;
    bool SupportPay = false;
    bool SupportQuit = false;
    bool SupportReview = false;
    bool UseQuill = false;
    std::string QuillAppID;
    bool IsVerdan = false;
    bool SupportIAP = false;
    bool SupportFeedback = false;
    bool SupportUserCenter = true;
    bool SupportCDKey = false;
    bool SupportQRCode = false;
    bool SupportShare = true;
    bool SupportLeaderboard = false;
    bool SupportSNS = false;
    bool SupportMoreGame = false;
    std::optional<std::string> ShareURL;
    std::int32_t BigRewardShow = 5;
    std::int32_t InterShow = 3;
    JArrayPtr AdHideTime;
    std::optional<std::string> CheckUpdateURL;
    std::optional<std::string> FeedbackURL;

    JObjectPtr NativeConfig;
    JObjectPtr ServerConfig;
    JObjectPtr ThirdConfig;

    /// Raised after every layer update.
    Engine::Delegate<> OnChange;

    /// The token of `name` from the highest layer holding a value that is
    /// neither missing nor null: third, server, else native (maybe missing).
    JTokenPtr operator[](std::string_view name) const;
    JTokenPtr Item(std::string_view name) const { return (*this)[name]; }

    /// Deep-merges a present object into its layer and re-derives the fields;
    /// OnChange is raised either way.
    void UpdateNativeConfig(JObjectPtr data);
    void UpdateServerConfig(JObjectPtr data);
    void UpdateThirdConfig(JObjectPtr data);
    /// Re-derives the layered fields.
    void Update();

private:
    void UpdateLayer(JObjectPtr& layer, const JObjectPtr& data);
    std::uint64_t serverToken_ = 0;
};

}  // namespace GameClient
