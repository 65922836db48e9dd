// The desktop build's stand-in for the app's Java side, written in C++.
//
// It offers what the native bridge resolves and calls: the activity class named after the
// application id plus ".AppActivity" ("loadAll", "getV" 2 -> the bridge class), the bridge class
// ("getV" 3 -> the callback interface, "getFunc" id -> method name, "ins" -> the bridge object),
// one bridge method per operation, and the java.util.HashMap, java.lang.String and
// java.lang.Double objects that event reports are built from. Answers are JSON text, handed to
// the proxy from `Tick` on the main thread (never inside a call), delays counted in frames; a
// callback id of -1 asks for no answer. What it answers comes from `DesktopNativeSettings`,
// read from "Desktop/native_desktop.json" among the assets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/native_answer_schedule.h"
#include "engine/native/native_side.h"
#include "engine/platform/desktop_notifications.h"
#include "json/jtoken.h"

namespace Engine {

struct DesktopNativeSettings {
    /// The "Config" of the "init" answer (the lowest configuration layer).
    ZPlugin::Data::Json::JObjectPtr config = ZPlugin::Data::Json::JObject::New();
    /// What "login" answers; null answers {}.
    ZPlugin::Data::Json::JObjectPtr loginData;
    bool videoAdsReady = true;
    /// "Status" of the finish answer of "showVideoAds": watched to the end or not.
    bool videoAdsStatus = true;
    /// Frames between the start and finish answers of "showVideoAds" when nothing draws it.
    int videoAdsDelayFrames = 60;
    /// How long the drawn rewarded video runs before it counts as watched (at least 1).
    float videoAdsSeconds = 5;
    /// When the drawn interstitial's close button appears (at least 0).
    float interAdsCloseSeconds = 3;
    /// Orders succeed with {"orderId"} instead of failing with null.
    bool testMode = false;
    /// Raised as "IAP.Update" after "updatePrice"; null raises nothing.
    ZPlugin::Data::Json::JObjectPtr iapPrice;
    /// Store ids that "restore" finds bought ({"storeID": ...}); others restore nothing.
    std::vector<std::string> owned;
    /// Store ids whose subscription "checkSubscription" finds active.
    std::vector<std::string> subscribed;
    std::string model = "Desktop";
    std::string lang = "en";

    /// Members "Config", "LoginData", "VideoAdsReady", "VideoAdsStatus", "VideoAdsDelayFrames",
    /// "VideoAdsSeconds", "InterAdsCloseSeconds", "TestMode", "IAPPrice", "Owned", "Subscribed",
    /// "Model", "Lang", each optional. Throws
    /// std::runtime_error naming `origin` for text that is not a JSON object or a member of the
    /// wrong kind.
    static DesktopNativeSettings FromJson(std::string_view text, const std::string& origin);
    /// Reads the file; a missing file gives the defaults with a warning.
    static DesktopNativeSettings Load(const std::filesystem::path& path);
};

/// The settings file's place under the assets folder.
inline constexpr const char* kDesktopNativeSettingsFile = "Desktop/native_desktop.json";

class DesktopNativeSide : public NativeSide {
public:
    /// A recorded "localNotification" (or, with `clean`, a "cleanNotification").
    struct Notification {
        bool clean = false;
        std::string title;
        std::string message;
        std::int64_t timeMs = 0;
        bool repeatDaily = false;
    };

    DesktopNativeSide(std::string applicationId, DesktopNativeSettings settings);

    /// One frame on the main thread: hands the due answers and events to the proxy, in order,
    /// and shows the local notifications that have fallen due on the wall clock.
    void Tick();
    /// Raises a named event ("Config.Update", "IAP.Update", "IAP.Result", "User.Logout") at
    /// the next tick.
    void InjectEvent(std::string name, std::string text);

    /// "quit" asks the application to quit through this.
    void SetQuitHandler(std::function<void()> handler) { quit_ = std::move(handler); }
    /// "openWebView" opens the address through this; without one the address is logged
    /// without its query, which may carry tokens.
    void SetOpenUrlHandler(std::function<void(const std::string&)> handler) {
        openUrl_ = std::move(handler);
    }
    /// Draws a rewarded video that runs `seconds` and calls `closed` once with whether it was
    /// watched to the end.
    using VideoAdHandler =
        std::function<void(float seconds, std::function<void(bool watched)> closed)>;
    /// Draws an interstitial whose close button appears after `closeSeconds`; calls `closed`
    /// once.
    using InterAdHandler = std::function<void(float closeSeconds, std::function<void()> closed)>;
    /// Shows or hides the banner.
    using BannerHandler = std::function<void(bool shown)>;
    /// With a handler "showVideoAds" answers start {} when the video opens and the finish once it
    /// closes ({"Status": watched to the end and `videoAdsStatus`}); a video that is not ready
    /// opens nothing and answers {"Status": false}. Without one the finish answer comes after
    /// `videoAdsDelayFrames`.
    void SetVideoAdHandler(VideoAdHandler handler) { videoAd_ = std::move(handler); }
    /// With a handler "showInterAds" answers start {} at the opening and finish {} at the close;
    /// without one both at once.
    void SetInterAdHandler(InterAdHandler handler) { interAd_ = std::move(handler); }
    /// "showBannerAds" and "hideBannerAds" go to it; without one they do nothing.
    void SetBannerHandler(BannerHandler handler) { banner_ = std::move(handler); }
    const std::vector<Notification>& Notifications() const { return notifications_; }
    /// The scheduled notifications not yet shown (a daily one stays, due a day later).
    const std::vector<Notification>& Pending() const { return pending_; }
    /// Where due notifications are shown, at the tick after they fall due on the wall clock.
    DesktopNotifications& Popups() { return popups_; }
    const DesktopNativeSettings& Settings() const { return settings_; }

    const std::string& ActivityClass() const { return activityClass_; }
    const std::string& BridgeClass() const { return bridgeClass_; }
    const std::string& CallbackInterface() const { return callbackInterface_; }

    // --- NativeSide
    bool HasClass(const std::string& className) override;
    NativeValue CallStatic(const std::string& className, const std::string& method,
                           const NativeArgs& args) override;
    NativeValue Call(const NativeObjectPtr& target, const std::string& method,
                     const NativeArgs& args) override;
    NativeObjectPtr New(const std::string& className, const NativeArgs& args) override;
    NativeMethodId GetMethodId(const std::string& className, const std::string& name,
                               const std::string& signature) override;
    NativeValue CallRaw(const NativeObjectPtr& target, const NativeMethodId& method,
                        const NativeArgs& args) override;

private:
    NativeValue Operation(const std::string& method, const NativeArgs& args);
    void Answer(std::int32_t id, std::string text, int delayFrames = 0);

    std::string activityClass_;
    std::string bridgeClass_;
    std::string callbackInterface_;
    DesktopNativeSettings settings_;
    NativeObjectPtr bridge_;
    NativeProxyPtr sink_;
    NativeAnswerSchedule schedule_;
    std::vector<Notification> notifications_;
    std::function<void()> quit_;
    std::function<void(const std::string&)> openUrl_;
    VideoAdHandler videoAd_;
    InterAdHandler interAd_;
    BannerHandler banner_;
    /// Lives as long as the stand-in: an ad closing after it is gone answers nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int offlineOrders_ = 0;
    std::vector<Notification> pending_;
    DesktopNotifications popups_;
};

}  // namespace Engine
