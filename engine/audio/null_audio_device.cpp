/*
 * Simulates playback with one voice per channel: Play fills it, Update advances its position, and
 * Stop or running out empties it. A voice counts as playing exactly while it holds a clip.
 * Accepted calls are also logged in order, whereas a sound that runs out by itself leaves no
 * entry.
 */
#include "engine/audio/null_audio_device.h"

#include <cmath>

#include "engine/audio/audio_clip.h"

namespace Engine {

void NullAudioDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                           float volume) {
    // Calls with a bad channel or no clip are dropped before the log, so they leave no trace in
    // it.
    if (!Valid(channel) || !clip) return;
    calls_.push_back({AudioCall::Kind::Play, channel, clip->Name(), loop, volume});
    voices_[channel] = {clip, loop, volume, 0.0};
}

void NullAudioDevice::Stop(int channel) {
    if (!Valid(channel)) return;
    calls_.push_back({AudioCall::Kind::Stop, channel, {}, false, 0.0f});
    voices_[channel] = {};
}

void NullAudioDevice::SetVolume(int channel, float volume) {
    if (!Valid(channel)) return;
    calls_.push_back({AudioCall::Kind::Volume, channel, {}, false, volume});
    voices_[channel].volume = volume;
}

bool NullAudioDevice::IsPlaying(int channel) const {
    return Valid(channel) && voices_[channel].clip != nullptr;
}

void NullAudioDevice::Update(double seconds) {
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        v.position += seconds;
        const double length = v.clip->length();
        // Reaching the length exactly counts as the end.
        if (v.position < length) continue;
        // With a 2 s clip at 1.9 s, a step of 0.25 s gives 2.15: a loop wraps to 0.15, a one-shot
        // ends. The length test keeps fmod from dividing by zero.
        if (v.loop && length > 0.0) {
            v.position = std::fmod(v.position, length);
        } else {
            v = {};  // a one-shot (or an empty loop) has run out
        }
    }
}

const AudioClip* NullAudioDevice::ClipOn(int channel) const {
    return Valid(channel) ? voices_[channel].clip.get() : nullptr;
}

float NullAudioDevice::VolumeOf(int channel) const {
    return Valid(channel) ? voices_[channel].volume : 0.0f;
}

double NullAudioDevice::PositionOf(int channel) const {
    return Valid(channel) ? voices_[channel].position : 0.0;
}

int NullAudioDevice::playingCount() const {
    int n = 0;
    for (const Voice& v : voices_)
        n += v.clip ? 1 : 0;
    return n;
}

}  // namespace Engine
