// The only road from the game to the app's Java side. Each operation has a logical name mapped
// to a fixed number; the Java side names, for that number, the method to call, and the name is
// asked before every call (never cached). Operations run on the main thread; their errors and
// the failures of the Java call go to the caller. Answers come back through the proxy
// `AndroidDelegate` into the `NativeDelegate`, which hands them to the main thread. Nothing the
// bridge passes or receives is logged: orders, login data and answers can carry tokens.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "client/base_module.h"
#include "engine/core/routine.h"
#include "engine/native/native_side.h"
#include "services/native/native_delegate.h"

namespace GameClient {

class NativeModule : public BaseModule {
public:
    /// A value of an event report: a string, or a number sent as a Java double.
    using ReportValue = std::variant<std::string, std::int64_t, std::uint64_t, float, double>;
    /// The parameters of an event report, in order.
    using ReportParams = std::vector<std::pair<std::string, ReportValue>>;

    /// The operations by logical name, with the numbers the Java side knows them by.
    static const std::map<std::string, std::int32_t, std::less<>> funcIdMap;
    /// The bridge class, once resolved.
    static inline std::string nativeClass;
    /// The bridge object; set once the bridge is resolved.
    static inline Engine::NativeObjectPtr ins;
    /// The device id of this run, empty until asked.
    static inline std::string _deviceID;

    /// Seconds of unscaled time after which start-up goes on without the "init" answer, as if it
    /// had been {}; 0 waits for ever.
    static inline double InitWatchdogSeconds = 0;
    /// The one warning while "init" has no answer.
    static constexpr double INIT_WARNING_SECONDS = 5;

    /// The client's bridge; throws std::runtime_error when there is none.
    static NativeModule& Current();
    /// A single-precision value in the invariant general form (up to 7 significant digits, a
    /// decimal point): how ad rectangles and prices are written.
    static std::string GeneralText(float value);

    /// The bridge object, resolved on first use through the activity class.
    static Engine::NativeObjectPtr GetJavaIns();
    /// The Java method behind a logical name, asked from the Java side.
    static std::string getFunc(std::string_view name);
    /// The static state as a new process finds it (tests).
    static void ResetForTests();

    std::shared_ptr<NativeDelegate> nativeDelegate;

    // --- BaseModule
    /// Resolves the bridge, hands the proxy over and waits for the "init" answer: it fills the
    /// lowest configuration layer and the login data, then `cb` runs.
    void Init(Action cb) override;
    void Ready() override {}
    void Destroy() override {}

    // --- operations
    void ReportEvent(const std::string& actionId, const ReportParams& params);
    std::string GetChannelName();
    std::string GetPkgType();
    /// The device id: the stored one, else the Java side's (spaces removed; empty or all zeros
    /// give the engine's id), stored for later runs. A failing call gives the engine's id for the
    /// rest of the run, stored nowhere.
    std::string GetDeviceID();
    /// The device information; an empty object when the answer is not a JSON object.
    ZPlugin::Data::Json::JObjectPtr GetDeviceInfo();
    /// Sends "{}" without extra data.
    void Login(ZPlugin::Data::Json::JObjectPtr ext, NativeCallback cb);
    void Logout();
    void Order(ZPlugin::Data::Json::JObjectPtr order, NativeCallback cb);
    void Restore(ZPlugin::Data::Json::JObjectPtr order, NativeCallback cb);
    void OpenUserCenter();
    void Quit();
    /// In television mode the address is shown as a QR code and the Java side gets nothing.
    void OpenNativeView(const std::string& url);
    void Review();
    void MoreGame();
    void InitAds();
    bool IsVideoAdsReady(const std::string& placement);
    void ShowVideoAds(const std::string& placement, NativeCallback start, NativeCallback finish);
    void ShowInterAds(const std::string& placement, NativeCallback start, NativeCallback finish);
    void ShowBannerAds(const std::string& placement);
    void HideBannerAds();
    void ShowNativeAds(const std::string& placement, const std::string& rect);
    void HideNativeAds();
    void ShowFloatAds(const std::string& placement, const std::string& rect);
    void HideFloatAds();
    void ShowBoxAds(const std::string& placement, const std::string& rect);
    void HideBoxAds();
    void InitLeaderboard();
    void ShowLeaderboard(const std::string& id);
    void ReportLeaderboard(const std::string& id, const std::string& score);
    void Share(const std::string& text, const std::string& imagePath, const std::string& url);
    void Vibrator(std::int32_t duration, std::int32_t amplitude);
    void ConnectSNS(const std::string& network, NativeCallback cb);
    void LocalNotification(const std::string& title, const std::string& message,
                           std::int64_t timeMillis, bool repeatDaily);
    void CleanNotification();
    void UpdatePrice(ZPlugin::Data::Json::JObjectPtr prices);
    void Home();
    void CheckSubscription(ZPlugin::Data::Json::JObjectPtr order, NativeCallback cb);

    // --- listeners
    NativeDelegate::Token RegisterEvent(const std::string& evt, NativeCallback listener);
    void RemoveEvent(const std::string& evt, NativeDelegate::Token token);
    /// Delivers an event as if the Java side had sent it.
    void OnEvent(const std::string& evt, const std::string& content);

    /// The proxy the Java side calls back: "onCallback"(int, String), "onEvent"(String, String).
    class AndroidDelegate : public Engine::NativeProxy {
    public:
        AndroidDelegate(std::string interfaceName, std::weak_ptr<NativeDelegate> target)
            : NativeProxy(std::move(interfaceName)), target_(std::move(target)) {}
        Engine::NativeValue Invoke(const std::string& method,
                                   const Engine::NativeArgs& args) override;

    private:
        std::weak_ptr<NativeDelegate> target_;
    };

private:
    static Engine::Routine Pump(std::weak_ptr<NativeDelegate> target, NativeModule* module);
    /// Resolves the bridge and the method of an operation.
    static std::string Method(std::string_view name);
    static Engine::NativeValue Invoke(const std::string& method, Engine::NativeArgs args);
    /// An operation without a result.
    void Send(std::string_view name, Engine::NativeArgs args = {});
    /// An operation taking a text and a callback.
    void SendWithCallback(std::string_view name, std::string text, NativeCallback cb);
    /// An operation whose result is a String (null reads "").
    std::string Text(std::string_view name);
    static std::string JsonText(const ZPlugin::Data::Json::JObjectPtr& object);
    void FinishInit(ZPlugin::Data::Json::JObjectPtr answer);

    Action initDone_;
    std::int32_t initId_ = -1;
    bool initPending_ = false;
    bool initWarned_ = false;
    double initWaited_ = 0;
};

}  // namespace GameClient
