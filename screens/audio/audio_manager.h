// The game's sound output: three players (music, sound effects, voice) and the list of music
// tracks, all set in the scene. Game code plays every effect through `SfxPlayer`; the music is
// started by the music player's audio source when it is enabled (scene data), not by code.
//
// The two video hooks mute the music while a video plays and bring it back afterwards; nothing in
// code calls them (controls or animations may be bound to them by name). They go through the
// players' volumes, so they change the saved music volume too. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/pool/singleton.h"
#include "screens/audio/audio_player.h"

class AudioManager : public BraeUtility::Singleton<AudioManager> {
public:
    Engine::Ref<AudioPlayer> MusicPlayer;
    Engine::Ref<AudioPlayer> SfxPlayer;
    Engine::Ref<AudioPlayer> VoicePlayer;
    /// Clip paths of the music tracks.
    std::vector<std::string> MusicList;
    /// Whether the music was audible when a video started.
    bool musicIsOn = false;

    /// Plays a uniformly chosen entry of `MusicList` on the music player (nothing when the list is
    /// empty).
    void PlayRandomMusic();
    /// A video starts: music at full volume is muted and remembered as on.
    void VideoPlayStart();
    /// The video ended: music that was on comes back at full volume with a random track.
    void VideoPlayCancel();

    std::string TypeName() const override { return "AudioManager"; }
};
