// One sound output of the game: the audio source on the same object, with a volume that is kept
// in the plain preferences under the player's own key, so the music and the effects each remember
// their level across sessions. Clips are played by resource path ("Audio/getPoint"), a downloaded
// patch first. A player whose volume is 0 ignores play requests rather than playing silently.
//
// A looping source is a music player: a new clip replaces the running track. A non-looping source
// (effects, voice) lays each clip on top of what is playing. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class PreferenceStore;
}

class AudioPlayer : public Engine::Behaviour {
public:
    /// The preference key of this player's volume (set per player in the scene).
    std::string saveKey = "Vol";
    /// The volume used while nothing is stored.
    float defalutVol = 1.0f;

    /// The current volume.
    float Vol() const { return _vol; }
    /// Stores the volume, applies it to the source and saves it under `saveKey`.
    void SetVol(float value);
    /// The audio source on the same object (null when there is none).
    Engine::AudioSource* Source() const { return _source.Get(); }

    /// Loads the clip at a resource path and plays it. A missing clip plays nothing; so does a
    /// damaged one, which is logged.
    void Play(const std::string& clipPath);
    /// Plays a clip: a looping source restarts with it, any other plays it once over what plays.
    /// Nothing when the clip is null or the volume is 0 or less.
    void Play(const std::shared_ptr<const Engine::AudioClip>& clip);

    /// Test seam: the plain store the volumes live in (null: Engine::PreferenceStore::Main()).
    static void UseStore(Engine::PreferenceStore* store);

    std::string TypeName() const override { return "AudioPlayer"; }

protected:
    void Awake() override;

private:
    Engine::AudioSource* FindSource();

    float _vol = 1.0f;
    Engine::Ref<Engine::AudioSource> _source;
};
