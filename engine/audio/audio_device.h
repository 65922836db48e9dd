// The seam between the engine's audio and a sound output: a fixed set of mixer channels, each
// playing at most one clip at a time with its own volume. The engine decides which channel a
// sound takes (audio_system.h); a device only plays, stops and reports.
//
// Two devices: the SDL mixer one for the game (sdl_audio_device.h) and the silent one that
// records every call (null_audio_device.h), which all tests use. Every call comes from the main
// thread; a device never calls back into engine code (the mixer's own thread runs none of ours).
#pragma once

#include <memory>

namespace Engine {

class AudioClip;

class AudioDevice {
public:
    /// Channels every device offers.
    static constexpr int kChannelCount = 16;

    virtual ~AudioDevice() = default;

    /// Starts `clip` from its beginning on `channel`, replacing whatever played there. Volume in
    /// [0, 1].
    virtual void Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                      float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    /// Whether the channel is still sounding (a one-shot ends by itself).
    virtual bool IsPlaying(int channel) const = 0;
    /// Once a frame, with the real time since the last call (housekeeping; the silent device
    /// moves its play positions on by it).
    virtual void Update(double seconds) = 0;
};

}  // namespace Engine
