/*
 * Decides which mixer channel each sound takes and keeps a table of owners beside the device that
 * plays them. Play and PlayOneShot pick a channel, emptying it if need be, and Start fills in the
 * table entry and calls the device. Update, run from the frame, clears entries whose sound has
 * ended. Owner and voice describe the current sound, while reservedFor outlives it until Release
 * or Forget.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

constexpr const char* kSlotName = "Audio";
constexpr int kChannels = AudioDevice::kChannelCount;

}  // namespace

AudioSystem& AudioSystem::Get() {
    static AudioSystem system;
    return system;
}

// Starting with the silent device means device_ is never null, so the other methods use it
// unchecked.
AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) {}

NullAudioDevice* AudioSystem::nullDevice() {
    return dynamic_cast<NullAudioDevice*>(device_.get());
}

std::unique_ptr<AudioDevice> AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Must come before the swap, so that the stops reach the device that is actually sounding.
    Forget();
    std::unique_ptr<AudioDevice> old = std::move(device_);
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    return old;
}

// Also wipes reservations; a source that is still enabled gets a new one at its next looping Play.
void AudioSystem::Forget() {
    for (int c = 0; c < kChannels; ++c) {
        if (channels_[c].voice != Voice::None) device_->Stop(c);
        channels_[c] = {};
    }
}

void AudioSystem::Install(Application& app) {
    const auto names = app.SlotNames(FrameSlot::Audio);
    if (app_ == &app && std::find(names.begin(), names.end(), kSlotName) != names.end()) return;
    // A new application: the sounds of an earlier one stop with its world.
    if (app_ != &app) Forget();
    app_ = &app;
    // The same application can lack the slot entry, in which case it is added again without
    // stopping any sounds.
    if (std::find(names.begin(), names.end(), kSlotName) == names.end()) {
        app.AddToSlot(FrameSlot::Audio, kSlotName, [] { Get().Update(); });
    }
}

// Without a current application the sound still starts, but nothing is hooked into a frame to free
// its channel.
void AudioSystem::EnsureInFrame() {
    if (Application* app = Application::Current()) Install(*app);
}

void AudioSystem::Update() {
    // The device moves first, so a sound that ends in this step frees its channel in the same
    // frame.
    device_->Update(static_cast<double>(Time::unscaledDeltaTime()));
    for (int c = 0; c < kChannels; ++c) {
        Channel& ch = channels_[c];
        if (ch.voice != Voice::None && !device_->IsPlaying(c)) {
            ch.owner = 0;
            ch.voice = Voice::None;
        }
    }
}

InstanceId AudioSystem::ChannelOwner(int channel) const {
    return channel >= 0 && channel < kChannels ? channels_[channel].owner : 0;
}

bool AudioSystem::ChannelReserved(int channel) const {
    return channel >= 0 && channel < kChannels && channels_[channel].reservedFor != 0;
}

// There is one match at most, because Play stops the source's current main sound before starting
// another.
int AudioSystem::MainChannel(InstanceId source) const {
    for (int c = 0; c < kChannels; ++c) {
        if (channels_[c].owner == source && channels_[c].voice == Voice::Main) return c;
    }
    return -1;
}

int AudioSystem::ReservedChannel(InstanceId source) const {
    for (int c = 0; c < kChannels; ++c) {
        if (channels_[c].reservedFor == source) return c;
    }
    return -1;
}

// Keeps reservedFor, so a stopped music source gets the same channel back. An idle channel causes
// no device call.
void AudioSystem::StopChannel(int channel) {
    Channel& ch = channels_[channel];
    if (ch.voice == Voice::None) return;
    device_->Stop(channel);
    ch.owner = 0;
    ch.voice = Voice::None;
}

// Music takes the highest channel nobody reserved, quiet ones first; a one-shot in the way stops.
int AudioSystem::Reserve(InstanceId source) {
    int pick = -1;
    for (int c = kChannels - 1; c >= 0; --c) {
        const Channel& ch = channels_[c];
        if (ch.reservedFor != 0) continue;
        if (ch.voice == Voice::None) {
            pick = c;
            break;
        }
        if (pick < 0 || ch.started < channels_[pick].started) pick = c;
    }
    if (pick < 0) return -1;
    StopChannel(pick);
    channels_[pick].reservedFor = source;
    return pick;
}

// Searches from 0 upwards, away from the music. With 15 reserved and 0 to 14 busy, it stops the
// sound with the smallest started value and returns its channel.
int AudioSystem::FreeChannel() {
    int oldest = -1;
    for (int c = 0; c < kChannels; ++c) {
        const Channel& ch = channels_[c];
        if (ch.reservedFor != 0) continue;
        if (ch.voice == Voice::None) return c;
        if (oldest < 0 || ch.started < channels_[oldest].started) oldest = c;
    }
    if (oldest >= 0) StopChannel(oldest);
    return oldest;
}

// Expects a channel already emptied by the caller. The counter, unlike a clock, also orders sounds
// started within one frame.
void AudioSystem::Start(int channel, AudioSource& source,
                        const std::shared_ptr<const AudioClip>& clip, bool loop, Voice voice,
                        float scale) {
    Channel& ch = channels_[channel];
    ch.owner = source.GetInstanceID();
    ch.voice = voice;
    ch.scale = scale;
    ch.started = ++sequence_;
    device_->Play(channel, clip, loop, source.volume() * scale);
}

void AudioSystem::Play(AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                       bool loop) {
    EnsureInFrame();
    const InstanceId id = source.GetInstanceID();
    const int current = MainChannel(id);
    if (current >= 0) StopChannel(current);
    // A reservation wins whatever loop says: a source that held 15 for music plays a later
    // non-looping clip there too.
    int channel = ReservedChannel(id);
    if (channel < 0) channel = loop ? Reserve(id) : FreeChannel();
    if (channel < 0) {
        Log::Warning("No free audio channel for \"" + clip->Name() + "\"", &source);
        return;
    }
    Start(channel, source, clip, loop, Voice::Main, 1.0f);
}

void AudioSystem::PlayOneShot(AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                              float scale) {
    EnsureInFrame();
    // Never uses the source's own reserved channel, so a one-shot cannot cut off its music.
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("No free audio channel for \"" + clip->Name() + "\"", &source);
        return;
    }
    Start(channel, source, clip, false, Voice::OneShot, scale);
}

void AudioSystem::Stop(AudioSource& source) {
    const InstanceId id = source.GetInstanceID();
    for (int c = 0; c < kChannels; ++c) {
        if (channels_[c].owner == id) StopChannel(c);
    }
}

// Sounds stop first, so the channel is silent by the time others may take it.
void AudioSystem::Release(AudioSource& source) {
    Stop(source);
    const int reserved = ReservedChannel(source.GetInstanceID());
    if (reserved >= 0) channels_[reserved].reservedFor = 0;
}

// At source volume 0.5, a one-shot with scale 0.8 goes to 0.4, while the main sound, with scale 1,
// goes to 0.5.
void AudioSystem::ApplyVolume(AudioSource& source) {
    const InstanceId id = source.GetInstanceID();
    for (int c = 0; c < kChannels; ++c) {
        if (channels_[c].owner == id) device_->SetVolume(c, source.volume() * channels_[c].scale);
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    const int c = MainChannel(source.GetInstanceID());
    // Asking the device as well catches a sound that ended since the last Update.
    return c >= 0 && device_->IsPlaying(c);
}

}  // namespace Engine
