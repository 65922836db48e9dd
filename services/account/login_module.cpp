#include "services/account/login_module.h"

#include <utility>

#include "client/client.h"
#include "client/client_config.h"
#include "services/account/wicket_login.h"
#include "services/native/native_module.h"

namespace GameClient {

namespace {

namespace Json = ZPlugin::Data::Json;

ClientConfig* Config() {
    Client* client = Client::Ins();
    return client != nullptr ? client->Config.get() : nullptr;
}

NativeModule* Native() {
    Client* client = Client::Ins();
    return client != nullptr ? client->Native : nullptr;
}

}  // namespace

void LoginModule::Init(Action cb) {
    if (NativeModule* native = Native()) {
        logoutToken_ =
            native->RegisterEvent("User.Logout", [this](Json::JObjectPtr) { DoLogout(); });
        listening_ = true;
    }
    ClientConfig* config = Config();
    if (config != nullptr && !config->UseQuill && !WicketLogin::Username().empty())
        config->UseQuill = true;
    if (config == nullptr || !config->UseQuill) {
        cb();
        return;
    }
    WicketLogin::SetAppID(config->QuillAppID);
    WicketLogin::AutoLogin([this, cb = std::move(cb)](Json::JObjectPtr result) {
        LoginData = result;
        cb();
    });
}

void LoginModule::Destroy() {
    if (!listening_) return;
    if (NativeModule* native = Native()) native->RemoveEvent("User.Logout", logoutToken_);
    listening_ = false;
}

void LoginModule::Login(bool isAuto, LoginCallback cb) {
    NativeModule* native = Native();
    if (native == nullptr) return;
    Json::JObjectPtr ext = Json::JObject::New();
    ext->Set("autoVisitor", Json::JToken::Create(isAuto));
    native->Login(ext, std::move(cb));
}

void LoginModule::Logout() {
    if (NativeModule* native = Native()) native->Logout();
}

void LoginModule::OpenUserCenter() {
    ClientConfig* config = Config();
    if (config != nullptr && config->UseQuill) {
        WicketLogin::SetAppID(config->QuillAppID);
        WicketLogin::OpenUserCenter();
        return;
    }
    if (NativeModule* native = Native()) native->OpenUserCenter();
}

}  // namespace GameClient
