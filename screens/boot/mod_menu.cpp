#include "screens/boot/mod_menu.h"

#include "client/client.h"
#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "framework/localization/localized_dict.h"
#include "framework/update/update_manager.h"

namespace {
using ZPlugin::Update::UpdateManager;
}  // namespace

void ModMenu::OnDestroy() {
    UIModOf::OnDestroy();
    ZPlugin::Localization::LocalizedDict::UnLoad();
}

// --- the updater's reports ---------------------------------------------------------------------

void ModMenu::OnPassUpdate() {
    passUpdateTime = Engine::WallClock::Current().UnixSeconds();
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
    hasPatch = 1;
    UpdateManager::Ins().GotoPatchUpdate();
}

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
