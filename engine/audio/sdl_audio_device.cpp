/*
 * Plays clips through SDL_mixer. Open brings the library up or returns null, and the destructor
 * takes it down again. Play decodes a clip on first use and caches the chunk under the clip's id.
 * The playing_ entries keep sounding clips alive, and Update drops them when the sound ends, then
 * frees chunks whose clip is gone.
 */
#include "engine/audio/sdl_audio_device.h"

#include <cmath>
#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_library.h"

namespace Engine {
namespace {

int MixerVolume(float volume) {
    // Written as a negated test so that not-a-number also gives 0. Above that, 0.5 becomes 64 of
    // the mixer's 128, and values over 1 are capped.
    if (!(volume > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::fmin(volume, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Each failure is logged and gives null instead of throwing, and what had been started by then is
// shut down again.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    try {
        Sdl::Mixer();
    } catch (const std::runtime_error& e) {
        Log::Warning(std::string("No sound: ") + e.what());
        return nullptr;
    }
    if (Sdl::Core().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: SDL audio cannot start: ") + Sdl::Core().GetError());
        return nullptr;
    }
    Sdl::Mixer().Init(MIX_INIT_OGG);
    if (Sdl::Mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No sound: the mixer cannot open: ") + Sdl::Core().GetError());
        Sdl::Mixer().Quit();
        Sdl::Core().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer starts out with 8 channels, fewer than the engine hands out.
    Sdl::Mixer().AllocateChannels(kChannelCount);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

SdlAudioDevice::~SdlAudioDevice() {
    // Channels are halted before their chunks are freed, and the chunks go while the mixer is
    // still open.
    Sdl::Mixer().HaltChannel(-1);
    for (auto& [id, d] : chunks_)
        Sdl::Mixer().FreeChunk(d.chunk);
    Sdl::Mixer().CloseAudio();
    Sdl::Mixer().Quit();
    Sdl::Core().QuitSubSystem(SDL_INIT_AUDIO);
}

// A failed decode is not cached, so each further Play of that clip tries, and logs, again.
Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip->id());
    if (it != chunks_.end()) return it->second.chunk;
    const std::string& bytes = clip->bytes();
    SDL_RWops* rw = Sdl::Core().RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Despite its name the call also reads Ogg. The 1 makes it close rw, and the chunk holds
    // decoded samples of its own.
    Mix_Chunk* chunk = rw ? Sdl::Mixer().LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Error("Sound \"" + clip->Name() + "\" cannot be decoded: " + Sdl::Core().GetError());
        return nullptr;
    }
    // The entry does not keep the clip alive; Update relies on that to see when it has expired.
    chunks_[clip->id()] = {clip, chunk};
    return chunk;
}

void SdlAudioDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                          float volume) {
    if (channel < 0 || channel >= kChannelCount || !clip) return;
    // Decoding comes first, so a clip that cannot be decoded leaves the channel untouched.
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    Sdl::Mixer().HaltChannel(channel);
    // Set before the start, so the sound does not begin at the channel's previous volume. For the
    // loop count, -1 repeats forever and 0 plays once.
    Sdl::Mixer().Volume(channel, MixerVolume(volume));
    if (Sdl::Mixer().PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error("Sound \"" + clip->Name() + "\" cannot play: " + Sdl::Core().GetError());
        playing_[channel] = nullptr;
        return;
    }
    // Holds the clip while it sounds, even if all other owners let go; otherwise Update would free
    // the chunk in mid-play.
    playing_[channel] = clip;
}

void SdlAudioDevice::Stop(int channel) {
    if (channel < 0 || channel >= kChannelCount) return;
    Sdl::Mixer().HaltChannel(channel);
    playing_[channel] = nullptr;
}

void SdlAudioDevice::SetVolume(int channel, float volume) {
    if (channel < 0 || channel >= kChannelCount) return;
    Sdl::Mixer().Volume(channel, MixerVolume(volume));
}

// Asks the mixer, because playing_ still names an ended clip until the next Update.
bool SdlAudioDevice::IsPlaying(int channel) const {
    return channel >= 0 && channel < kChannelCount && Sdl::Mixer().Playing(channel) != 0;
}

void SdlAudioDevice::Update(double) {
    // Runs before the sweep, so a clip last held by an ended channel loses its chunk in the same
    // call.
    for (int c = 0; c < kChannelCount; ++c) {
        if (playing_[c] && Sdl::Mixer().Playing(c) == 0) playing_[c] = nullptr;
    }
    // A chunk goes with its clip once no channel can still be playing it.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            Sdl::Mixer().FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
