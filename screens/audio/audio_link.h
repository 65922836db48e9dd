// Joins the game's sounds to the audio manager. Until the start scene carries the manager under
// its UI root, the app makes it from the template "Audio/AudioManager": the three players and the
// music source that starts the first track when it is enabled.
#pragma once

#include <string>

namespace Engine {
class Transform;
}

class AudioManager;

namespace Screens {

/// The template of the audio manager with its players.
inline constexpr const char* kAudioManagerTemplate = "Audio/AudioManager";

/// Fills the sound seams of the client layer and of the level code: both play on the
/// sound-effect player of the audio manager of the moment (nothing while there is none).
void LinkAudio();

/// Makes the audio manager from its template under `parent` (null: the active scene's root). The
/// manager that exists already is returned as it is. Null, with an error logged, when the
/// template cannot be loaded.
AudioManager* CreateAudioManager(Engine::Transform* parent);

/// Plays a clip path on the sound-effect player; nothing while no audio manager exists.
void PlaySfx(const std::string& path);

}  // namespace Screens
