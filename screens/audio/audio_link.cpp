#include "screens/audio/audio_link.h"

#include "client/client_seams.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "framework/resources/u_resources.h"
#include "game/game_seams.h"
#include "screens/audio/audio_manager.h"

namespace Screens {

void PlaySfx(const std::string& path) {
    AudioManager* manager = AudioManager::Ins();
    if (manager == nullptr) return;
    if (AudioPlayer* sfx = manager->SfxPlayer.Get()) sfx->Play(path);
}

void LinkAudio() {
    GameClient::Seams::PlaySound = [](const std::string& path) { PlaySfx(path); };
    Game::GameSeams::PlaySound = [](const std::string& path) { PlaySfx(path); };
}

AudioManager* CreateAudioManager(Engine::Transform* parent) {
    if (AudioManager* existing = AudioManager::Ins()) return existing;
    auto tmpl = ZPlugin::Update::UResources::Load<Engine::SceneTemplate>(kAudioManagerTemplate);
    if (!tmpl) {
        Engine::Log::Error(std::string("The audio manager template \"") + kAudioManagerTemplate +
                           "\" is missing.");
        return nullptr;
    }
    Engine::SceneObject* made = Engine::Instantiate(*tmpl, parent);
    AudioManager* manager = made != nullptr ? made->GetComponent<AudioManager>() : nullptr;
    if (manager == nullptr) {
        Engine::Log::Error(std::string("The template \"") + kAudioManagerTemplate +
                           "\" holds no audio manager.");
    }
    return manager;
}

}  // namespace Screens
