// The shipped sounds are exactly what the sounds tool makes, and every one of them (and every
// sound the game plays by name) loads through the engine's clip loader as a short mono clip.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/file_system.h"
#include "tools/sounds/sound_synth.h"

namespace {

// Paths are relative, so the test has to run from the folder that holds assets.
TEST(SoundAssets, RegeneratingGivesTheShippedBytes) {
    const auto first = SoundTool::SynthesizeAll();
    const auto again = SoundTool::SynthesizeAll();
    // Guards the indexing of the second run below.
    ASSERT_EQ(first.size(), again.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Two runs must encode alike, otherwise a mismatch with the shipped file would say nothing
        // about that file being stale.
        const std::string bytes = SoundTool::EncodeWav(first[i].samples);
        EXPECT_EQ(bytes, SoundTool::EncodeWav(again[i].samples)) << first[i].name;
        const std::string shipped =
            Engine::FileSystem::ReadAllText("assets/Resources/Audio/" + first[i].name + ".wav");
        // Comparing inside EXPECT_TRUE keeps a failure down to the two sizes instead of dumping
        // binary audio.
        EXPECT_TRUE(shipped == bytes)
            << first[i].name << ": regenerate with sounds_tool (" << shipped.size() << " bytes "
            << "shipped, " << bytes.size() << " made)";
        total += bytes.size();
    }
    // Caps all the encoded sounds together at 2 MiB.
    EXPECT_LT(total, 2u * 1024 * 1024);
}

TEST(SoundAssets, EverySoundLoadsAsAShortMonoClip) {
    Engine::AssetStore store{"assets/Resources"};
    // Length bounds in seconds, both inclusive: the click may last at most 0.3, a music track has
    // to run 5 to 20.
    const struct {
        std::string path;
        double minSeconds, maxSeconds;
    } cases[] = {
        {"Audio/getPoint", 0.1, 1.0},    {"Audio/Crash", 0.1, 1.0},
        {"Audio/EatCoin", 0.1, 1.0},     {"Audio/btndown", 0.02, 0.3},
        {"Audio/PassSuccess", 0.5, 3.0}, {"Audio/BigRewardGet", 0.5, 3.0},
        {"Audio/Music1", 5.0, 20.0},     {"Audio/Music2", 5.0, 20.0},
        {"Audio/Music3", 5.0, 20.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = store.Load<Engine::AudioClip>(c.path);
        // A missing or unreadable clip ends the test here, before the pointer is used.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->format(), Engine::AudioFormat::Wav);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), SoundTool::kSampleRate);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
    }
}

}  // namespace
