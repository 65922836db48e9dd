// Sound clips: the encoded bytes of a WAV or Ogg Vorbis file plus what its header says (sample
// rate, channels, length). Decoding is the audio device's job, so a clip loads and answers its
// length without a device, and the silent device can tell when a one-shot has finished.
//
// Clips are assets: they load by resource path ("Audio/getPoint") through the asset loader
// registry, which gets the "wav" and "ogg" loaders at start-up. A file whose header cannot be
// read raises AudioClipError (the asset store passes the loader's error on).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/asset.h"

namespace Engine {

class AssetLoaderRegistry;

/// A sound file that is no WAV or Ogg Vorbis file we can read, or a damaged one.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AudioFormat : std::uint8_t { Wav, OggVorbis };

class AudioClip : public AssetOf<AudioClip> {
public:
    static constexpr std::string_view kAssetTypeName = "AudioClip";

    /// Reads the header of a WAV or Ogg Vorbis file (told apart by content, not by name).
    /// Raises AudioClipError when it is neither, or when the header is damaged.
    static std::shared_ptr<AudioClip> FromBytes(std::string bytes, std::string name);

    AudioFormat format() const { return format_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    std::int64_t samples() const { return samples_; }
    /// Length in seconds.
    double length() const {
        return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0;
    }
    /// The whole file as it was loaded.
    const std::string& bytes() const { return bytes_; }
    /// Unique for the process; devices key their decoded copies on it.
    std::uint64_t id() const { return id_; }

    /// Registers the "wav" and "ogg" loaders with a registry (the main one gets them at start-up).
    static void RegisterLoaders(AssetLoaderRegistry& registry);

private:
    AudioClip(std::string bytes, AudioFormat format, int frequency, int channels,
              std::int64_t samples);

    std::string bytes_;
    AudioFormat format_;
    int frequency_;
    int channels_;
    std::int64_t samples_;
    std::uint64_t id_;
};

}  // namespace Engine
