// The analytics and game-center client. Every exchange with the analytics service goes through
// RequestAPI: an action ("Report.Upload") and a parameters object go in as the raw DEFLATE of
// the compact {"P": p}; one of three outcomes (network error, application error, result) comes
// back to a callback on the main thread.
//
// Around it, the client keeps a play session (opened, kept alive and closed by wall-clock
// rules), records session and account events in small JSON event files under "orbit/", uploads
// them oldest first in batches of at most 50, sends a heartbeat when the service asks for one,
// keeps the service's configuration and hands it on through OnConfigInited, and offers the
// update-check and feedback addresses. The state is static (one per process); the per-frame work,
// and the pause and resume notices, come from the engine script of the same class on the
// persistent object "OrbitCenter", which the first Init makes. Times are Unix seconds of the
// engine's wall clock; the script's timers run on unscaled frame time. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "json/jtoken.h"
#include "services/analytics/orbit_config.h"

namespace Engine {
class PreferenceStore;
}

namespace ZPlugin::OrbitCenter {

class OrbitCenter : public Engine::Behaviour {
public:
    using JTokenPtr = Data::Json::JTokenPtr;
    using JObjectPtr = Data::Json::JObjectPtr;
    /// (netErr, err, ret): exactly one of them is meaningful.
    using ApiCallback = std::function<void(const std::optional<std::string>& netErr,
                                           const std::optional<std::string>& err, JTokenPtr ret)>;

    // --- constants ---------------------------------------------------------------------------
    static constexpr std::int64_t SESSION_INTERVAL = 30;
    static constexpr int LOG_BATCH_LIMIT = 50;
    static constexpr std::int64_t LOG_SEND_INTERVAL = 5;
    /// Event files at or over this age (seconds) are pruned when the current file closes.
    static constexpr std::int64_t LOG_FILE_MAX_AGE = 1'209'600;
    /// Seconds on the engine's unscaled clock before a request gives up.
    static constexpr double REQUEST_TIMEOUT = 30;
    /// The largest reply accepted; a longer one is the netErr "Response too large".
    static constexpr std::uint64_t MAX_RESPONSE_BYTES = 4u << 20;
    static constexpr std::string_view PATH_ORBIT = "orbit";
    static constexpr std::string_view PATH_ORBIT_EVENT = "orbit/event";
    static constexpr std::string_view PATH_ORBIT_EVENT_PENDING = "orbit/event/pending";
    static constexpr std::string_view PATH_CONFIG = "orbit/config";
    static constexpr std::string_view PATH_PARAM = "orbit/param";
    static constexpr std::string_view PATH_SESSION = "orbit/session";
    static constexpr std::string_view PREF_HB_INTERVAL = "Z_HB_INTERVAL";
    static constexpr std::string_view PREF_CONFIG = "Z_CONFIG";
    static constexpr std::string_view PREF_SE_ALIVE = "Z_ALIVE";
    static constexpr std::string_view PREF_SE_NOW = "Z_SESSION_NOW";
    static constexpr std::string_view PREF_SE_LOG = "Z_SESSION_LOG";
    /// The netErr of every request while no usable service address is set.
    static constexpr std::string_view NO_ADDRESS_ERROR = "No service address";
    static constexpr std::string_view FORMAT_ERROR = "Response format error!";

    // --- requests ------------------------------------------------------------------------------
    /// Starts one request and returns at once; `cb` runs later on the main thread (a callback
    /// that throws is logged).
    static void RequestAPI(std::string_view a, JObjectPtr p, ApiCallback cb);
    /// Asks whether the feedback page has something new: `cb(true)` only for a result that reads
    /// true. The user id sent is CurUid(); `uid` is not used.
    static void CheckFeedbackRedPoint(std::string_view uid, std::function<void(bool)> cb);

    // --- sessions and events -------------------------------------------------------------------
    /// Starts the client (first call) or picks the session up again (every resume).
    static void Init(std::shared_ptr<OrbitConfig> config);
    /// Records a "login" when the user id changes (null equals null).
    static void SetAccount(std::optional<std::string> uid, std::string_view name);
    /// Records "valid" once per installation.
    static void SetValid();

    static const std::optional<std::string>& CurUid();
    static const std::shared_ptr<OrbitConfig>& AppConfig();
    /// The server configuration (an empty object until one is read or received).
    static JObjectPtr Config;
    /// Raised with Config at the end of every Init and after every reply whose result is an
    /// object.
    static inline Engine::Delegate<JObjectPtr> OnConfigInited;

    /// The update-check address; none without a service address.
    static std::optional<std::string> CheckUpdateURL();
    /// The feedback page with its query (values percent-encoded); none without a service
    /// address.
    static std::optional<std::string> FeedBackURL();

    // --- test hooks ----------------------------------------------------------------------------
    /// The static state as a new process finds it (the script object is left to its world).
    static void ResetForTests();
    /// Where the old "Z_*" preferences are read (null: the engine's main preference store).
    static void UseOldPreferences(Engine::PreferenceStore* store);

    // --- the script ------------------------------------------------------------------------------
    float heartbeatTimer = 0;
    float checkSendLogTimer = 100;
    std::int64_t lastSendLog = 0;
    float setAliveTimer = 100;

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    static void EnsureValuesRead();
    static void ReadValues();
    static void UpgradeFromOldVersion();
    static void NewSession();
    static void AddLog(JObjectPtr log);
    static void CheckLogFull();
    static void MergePendingLog();
    static void SaveParam();
    static std::vector<std::int64_t> GetLogFileIdList();
    static std::string GetNextLogFileName();
    static void PruneOldLogFiles();
    static void WriteSession(std::int64_t last);
    bool SendLogs();
    static void OnUploadReply(const std::string& sending, const Data::Json::JArrayPtr& rest,
                              const std::optional<std::string>& netErr,
                              const std::optional<std::string>& err, const JTokenPtr& ret);
};

}  // namespace ZPlugin::OrbitCenter
