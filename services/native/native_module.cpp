#include "services/native/native_module.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "client/client.h"
#include "client/client_seams.h"
#include "client/defines.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/device.h"
#include "framework/prefs/user_prefs_aes.h"
#include "json/number_text.h"
#include "services/account/login_module.h"

namespace GameClient {

namespace Json = ZPlugin::Data::Json;
using Engine::NativeArgs;
using Engine::NativeSide;
using Engine::NativeValue;

const std::map<std::string, std::int32_t, std::less<>> NativeModule::funcIdMap{
    {"ins", 0},
    {"setCallback", 1},
    {"reportEvent", 2},
    {"getChannelName", 3},
    {"getPkgType", 4},
    {"getDeviceID", 5},
    {"getDeviceInfo", 6},
    {"init", 10},
    {"login", 11},
    {"logout", 12},
    {"order", 13},
    {"restore", 14},
    {"openUserCenter", 15},
    {"quit", 16},
    {"openWebView", 17},
    {"review", 18},
    {"moreGame", 19},
    {"initAds", 20},
    {"isVideoAdsReady", 21},
    {"showVideoAds", 22},
    {"showInterAds", 23},
    {"showBannerAds", 24},
    {"hideBannerAds", 25},
    {"showNativeAds", 26},
    {"hideNativeAds", 27},
    {"showFloatAds", 28},
    {"hideFloatAds", 29},
    {"showBoxAds", 41},
    {"hideBoxAds", 42},
    {"initLeaderboard", 30},
    {"showLeaderboard", 31},
    {"reportLeaderboard", 32},
    {"share", 33},
    {"vibrator", 34},
    {"connectSNS", 35},
    {"localNotification", 36},
    {"cleanNotification", 37},
    {"updatePrice", 38},
    {"home", 39},
    {"checkSubscription", 40},
};

namespace {

constexpr std::string_view kNullDeviceId = "00000000-0000-0000-0000-000000000000";
constexpr std::string_view kDeviceIdPref = "UDID";

// Java reads a double from its shortest invariant text: 3 -> "3", 1.1f -> "1.1".
std::string NumberText(const NativeModule::ReportValue& value) {
    char buffer[64];
    auto write = [&](auto v) {
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
        return error == std::errc() ? std::string(buffer, end) : std::string("0");
    };
    return std::visit(
        [&](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return v;
            else
                return write(v);
        },
        value);
}

}  // namespace

NativeModule& NativeModule::Current() {
    Client* client = Client::Ins();
    if (client == nullptr || client->Native == nullptr)
        throw std::runtime_error("no native bridge");
    return *client->Native;
}

std::string NativeModule::GeneralText(float value) {
    char buffer[Json::NumberText::kGeneralMax];
    return std::string(buffer, Json::NumberText::WriteGeneral(value, 7, buffer));
}

// --- resolution --------------------------------------------------------------------------------

Engine::NativeObjectPtr NativeModule::GetJavaIns() {
    if (ins) return ins;
    NativeSide& side = NativeSide::Current();
    const std::string activity = std::string(Engine::DataPaths::kApplicationId) + ".AppActivity";
    side.CallStatic(activity, "loadAll", {});
    std::optional<std::string> bridge =
        Engine::NativeString(side.CallStatic(activity, "getV", {std::int32_t{2}}));
    if (!bridge || bridge->empty()) throw Engine::NativeException("no bridge class");
    nativeClass = *bridge;
    NativeValue object = side.CallStatic(nativeClass, getFunc("ins"), {});
    auto* found = std::get_if<Engine::NativeObjectPtr>(&object);
    if (found == nullptr || !*found) throw Engine::NativeException("no bridge object");
    ins = *found;
    return ins;
}

std::string NativeModule::getFunc(std::string_view name) {
    auto it = funcIdMap.find(name);
    if (it == funcIdMap.end())
        throw std::runtime_error("NativeFunc " + std::string(name) + " not found in dict");
    std::optional<std::string> method = Engine::NativeString(
        NativeSide::Current().CallStatic(nativeClass, "getFunc", {it->second}));
    if (!method || method->empty())
        throw std::runtime_error("NativeFunc " + std::string(name) + " not found");
    return *method;
}

void NativeModule::ResetForTests() {
    nativeClass.clear();
    ins.reset();
    _deviceID.clear();
    InitWatchdogSeconds = 0;
}

std::string NativeModule::Method(std::string_view name) {
    GetJavaIns();
    return getFunc(name);
}

NativeValue NativeModule::Invoke(const std::string& method, NativeArgs args) {
    return NativeSide::Current().Call(ins, method, args);
}

void NativeModule::Send(std::string_view name, NativeArgs args) {
    std::string method = Method(name);
    Invoke(method, std::move(args));
}

void NativeModule::SendWithCallback(std::string_view name, std::string text, NativeCallback cb) {
    std::string method = Method(name);
    Invoke(method, {std::move(text), nativeDelegate->WrapCallback(std::move(cb))});
}

std::string NativeModule::Text(std::string_view name) {
    std::string method = Method(name);
    return Engine::NativeString(Invoke(method, {})).value_or("");
}

std::string NativeModule::JsonText(const Json::JObjectPtr& object) {
    return object ? object->ToString() : std::string("null");
}

// --- start-up ----------------------------------------------------------------------------------

void NativeModule::Init(Action cb) {
    nativeDelegate = std::make_shared<NativeDelegate>();
    nativeDelegate->RegisterEvent(std::string(Defines::ConfigUpdateEvent), [](Json::JObjectPtr o) {
        Client* client = Client::Ins();
        if (o && client != nullptr && client->Config) client->Config->UpdateThirdConfig(o);
    });
    GetJavaIns();
    std::string setCallback = getFunc("setCallback");
    std::optional<std::string> interfaceName = Engine::NativeString(
        NativeSide::Current().CallStatic(nativeClass, "getV", {std::int32_t{3}}));
    auto proxy = std::make_shared<AndroidDelegate>(interfaceName.value_or(""), nativeDelegate);
    Invoke(setCallback, {Engine::NativeProxyPtr(proxy)});

    if (Client* client = Client::Ins()) client->StartRoutine(Pump(nativeDelegate, this));
    initDone_ = std::move(cb);
    initPending_ = true;
    initWarned_ = false;
    initWaited_ = 0;
    std::string init = getFunc("init");
    initId_ = nativeDelegate->WrapCallback([this](Json::JObjectPtr answer) { FinishInit(answer); });
    Invoke(init, {initId_});
}

void NativeModule::FinishInit(Json::JObjectPtr answer) {
    if (!initPending_) return;
    initPending_ = false;
    // An answer that is not an object counts as {}.
    if (!answer) answer = Json::JObject::New();
    Client* client = Client::Ins();
    if (client != nullptr && client->Config) {
        Json::JTokenPtr config = answer->Find("Config");
        client->Config->UpdateNativeConfig(config ? config->OptObject() : Json::JObject::New());
    }
    if (client != nullptr && client->Login != nullptr) {
        Json::JTokenPtr login = answer->Find("LoginData");
        client->Login->LoginData =
            login && login->IsObject() ? login->AsObject() : Json::JObjectPtr();
    }
    Action done = std::move(initDone_);
    if (done) done();
}

Engine::Routine NativeModule::Pump(std::weak_ptr<NativeDelegate> target, NativeModule* module) {
    for (;;) {
        std::shared_ptr<NativeDelegate> delegate = target.lock();
        if (!delegate) co_return;
        delegate->Drain();
        if (module->initPending_) {
            module->initWaited_ += Engine::Time::unscaledDeltaTime();
            if (!module->initWarned_ && module->initWaited_ >= INIT_WARNING_SECONDS) {
                module->initWarned_ = true;
                Engine::Log::Warning("native init: no answer after 5 s, still waiting");
            }
            if (InitWatchdogSeconds > 0 && module->initWaited_ >= InitWatchdogSeconds) {
                delegate->cbList.erase(module->initId_);  // a later answer finds its id gone
                module->FinishInit(Json::JObject::New());
            }
        }
        delegate.reset();
        co_await Engine::NextFrame();
    }
}

Engine::NativeValue NativeModule::AndroidDelegate::Invoke(const std::string& method,
                                                          const Engine::NativeArgs& args) {
    std::shared_ptr<NativeDelegate> target = target_.lock();
    if (!target) return {};
    auto text = [&](std::size_t i) {
        return i < args.size() ? Engine::NativeString(args[i]).value_or("null")
                               : std::string("null");
    };
    if (method == "onCallback") {
        const auto* id = args.empty() ? nullptr : std::get_if<std::int32_t>(&args[0]);
        if (id == nullptr) throw Engine::NativeException("onCallback needs an int id");
        target->PostCallback(*id, text(1));
    } else if (method == "onEvent") {
        std::optional<std::string> name =
            args.empty() ? std::nullopt : Engine::NativeString(args[0]);
        if (!name) throw Engine::NativeException("onEvent needs an event name");
        target->PostEvent(*name, text(1));
    } else {
        throw Engine::NativeException("no method " + method + " on " + InterfaceName());
    }
    return {};
}

// --- operations --------------------------------------------------------------------------------

void NativeModule::ReportEvent(const std::string& actionId, const ReportParams& params) {
    std::string method = Method("reportEvent");
    NativeSide& side = NativeSide::Current();
    Engine::NativeObjectPtr map =
        side.New("java.util.HashMap", {static_cast<std::int32_t>(params.size())});
    if (!params.empty()) {
        Engine::NativeMethodId put = side.GetMethodId(
            "java.util.HashMap", "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
        for (const auto& [key, value] : params) {
            Engine::NativeObjectPtr javaKey = side.New("java.lang.String", {key});
            Engine::NativeObjectPtr javaValue =
                std::holds_alternative<std::string>(value)
                    ? side.New("java.lang.String", {std::get<std::string>(value)})
                    : side.New("java.lang.Double", {NumberText(value)});
            side.CallRaw(map, put, {javaKey, javaValue});
        }
    }
    Invoke(method, {actionId, map});
}

std::string NativeModule::GetChannelName() {
    return Text("getChannelName");
}

std::string NativeModule::GetPkgType() {
    return Text("getPkgType");
}

std::string NativeModule::GetDeviceID() {
    if (!_deviceID.empty()) return _deviceID;
    _deviceID = ZPlugin::Security::UserPrefsAES::GetString(kDeviceIdPref, "");
    if (!_deviceID.empty()) return _deviceID;
    const std::string engineId = Engine::Device::UniqueIdentifier();
    _deviceID = engineId;
    std::string answer;
    try {
        answer = Text("getDeviceID");
    } catch (const std::exception&) {
        // The id stays the engine's for this run; the next run asks again.
        Engine::Log::Warning("getDeviceID failed; the engine's device id is used for this run");
        return _deviceID;
    }
    std::erase(answer, ' ');
    _deviceID = answer.empty() || answer == kNullDeviceId ? engineId : answer;
    ZPlugin::Security::UserPrefsAES::SetString(kDeviceIdPref, _deviceID);
    return _deviceID;
}

Json::JObjectPtr NativeModule::GetDeviceInfo() {
    return Json::JObject::OptParse(Text("getDeviceInfo"));
}

void NativeModule::Login(Json::JObjectPtr ext, NativeCallback cb) {
    SendWithCallback("login", ext ? ext->ToString() : std::string("{}"), std::move(cb));
}

void NativeModule::Logout() {
    Send("logout");
}

void NativeModule::Order(Json::JObjectPtr order, NativeCallback cb) {
    SendWithCallback("order", JsonText(order), std::move(cb));
}

void NativeModule::Restore(Json::JObjectPtr order, NativeCallback cb) {
    SendWithCallback("restore", JsonText(order), std::move(cb));
}

void NativeModule::OpenUserCenter() {
    Send("openUserCenter");
}

void NativeModule::Quit() {
    Send("quit");
}

void NativeModule::OpenNativeView(const std::string& url) {
    Client* client = Client::Ins();
    if (client != nullptr && client->Config && client->Config->TVMode) {
        Seams::Call(Seams::ShowQRCodeDialog, url);
        return;
    }
    Send("openWebView", {url});
}

void NativeModule::Review() {
    Send("review");
}

void NativeModule::MoreGame() {
    Send("moreGame");
}

void NativeModule::InitAds() {
    Send("initAds");
}

bool NativeModule::IsVideoAdsReady(const std::string& placement) {
    std::string method = Method("isVideoAdsReady");
    NativeValue ready = Invoke(method, {placement});
    if (const bool* value = std::get_if<bool>(&ready)) return *value;
    throw Engine::NativeException(method + " answered a " + Engine::NativeKindName(ready));
}

void NativeModule::ShowVideoAds(const std::string& placement, NativeCallback start,
                                NativeCallback finish) {
    std::string method = Method("showVideoAds");
    std::int32_t startId = nativeDelegate->WrapCallback(std::move(start));
    std::int32_t finishId = nativeDelegate->WrapCallback(std::move(finish));
    Invoke(method, {placement, startId, finishId});
}

void NativeModule::ShowInterAds(const std::string& placement, NativeCallback start,
                                NativeCallback finish) {
    std::string method = Method("showInterAds");
    std::int32_t startId = nativeDelegate->WrapCallback(std::move(start));
    std::int32_t finishId = nativeDelegate->WrapCallback(std::move(finish));
    Invoke(method, {placement, startId, finishId});
}

void NativeModule::ShowBannerAds(const std::string& placement) {
    Send("showBannerAds", {placement});
}

void NativeModule::HideBannerAds() {
    Send("hideBannerAds");
}

void NativeModule::ShowNativeAds(const std::string& placement, const std::string& rect) {
    Send("showNativeAds", {placement, rect});
}

void NativeModule::HideNativeAds() {
    Send("hideNativeAds");
}

void NativeModule::ShowFloatAds(const std::string& placement, const std::string& rect) {
    Send("showFloatAds", {placement, rect});
}

void NativeModule::HideFloatAds() {
    Send("hideFloatAds");
}

void NativeModule::ShowBoxAds(const std::string& placement, const std::string& rect) {
    Send("showBoxAds", {placement, rect});
}

void NativeModule::HideBoxAds() {
    Send("hideBoxAds");
}

void NativeModule::InitLeaderboard() {
    Send("initLeaderboard");
}

void NativeModule::ShowLeaderboard(const std::string& id) {
    Send("showLeaderboard", {id});
}

void NativeModule::ReportLeaderboard(const std::string& id, const std::string& score) {
    Send("reportLeaderboard", {id, score});
}

void NativeModule::Share(const std::string& text, const std::string& imagePath,
                         const std::string& url) {
    Send("share", {text, imagePath, url});
}

void NativeModule::Vibrator(std::int32_t duration, std::int32_t amplitude) {
    Send("vibrator", {duration, amplitude});
}

void NativeModule::ConnectSNS(const std::string& network, NativeCallback cb) {
    SendWithCallback("connectSNS", network, std::move(cb));
}

void NativeModule::LocalNotification(const std::string& title, const std::string& message,
                                     std::int64_t timeMillis, bool repeatDaily) {
    Send("localNotification", {title, message, timeMillis, repeatDaily});
}

void NativeModule::CleanNotification() {
    Send("cleanNotification");
}

void NativeModule::UpdatePrice(Json::JObjectPtr prices) {
    Send("updatePrice", {JsonText(prices)});
}

void NativeModule::Home() {
    Send("home");
}

void NativeModule::CheckSubscription(Json::JObjectPtr order, NativeCallback cb) {
    SendWithCallback("checkSubscription", JsonText(order), std::move(cb));
}

// --- listeners ---------------------------------------------------------------------------------

NativeDelegate::Token NativeModule::RegisterEvent(const std::string& evt, NativeCallback listener) {
    return nativeDelegate->RegisterEvent(evt, std::move(listener));
}

void NativeModule::RemoveEvent(const std::string& evt, NativeDelegate::Token token) {
    nativeDelegate->RemoveEvent(evt, token);
}

void NativeModule::OnEvent(const std::string& evt, const std::string& content) {
    nativeDelegate->OnEvent(evt, content);
}

}  // namespace GameClient
