/*
 * Gives the analytics client its identity and passes named game events to the native bridge. There
 * are two separate routes: Init, SetAccount and SetValid go to OrbitCenter, while
 * StatEvent::Trigger goes through Event and Convert to the bridge's ReportEvent. The identity is
 * not cached here, so each read looks up the client and its bridge again and falls back to a
 * default when one is missing.
 */
#include "services/analytics/analytcs_module.h"

#include <memory>

#include "client/client.h"
#include "client/client_seams.h"
#include "client/defines.h"
#include "engine/platform/device.h"
#include "services/analytics/orbit_center.h"

namespace GameClient {

namespace Json = ZPlugin::Data::Json;
using ZPlugin::OrbitCenter::OrbitCenter;

namespace {

// Null when there is no client or the client has no bridge yet, so each caller has one test to
// make and supplies its own fallback.
NativeModule* Native() {
    Client* client = Client::Ins();
    return client != nullptr ? client->Native : nullptr;
}

}  // namespace

// --- OrbitConfig -------------------------------------------------------------------------------

std::string AnalytcsModule::OrbitConfig::AppID() const {
    return std::string(Defines::ORBIT_CENTER_APPID);
}

std::string AnalytcsModule::OrbitConfig::UDID() const {
    NativeModule* native = Native();
    return native != nullptr ? native->GetDeviceID() : Engine::Device::UniqueIdentifier();
}

std::string AnalytcsModule::OrbitConfig::PkgType() const {
    NativeModule* native = Native();
    return native != nullptr ? native->GetPkgType() : std::string();
}

std::string AnalytcsModule::OrbitConfig::PkgVersion() const {
    Client* client = Client::Ins();
    const std::int32_t version =
        client != nullptr && client->Config ? client->Config->VersionCode : 0;
    // Version code 12 without a patch source gives "12.-1"; without a configuration as well it is
    // "0.-1".
    const std::int32_t patch = Seams::PatchVersionCode ? Seams::PatchVersionCode() : -1;
    return std::to_string(version) + "." + std::to_string(patch);
}

Json::JObjectPtr AnalytcsModule::OrbitConfig::DeviceInfo() const {
    NativeModule* native = Native();
    return native != nullptr ? native->GetDeviceInfo() : Json::JObject::New();
}

// --- AnalytcsModule ----------------------------------------------------------------------------

void AnalytcsModule::Init(Action cb) {
    auto config = std::make_shared<OrbitConfig>();
    OrbitCenter::Init(config);
    // Comes after OrbitCenter::Init because the login event it records carries the session id,
    // which Init restores or creates. Until a real account is set, the device id stands in as the
    // account id.
    SetAccount(config->UDID(), "none");
    cb();
}

void AnalytcsModule::SetAccount(const std::string& id, const std::string& name) {
    OrbitCenter::SetAccount(id, name);
}

void AnalytcsModule::SetValid() {
    OrbitCenter::SetValid();
}

NativeModule::ReportParams AnalytcsModule::Convert(const Json::JObjectPtr& param) {
    NativeModule::ReportParams out;
    if (!param) return out;
    for (const std::string& key : param->Keys()) {
        Json::JTokenPtr token = (*param)[key];
        // Starts as empty text, which is what a null value keeps, so the key is still reported.
        NativeModule::ReportValue value = std::string();
        if (token && token->IsValue()) {
            Json::JScalar scalar = token->GetValue();
            // Each scalar type is tested in turn so that a number goes out as a number and not as
            // text; a 32-bit integer is widened to 64 bits first.
            if (const auto* s = std::get_if<std::string>(&scalar))
                value = *s;
            else if (const auto* i = std::get_if<std::int32_t>(&scalar))
                value = std::int64_t{*i};
            else if (const auto* l = std::get_if<std::int64_t>(&scalar))
                value = *l;
            else if (const auto* u = std::get_if<std::uint64_t>(&scalar))
                value = *u;
            else if (const auto* f = std::get_if<float>(&scalar))
                value = *f;
            else if (const auto* d = std::get_if<double>(&scalar))
                value = *d;
            else
                value = token->ToString();  // a bool: "True"/"False"
        } else if (token && !token->IsNull()) {
            // Objects and arrays have no scalar value, so they are sent as their text.
            value = token->ToString();
        }
        out.emplace_back(key, std::move(value));
    }
    return out;
}

void AnalytcsModule::Event(const std::string& id, const std::string& /*label*/,
                           const Json::JObjectPtr& param) {
    // The parameters are converted only when a bridge is there to take them.
    if (NativeModule* native = Native()) native->ReportEvent(id, Convert(param));
}

// --- StatEvent ---------------------------------------------------------------------------------

void StatEvent::Trigger(const Json::JObjectPtr& param) const {
    Client* client = Client::Ins();
    if (client != nullptr && client->Analytcs != nullptr) client->Analytcs->Event(_id, {}, param);
}

// The text is the id that reaches ReportEvent, so changing it changes the name under which the
// event is reported. Building these objects needs no client; Trigger looks it up when called.
const StatEvent StatEvent::开局("开局");
const StatEvent StatEvent::复活("复活");
const StatEvent StatEvent::点击成就("点击成就");
const StatEvent StatEvent::进入新手引导("进入新手引导");
const StatEvent StatEvent::通过新手引导("通过新手引导");
const StatEvent StatEvent::跳过新手引导("跳过新手引导");
const StatEvent StatEvent::点击分享("点击分享");
const StatEvent StatEvent::点击排行榜("点击排行榜");

}  // namespace GameClient
