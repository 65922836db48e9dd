// The silent audio device: plays nothing, records every call, and keeps play positions on the
// engine's clock, so a one-shot stops "sounding" after its clip's length of frames. Every test
// uses it; nothing here opens a sound card.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace Engine {

/// One call the engine made on the device.
struct AudioCall {
    enum class Kind { Play, Stop, Volume };
    Kind kind = Kind::Play;
    int channel = 0;
    /// The clip's name (Play only).
    std::string clip;
    bool loop = false;
    float volume = 0.0f;

    bool operator==(const AudioCall&) const = default;
};

class NullAudioDevice final : public AudioDevice {
public:
    void Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
              float volume) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;
    void Update(double seconds) override;

    // --- what tests read ---------------------------------------------------------------------
    const std::vector<AudioCall>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    /// The clip on a channel while it plays, else null.
    const AudioClip* ClipOn(int channel) const;
    float VolumeOf(int channel) const;
    /// Seconds played on the channel since its clip started (wrapping for loops).
    double PositionOf(int channel) const;
    /// Channels sounding now.
    int playingCount() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float volume = 0.0f;
        double position = 0.0;
    };
    static bool Valid(int channel) { return channel >= 0 && channel < kChannelCount; }

    std::array<Voice, kChannelCount> voices_;
    std::vector<AudioCall> calls_;
};

}  // namespace Engine
