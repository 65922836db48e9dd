/*
 * Plays the Java side in process by comparing class and method names as strings and answering from
 * the loaded settings. A caller walks from the activity class to the bridge class and bridge
 * object, hands over a proxy through setCallback, then calls operations by name. An operation
 * returns a plain value at once or queues JSON text under a callback id, and Tick later passes the
 * queued items to that proxy. Local notifications take a second path: they wait in a pending list
 * that Tick checks against the wall clock. Ad callbacks may outlive the object, so they test a
 * shared liveness token before touching it.
 */
#include "engine/native/desktop_native_side.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/net/loggable_url.h"
#include "engine/platform/file_system.h"

namespace Engine {

namespace Json = ZPlugin::Data::Json;

namespace {

// The Java method name behind each operation number; the game never caches these.
constexpr std::array<std::pair<int, const char*>, 40> kFunctions{{
    {0, "ins"},
    {1, "setCallback"},
    {2, "reportEvent"},
    {3, "getChannelName"},
    {4, "getPkgType"},
    {5, "getDeviceID"},
    {6, "getDeviceInfo"},
    {10, "init"},
    {11, "login"},
    {12, "logout"},
    {13, "order"},
    {14, "restore"},
    {15, "openUserCenter"},
    {16, "quit"},
    {17, "openWebView"},
    {18, "review"},
    {19, "moreGame"},
    {20, "initAds"},
    {21, "isVideoAdsReady"},
    {22, "showVideoAds"},
    {23, "showInterAds"},
    {24, "showBannerAds"},
    {25, "hideBannerAds"},
    {26, "showNativeAds"},
    {27, "hideNativeAds"},
    {28, "showFloatAds"},
    {29, "hideFloatAds"},
    {41, "showBoxAds"},
    {42, "hideBoxAds"},
    {30, "initLeaderboard"},
    {31, "showLeaderboard"},
    {32, "reportLeaderboard"},
    {33, "share"},
    {34, "vibrator"},
    {35, "connectSNS"},
    {36, "localNotification"},
    {37, "cleanNotification"},
    {38, "updatePrice"},
    {39, "home"},
    {40, "checkSubscription"},
}};

constexpr const char* kHashMap = "java.util.HashMap";
// 24 * 60 * 60 * 1000 milliseconds. Daily notifications move by whole multiples of this fixed
// length, so they keep the same UTC time of day.
constexpr std::int64_t kDayMs = 86'400'000;
constexpr const char* kString = "java.lang.String";
constexpr const char* kDouble = "java.lang.Double";
// JNI notation for a method taking two Objects and returning an Object. GetMethodId compares it as
// exact text, so a differently typed put is refused.
constexpr const char* kPutSignature = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

// Filled only through CallRaw, which appends pairs in call order. The shared pointers keep keys
// and values alive as long as the map.
struct HashMapObject : NativeObject {
    HashMapObject() : NativeObject(kHashMap) {}
    std::vector<std::pair<NativeObjectPtr, NativeObjectPtr>> entries;
};
struct StringObject : NativeObject {
    explicit StringObject(std::string v) : NativeObject(kString), value(std::move(v)) {}
    std::string value;
};
struct DoubleObject : NativeObject {
    explicit DoubleObject(double v) : NativeObject(kDouble), value(v) {}
    double value;
};

// Fetches one argument with an exact type match and no conversion: an int32 where an int64 is
// expected throws, as does an index past the end. The reference points into args, so it must not
// outlive them; Text and Id return copies instead.
template <class T>
const T& Arg(const std::string& method, const NativeArgs& args, size_t index) {
    if (index >= args.size()) {
        throw NativeException(method + ": argument " + std::to_string(index) + " missing");
    }
    if (const T* value = std::get_if<T>(&args[index])) return *value;
    throw NativeException(method + ": argument " + std::to_string(index) + " is a " +
                          NativeKindName(args[index]));
}

std::string Text(const NativeArgs& args, const std::string& method, size_t index) {
    return Arg<std::string>(method, args, index);
}

std::int32_t Id(const NativeArgs& args, const std::string& method, size_t index) {
    return Arg<std::int32_t>(method, args, index);
}

// A list of strings; any other kind names the member.
std::vector<std::string> OptionalStrings(const Json::JObjectPtr& root, const char* name) {
    std::vector<std::string> out;
    Json::JTokenPtr member = root->Find(name);
    // A missing member and an explicit null both mean an empty list, so neither is an error.
    if (!member || member->IsNull()) return out;
    if (!member->IsArray()) throw std::runtime_error(std::string(name) + " is not an array");
    Json::JArrayPtr list = member->AsArray();
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        Json::JTokenPtr item = (*list)[i];
        // One bad item rejects the whole list: ["a", 1] throws instead of yielding just "a".
        if (!item || item->Type() != Json::JType::String)
            throw std::runtime_error(std::string(name) + " holds a value that is not a string");
        out.push_back(item->AsString());
    }
    return out;
}

bool Listed(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Folds a missing member and an explicit null into a null pointer, which callers take as "not
// set".
Json::JObjectPtr OptionalObject(const Json::JObjectPtr& root, const char* name) {
    Json::JTokenPtr member = root->Find(name);
    if (!member || member->IsNull()) return nullptr;
    return member->AsObject();
}

}  // namespace

// Starts from the struct's defaults and overwrites only the members present. Any failure leaves by
// the catch below, which puts the origin in front of the message, so a caller gets complete
// settings or an exception, not a half-filled result.
DesktopNativeSettings DesktopNativeSettings::FromJson(std::string_view text,
                                                      const std::string& origin) {
    try {
        Json::JObjectPtr root = Json::JObject::Parse(text);
        if (!root) throw std::runtime_error("not a JSON object");
        DesktopNativeSettings s;
        // Assigned only when present, because "init" copies config without a null check and relies
        // on the default empty object. The two members after it may stay null, and their users
        // test for that.
        if (Json::JObjectPtr config = OptionalObject(root, "Config")) s.config = config;
        s.loginData = OptionalObject(root, "LoginData");
        s.iapPrice = OptionalObject(root, "IAPPrice");
        if (root->ContainsKey("VideoAdsReady"))
            s.videoAdsReady = (*root)["VideoAdsReady"]->AsBool();
        if (root->ContainsKey("VideoAdsStatus")) {
            s.videoAdsStatus = (*root)["VideoAdsStatus"]->AsBool();
        }
        if (root->ContainsKey("VideoAdsDelayFrames")) {
            s.videoAdsDelayFrames = (*root)["VideoAdsDelayFrames"]->AsInt();
            if (s.videoAdsDelayFrames < 0) throw std::runtime_error("VideoAdsDelayFrames < 0");
        }
        if (root->ContainsKey("VideoAdsSeconds")) {
            s.videoAdsSeconds = (*root)["VideoAdsSeconds"]->AsFloat();
            // The negated comparison also rejects NaN, for which a plain "< 1" would be false and
            // let it through. The close delay below is tested the same way, with 0 as its lowest
            // value.
            if (!(s.videoAdsSeconds >= 1)) throw std::runtime_error("VideoAdsSeconds < 1");
        }
        if (root->ContainsKey("InterAdsCloseSeconds")) {
            s.interAdsCloseSeconds = (*root)["InterAdsCloseSeconds"]->AsFloat();
            if (!(s.interAdsCloseSeconds >= 0))
                throw std::runtime_error("InterAdsCloseSeconds < 0");
        }
        if (root->ContainsKey("TestMode")) s.testMode = (*root)["TestMode"]->AsBool();
        s.owned = OptionalStrings(root, "Owned");
        s.subscribed = OptionalStrings(root, "Subscribed");
        if (root->ContainsKey("Model")) s.model = (*root)["Model"]->AsString();
        if (root->ContainsKey("Lang")) s.lang = (*root)["Lang"]->AsString();
        return s;
    } catch (const std::exception& e) {
        throw std::runtime_error("desktop native settings " + origin + ": " + e.what());
    }
}

// Only an absent file is forgiven. One that exists but does not parse throws from FromJson, with
// the path as its origin.
DesktopNativeSettings DesktopNativeSettings::Load(const std::filesystem::path& path) {
    if (!FileSystem::IsFile(path)) {
        Log::Warning("desktop native settings not found, using defaults: " + path.string());
        return {};
    }
    return FromJson(FileSystem::ReadAllText(path), path.string());
}

// For the id "com.example.app" the activity class becomes "com.example.app.AppActivity". Members
// initialise in declaration order, so bridgeClass_ must stay declared before bridge_, which is
// built from it.
DesktopNativeSide::DesktopNativeSide(std::string applicationId, DesktopNativeSettings settings)
    : activityClass_(applicationId + ".AppActivity"),
      bridgeClass_(applicationId + ".DesktopBridge"),
      callbackInterface_(applicationId + ".DesktopBridge$Callback"),
      settings_(std::move(settings)),
      bridge_(std::make_shared<NativeObject>(bridgeClass_)) {}

bool DesktopNativeSide::HasClass(const std::string& className) {
    return className == activityClass_ || className == bridgeClass_ || className == kHashMap ||
           className == kString || className == kDouble;
}

// Serves the lookup steps that lead to the bridge object. A getV with a number other than the one
// its class knows falls through to the exception at the end, just like an unknown method.
NativeValue DesktopNativeSide::CallStatic(const std::string& className, const std::string& method,
                                          const NativeArgs& args) {
    if (className == activityClass_) {
        if (method == "loadAll") return {};
        if (method == "getV" && Id(args, method, 0) == 2) return bridgeClass_;
    } else if (className == bridgeClass_) {
        if (method == "getV" && Id(args, method, 0) == 3) return callbackInterface_;
        if (method == "ins") return bridge_;
        if (method == "getFunc") {
            std::int32_t id = Id(args, method, 0);
            for (const auto& [number, name] : kFunctions) {
                if (number == id) return std::string(name);
            }
            return {};  // no such operation: the bridge reports it
        }
    }
    throw NativeException("no static method " + className + "." + method);
}

// Accepts only the very object that "ins" returned: the test compares pointers, so another
// NativeObject with the same class name is refused.
NativeValue DesktopNativeSide::Call(const NativeObjectPtr& target, const std::string& method,
                                    const NativeArgs& args) {
    if (target != bridge_) {
        throw NativeException("no method " + method + " on " +
                              (target ? target->ClassName() : std::string("null")));
    }
    for (const auto& [number, name] : kFunctions) {
        // Numbers 0 and 1 are left out because "ins" is a static call and "setCallback" is handled
        // below. Names outside the table never reach Operation, so its final empty return covers
        // known but idle operations only.
        if (method == name && number > 1) return Operation(method, args);
    }
    if (method == "setCallback") {
        const auto& proxy = Arg<NativeProxyPtr>(method, args, 0);
        // Checked here so that a wrong proxy fails at registration and leaves the earlier sink_ in
        // place.
        if (!proxy || proxy->InterfaceName() != callbackInterface_) {
            throw NativeException("setCallback needs a proxy of " + callbackInterface_);
        }
        sink_ = proxy;
        return {};
    }
    throw NativeException("no method " + method + " on " + bridgeClass_);
}

// Single gate for numbered answers: the id -1 is dropped here, so operations can call it without
// testing the id themselves.
void DesktopNativeSide::Answer(std::int32_t id, std::string text, int delayFrames) {
    if (id != -1) schedule_.Answer(id, std::move(text), delayFrames);
}

void DesktopNativeSide::InjectEvent(std::string name, std::string text) {
    schedule_.Event(std::move(name), std::move(text));
}

// Tests the method name branch by branch. Callback ids sit at positions that differ by operation:
// "init" has its id at 0, "login" at 1, and the ad calls have start at 1 and finish at 2.
NativeValue DesktopNativeSide::Operation(const std::string& method, const NativeArgs& args) {
    if (method == "getPkgType" || method == "getChannelName") return std::string("desktop");
    // Empty: the bridge falls back to the engine's device id.
    if (method == "getDeviceID") return std::string();
    if (method == "getDeviceInfo") {
        auto info = Json::JObject::New();
        info->Set("os", "Linux");
        info->Set("model", settings_.model);
        info->Set("lang", settings_.lang);
        return info->ToString();
    }
    if (method == "init") {
        auto answer = Json::JObject::New();
        answer->Set("Config", settings_.config->Copy());
        // Stays null here even when the settings hold login data, which is sent by "login"
        // instead.
        answer->Set("LoginData", nullptr);
        Answer(Id(args, method, 0), answer->ToString());
        return {};
    }
    if (method == "login") {
        Answer(Id(args, method, 1), settings_.loginData ? settings_.loginData->ToString() : "{}");
        return {};
    }
    if (method == "isVideoAdsReady") return settings_.videoAdsReady;
    if (method == "showVideoAds") {
        // Both ids are read before anything is queued, so a missing or mistyped one throws without
        // leaving a lone start answer behind.
        const std::int32_t start = Id(args, method, 1);
        const std::int32_t finish = Id(args, method, 2);
        auto status = [](bool watched) {
            auto answer = Json::JObject::New();
            answer->Set("Status", watched);
            return answer->ToString();
        };
        // With nothing to draw the ad, the outcome is simulated and videoAdsReady is not
        // consulted. At the default delay of 60, the finish is queued to come 60 frames after the
        // start.
        if (!videoAd_) {
            Answer(start, "{}");
            Answer(finish, status(settings_.videoAdsStatus), settings_.videoAdsDelayFrames);
            return {};
        }
        if (!settings_.videoAdsReady) {
            Answer(finish, status(false));
            return {};
        }
        // Queued before the handler runs, so the start stays ahead even if the handler calls back
        // immediately.
        Answer(start, "{}");
        videoAd_(settings_.videoAdsSeconds,
                 [this, alive = std::weak_ptr<bool>(alive_), finish, status](bool watched) {
                     // The lambda holds a raw this, so the weak token must be tested before any
                     // member is used. Once the object is destroyed the token has expired and the
                     // late close is ignored.
                     if (alive.expired()) return;
                     // Both must hold: a video watched to the end still reports false when
                     // videoAdsStatus is false, which lets a failed reward be tried out.
                     Answer(finish, status(watched && settings_.videoAdsStatus));
                 });
        return {};
    }
    if (method == "showInterAds") {
        // Read ahead of the start answer, so a bad finish id throws before anything is queued.
        const std::int32_t finish = Id(args, method, 2);
        Answer(Id(args, method, 1), "{}");
        if (!interAd_) {
            Answer(finish, "{}");
            return {};
        }
        interAd_(settings_.interAdsCloseSeconds,
                 [this, alive = std::weak_ptr<bool>(alive_), finish] {
                     if (!alive.expired()) Answer(finish, "{}");
                 });
        return {};
    }
    if (method == "showBannerAds" || method == "hideBannerAds") {
        if (banner_) banner_(method == "showBannerAds");
        return {};
    }
    if (method == "order") {
        std::string order = Text(args, method, 0);
        if (!settings_.testMode) {
            // The text null, not an empty string, is what reports a failed order; "restore" uses
            // it too when nothing is found.
            Answer(Id(args, method, 1), "null");
            return {};
        }
        auto paid = Json::JObject::New();
        Json::JObjectPtr record = Json::JObject::OptParse(order);
        // An offline product's pay data has no order id: the stand-in makes one up.
        Json::JTokenPtr orderId = record->Find("orderId");
        // The counter advances only when the order carries no id, giving "desktop-1", then
        // "desktop-2". It lives in this object, so numbering starts again with a new one.
        paid->Set("orderId",
                  orderId ? orderId->OptString("") : "desktop-" + std::to_string(++offlineOrders_));
        Answer(Id(args, method, 1), paid->ToString());
        return {};
    }
    if (method == "restore") {
        const std::string store =
            Json::JObject::OptParse(Text(args, method, 0))->Get("storeID")->OptString("");
        // An empty id never counts as bought, even if the owned list contains an empty string.
        if (!store.empty() && Listed(settings_.owned, store)) {
            auto restored = Json::JObject::New();
            restored->Set("storeID", store);
            Answer(Id(args, method, 1), restored->ToString());
        } else {
            Answer(Id(args, method, 1), "null");
        }
        return {};
    }
    if (method == "checkSubscription") {
        const std::string store =
            Json::JObject::OptParse(Text(args, method, 0))->Get("storeID")->OptString("");
        auto state = Json::JObject::New();
        // Unlike "restore", an unknown id still gets an object, with IsAvailable false.
        state->Set("IsAvailable", !store.empty() && Listed(settings_.subscribed, store));
        Answer(Id(args, method, 1), state->ToString());
        return {};
    }
    if (method == "connectSNS") {
        Answer(Id(args, method, 1), R"({"Status":false})");
        return {};
    }
    if (method == "quit") {
        if (quit_) quit_();
        return {};
    }
    if (method == "openWebView") {
        std::string url = Text(args, method, 0);
        if (openUrl_) {
            openUrl_(url);
        } else {
            Log::Info("openWebView: " + LoggableUrl(url));
        }
        return {};
    }
    if (method == "localNotification") {
        // This list is a lasting record of the requests with their original times. The copy taken
        // next is the one whose time may move and which Tick consumes.
        notifications_.push_back({false, Text(args, method, 0), Text(args, method, 1),
                                  Arg<std::int64_t>(method, args, 2), Arg<bool>(method, args, 3)});
        Notification due = notifications_.back();
        // A daily one whose time of day has passed comes first at that time tomorrow; a one-shot
        // already due shows at the next tick.
        const std::int64_t now = WallClock::Current().UnixMilliseconds();
        // Rounds up to the next future occurrence. If the time was 1.5 days ago, the division
        // gives 1 and adding 1 moves it 2 days, to half a day from now. A time equal to now moves
        // one full day.
        if (due.repeatDaily && due.timeMs <= now)
            due.timeMs += ((now - due.timeMs) / kDayMs + 1) * kDayMs;
        pending_.push_back(std::move(due));
        return {};
    }
    if (method == "cleanNotification") {
        // The cleaning is recorded as an entry of its own, so the history stays in order, while
        // everything still waiting is dropped.
        notifications_.push_back({true, {}, {}, 0, false});
        pending_.clear();
        return {};
    }
    if (method == "updatePrice") {
        // Prices travel as a named event rather than an answer, so no callback id is involved.
        if (settings_.iapPrice) InjectEvent("IAP.Update", settings_.iapPrice->ToString());
        return {};
    }
    return {};  // every other operation does nothing here
}

NativeObjectPtr DesktopNativeSide::New(const std::string& className, const NativeArgs& args) {
    if (className == kHashMap) {
        // The initial capacity is checked for its type and then ignored; the call is made only for
        // the exception it may throw.
        if (!args.empty()) Arg<std::int32_t>("HashMap", args, 0);
        return std::make_shared<HashMapObject>();
    }
    if (className == kString) return std::make_shared<StringObject>(Text(args, className, 0));
    if (className == kDouble) {
        // Double(String): the invariant form, as Java parses it.
        std::string text = Text(args, className, 0);
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so the end must be compared as
        // well: "1.5x" parses as 1.5 but leaves "x" over and is refused. Empty text fails through
        // the error code.
        if (error != std::errc() || end != text.data() + text.size()) {
            throw NativeException("java.lang.NumberFormatException: " + text);
        }
        return std::make_shared<DoubleObject>(value);
    }
    throw NativeException("no constructor of " + className);
}

// Only HashMap.put can be resolved, as it is the one method CallRaw carries out.
NativeMethodId DesktopNativeSide::GetMethodId(const std::string& className, const std::string& name,
                                              const std::string& signature) {
    if (className == kHashMap && name == "put" && signature == kPutSignature) {
        return {className, name, signature};
    }
    throw NativeException("java.lang.NoSuchMethodError: " + className + "." + name + signature);
}

NativeValue DesktopNativeSide::CallRaw(const NativeObjectPtr& target, const NativeMethodId& method,
                                       const NativeArgs& args) {
    // The cast gives null for a null target as well as for another class, so one test covers both.
    auto* map = dynamic_cast<HashMapObject*>(target.get());
    if (!map || method.name != "put") {
        throw NativeException("raw call of " + method.name + " not possible here");
    }
    // Keys and values must already be objects, such as those made by New; a bare string or number
    // argument throws.
    map->entries.emplace_back(Arg<NativeObjectPtr>("put", args, 0),
                              Arg<NativeObjectPtr>("put", args, 1));
    return {};
}

// Polls the popups first, then shows due notifications, then delivers queued answers and events.
// All notifications in one pass are compared with the same reading of the clock.
void DesktopNativeSide::Tick() {
    popups_.Poll();
    const std::int64_t now = WallClock::Current().UnixMilliseconds();
    for (Notification& n : pending_) {
        if (n.timeMs > now) continue;
        popups_.Show(n.title, n.message);
        // For pending entries this flag means "finished", unlike in the recorded list, where it
        // marks a cleaning.
        n.clean = !n.repeatDaily;  // marks a one-shot as done
        // Skips missed days so that a long pause shows one popup, not several. If the time is 2.5
        // days past, three steps bring it to half a day ahead.
        while (n.repeatDaily && n.timeMs <= now)
            n.timeMs += kDayMs;
    }
    // Removal waits until the loop is over, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(pending_, [](const Notification& n) { return n.clean; });
    for (const auto& item : schedule_.Tick()) {
        // Each item has its own try, so a callback that throws is logged and the remaining items
        // are still delivered.
        try {
            NativeAnswerSchedule::Deliver(sink_, item);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

}  // namespace Engine
