// The game's audio device over SDL2_mixer: 16 mixer channels at 44.1 kHz stereo. Clips are
// decoded into mixer chunks on first play and kept while their clip lives. No mixer callback is
// installed, so engine code never runs on the mixer's thread; the engine polls channel state
// once a frame instead.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace Engine {

class SdlAudioDevice final : public AudioDevice {
public:
    /// Opens the sound output; null (after logging why) when there is none to open.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
              float volume) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;
    void Update(double seconds) override;

private:
    SdlAudioDevice() = default;
    struct Decoded {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

    std::map<std::uint64_t, Decoded> chunks_;
    // What each channel plays, kept alive while it may sound.
    std::array<std::shared_ptr<const AudioClip>, kChannelCount> playing_;
};

}  // namespace Engine
