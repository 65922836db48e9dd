#include "screens/audio/audio_manager.h"

#include "engine/core/random/random_stream.h"
#include "engine/reflect/reflect.h"

void AudioManager::PlayRandomMusic() {
    AudioPlayer* music = MusicPlayer.Get();
    if (music == nullptr || MusicList.empty()) return;
    // Which track plays is a look, not a game decision: the cosmetic stream.
    music->Play(MusicList[Engine::Random::Cosmetic().Index(MusicList.size())]);
}

void AudioManager::VideoPlayStart() {
    AudioPlayer* music = MusicPlayer.Get();
    if (music == nullptr) return;
    if (music->Vol() < 1.0f) {
        musicIsOn = false;
    } else {
        musicIsOn = true;
        music->SetVol(0.0f);
    }
}

void AudioManager::VideoPlayCancel() {
    AudioPlayer* music = MusicPlayer.Get();
    if (!musicIsOn || music == nullptr) return;
    music->SetVol(1.0f);
    PlayRandomMusic();
}

ENGINE_REFLECT(AudioManager) {
    Engine::Class<AudioManager, Engine::Behaviour>("AudioManager")
        .Field("MusicPlayer", &AudioManager::MusicPlayer)
        .Field("SfxPlayer", &AudioManager::SfxPlayer)
        .Field("VoicePlayer", &AudioManager::VoicePlayer)
        .Field("MusicList", &AudioManager::MusicList)
        .Field("musicIsOn", &AudioManager::musicIsOn)
        .Method("PlayRandomMusic", &AudioManager::PlayRandomMusic)
        .Method("VideoPlayStart", &AudioManager::VideoPlayStart)
        .Method("VideoPlayCancel", &AudioManager::VideoPlayCancel);
}
