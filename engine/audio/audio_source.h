// Audio sources: the component that plays clips from a scene object.
//
// A source has a clip, a loop flag, a volume in [0, 1] and the play-on-enable switch
// (`playOnAwake`): music is started by the scene's data this way, never by code. `Play` starts the
// clip from the beginning, replacing what the source itself was playing; a looping source is a
// music source and keeps one mixer channel of its own, so its volume applies to it alone.
// `PlayOneShot` lays a clip on top of whatever plays (one-shots overlap, each on a channel of its
// own) at the source's volume times a scale. Changing the volume reaches every sound the source
// is playing at once. Disabling the source (or its object) stops all its sounds.
//
// `isPlaying` tells whether the clip started by `Play` still sounds; one-shots do not count.
// Main thread only.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace Engine {

class AudioSource : public Behaviour {
public:
    /// The clip `Play` starts.
    std::shared_ptr<const AudioClip> clip;
    /// Loops the clip of `Play`; a looping source holds a mixer channel of its own.
    bool loop = false;
    /// Plays `clip` whenever the source becomes enabled.
    bool playOnAwake = true;

    float volume() const { return volume_; }
    /// Clamped to [0, 1] (not a number counts as 0); applies to the sounds playing now.
    void SetVolume(float volume);

    /// Starts `clip` from its beginning (looping when `loop`); a disabled source or a missing clip
    /// plays nothing.
    void Play();
    /// Stops everything the source plays, one-shots included.
    void Stop();
    /// Plays `oneShot` once on top of what plays, at volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    /// Whether the clip started by `Play` still sounds.
    bool isPlaying() const;

    std::string TypeName() const override { return "AudioSource"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float volume_ = 1.0f;
};

}  // namespace Engine
