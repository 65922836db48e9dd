#include "services/account/wicket_login.h"

#include <utility>

#include "client/client.h"
#include "client/client_config.h"
#include "client/client_seams.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "framework/http/http_manager.h"
#include "framework/localization/localized_util.h"
#include "framework/prefs/user_prefs_aes.h"
#include "screens/common/wait_tip.h"
#include "services/account/device_secret.h"
#include "services/native/native_module.h"
#include "services/service_settings.h"

namespace GameClient {

namespace {

namespace Json = ZPlugin::Data::Json;
using Json::JObject;
using Json::JObjectPtr;
using Json::JToken;
using ZPlugin::Http::HttpManager;
using ZPlugin::Localization::LocalizedUtil;
using ZPlugin::Security::UserPrefsAES;

constexpr std::string_view kTransportTip = "GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK_1";
constexpr std::string_view kFailureTip = "GAMECLIENT_WICKETLOGIN_REQUESTCALLBACK";
constexpr std::string_view kBindCardFailed = "实名认证失败";

bool LogOn() {
    const Client* client = Client::Ins();
    return client != nullptr && client->Config && client->Config->Log;
}

bool TVMode() {
    const Client* client = Client::Ins();
    return client != nullptr && client->Config && client->Config->TVMode;
}

// Members of the wrong kind read as missing.
std::optional<std::string> TextOf(const JObjectPtr& o, std::string_view name) {
    const Json::JTokenPtr t = o->Get(name);
    if (!t || t->Type() != Json::JType::String) return std::nullopt;
    return t->GetString();
}

std::int32_t CodeOf(const JObjectPtr& reply) {
    const Json::JTokenPtr t = reply->Get("code");
    if (!t || t->Type() != Json::JType::Number) return -1;
    return t->GetInt().value_or(-1);
}

JObjectPtr DataOf(const JObjectPtr& reply) {
    const Json::JTokenPtr t = reply->Get("data");
    return t && t->Type() == Json::JType::Object ? t->OptObject() : JObject::New();
}

void Tip(const std::string& text) {
    Seams::Call(Seams::ShowTip, text);
}

void Busy(bool on) {
    if (on)
        WaitTip::Show();
    else
        WaitTip::Hide();
}

std::string DeviceID() {
    const Client* client = Client::Ins();
    return client != nullptr && client->Native != nullptr ? client->Native->GetDeviceID()
                                                          : std::string();
}

std::string AccountBase() {
    return Services::ServiceSettings::Get().ACCOUNT_BASE_URL;
}

// A missing base address leaves a path without a scheme: the request fails on the next poll
// without a connection, and the usual transport-failure tip follows.
std::string AccountUrl(std::string_view path) {
    return AccountBase() + std::string(path);
}

void AddCommonFields(Engine::WebForm& form) {
    form.AddField("appid", WicketLogin::AppID);
    form.AddField("device", DeviceID());
    form.AddField("version", std::string(WicketLogin::WICKET_VERSION));
}

std::string RequestLine(std::string_view what, const std::string* username) {
    std::string line = "[Wicket] " + std::string(what) + ": AppID=" + WicketLogin::AppID +
                       " Device=" + DeviceID() +
                       " Version=" + std::string(WicketLogin::WICKET_VERSION);
    if (username != nullptr) line += " Username=" + *username;
    return line;
}

void PostLogin(std::string_view path, Engine::WebForm form, std::vector<std::string> secrets,
               WicketLogin::LoginCallback cb) {
    HttpManager::SimplePost(AccountUrl(path), form,
                            [secrets = std::move(secrets), cb = std::move(cb)](
                                const std::optional<std::string>& error, Engine::WebRequest& www) {
                                JObjectPtr result =
                                    WicketLogin::RequestCallback(error, www, secrets);
                                if (cb) cb(result);
                            },
                            {});
}

}  // namespace

std::string WicketLogin::Username() {
    return UserPrefsAES::GetString(WICKET_USERNAME, "");
}

void WicketLogin::SetUsername(std::string_view value) {
    UserPrefsAES::SetString(WICKET_USERNAME, value);
}

std::string WicketLogin::Password() {
    const std::string stored = UserPrefsAES::GetString(WICKET_PASSWORD, "");
    if (stored.empty()) return {};
    if (!DeviceSecret::IsSealed(stored)) {
        // Written by a build that did not seal it: take it, and keep it sealed from now on.
        SetPassword(stored);
        return stored;
    }
    if (std::optional<std::string> plain = DeviceSecret::Open(stored)) return *plain;
    Engine::Log::Warning(std::string("[Wicket] The stored preference \"") +
                         std::string(WICKET_PASSWORD) +
                         "\" cannot be opened on this installation; a new login is needed.");
    return {};
}

void WicketLogin::SetPassword(std::string_view value) {
    if (value.empty()) {
        UserPrefsAES::SetString(WICKET_PASSWORD, "");
        return;
    }
    // Never stored in the clear: when it cannot be sealed, nothing is stored.
    if (std::optional<std::string> sealed = DeviceSecret::Seal(value))
        UserPrefsAES::SetString(WICKET_PASSWORD, *sealed);
}

bool WicketLogin::UserAgree() {
    return UserPrefsAES::GetBool(WICKET_USERAGREE, false);
}

void WicketLogin::SetUserAgree(bool value) {
    UserPrefsAES::SetBool(WICKET_USERAGREE, value);
}

void WicketLogin::SetAppID(std::string appID) {
    AppID = std::move(appID);
}

void WicketLogin::AutoLogin(LoginCallback cb) {
    const std::string username = Username();
    const std::string password = Password();
    if (username.empty() || password.empty()) {
        if (cb) cb(nullptr);
        return;
    }
    Login(username, password, std::move(cb));
}

void WicketLogin::Login(const std::string& username, const std::string& password,
                        LoginCallback cb) {
    Engine::WebForm form;
    form.AddField("username", username);
    form.AddField("pwd", password);
    AddCommonFields(form);
    if (LogOn()) Engine::Log::Info(RequestLine("Login", &username));
    PostLogin(LOGIN_PATH, std::move(form), {password}, std::move(cb));
}

void WicketLogin::QuickLogin(LoginCallback cb) {
    Engine::WebForm form;
    AddCommonFields(form);
    if (LogOn()) Engine::Log::Info(RequestLine("QuickLogin", nullptr));
    Busy(true);
    PostLogin(VISITOR_PATH, std::move(form), {}, std::move(cb));
}

void WicketLogin::Register(const std::string& username, const std::string& password,
                           LoginCallback cb) {
    Engine::WebForm form;
    form.AddField("username", username);
    form.AddField("pwd", password);
    AddCommonFields(form);
    if (LogOn()) Engine::Log::Info(RequestLine("Register", &username));
    Busy(true);
    PostLogin(REGISTER_PATH, std::move(form), {password}, std::move(cb));
}

JObjectPtr WicketLogin::RequestCallback(const std::optional<std::string>& error,
                                        Engine::WebRequest& request,
                                        const std::vector<std::string>& secrets) {
    if (error && !error->empty()) {
        if (LogOn()) Engine::Log::Info("[Wicket] RequestCallback: " + Masked(*error, secrets));
        Tip(LocalizedUtil::T(kTransportTip));
        return nullptr;
    }
    const JObjectPtr reply = JObject::OptParse(request.Text());
    const JObjectPtr data = DataOf(reply);
    const std::optional<std::string> name = TextOf(data, "username");
    const std::optional<std::string> pwd = TextOf(data, "password");
    const std::string token = TextOf(data, "token").value_or("");
    // The service's own token and password may be echoed in its message too.
    std::vector<std::string> hidden = secrets;
    hidden.push_back(token);
    hidden.push_back(pwd.value_or(""));

    const std::int32_t code = CodeOf(reply);
    const std::optional<std::string> msg = TextOf(reply, "msg");
    if (LogOn()) {
        Engine::Log::Info("[Wicket] OnLogin: " + std::to_string(code) + " " +
                          Masked(msg.value_or(""), hidden));
    }
    if (code != 0) {
        Tip(msg ? Masked(*msg, hidden) : LocalizedUtil::T(kFailureTip));
        return nullptr;
    }
    if (token.empty()) {
        // A success without a token would hand the game an empty login.
        Tip(LocalizedUtil::T(kFailureTip));
        return nullptr;
    }
    if (name) SetUsername(*name);
    if (pwd) SetPassword(*pwd);
    OpenID = TextOf(data, "open_id").value_or("");
    Token = token;
    const Json::JTokenPtr card = data->Get("id_card");
    isBindCard = card && card->Type() == Json::JType::Bool && card->OptBool(false);

    JObjectPtr result = JObject::New();
    result->Set("type", JToken::Create(std::string(WICKET_NAME)));
    result->Set("appid", JToken::Create(AppID));
    result->Set("openid", JToken::Create(OpenID));
    result->Set("token", JToken::Create(Token));
    return result;
}

void WicketLogin::BindCard(const std::string& cardName, const std::string& cardID,
                           std::function<void(bool)> cb) {
    Engine::WebForm form;
    form.AddField("cardname", cardName);
    form.AddField("cardid", cardID);
    form.AddField("token", Token);
    std::vector<std::string> secrets{cardName, cardID, Token};
    Busy(true);
    HttpManager::SimplePost(
        AccountUrl(BIND_CARD_PATH), form,
        [secrets = std::move(secrets), cb = std::move(cb)](const std::optional<std::string>& error,
                                                           Engine::WebRequest& www) {
            Busy(false);
            isBindCard = false;
            if (error && !error->empty()) {
                const std::string text = Masked(*error, secrets);
                if (LogOn()) Engine::Log::Info("[Wicket] BindCard Error: " + text);
                Tip(text);
            } else {
                const JObjectPtr reply = JObject::OptParse(www.Text());
                const std::int32_t code = CodeOf(reply);
                const std::optional<std::string> msg = TextOf(reply, "msg");
                // The code and message only: a reply may echo the card fields.
                if (LogOn()) {
                    Engine::Log::Info("[Wicket] BindCard: " + std::to_string(code) + " " +
                                      Masked(msg.value_or(""), secrets));
                }
                isBindCard = code == 0;
                if (!isBindCard) Tip(msg ? Masked(*msg, secrets) : std::string(kBindCardFailed));
            }
            if (cb) cb(isBindCard);
        },
        {});
}

std::string WicketLogin::UserCenterUrl() {
    const std::string base = Services::ServiceSettings::Get().USERCENTER_BASE_URL;
    if (base.empty()) return {};
    JObjectPtr data = JObject::New();
    data->Set("appid", JToken::Create(AppID));
    data->Set("device", JToken::Create(DeviceID()));
    data->Set("openid", JToken::Create(OpenID));
    data->Set("token", JToken::Create(Token));
    data->Set("username", JToken::Create(Username()));
    data->Set("redirect", JToken::Create(false));
    // Form-encoded: a token or name holding "+", "&", "#" or "%" must reach the page unchanged.
    return base + std::string(USER_CENTER_PAGE) + "?data=" + Engine::FormEncode(data->ToString());
}

void WicketLogin::OpenUserCenter() {
    const std::string url = UserCenterUrl();
    if (LogOn()) {
        const std::string base = Services::ServiceSettings::Get().USERCENTER_BASE_URL;
        Engine::Log::Info("[Wicket] OpenUserCenter: " + base + std::string(USER_CENTER_PAGE));
    }
    if (url.empty()) return;
    if (TVMode()) {
        Seams::Call(Seams::ShowQRCodeDialog, url);
    } else {
        Engine::Device::OpenURL(url);
    }
}

std::string WicketLogin::FindPassword() {
    const std::string base = AccountBase();
    return base.empty() ? std::string() : base + std::string(FIND_PASSWORD_PAGE);
}

std::string WicketLogin::UserAgreement() {
    const std::string base = AccountBase();
    return base.empty() ? std::string() : base + std::string(AGREEMENT_PAGE);
}

std::string WicketLogin::Masked(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        for (const std::string& form : {secret, Engine::FormEncode(secret)}) {
            for (std::size_t at = text.find(form); at != std::string::npos;
                 at = text.find(form, at + 3)) {
                text.replace(at, form.size(), "***");
            }
        }
    }
    return text;
}

void WicketLogin::ResetForTests() {
    AppID.clear();
    OpenID.clear();
    Token.clear();
    isBindCard = false;
}

}  // namespace GameClient
