// Audio on the silent device: clip headers and loading by resource path, channel assignment
// (one-shots overlap, music keeps a reserved channel), per-source volumes and play on enable.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/asset_store.h"

namespace {

using namespace Engine;

// Writes the low byte first, as both formats require: 0x1234 becomes 34 12. Bits above the
// sixteenth are dropped.
void PutU16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// Writes the low half first, which together with PutU16 gives the little-endian order of all four
// bytes.
void PutU32(std::string& s, std::uint32_t v) {
    PutU16(s, v & 0xFFFF);
    PutU16(s, v >> 16);
}

// A PCM WAV file of silence; `encoding` and `dataSizeOverride` make damaged ones.
std::string MakeWav(int rate, int channels, int frames, int encoding = 1,
                    std::int64_t dataSizeOverride = -1) {
    // A frame holds one 16-bit sample, two bytes, per channel. MakeWav(44100, 2, 88200) therefore
    // has 4 bytes per frame and lasts 2 seconds.
    const int block = channels * 2;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * block);
    std::string s = "RIFF";
    PutU32(s, 36 + dataSize);
    s += "WAVE";
    s += "LIST";  // a chunk the reader must skip
    PutU32(s, 3);
    s += "abc";
    s += '\0';  // pad byte of the odd-sized chunk
    s += "fmt ";
    PutU32(s, 16);
    PutU16(s, static_cast<std::uint32_t>(encoding));
    PutU16(s, static_cast<std::uint32_t>(channels));
    PutU32(s, static_cast<std::uint32_t>(rate));
    PutU32(s, static_cast<std::uint32_t>(rate * block));
    PutU16(s, static_cast<std::uint32_t>(block));
    PutU16(s, 16);
    s += "data";
    // Only the declared size is overridden; the bytes that follow keep their real count. That is
    // how a file claims more data than it has.
    PutU32(s, dataSizeOverride >= 0 ? static_cast<std::uint32_t>(dataSizeOverride) : dataSize);
    s.append(dataSize, '\0');
    return s;
}

// Builds a page with a single segment, whose length is stored in one byte. The body must stay
// below 255 bytes, because in Ogg a segment of 255 means that the packet goes on.
std::string OggPage(std::uint8_t type, std::int64_t granule, std::uint32_t serial,
                    const std::string& body) {
    std::string s = "OggS";
    s += '\0';
    s += static_cast<char>(type);
    // The 64-bit granule position is written as two halves, low one first. The cast to unsigned
    // comes before the shift so that no sign bits are pulled in.
    PutU32(s, static_cast<std::uint32_t>(granule & 0xFFFFFFFF));
    PutU32(s, static_cast<std::uint32_t>(static_cast<std::uint64_t>(granule) >> 32));
    PutU32(s, serial);
    PutU32(s, 0);  // sequence
    PutU32(s, 0);  // checksum (the header reader does not verify it)
    s += static_cast<char>(1);
    s += static_cast<char>(body.size());
    return s + body;
}

// The pages of an Ogg Vorbis file as far as the header reader looks: the identification header
// and a last page whose granule position is the total sample count.
std::string MakeOgg(int rate, int channels, std::int64_t samples,
                    const std::string& codec = "\x01vorbis") {
    std::string id = codec;
    PutU32(id, 0);  // version
    id += static_cast<char>(channels);
    PutU32(id, static_cast<std::uint32_t>(rate));
    // The fields so far take 16 bytes with the Vorbis marker, and zeros fill the header up to 30.
    // The min keeps the unsigned subtraction from wrapping if a longer codec name is passed.
    id.append(30 - std::min<std::size_t>(id.size(), 30), '\0');
    // Page types 2, 0 and 4 mark the start, the middle and the end of the stream. The middle page
    // carries half the sample count, so a reader that stopped there would report half the length.
    // All pages share serial 7, which makes them one stream.
    return OggPage(2, 0, 7, id) + OggPage(0, samples / 2, 7, "x") + OggPage(4, samples, 7, "y");
}

// At 1000 frames a second the length is easy to follow: 0.5 seconds is 500 frames.
std::shared_ptr<const AudioClip> Clip(const std::string& name, double seconds) {
    return AudioClip::FromBytes(MakeWav(1000, 1, static_cast<int>(seconds * 1000)), name);
}

TEST(AudioClipTest, ReadsLengthAndShapeFromWavAndOggHeaders) {
    struct Case {
        const char* what;
        std::string bytes;
        AudioFormat format;
        int rate, channels;
        double length;
    };
    // The expected length is frames divided by rate: 72000 / 48000 = 1.5 for the Ogg file, where
    // the count comes from the last page. A file without frames is valid and has length 0.
    const Case cases[] = {
        {"mono wav", MakeWav(22050, 1, 11025), AudioFormat::Wav, 22050, 1, 0.5},
        {"stereo wav", MakeWav(44100, 2, 88200), AudioFormat::Wav, 44100, 2, 2.0},
        {"empty wav", MakeWav(8000, 1, 0), AudioFormat::Wav, 8000, 1, 0.0},
        {"stereo ogg", MakeOgg(48000, 2, 72000), AudioFormat::OggVorbis, 48000, 2, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::FromBytes(c.bytes, "beep");
        EXPECT_EQ(clip->format(), c.format);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_DOUBLE_EQ(clip->length(), c.length);
        EXPECT_EQ(clip->bytes(), c.bytes);
        EXPECT_EQ(clip->Name(), "beep");
    }
}

TEST(AudioClipTest, DamagedOrForeignFilesRaiseAClearError) {
    std::string truncatedOgg = MakeOgg(48000, 2, 100);
    // Cuts off the one-byte body of the last page, so its header announces more than is left.
    truncatedOgg.resize(truncatedOgg.size() - 1);
    struct Case {
        std::string bytes;
        const char* message;
    };
    // The cuts follow the layout from MakeWav: 12 bytes of file header and 12 for the extra chunk,
    // so the format chunk starts at 24 and its content runs from 32 to 48. Cutting at 40 ends
    // inside that content, and the chunk runs past the end. Cutting at 30 leaves not even the
    // chunk's 8-byte header, so no format is found.
    const Case cases[] = {
        {"", "neither a WAV nor an Ogg file"},
        {"ID3 an mp3 file", "neither a WAV nor an Ogg file"},
        {MakeWav(8000, 1, 10).substr(0, 40), "runs past the end"},
        {MakeWav(8000, 1, 10).substr(0, 30), "has no format"},
        {MakeWav(8000, 1, 10, 1, 1 << 20), "runs past the end"},
        {MakeWav(8000, 1, 10, 2), "unsupported WAV encoding 2"},
        {MakeWav(8000, 0, 10), "unsupported channel count 0"},
        {MakeWav(0, 1, 10), "unsupported sample rate 0"},
        {MakeOgg(48000, 2, 100, std::string("OpusHead")), "not Vorbis"},
        {truncatedOgg, "ends inside an Ogg page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each damaged file must raise AudioClipError, whose text names the clip and the reason.
        // An error of another type is not caught here and fails the test.
        try {
            AudioClip::FromBytes(c.bytes, "Audio/broken");
            ADD_FAILURE() << "no error";
        } catch (const AudioClipError& e) {
            EXPECT_NE(std::string(e.what()).find("\"Audio/broken\""), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClipTest, LoadsByResourcePathThroughTheAssetStore) {
    const auto root =
        std::filesystem::temp_directory_path() /
        ("audio_store_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Audio");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the store reads them.
    std::ofstream(root / "Audio/getPoint.wav", std::ios::binary) << MakeWav(16000, 1, 4000);
    std::ofstream(root / "Audio/Music1.ogg", std::ios::binary) << MakeOgg(44100, 2, 44100);
    std::ofstream(root / "Audio/broken.wav", std::ios::binary) << "RIFF....WAVE";
    AssetStore store(root);

    auto point = store.Load<AudioClip>("Audio/getPoint");
    ASSERT_NE(point, nullptr);
    EXPECT_DOUBLE_EQ(point->length(), 0.25);
    // A request for any asset gets the clip too; the path ignores letter case.
    auto music = AssetCast<AudioClip>(store.Load("audio/music1"));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->format(), AudioFormat::OggVorbis);
    // A file that exists but cannot be read raises an error, while a path without a file gives
    // null. Callers have to tell the two apart.
    EXPECT_THROW(store.Load<AudioClip>("Audio/broken"), AudioClipError);
    EXPECT_EQ(store.Load<AudioClip>("Audio/missing"), nullptr);
    std::filesystem::remove_all(root);
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Passing null puts the system on its silent device, which device() below dereferences without
    // a check. A test that sets another device could not use that helper.
    AudioSourceTest() { AudioSystem::Get().SetDevice(nullptr); }

    NullAudioDevice& device() { return *AudioSystem::Get().nullDevice(); }
    static AudioSource* MakeSource(const std::string& name, bool loop = false) {
        SceneObject* o = SceneObject::Create(name);
        auto* s = o->AddComponent<AudioSource>();
        s->loop = loop;
        return s;
    }
    // Turns seconds into frames at the runner's 60 a second: 0.6 becomes 36. Rounding matters
    // because the product may fall just short of a whole number, and truncation would lose a
    // frame.
    void Seconds(double s) { runner.StepFrames(static_cast<int>(std::lround(s * 60.0))); }

    HeadlessRunner runner{1.0 / 60.0, ApplicationOptions{""}};
    std::shared_ptr<const AudioClip> coin = Clip("coin", 0.5);
    std::shared_ptr<const AudioClip> crash = Clip("crash", 1.0);
};

TEST_F(AudioSourceTest, OneShotsOverlapAndFreeTheirChannelsWhenDone) {
    AudioSource* sfx = MakeSource("Sfx");
    sfx->PlayOneShot(coin);
    sfx->PlayOneShot(crash);
    sfx->PlayOneShot(coin);
    // Each one-shot takes the lowest free channel, so the three sounds lie on 0, 1 and 2 in the
    // order they were played, and the same clip may sound twice.
    EXPECT_EQ(device().playingCount(), 3);
    EXPECT_EQ(device().ClipOn(0), coin.get());
    EXPECT_EQ(device().ClipOn(1), crash.get());
    EXPECT_EQ(device().ClipOn(2), coin.get());
    EXPECT_FALSE(sfx->isPlaying());  // one-shots are not the source's own clip

    Seconds(0.6);  // both coins are over, the crash still sounds
    EXPECT_EQ(device().playingCount(), 1);
    // Owner 0 marks a free channel; a busy one holds the instance ID of the source that started
    // the sound.
    EXPECT_EQ(AudioSystem::Get().ChannelOwner(0), 0);
    EXPECT_EQ(AudioSystem::Get().ChannelOwner(1), sfx->GetInstanceID());
    sfx->PlayOneShot(coin);  // the lowest free channel again
    EXPECT_EQ(device().ClipOn(0), coin.get());

    // With every channel busy the sound that started first gives way.
    for (int i = 0; i < 20; ++i)
        sfx->PlayOneShot(i % 2 ? coin : crash);
    // Twenty more sounds are more than the channels can hold, so the count stops at the limit
    // instead of growing.
    EXPECT_EQ(device().playingCount(), AudioDevice::kChannelCount);
    device().ClearCalls();
    sfx->PlayOneShot(coin);
    // Exactly two calls are expected, a stop and then a play on the same channel, so only one
    // running sound is given up for the new one.
    ASSERT_EQ(device().calls().size(), 2u);
    EXPECT_EQ(device().calls()[0].kind, AudioCall::Kind::Stop);
    EXPECT_EQ(device().calls()[1].channel, device().calls()[0].channel);
}

TEST_F(AudioSourceTest, EachSourcesVolumeAppliesToItsOwnSoundsAlone) {
    AudioSource* sfx = MakeSource("Sfx");
    AudioSource* voice = MakeSource("Voice");
    sfx->SetVolume(0.5f);
    sfx->PlayOneShot(coin, 0.5f);
    voice->PlayOneShot(crash);
    // The heard volume is the source's volume times that of the shot: 0.5 * 0.5 = 0.25. The other
    // source keeps its own 1.0.
    EXPECT_FLOAT_EQ(device().VolumeOf(0), 0.25f);
    EXPECT_FLOAT_EQ(device().VolumeOf(1), 1.0f);

    device().ClearCalls();
    sfx->SetVolume(1.0f);  // reaches the sound already playing, and only the source's own
    // The shot's own 0.5 is remembered, so the new volume is 1.0 * 0.5. A single call on channel 0
    // also shows that the voice on channel 1 was left alone.
    EXPECT_EQ(device().calls(),
              (std::vector<AudioCall>{{AudioCall::Kind::Volume, 0, {}, false, 0.5f}}));

    // Volumes are held between 0 and 1. NaN needs its own row because every comparison with it is
    // false, so a plain clamp would let it through; it has to end as 0.
    const struct {
        float in, out;
    } clamps[] = {
        {0.3f, 0.3f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : clamps) {
        voice->SetVolume(c.in);
        EXPECT_FLOAT_EQ(voice->volume(), c.out) << c.in;
    }
}

TEST_F(AudioSourceTest, AMusicSourceLoopsOnItsReservedChannelAndReplacesItsTrack) {
    AudioSource* music = MakeSource("Music", true);
    AudioSource* sfx = MakeSource("Sfx");
    music->clip = coin;
    music->Play();
    // Music gets the highest channel while one-shots fill up from the lowest, which keeps the two
    // apart.
    const int top = AudioDevice::kChannelCount - 1;
    EXPECT_TRUE(AudioSystem::Get().ChannelReserved(top));
    EXPECT_EQ(device().calls().back(), (AudioCall{AudioCall::Kind::Play, top, "coin", true, 1.0f}));

    Seconds(2.0);  // four times the clip's length: still looping
    EXPECT_TRUE(music->isPlaying());
    // Two seconds are exactly four rounds of the 0.5-second clip, so the position has wrapped back
    // to the start.
    EXPECT_NEAR(device().PositionOf(top), 0.0, 1e-6);

    // Playing another track stops the running one and starts the new one on the same channel.
    device().ClearCalls();
    // Assigning the clip only chooses the next track; the change is heard at the following Play.
    music->clip = crash;
    music->Play();
    EXPECT_EQ(device().calls(),
              (std::vector<AudioCall>{{AudioCall::Kind::Stop, top, {}, false, 0.0f},
                                      {AudioCall::Kind::Play, top, "crash", true, 1.0f}}));

    // One-shots never take the reserved channel, even when every other one is busy.
    for (int i = 0; i < 40; ++i)
        sfx->PlayOneShot(coin);
    // Forty one-shots are far more than the other channels can hold, so they replace one another
    // while the music keeps its channel.
    EXPECT_EQ(device().ClipOn(top), crash.get());
    EXPECT_TRUE(music->isPlaying());

    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(AudioSystem::Get().ChannelReserved(top));  // kept until the source is disabled
}

TEST_F(AudioSourceTest, PlaysOnEnableAndStopsEverythingOnDisable) {
    SceneObject* o = SceneObject::Create("Music");
    // The object is inactive while the sources are set up. Otherwise they could start on being
    // added, before their clip, loop and playOnAwake are set.
    o->SetActive(false);
    auto* music = o->AddComponent<AudioSource>();
    music->clip = crash;
    music->loop = true;
    auto* quiet = o->AddComponent<AudioSource>();
    quiet->clip = coin;
    quiet->playOnAwake = false;
    EXPECT_TRUE(device().calls().empty());

    o->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    // The extra sound goes to a channel of its own beside the loop, so two are playing, and both
    // belong to this source.
    music->PlayOneShot(coin);
    EXPECT_EQ(device().playingCount(), 2);

    o->SetActive(false);
    // Disabling ends the loop and the one-shot alike and gives the reserved channel back, which
    // Stop alone does not do.
    EXPECT_EQ(device().playingCount(), 0);
    EXPECT_FALSE(AudioSystem::Get().ChannelReserved(AudioDevice::kChannelCount - 1));
    {
        Log::Capture log;
        music->Play();  // a disabled source stays silent
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled audio source"));
    }
    EXPECT_EQ(device().playingCount(), 0);

    device().ClearCalls();
    o->SetActive(true);  // from the start again
    // Exactly one call is expected: the loop starts again on channel 15, the highest one. The
    // one-shot that was cut off does not come back, and the source with playOnAwake off stays
    // quiet.
    EXPECT_EQ(device().calls(),
              (std::vector<AudioCall>{{AudioCall::Kind::Play, 15, "crash", true, 1.0f}}));
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilent) {
    AudioSource* music = MakeSource("Music", true);
    music->clip = crash;
    music->Play();
    music->PlayOneShot(coin);
    // Destroy does not act at once like DestroyImmediate, so a frame has to run before the loop,
    // the one-shot and the reservation are gone.
    Destroy(&music->sceneObject());
    runner.Step();
    EXPECT_EQ(device().playingCount(), 0);
    EXPECT_FALSE(AudioSystem::Get().ChannelReserved(AudioDevice::kChannelCount - 1));
}

}  // namespace
