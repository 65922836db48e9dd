/*
 * Turns the raw bytes of a sound file into a clip by reading its headers, never decoding the sound
 * itself. FromBytes picks a parser from the leading tags; the parser walks the file through
 * Reader, which throws on a read past the end, and fills a Header. Only then do the bytes move
 * into a new clip, so a failed parse leaves no clip behind. The registered loader takes the same
 * path.
 */
#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cstring>

#include "engine/platform/asset_loader_registry.h"
#include "engine/reflect/reflect.h"

namespace Engine {
namespace {

// Incremented before use, so the first clip gets id 1. Being atomic, it gives clips built on
// different threads different ids.
std::atomic<std::uint64_t> gNextClipId{0};

// Little-endian readers over a bounds-checked view; a read past the end is a damaged file.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    std::size_t size() const { return data_.size(); }
    // Compares n with the bytes left instead of testing at + n, which could wrap for a large n.
    // With 10 bytes, Has(8, 2) holds and Has(8, 3) does not.
    bool Has(std::size_t at, std::size_t n) const {
        return at <= data_.size() && n <= data_.size() - at;
    }
    std::uint32_t U8(std::size_t at) const { return static_cast<std::uint8_t>(Get(at, 1)[0]); }
    std::uint32_t U16(std::size_t at) const {
        const char* p = Get(at, 2);
        return Byte(p, 0) | Byte(p, 1) << 8;
    }
    std::uint32_t U32(std::size_t at) const {
        const char* p = Get(at, 4);
        return Byte(p, 0) | Byte(p, 1) << 8 | Byte(p, 2) << 16 | Byte(p, 3) << 24;
    }
    std::int64_t I64(std::size_t at) const {
        const std::uint64_t lo = U32(at), hi = U32(at + 4);
        return static_cast<std::int64_t>(lo | hi << 32);
    }
    // Input too short for the tag gives false, not an error, so FromBytes can probe even an empty
    // file.
    bool Tag(std::size_t at, std::string_view tag) const {
        return Has(at, tag.size()) && data_.substr(at, tag.size()) == tag;
    }

private:
    // The cast to an unsigned byte keeps values from 0x80 up from sign-extending where char is
    // signed, and the unsigned 32-bit result keeps the shift by 24 in U32 well defined.
    static std::uint32_t Byte(const char* p, int i) { return static_cast<std::uint8_t>(p[i]); }
    const char* Get(std::size_t at, std::size_t n) const {
        if (!Has(at, n)) throw AudioClipError("the file ends inside its header");
        return data_.data() + at;
    }
    std::string_view data_;
};

struct Header {
    AudioFormat format;
    int frequency = 0;
    int channels = 0;
    std::int64_t samples = 0;
};

void CheckShape(int channels, int frequency) {
    if (channels < 1 || channels > 8) {
        throw AudioClipError("unsupported channel count " + std::to_string(channels));
    }
    // The rate is read as 32 unsigned bits and cast to int, so 0xFFFFFFFF arrives as -1 and fails
    // the lower bound.
    if (frequency < 1 || frequency > 384000) {
        throw AudioClipError("unsupported sample rate " + std::to_string(frequency));
    }
}

// RIFF "WAVE": a "fmt " chunk, then a "data" chunk; other chunks are skipped.
Header ReadWav(const Reader& r) {
    Header h{AudioFormat::Wav};
    bool haveFormat = false;
    std::uint32_t blockAlign = 0;
    // The chunks start after the 12 bytes of "RIFF", size and "WAVE"; the size field there is not
    // consulted.
    std::size_t at = 12;
    while (r.Has(at, 8)) {
        const std::uint32_t size = r.U32(at + 4);
        const std::size_t body = at + 8;
        if (!r.Has(body, size)) throw AudioClipError("a WAV chunk runs past the end of the file");
        if (r.Tag(at, "fmt ")) {
            if (size < 16) throw AudioClipError("the WAV format chunk is too short");
            const std::uint32_t encoding = r.U16(body);
            // PCM, IEEE float, A-law, mu-law and the extensible wrapper around them.
            if (encoding != 1 && encoding != 3 && encoding != 6 && encoding != 7 &&
                encoding != 0xFFFE) {
                throw AudioClipError("unsupported WAV encoding " + std::to_string(encoding));
            }
            h.channels = static_cast<int>(r.U16(body + 2));
            h.frequency = static_cast<int>(r.U32(body + 4));
            blockAlign = r.U16(body + 12);
            CheckShape(h.channels, h.frequency);
            // The data branch divides by this value, and it runs only once haveFormat is set
            // below.
            if (blockAlign == 0) throw AudioClipError("the WAV block size is 0");
            haveFormat = true;
        } else if (r.Tag(at, "data")) {
            if (!haveFormat) throw AudioClipError("the WAV data comes before its format");
            // Whole frames only; a trailing partial frame is dropped. With 16-bit stereo the block
            // is 4 bytes, so 176400 bytes of data make 44100 frames, one second at 44100 Hz.
            h.samples = size / blockAlign;
            return h;
        }
        // Chunks are padded to an even length that the size leaves out: a chunk of 5 bytes moves
        // on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1u);
    }
    throw AudioClipError(haveFormat ? "the WAV file has no data" : "the WAV file has no format");
}

// Ogg pages; the first packet of the first stream is the Vorbis identification header and the
// last page of that stream carries the total sample count as its granule position.
Header ReadOgg(const Reader& r) {
    Header h{AudioFormat::OggVorbis};
    std::size_t at = 0;
    std::uint32_t serial = 0;
    bool first = true;
    std::int64_t lastGranule = -1;
    while (at < r.size()) {
        if (!r.Tag(at, "OggS") || !r.Has(at, 27)) throw AudioClipError("damaged Ogg page");
        if (r.U8(at + 4) != 0) throw AudioClipError("unsupported Ogg version");
        const std::size_t segments = r.U8(at + 26);
        if (!r.Has(at + 27, segments)) throw AudioClipError("damaged Ogg page");
        std::size_t body = 0;
        // The body length is the sum of the segment table: entries 255 and 45 make 300 bytes.
        for (std::size_t i = 0; i < segments; ++i)
            body += r.U8(at + 27 + i);
        const std::size_t data = at + 27 + segments;
        if (!r.Has(data, body)) throw AudioClipError("the file ends inside an Ogg page");
        // Read as signed because -1 marks a page on which no packet ends; such a page must not
        // overwrite the last real count.
        const std::int64_t granule = r.I64(at + 6);
        if (first) {
            serial = r.U32(at + 14);
            if (!r.Tag(data, "\x01vorbis") || body < 30) {
                throw AudioClipError("the Ogg stream is not Vorbis");
            }
            if (r.U32(data + 7) != 0) throw AudioClipError("unsupported Vorbis version");
            h.channels = static_cast<int>(r.U8(data + 11));
            h.frequency = static_cast<int>(r.U32(data + 12));
            CheckShape(h.channels, h.frequency);
            first = false;
        } else if (r.U32(at + 14) == serial && granule >= 0) {
            lastGranule = granule;
        }
        // The walk covers the whole file, so stray bytes after the last page fail the load as a
        // damaged page.
        at = data + body;
    }
    if (first) throw AudioClipError("the Ogg file is empty");
    // When no later page of the stream carries a count, as in a file of one page, the clip has
    // length 0.
    h.samples = lastGranule < 0 ? 0 : lastGranule;
    return h;
}

}  // namespace

AudioClip::AudioClip(std::string bytes, AudioFormat format, int frequency, int channels,
                     std::int64_t samples)
    : bytes_(std::move(bytes)),
      format_(format),
      frequency_(frequency),
      channels_(channels),
      samples_(samples),
      id_(++gNextClipId) {}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string bytes, std::string name) {
    const Reader r(bytes);
    Header h;
    try {
        if (r.Tag(0, "RIFF") && r.Tag(8, "WAVE")) {
            h = ReadWav(r);
        } else if (r.Tag(0, "OggS")) {
            h = ReadOgg(r);
        } else {
            throw AudioClipError("neither a WAV nor an Ogg file");
        }
    } catch (const AudioClipError& e) {
        throw AudioClipError("sound \"" + name + "\": " + e.what());
    }
    // The constructor is private, which rules out std::make_shared. From here on r must not be
    // used, since it views the string being moved away.
    auto clip = std::shared_ptr<AudioClip>(
        new AudioClip(std::move(bytes), h.format, h.frequency, h.channels, h.samples));
    clip->SetName(std::move(name));
    return clip;
}

// Both extensions share one loader because FromBytes goes by content: Ogg data in a file named
// .wav still loads. The loader builds its own string, which the clip then owns.
void AudioClip::RegisterLoaders(AssetLoaderRegistry& registry) {
    registry.Register<AudioClip>(
        {"wav", "ogg"},
        [](const AssetSource& s) { return FromBytes(std::string(s.bytes), std::string(s.name)); },
        true);
}

ENGINE_REFLECT(AudioClipLoader) {
    AudioClip::RegisterLoaders(AssetLoaderRegistry::Main());
}

}  // namespace Engine
