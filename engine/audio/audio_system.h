// The engine's audio: one device and the assignment of its 16 mixer channels to sources.
//
// Channels: every music (looping) source reserves one channel for itself, taken from the top
// (15, 14, ...), and keeps it until it is disabled. Everything else (a non-looping `Play`, every
// one-shot) takes the lowest free channel that no source has reserved; when all are busy the
// sound that started first gives way. A channel's volume is its source's volume times the
// one-shot's scale, so each source's volume applies to its own sounds alone.
//
// The device is the silent one (null_audio_device.h) until the game installs the mixer's. The
// Audio slot of the frame (step 8) lets the device move on and frees the channels whose sounds
// have ended. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/object.h"

namespace Engine {

class Application;
class AudioClip;
class AudioSource;
class NullAudioDevice;

class AudioSystem {
public:
    static AudioSystem& Get();

    /// The device in use.
    AudioDevice& device() { return *device_; }
    /// The device when it is the silent one (tests read its record), else null.
    NullAudioDevice* nullDevice();
    /// Installs a device (null: a fresh silent one) and forgets every channel; returns the old one.
    std::unique_ptr<AudioDevice> SetDevice(std::unique_ptr<AudioDevice> device);

    /// The frame's audio step: the device moves on, ended sounds free their channels.
    void Update();
    /// Runs Update in the application's Audio slot (done on first use as well).
    void Install(Application& app);

    /// Which source a channel serves (0 for none) and whether it is reserved; for tests.
    InstanceId ChannelOwner(int channel) const;
    bool ChannelReserved(int channel) const;

    // --- used by AudioSource ------------------------------------------------------------------
    void Play(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, bool loop);
    void PlayOneShot(AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                     float scale);
    void Stop(AudioSource& source);
    /// Stops the source's sounds and gives its reserved channel back.
    void Release(AudioSource& source);
    void ApplyVolume(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;

private:
    AudioSystem();
    enum class Voice : std::uint8_t { None, Main, OneShot };
    struct Channel {
        InstanceId owner = 0;
        Voice voice = Voice::None;
        float scale = 1.0f;
        std::uint64_t started = 0;
        InstanceId reservedFor = 0;
    };
    void EnsureInFrame();
    void Forget();
    int MainChannel(InstanceId source) const;
    int ReservedChannel(InstanceId source) const;
    int Reserve(InstanceId source);
    int FreeChannel();
    void StopChannel(int channel);
    void Start(int channel, AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
               bool loop, Voice voice, float scale);

    std::unique_ptr<AudioDevice> device_;
    std::array<Channel, AudioDevice::kChannelCount> channels_{};
    std::uint64_t sequence_ = 0;
    Application* app_ = nullptr;
};

}  // namespace Engine
