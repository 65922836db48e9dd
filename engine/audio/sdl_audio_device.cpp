#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

int MixerVolume(float volume) {
    if (!(volume > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::fmin(volume, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: SDL audio cannot start: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No sound: the mixer cannot open: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannelCount);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [id, d] : chunks_)
        Mix_FreeChunk(d.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip->id());
    if (it != chunks_.end()) return it->second.chunk;
    const std::string& bytes = clip->bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Error("Sound \"" + clip->Name() + "\" cannot be decoded: " + Mix_GetError());
        return nullptr;
    }
    chunks_[clip->id()] = {clip, chunk};
    return chunk;
}

void SdlAudioDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                          float volume) {
    if (channel < 0 || channel >= kChannelCount || !clip) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error("Sound \"" + clip->Name() + "\" cannot play: " + Mix_GetError());
        playing_[channel] = nullptr;
        return;
    }
    playing_[channel] = clip;
}

void SdlAudioDevice::Stop(int channel) {
    if (channel < 0 || channel >= kChannelCount) return;
    Mix_HaltChannel(channel);
    playing_[channel] = nullptr;
}

void SdlAudioDevice::SetVolume(int channel, float volume) {
    if (channel < 0 || channel >= kChannelCount) return;
    Mix_Volume(channel, MixerVolume(volume));
}

bool SdlAudioDevice::IsPlaying(int channel) const {
    return channel >= 0 && channel < kChannelCount && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::Update(double) {
    for (int c = 0; c < kChannelCount; ++c) {
        if (playing_[c] && Mix_Playing(c) == 0) playing_[c] = nullptr;
    }
    // A chunk goes with its clip once no channel can still be playing it.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
