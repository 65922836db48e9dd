/*
 * Checks and cleans up what callers ask of a sound source, then hands the work to AudioSystem,
 * which alone knows the mixer channels. The source itself keeps only its settings and volume, and
 * disabling it gives up its channels.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/math/mathf.h"
#include "engine/reflect/reflect.h"

namespace Engine {

// Volume is a property so that writes pass through SetVolume. The plain fields take effect at the
// next Play, not on a sound already running.
ENGINE_REFLECT(AudioSource) {
    Class<AudioSource, Behaviour>("Engine.AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

// A disabled source just stores the value: it has no sounds to adjust, and the next start reads
// volume().
void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
    if (isActiveAndEnabled()) AudioSystem::Get().ApplyVolume(*this);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("A disabled audio source cannot play.", this);
        return;
    }
    if (!clip) return;
    AudioSystem::Get().Play(*this, clip, loop);
}

void AudioSource::Stop() {
    AudioSystem::Get().Stop(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("A disabled audio source cannot play.", this);
        return;
    }
    // Only the lower end is limited, so a scale of 2 lifts a source at volume 0.5 to 1.0.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::fmax(volumeScale, 0.0f);
    AudioSystem::Get().PlayOneShot(*this, oneShot, scale);
}

bool AudioSource::isPlaying() const {
    return isActiveAndEnabled() && AudioSystem::Get().IsPlaying(*this);
}

void AudioSource::OnEnable() {
    Behaviour::OnEnable();
    if (playOnAwake && clip) Play();
}

// Release and not Stop, because Stop would leave the channel reserved for a disabled source.
void AudioSource::OnDisable() {
    AudioSystem::Get().Release(*this);
    Behaviour::OnDisable();
}

}  // namespace Engine
