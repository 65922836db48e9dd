// The audio manager on the silent device, made from its shipped template: stored volumes across
// a restart, the music source that the data starts, one-shots, random music, the video hooks,
// the sound seams and the click sound of a button.
#include "screens/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/client_seams.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/preference_store.h"
#include "framework/resources/res_manager.h"
#include "game/game_seams.h"
#include "screens/audio/audio_link.h"
#include "screens/audio/auto_audio_btn.h"
#include "screens/audio/play_sfx_when_enabled.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/framework/support/temp_dir.h"

namespace {

using Engine::AudioCall;
using Engine::AudioSystem;
using Engine::NullAudioDevice;

/// The shipped sounds and templates, a plain store of its own for the volumes, and the audio
/// manager made under a persistent root as the app makes it.
struct AudioScene {
    FrameworkTest::TempDir temp;
    std::unique_ptr<Engine::UI::UIFrame> frame;
    std::unique_ptr<Engine::PreferenceStore> prefs;
    Engine::AssetStore shipped{"assets/Resources"};
    AudioManager* manager = nullptr;
    std::vector<std::string> errors;
    Engine::Log::Sink previousSink;

    AudioScene() {
        Engine::DataPaths::SetPersistentDataPath(temp / "data");
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
        previousSink = Engine::Log::SetSink([this](const Engine::LogEntry& e) {
            if (e.level != Engine::LogLevel::Info) errors.push_back(e.text);
        });
        Start();
    }
    ~AudioScene() {
        frame.reset();
        AudioPlayer::UseStore(nullptr);
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        GameClient::Seams::Reset();
        Game::GameSeams::Reset();
        AudioSystem::Get().SetDevice(nullptr);
        Engine::Log::SetSink(previousSink);
    }

    /// A fresh process: a new frame and world, the stored volumes read again from their file.
    void Start() {
        frame.reset();
        prefs = std::make_unique<Engine::PreferenceStore>(temp / "prefs.json");
        AudioPlayer::UseStore(prefs.get());
        frame = std::make_unique<Engine::UI::UIFrame>();
        AudioSystem::Get().SetDevice(nullptr);
        AudioSystem::Get().Install(frame->runner.app());
        Engine::SceneObject* root = Engine::SceneObject::Create("UIRoot");
        Engine::DontDestroyOnLoad(*root);
        manager = Screens::CreateAudioManager(&root->transform());
        Screens::LinkAudio();
    }
    /// Saves the volumes and starts again.
    void Restart() {
        prefs->Save();
        Start();
    }

    NullAudioDevice& device() { return *AudioSystem::Get().nullDevice(); }
    AudioPlayer& music() { return *manager->MusicPlayer; }
    AudioPlayer& sfx() { return *manager->SfxPlayer; }
    AudioPlayer& voice() { return *manager->VoicePlayer; }
    void Step(int frames = 1) { frame->Step(frames); }

    /// The clips (by name) started since the record was last cleared, in order.
    std::vector<std::string> Started() {
        std::vector<std::string> names;
        for (const AudioCall& c : device().calls())
            if (c.kind == AudioCall::Kind::Play) names.push_back(c.clip);
        return names;
    }
    /// What sounds now: clip name -> how many channels play it.
    std::map<std::string, int> Sounding() {
        std::map<std::string, int> out;
        for (int ch = 0; ch < Engine::AudioDevice::kChannelCount; ++ch)
            if (const Engine::AudioClip* clip = device().ClipOn(ch)) ++out[clip->Name()];
        return out;
    }
    int MusicChannel() {
        for (int ch = 0; ch < Engine::AudioDevice::kChannelCount; ++ch)
            if (AudioSystem::Get().ChannelOwner(ch) == music().Source()->GetInstanceID() &&
                AudioSystem::Get().ChannelReserved(ch))
                return ch;
        return -1;
    }
};

// Clips are named after their files.
const std::string kMusic1 = "Music1";

TEST(AudioManager, TheTemplateStartsTheFirstTrackLoopingAndNothingElse) {
    AudioScene s;
    ASSERT_NE(s.manager, nullptr);
    EXPECT_EQ(AudioManager::Ins(), s.manager);
    EXPECT_EQ(Screens::CreateAudioManager(nullptr), s.manager);  // one manager only
    ASSERT_EQ(s.Started(), std::vector<std::string>{kMusic1});
    const AudioCall& call = s.device().calls()[0];
    EXPECT_TRUE(call.loop);
    EXPECT_FLOAT_EQ(call.volume, 1.0f);
    EXPECT_EQ(s.MusicChannel(), call.channel);
    EXPECT_EQ(s.manager->MusicList,
              (std::vector<std::string>{"Audio/Music1", "Audio/Music2", "Audio/Music3"}));
    // Nothing stored yet: every player starts at its default volume.
    for (AudioPlayer* p : {&s.music(), &s.sfx(), &s.voice()})
        EXPECT_FLOAT_EQ(p->Vol(), 1.0f) << p->saveKey;

    // The track keeps playing across a level load and past its own length.
    s.Step(60 * 20);
    EXPECT_EQ(s.Sounding(), (std::map<std::string, int>{{kMusic1, 1}}));
    EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

TEST(AudioManager, StoredVolumesSurviveARestart) {
    AudioScene s;
    s.music().SetVol(0.0f);
    s.sfx().SetVol(0.5f);
    EXPECT_FLOAT_EQ(s.prefs->GetFloat("MusicVol", -1), 0.0f);
    EXPECT_FLOAT_EQ(s.prefs->GetFloat("SfxVol", -1), 0.5f);
    EXPECT_FALSE(s.prefs->HasKey("VoiceVol"));

    s.Restart();
    EXPECT_FLOAT_EQ(s.music().Vol(), 0.0f);
    EXPECT_FLOAT_EQ(s.sfx().Vol(), 0.5f);
    EXPECT_FLOAT_EQ(s.voice().Vol(), 1.0f);
    // The data still starts the track; at volume 0 it is silent until the volume comes back.
    ASSERT_EQ(s.Started(), std::vector<std::string>{kMusic1});
    EXPECT_FLOAT_EQ(s.device().VolumeOf(s.MusicChannel()), 0.0f);
    EXPECT_FALSE(s.prefs->IsDirty()) << "reading the volumes wrote them back";

    // A silent player ignores plays; the others play at their own volume.
    s.device().ClearCalls();
    s.music().Play("Audio/Music2");
    EXPECT_TRUE(s.Started().empty());
    s.sfx().Play("Audio/EatCoin");
    ASSERT_EQ(s.Started(), std::vector<std::string>{"EatCoin"});
    EXPECT_FLOAT_EQ(s.device().calls().back().volume, 0.5f);

    // Raised again, the running track is heard and plays are taken.
    s.music().SetVol(1.0f);
    EXPECT_FLOAT_EQ(s.device().VolumeOf(s.MusicChannel()), 1.0f);
    s.music().Play("Audio/Music2");
    EXPECT_EQ(s.Started().back(), "Music2");
}

TEST(AudioManager, MusicReplacesItsTrackAndEffectsOverlap) {
    AudioScene s;
    const int channel = s.MusicChannel();
    s.music().Play("Audio/Music3");
    EXPECT_EQ(s.MusicChannel(), channel);
    s.sfx().Play("Audio/EatCoin");
    s.sfx().Play("Audio/EatCoin");
    s.voice().Play("Audio/getPoint");
    EXPECT_EQ(s.Sounding(),
              (std::map<std::string, int>{{"Music3", 1}, {"EatCoin", 2}, {"getPoint", 1}}));
    // One-shots end by themselves; the music goes on.
    s.Step(60);
    EXPECT_EQ(s.Sounding(), (std::map<std::string, int>{{"Music3", 1}}));

    // A missing clip plays nothing and stops nothing; a damaged one is logged as well.
    std::filesystem::create_directories(s.temp / "res/Audio");
    std::ofstream(s.temp / "res/Audio/Broken.wav") << "RIFF0000WAVEjunk";
    Engine::AssetStore damaged{s.temp / "res"};
    ZPlugin::Update::ResManager::UseBuiltInStore(&damaged);
    s.device().ClearCalls();
    s.music().Play("Audio/NoSuchTrack");
    s.sfx().Play("Audio/NoSuchSound");
    EXPECT_TRUE(s.errors.empty());
    s.sfx().Play("Audio/Broken");
    EXPECT_TRUE(s.device().calls().empty());
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_NE(s.errors[0].find("\"Audio/Broken\""), std::string::npos) << s.errors[0];
    ZPlugin::Update::ResManager::UseBuiltInStore(&s.shipped);
}

TEST(AudioManager, RandomMusicPicksEveryTrackAboutEquallyOften) {
    AudioScene s;
    Engine::Random::SeedAll(7);
    std::map<std::string, int> picks;
    for (int i = 0; i < 600; ++i) {
        s.device().ClearCalls();
        s.manager->PlayRandomMusic();
        ASSERT_EQ(s.Started().size(), 1u);
        ++picks[s.Started()[0]];
        EXPECT_EQ(s.Sounding().size(), 1u);
    }
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [track, n] : picks)
        EXPECT_TRUE(n > 150 && n < 250) << track << " " << n;

    s.manager->MusicList.clear();
    s.device().ClearCalls();
    s.manager->PlayRandomMusic();
    EXPECT_TRUE(s.device().calls().empty());
}

TEST(AudioManager, VideoHooksMuteFullMusicAndBringItBack) {
    const struct {
        float before;
        bool on;
        float during, after;
    } cases[] = {{1.0f, true, 0.0f, 1.0f}, {0.5f, false, 0.5f, 0.5f}, {0.0f, false, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        AudioScene s;
        s.music().SetVol(c.before);
        s.manager->VideoPlayStart();
        EXPECT_EQ(s.manager->musicIsOn, c.on);
        EXPECT_FLOAT_EQ(s.music().Vol(), c.during);
        EXPECT_FLOAT_EQ(s.prefs->GetFloat("MusicVol", -1), c.during);
        s.device().ClearCalls();
        s.manager->VideoPlayCancel();
        EXPECT_FLOAT_EQ(s.music().Vol(), c.after);
        EXPECT_EQ(s.Started().size(), c.on ? 1u : 0u);
    }
}

TEST(AudioManager, BothSoundSeamsPlayOnTheEffectPlayerOnlyWhileAManagerExists) {
    AudioScene s;
    s.device().ClearCalls();
    GameClient::Seams::Call(GameClient::Seams::PlaySound, std::string("Audio/EatCoin"));
    Game::GameSeams::Call(Game::GameSeams::PlaySound, std::string("Audio/Crash"));
    EXPECT_EQ(s.Started(), (std::vector<std::string>{"EatCoin", "Crash"}));
    for (const AudioCall& c : s.device().calls())
        EXPECT_FALSE(c.loop);

    s.sfx().SetVol(0.0f);  // the HUD's sound switch
    s.device().ClearCalls();
    Game::GameSeams::Call(Game::GameSeams::PlaySound, std::string("Audio/getPoint"));
    EXPECT_TRUE(s.device().calls().empty());

    Engine::Destroy(&s.manager->sceneObject());
    s.Step();
    ASSERT_EQ(AudioManager::Ins(), nullptr);
    GameClient::Seams::Call(GameClient::Seams::PlaySound, std::string("Audio/EatCoin"));
    Screens::PlaySfx("Audio/btndown");
    EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

TEST(AudioManager, AButtonClicksWithItsSoundAndAnObjectSoundsWhenEnabled) {
    AudioScene s;
    Engine::UI::Image* button =
        Engine::UI::UIFrame::MakeImage("Button", *s.frame->canvas, {0, 0}, {200, 200});
    button->sceneObject().AddComponent<AutoAudioBtn>();
    Engine::UI::Image* other =
        Engine::UI::UIFrame::MakeImage("Other", *s.frame->canvas, {0, -600}, {200, 200});
    other->sceneObject().AddComponent<AutoAudioBtn>()->AudioClipPath = "Audio/BigRewardGet";
    s.Step();
    s.device().ClearCalls();

    const Engine::Vector2 centre{540, 960}, below{540, 360}, outside{100, 1800};
    s.frame->input->PointerDown(centre);
    s.Step();
    EXPECT_TRUE(s.Started().empty()) << "a press alone is silent";
    s.frame->input->PointerUp();
    s.Step();
    EXPECT_EQ(s.Started(), std::vector<std::string>{"btndown"});

    s.device().ClearCalls();
    s.frame->input->Tap(below);
    s.Step();
    s.frame->input->Tap(outside);
    s.Step();
    s.frame->input->PointerDown(centre);
    s.Step();
    s.frame->input->PointerMove(outside).PointerUp();  // released elsewhere: no click
    s.Step();
    EXPECT_EQ(s.Started(), std::vector<std::string>{"BigRewardGet"});

    Engine::SceneObject* board = Engine::SceneObject::Create("Board");
    board->SetActive(false);
    board->AddComponent<PlaySfxWhenEnabled>()->clip = "Audio/PassSuccess";
    s.device().ClearCalls();
    for (int i = 0; i < 2; ++i) {
        board->SetActive(true);
        board->SetActive(false);
    }
    EXPECT_EQ(s.Started(), (std::vector<std::string>{"PassSuccess", "PassSuccess"}));
}

}  // namespace
