#include "screens/audio/audio_player.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/preference_store.h"
#include "engine/reflect/reflect.h"
#include "framework/resources/u_resources.h"

namespace {

Engine::PreferenceStore* gStore = nullptr;

Engine::PreferenceStore& Store() {
    return gStore != nullptr ? *gStore : Engine::PreferenceStore::Main();
}

}  // namespace

void AudioPlayer::UseStore(Engine::PreferenceStore* store) {
    gStore = store;
}

void AudioPlayer::Awake() {
    Behaviour::Awake();
    _source = sceneObject().GetComponent<Engine::AudioSource>();
    // The stored level is applied but not written back: nothing changed.
    _vol = Store().GetFloat(saveKey, defalutVol);
    if (Engine::AudioSource* source = Source()) source->SetVolume(_vol);
}

Engine::AudioSource* AudioPlayer::FindSource() {
    // The source may have been added after this player woke (objects built in code).
    if (!_source) _source = sceneObject().GetComponent<Engine::AudioSource>();
    return _source.Get();
}

void AudioPlayer::SetVol(float value) {
    _vol = value;
    if (Engine::AudioSource* source = FindSource()) source->SetVolume(value);
    Store().SetFloat(saveKey, value);
}

void AudioPlayer::Play(const std::string& clipPath) {
    std::shared_ptr<const Engine::AudioClip> clip;
    try {
        clip = ZPlugin::Update::UResources::Load<Engine::AudioClip>(clipPath);
    } catch (const std::exception& e) {
        // A damaged sound file costs its sound, never the game step that asked for it.
        Engine::Log::Error("AudioPlayer: cannot play \"" + clipPath + "\": " + e.what(), this);
        return;
    }
    Play(clip);
}

void AudioPlayer::Play(const std::shared_ptr<const Engine::AudioClip>& clip) {
    if (!clip || !(_vol > 0.0f)) return;
    Engine::AudioSource* source = FindSource();
    if (source == nullptr) return;
    if (source->loop) {
        source->Stop();
        source->clip = clip;
        source->Play();
    } else {
        source->PlayOneShot(clip);
    }
}

// The volume is no field: a copied player would write the template's value over the stored one.
ENGINE_REFLECT(AudioPlayer) {
    Engine::Class<AudioPlayer, Engine::Behaviour>("AudioPlayer")
        .Field("saveKey", &AudioPlayer::saveKey)
        .Field("defalutVol", &AudioPlayer::defalutVol)
        .Method("Play", static_cast<void (AudioPlayer::*)(const std::string&)>(&AudioPlayer::Play),
                {"clipPath"});
}
