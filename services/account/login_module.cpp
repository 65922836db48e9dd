/*
 * Runs the account login at start-up and passes later account requests on. Init listens for the
 * native logout, then calls back at once or after WicketLogin's automatic login, depending on the
 * config's UseQuill. OpenUserCenter follows the same flag, while Login and Logout go to the native
 * module either way. Destroy removes the listener, which holds `this`, so it must run before the
 * module goes away.
 */
#include "services/account/login_module.h"

#include <utility>

#include "client/client.h"
#include "client/client_config.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "screens/account/wicket_ui.h"
#include "screens/boot/mod_menu.h"
#include "screens/hud/game_board.h"
#include "services/account/wicket_login.h"
#include "services/native/native_module.h"

namespace GameClient {

namespace {

namespace Json = ZPlugin::Data::Json;

ClientConfig* Config() {
    Client* client = Client::Ins();
    return client != nullptr ? client->Config.get() : nullptr;
}

// Whether the boot stack's top page is the HUD's (the boot covers the stack with it once the first
// level has loaded).
bool HudOnTop() {
    ModMenu* menu = ModMenu::Ins();
    ZUI::UIPage* top = menu != nullptr ? menu->TopPage() : nullptr;
    if (top == nullptr || top->Groups.empty()) return false;
    // Only the page's first group is searched, and one live instance with a GameBoard is enough.
    for (const ZUI::UIItem& item : top->Groups.front()->Items) {
        Engine::SceneObject* instance = item.Instance.Get();
        if (instance != nullptr && instance->GetComponent<GameBoard>() != nullptr) return true;
    }
    return false;
}

// The card page for a logged-in account without a bound card, over the HUD: opened before the
// boot's cover, it would be covered for good.
Engine::Routine OpenBindCardOverHud(std::string appID) {
    // Looks once per frame, without a time limit. `appID` is taken by value because the routine
    // outlives the call that started it.
    while (!HudOnTop())
        co_await Engine::NextFrame();
    WicketUI::Show(appID, nullptr, true);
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
    // A username that is already known turns the flag on in the config itself, so OpenUserCenter
    // later takes the same way.
    if (config != nullptr && !config->UseQuill && !WicketLogin::Username().empty())
        config->UseQuill = true;
    if (config == nullptr || !config->UseQuill) {
        cb();
        return;
    }
    WicketLogin::SetAppID(config->QuillAppID);
    WicketLogin::AutoLogin([this, cb = std::move(cb)](Json::JObjectPtr result) {
        // Stored before `cb` runs, so the callback can already read it.
        LoginData = result;
        cb();
        // The chain does not wait for the form.
        Client* client = Client::Ins();
        // Fetched again, because the answer may come after Init has returned and the earlier
        // pointer may no longer hold.
        ClientConfig* c = Config();
        // A null result means no account, so no card page opens.
        if (LoginData && !WicketLogin::isBindCard && client != nullptr && c != nullptr)
            client->StartRoutine(OpenBindCardOverHud(c->QuillAppID));
    });
}

void LoginModule::Destroy() {
    // Makes a second call, or one after an Init that found no native module, do nothing.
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
        // Set again here, so that this does not depend on Init having gone through WicketLogin.
        WicketLogin::SetAppID(config->QuillAppID);
        WicketLogin::OpenUserCenter();
        return;
    }
    if (NativeModule* native = Native()) native->OpenUserCenter();
}

}  // namespace GameClient
