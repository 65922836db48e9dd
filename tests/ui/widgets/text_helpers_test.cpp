/*
 * Checks the typewriter effect, which reveals a text by raising its visible character limit frame
 * by frame, and the single instance that tracks rebuilt font textures. TypeFrame puts text, limit
 * and writer on one object; Tick and TicksPlayed supply a sound and count its plays on the null
 * audio device.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/widgets/typewriter.h"
#include "ui/widgets/ui_font_dirty.h"

namespace {

using Engine::LogLevel;
using Engine::UI::UIFrame;

/// A short silent mono WAV.
std::shared_ptr<Engine::AudioClip> Tick() {
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [](std::string& s, std::uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    // 80 frames of two bytes are 160 bytes of samples, or 10 ms at 8,000 Hz.
    const std::uint32_t frames = 80, data = frames * 2;
    std::string w = "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data header make 36, plus 160 of samples = 196.
    u32(w, 36 + data);
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);
    u16(w, 1);
    u32(w, 8000);
    u32(w, 16000);
    u16(w, 2);
    u16(w, 16);
    w += "data";
    u32(w, data);
    w.append(data, '\0');
    return Engine::AudioClip::FromBytes(w, "tick");
}

// Finds plays by the name that Tick gives its clip, so the two strings must match.
std::size_t TicksPlayed() {
    std::size_t n = 0;
    for (const Engine::AudioCall& c : Engine::AudioSystem::Get().nullDevice()->calls())
        n += c.kind == Engine::AudioCall::Kind::Play && c.clip == "tick";
    return n;
}

struct TypeFrame : UIFrame {
    Engine::UI::Text* text = nullptr;
    Engine::UI::VisibleCharacterLimit* limit = nullptr;
    Typewriter* writer = nullptr;
    // The limit goes in before the writer, which logs an error when it finds none. Without the
    // writer, a test can add it later and set it up before typing starts.
    explicit TypeFrame(const std::string& s, bool withWriter = true) {
        auto& rt = Rect("Line", *canvas, {0, 0}, {600, 100});
        text = rt.sceneObject().AddComponent<Engine::UI::Text>();
        text->SetText(s);
        limit = rt.sceneObject().AddComponent<Engine::UI::VisibleCharacterLimit>();
        if (withWriter) writer = rt.sceneObject().AddComponent<Typewriter>();
    }
    int count() const { return limit->visibleCharacterCount(); }
};

TEST(Typewriter, RevealsFiveCharactersInHalfASecondThenEnds) {
    TypeFrame f("Hello");
    f.Step();
    EXPECT_EQ(f.count(), 0);
    // Counts the Step above too. At 60 frames a second 0.5 s is 30 frames, and the tolerance of
    // 0.05 s allows about 3 either way. The bound of 100 ends the loop if typing hangs.
    int frames = 1;
    while (f.count() < 5 && frames < 100) {
        f.Step();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 0.5, 0.05);
    // The reveal is still running on the frame that shows the last character and ends some frames
    // later.
    EXPECT_TRUE(f.writer->revealing());
    f.Step(10);
    EXPECT_EQ(f.count(), 5);
    EXPECT_FALSE(f.writer->revealing());
}

TEST(Typewriter, CountsCodePointsAndLineBreaks) {
    TypeFrame f("你好\nab");  // five characters, nine bytes
    f.Step(60);
    EXPECT_EQ(f.count(), 5);
    EXPECT_FALSE(f.writer->revealing());
}

TEST(Typewriter, OneSoundPerFrameInWhichTheCountGrows) {
    struct Case {
        bool clips, source;
        float delay;
    } cases[] = {
        {true, true, 0.1f}, {true, true, 0.005f}, {false, true, 0.1f}, {true, false, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clips << c.source << c.delay);
        TypeFrame f("Hello", false);
        auto* source = f.text->sceneObject().AddComponent<Engine::AudioSource>();
        f.writer = f.text->sceneObject().AddComponent<Typewriter>();
        // Enabling starts the reveal, so the fields are set while the writer is off.
        f.writer->SetEnabled(false);
        f.writer->delayBetweenSymbols = c.delay;
        if (c.clips) f.writer->typeSoundEffects = {Tick()};
        if (c.source) f.writer->audioSourceForTypeEffect = source;
        // TicksPlayed reads a running total, so the comparison with grew needs a record without
        // the ticks of earlier cases.
        Engine::AudioSystem::Get().SetDevice(nullptr);
        f.writer->SetEnabled(true);
        int grew = 0, last = 0;
        std::size_t played = 0;
        for (int i = 0; i < 60; ++i) {
            f.Step();
            // A frame counts once however many characters it adds: at 0.005 s a character, a frame
            // of 1/60 s has time for about three.
            if (f.count() > last) ++grew;
            last = f.count();
            played = TicksPlayed();
        }
        EXPECT_EQ(f.count(), 5);
        EXPECT_EQ(played, c.clips && c.source ? static_cast<std::size_t>(grew) : 0u);
        if (c.delay < 0.01f) {
            EXPECT_LT(grew, 5);  // several characters a frame, one sound
        }
    }
}

TEST(Typewriter, ReEnablingRestartsFromNothing) {
    TypeFrame f("Hello");
    f.Step(40);
    EXPECT_EQ(f.count(), 5);
    f.writer->SetEnabled(false);
    f.Step();
    f.writer->SetEnabled(true);
    // No Step has run yet: the count drops to 0 inside SetEnabled itself.
    EXPECT_EQ(f.count(), 0);
    f.Step(3);
    EXPECT_LT(f.count(), 5);
    EXPECT_TRUE(f.writer->revealing());
}

TEST(Typewriter, ZeroDelayShowsEverythingAtOnce) {
    TypeFrame f("Hello", false);
    f.writer = f.text->sceneObject().AddComponent<Typewriter>();
    f.writer->SetEnabled(false);
    f.writer->delayBetweenSymbols = 0;
    f.writer->SetEnabled(true);
    // Again without a Step, so a zero delay must finish the reveal inside SetEnabled.
    EXPECT_EQ(f.count(), 5);
    EXPECT_FALSE(f.writer->revealing());
}

TEST(Typewriter, WithoutItsLimitLogsOnceAndDoesNothing) {
    // A plain UIFrame, since TypeFrame adds the limit in every case.
    UIFrame f;
    Engine::Log::Capture log;
    auto& rt = UIFrame::Rect("Line", *f.canvas, {0, 0}, {600, 100});
    rt.sceneObject().AddComponent<Engine::UI::Text>()->SetText("Hello");
    auto* w = rt.sceneObject().AddComponent<Typewriter>();
    f.Step(3);
    w->SetEnabled(false);
    w->SetEnabled(true);
    f.Step(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Text();
    EXPECT_FALSE(w->revealing());
}

TEST(UIFontDirty, SecondInstanceDestroysItsObjectAndRebuildsValidateOneNodePerFont) {
    UIFrame f;
    auto* first = Engine::SceneObject::Create("FontDirty")->AddComponent<UIFontDirty>();
    Engine::SceneObject* other = Engine::SceneObject::Create("FontDirty2");
    other->AddComponent<UIFontDirty>();
    // The Ref turns empty once its object is destroyed, where the raw pointer would be left
    // dangling.
    Engine::Ref<Engine::SceneObject> otherRef(other);
    f.Step();
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(UIFontDirty::m_Instance.Get(), first);

    auto a = Engine::UI::Font::Current();
    Engine::UI::Font::textureRebuilt().Invoke(a.get());
    // The same font again must reuse its node and not add a second.
    Engine::UI::Font::textureRebuilt().Invoke(a.get());
    ASSERT_EQ(first->m_FontUpdateList.size(), 1u);
    EXPECT_TRUE(first->m_FontUpdateList[0].NeedUpdate());
    f.Step();  // no rebuild operation here: the late step leaves the marks
    EXPECT_TRUE(first->m_FontUpdateList[0].m_FontTextureRebuilt);
    EXPECT_EQ(first->m_FontUpdateList[0].font(), a.get());
}

}  // namespace
