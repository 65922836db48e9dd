/*
 * Boots the game along one chain: Start checks the keys, settles the language before the text
 * tables load, links the game, screens and services, then passes OnClientReady to the client's
 * initialisation. From there the LoadScene routine brings up the level and the HUD, while
 * CheckUpdateIfNeed asks the updater, which answers through the listener methods. hasPatch carries
 * a patch from its discovery to the restart. The static passUpdateTime and developerLevel outlive
 * the object, so a menu rebuilt after a restart sees what the previous one left.
 */
#include "screens/boot/mod_menu.h"

#include <algorithm>
#include <cctype>

#include "client/client.h"
#include "client/defines.h"
#include "client/game_module.h"
#include "client/l_string.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/font.h"
#include "framework/crypto/key_asset.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "framework/prefs/user_prefs_aes.h"
#include "framework/update/update_manager.h"
#include "framework/util/show_fps.h"
#include "game/client_link.h"
#include "game/fx/effect_manager.h"
#include "screens/audio/audio_link.h"
#include "screens/hud/game_board.h"
#include "screens/screens_link.h"
#include "screens/widgets/time_util.h"
#include "services/analytics/link_analytics.h"
#include "services/native/native_module.h"
#include "services/service_modules.h"
#include "ui/focus/focus_manager.h"

namespace {

using GameClient::Client;
using ZPlugin::Localization::LanguageEnum;
using ZPlugin::Update::UpdateManager;

// The fallback of both OnClientReady and LoadScene; it must match the name built there for level
// 1, "Level_" plus the number.
constexpr const char* kFirstLevel = "Level_1";

/// The stored "lang" by name or number, ignoring case; the device language (Simplified or
/// Traditional Chinese or English, else English) when it names no language.
LanguageEnum ChooseLanguage() {
    std::string stored = ZPlugin::Security::UserPrefsAES::GetString("lang");
    // Lower-casing lets a stored "ZHT" match as "zht". The lambda takes unsigned char because
    // std::tolower is undefined for negative values other than EOF.
    std::transform(stored.begin(), stored.end(), stored.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto parsed = ZPlugin::Localization::ParseLanguage(stored);
    // A value that parses to the unknown language counts as no choice, so the device language is
    // tried next.
    if (parsed && *parsed != LanguageEnum::unkonwn) return *parsed;
    const LanguageEnum device = ZPlugin::Localization::Localization::SystemLang();
    if (device == LanguageEnum::zh || device == LanguageEnum::zht || device == LanguageEnum::en)
        return device;
    return LanguageEnum::en;
}

}  // namespace

void ModMenu::Awake() {
    UIModOf::Awake();
    // The UI root belongs to this start of the game: a restart destroys it before "Menu" is
    // built again.
    Client::DestroyOnRestart(transform().root().sceneObject());
}

void ModMenu::Start() {
    UIModOf::Start();
    // Without its keys the game would show a fresh start while the stored progress sits unread:
    // stop here, the background showing.
    if (const std::string problem = ZPlugin::Security::CheckKeyAssets(); !problem.empty()) {
        Engine::Log::Error(problem);
        return;
    }
    // Comes after the key check because the choice reads "lang" from the encrypted preferences,
    // and before the Load_ calls so that the language is set when the tables load.
    const LanguageEnum lang = ChooseLanguage();
    ZPlugin::Localization::Localization::Init(lang);
    Engine::UI::Font::SetCurrentLanguage(std::string(ZPlugin::Localization::CultureName(lang)));
    GameClient::LString::Load_QuillText();
    GameClient::LString::Load_ScriptText();
    GameClient::LString::Load_UIPrefabText();

    Game::LinkClient();
    Screens::LinkAudio();
    Screens::LinkScreens();
    Services::LinkPlatformModules();
    Services::LinkAnalytics();
    Client* client = Client::Create();
    if (client == nullptr) return;  // its error is logged
    // Remote-control navigation is the TV edition's; nothing else switches it on.
    if (client->Config->TVMode) ZPlugin::Focus::FocusManager::Ins()->SetEnable(true);
    if (client->Config->ShowFPS) sceneObject().AddComponent<BraeUtility::ShowFPS>();
    // Prepares the updater ahead of client->Init, whose callback leads to the first CheckUpdate.
    UpdateManager::Ins().Init(GameClient::ClientConfig::BuiltInVersionCode());
    // The callback holds a Ref rather than a bare pointer: if the menu is destroyed before the
    // client is ready, Get returns null and nothing runs.
    client->Init([self = Engine::Ref<ModMenu>(this)] {
        if (ModMenu* menu = self.Get()) menu->OnClientReady();
    });
}

void ModMenu::OnClientReady() {
    Client* client = Client::Ins();
    GameClient::GameModule* game = client != nullptr ? client->Game : nullptr;
    // Level 1 also stands when there is no progress module, and then no error is logged.
    int level = 1;
    if (game != nullptr) {
        // Stored first and read back through Level() below, so a developer level passes the same
        // range test as a stored one. Clearing the static keeps a restart in this process from
        // setting the level again.
        if (developerLevel > 0) {
            game->SetLevel(developerLevel);
            developerLevel = 0;
        }
        level = game->Level();
    }
    std::string scene = "Level_" + std::to_string(level);
    // Valid levels are 1 to LEVEL_MAX inclusive. A level of 0, for example, is logged and
    // "Level_1" loads; the stored value is not corrected here.
    if (level < 1 || level > GameClient::GameModule::LEVEL_MAX) {
        Engine::Log::Error("The stored level " + std::to_string(level) +
                           " is not a level of the game: " + kFirstLevel + " loads instead.");
        scene = kFirstLevel;
    }
    // The load is a routine, so the update check below is asked for without waiting for the level
    // to finish.
    StartRoutine(LoadScene(std::move(scene)));
    CheckUpdateIfNeed();
}

Engine::Routine ModMenu::LoadScene(std::string sceneName) {
    auto op = Engine::SceneManager::Get().LoadSceneAsync(sceneName);
    co_await Engine::WaitFor(op);
    // A failed "Level_1" is not tried a second time, since the fallback would be the same scene.
    if (!op->succeeded() && sceneName != kFirstLevel) {
        Engine::Log::Error("The level scene \"" + sceneName +
                           "\" cannot be loaded: " + kFirstLevel + " loads instead.");
        op = Engine::SceneManager::Get().LoadSceneAsync(kFirstLevel);
        co_await Engine::WaitFor(op);
    }
    // Leaving here keeps the background up and the HUD closed.
    if (!op->succeeded()) co_return;  // the scene manager has logged why
    if (FX::EffectManager* effects = FX::EffectManager::Ins())
        effects->PlayEffect("Effect_GetCoinandKey", transform().position(), nullptr);
    co_await Engine::WaitForSeconds(1.5);
    if (Engine::SceneObject* bg = BG.Get()) bg->SetActive(false);
    GameBoard::Show();
    co_await Engine::WaitForEndOfFrame();
}

void ModMenu::OnApplicationPause(bool paused) {
    UIModOf::OnApplicationPause(paused);
    // The test for 0 means that a resume asks for nothing until a first check has passed, so
    // resuming in the middle of the boot does not start a check of its own.
    if (!paused && passUpdateTime != 0 && Client::IsInited()) CheckUpdateIfNeed();
}

void ModMenu::CheckUpdateIfNeed() {
    const std::int64_t now = TimeUtil::Timestamp();
    // The bound is exclusive: after a pass at 1000000, a call at 1010800 returns and one at
    // 1010801 goes on. With passUpdateTime still 0 the difference is the whole Unix time, so the
    // check goes ahead.
    if (now - passUpdateTime <= kUpdateInterval) return;
    Client* client = Client::Ins();
    // One arm is a temporary, so the expression yields a copy, which the const reference keeps
    // alive to the end of the function. An address can come only from a client, so client is not
    // null once the test below is passed.
    const auto& url = client != nullptr && client->Config ? client->Config->CheckUpdateURL
                                                          : std::optional<std::string>();
    // The desktop build sets no service address: nothing to ask, and nothing wrong.
    if (!url || url->empty()) {
        Engine::Log::Info("No update check: the configuration names no check address.");
        return;
    }
    GameClient::NativeModule* native = client->Native;
    auto data = ZPlugin::Data::Json::JObject::New();
    data->Set("appId", std::string(GameClient::Defines::ORBIT_CENTER_APPID));
    data->Set("pkgType", native != nullptr ? native->GetPkgType() : std::string());
    data->Set("udid", native != nullptr ? native->GetDeviceID() : std::string());
    UpdateManager::Ins().CheckUpdate(*url, data, this);
}

void ModMenu::OnDestroy() {
    UIModOf::OnDestroy();
    ZPlugin::Localization::LocalizedDict::UnLoad();
}

// --- the updater's reports ---------------------------------------------------------------------

void ModMenu::OnPassUpdate() {
    // Only a pass sets the time, so a check that ends in OnError does not begin a new interval. A
    // pass with no patch found leaves hasPatch at 0 and restarts nothing.
    passUpdateTime = TimeUtil::Timestamp();
    if (hasPatch == 1) hasPatch = 2;
    RestartIfUpdate();
}

void ModMenu::RestartIfUpdate() {
    if (hasPatch != 2) return;
    GameClient::Client::RestartGame();
    hasPatch = 0;
}

void ModMenu::OnFindMainUpdate(const std::string& /*info*/) {
    UpdateManager::Ins().GoToMainUpdate();
}

void ModMenu::OnFindPatchUpdate(const std::string& info, float size) {
    Engine::Log::Info(Engine::Format("Find patch: {0}, {1}", info, size));
    // Set before the updater is told to go on, so that a pass reported at any point after that
    // moves it from 1 to 2.
    hasPatch = 1;
    UpdateManager::Ins().GotoPatchUpdate();
}

// These reports change no state here; the step that matters, from 1 to 2, is taken in
// OnPassUpdate.
void ModMenu::OnPatchDownloadProgress(const std::string&, float, int, int) {}
void ModMenu::OnPatchDownloadFail(const std::string&) {}
void ModMenu::OnPatchDownloadFinish() {}
void ModMenu::OnVerifyStart() {}
void ModMenu::OnVerifyFail() {}
void ModMenu::OnVerifySuccess() {}

void ModMenu::OnError(const std::string& error) {
    Engine::Log::Error("热更新出错: " + error);
}

ENGINE_REFLECT(ModMenu) {
    Engine::Class<ModMenu, ZUI::UIMod>("ModMenu").Field("BG", &ModMenu::BG);
}
