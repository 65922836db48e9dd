/*
 * Runs the tween components against real scene objects and reads the result back from the image,
 * rect transform, light, audio source, slider or text they drive. A table test takes many of them
 * through Begin, with a duration and without. The tests after it set fields directly, or call
 * Begin with duration 0, to pin down rounding, thresholds and special cases one component at a
 * time. Time passes only when the fixture steps frames, so the frame counts decide how far a tween
 * has come.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/tween/tween_alpha.h"
#include "ui/tween/tween_canvas_group_alpha.h"
#include "ui/tween/tween_color.h"
#include "ui/tween/tween_height.h"
#include "ui/tween/tween_position.h"
#include "ui/tween/tween_rotation.h"
#include "ui/tween/tween_scale.h"
#include "ui/tween/tween_slider.h"
#include "ui/tween/tween_text.h"
#include "ui/tween/tween_transform.h"
#include "ui/tween/tween_volume.h"

namespace {

using Engine::Color;
using Engine::LogLevel;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;

// Builds a 100 by 100 image on the canvas and steps one frame, so tests start from a scene that
// has already been updated once. The size 100 is also the start value of the height and width
// rows.
struct Components : Engine::UI::UIFrame {
    SceneObject* ui = nullptr;  // a UI element with an image, a slider and a text
    Engine::UI::Image* image = nullptr;
    Components() {
        image = MakeImage("Widget", *canvas, {0, 0}, {100, 100});
        ui = &image->sceneObject();
        Step();
    }
};

// Each member's Begin, from the current value to a goal: mid-way, at the end, and with duration 0.
TEST(TweenComponents, BeginFromTheCurrentValueToTheGoal) {
    // One row per tween. The functions capture nothing and take the fixture as an argument,
    // because every run gets a new one; objects other than the widget are found again by name.
    // prepare may be null and is checked before use.
    struct Row {
        const char* name;
        std::function<void(Components&)> prepare;
        std::function<TweenerBase*(Components&, float duration)> begin;
        std::function<float(Components&)> read;  // one number that tells start from goal
        float start, goal;
    };
    const Row rows[] = {
        {"alpha", nullptr, [](Components& c, float d) { return TweenAlpha::Begin(*c.ui, d, 0.5f); },
         [](Components& c) { return c.image->color().a; }, 1, 0.5f},
        {"canvas group alpha", nullptr,
         [](Components& c, float d) { return TweenCanvasGroupAlpha::Begin(*c.ui, d, 0.2f); },
         [](Components& c) {
             // This is also read before Begin, when the widget may have no group yet; 1 then
             // stands for fully opaque.
             auto* g = c.ui->GetComponent<Engine::UI::CanvasGroup>();
             return g ? g->alpha : 1.0f;
         },
         1, 0.2f},
        {"colour", nullptr,
         [](Components& c, float d) { return TweenColor::Begin(*c.ui, d, Color(0, 0, 1, 1)); },
         [](Components& c) { return c.image->color().r; }, 1, 0},
        {"height", nullptr,
         [](Components& c, float d) { return TweenHeight::Begin(*c.ui->rectTransform(), d, 300); },
         [](Components& c) { return c.ui->rectTransform()->sizeDelta.y; }, 100, 300},
        {"width", nullptr,
         [](Components& c, float d) { return TweenWidth::Begin(*c.ui->rectTransform(), d, 40); },
         [](Components& c) { return c.ui->rectTransform()->sizeDelta.x; }, 100, 40},
        {"position", nullptr,
         [](Components& c, float d) {
             // The last argument chooses world space; false keeps the tween on the anchored
             // position that the next function reads.
             return TweenPosition::Begin(*c.ui, d, {0, 200, 9}, false);
         },
         [](Components& c) { return c.ui->rectTransform()->anchoredPosition.y; }, 0, 200},
        {"rotation", nullptr,
         [](Components& c, float d) {
             return TweenRotation::Begin(*c.ui, d, Engine::Quaternion::Euler(0, 0, 90), false);
         },
         [](Components& c) { return c.ui->transform().localEulerAngles().z; }, 0, 90},
        {"scale", nullptr,
         [](Components& c, float d) {
             return TweenScale::Begin(*c.ui, d, {2, 2, 2});
         },
         [](Components& c) { return c.ui->transform().localScale().x; }, 1, 2},
        {"slider", [](Components& c) { c.ui->AddComponent<Engine::UI::Slider>(); },
         [](Components& c, float d) {
             return TweenSlider::Begin(*c.ui->GetComponent<Engine::UI::Slider>(), d, 0, 0, 0.75f);
         },
         [](Components& c) { return c.ui->GetComponent<Engine::UI::Slider>()->value(); }, 0, 0.75f},
        {"text",
         [](Components& c) {
             Engine::UI::UIFrame::Rect("T", *c.canvas, {}, {50, 50})
                 .sceneObject()
                 .AddComponent<Engine::UI::Text>();
         },
         [](Components& c, float d) {
             auto* t = SceneObject::Find("T")->GetComponent<Engine::UI::Text>();
             return TweenText::Begin(*t, d, 0, 0, 40);
         },
         [](Components&) {
             // The text can be empty before the tween first writes to it, and std::stof throws on
             // an empty string, so empty counts as 0.
             const std::string& s =
                 SceneObject::Find("T")->GetComponent<Engine::UI::Text>()->text();
             return s.empty() ? 0.0f : std::stof(s);
         },
         0, 40},
        {"transform",
         [](Components&) {
             // Creates only the target. The loop makes "Mover" before it calls prepare, so both
             // names can be found when Begin runs.
             SceneObject::Create("Goal")->transform().SetPosition({0, 0, 50});
         },
         [](Components& c, float d) {
             return TweenTransform::Begin(*SceneObject::Find("Mover"), d,
                                          &SceneObject::Find("Goal")->transform());
             (void)c;
         },
         [](Components&) { return SceneObject::Find("Mover")->transform().position().z; }, 0, 50},
        {"volume", [](Components& c) { c.ui->AddComponent<Engine::AudioSource>(); },
         [](Components& c, float d) { return TweenVolume::Begin(*c.ui, d, 0.25f); },
         [](Components& c) { return c.ui->GetComponent<Engine::AudioSource>()->volume(); }, 1,
         0.25f},
    };
    for (const Row& row : rows) {
        for (float duration : {0.5f, 0.0f}) {
            SCOPED_TRACE(std::string(row.name) + (duration > 0 ? " over 0.5 s" : " at once"));
            // A new scene for each row and duration, so a component left by the timed run can't
            // affect the immediate one.
            Components c;
            SceneObject::Create("Mover");
            if (row.prepare) row.prepare(c);
            c.Step();
            const float before = row.read(c);
            if (std::string(row.name) != "text") EXPECT_NEAR(before, row.start, 1e-4f);
            // With duration 0 no frame is stepped between here and the goal check, so Begin itself
            // has to apply the goal and switch the tween off.
            TweenerBase* t = row.begin(c, duration);
            if (duration > 0) {
                EXPECT_TRUE(t->enabled());
                c.Step(9);  // 9 frames, two steps in the first: 10/30 of the way
                const float mid = row.read(c);
                // The band is wide because the default curve need not be linear. For height, 100
                // to 300, the change at this point must lie between 20 and 120.
                EXPECT_GT(std::abs(mid - row.start), 0.1f * std::abs(row.goal - row.start));
                EXPECT_LT(std::abs(mid - row.start), 0.6f * std::abs(row.goal - row.start));
                // 9 + 30 frames exceed the 30 that 0.5 s takes, so the tween is over with some
                // frames to spare.
                c.Step(30);
            }
            EXPECT_NEAR(row.read(c), row.goal, 1e-3f);
            EXPECT_FALSE(t->enabled());
        }
    }
}

TEST(TweenComponents, HeightRoundsTiesToEven) {
    Components c;
    auto* h = c.ui->AddComponent<TweenHeight>();
    h->from = 100;
    h->to = 101;
    // Without the curve the sample factor is used as it is, so 0.5 lands exactly on 100.5.
    h->animationCurve.reset();
    // 100.5 is a tie and goes to the even 100, where rounding half up would give 101. The 0.75
    // sample, 100.75, is no tie and goes up to 101.
    h->Sample(0.5f, false);
    EXPECT_EQ(c.ui->rectTransform()->sizeDelta.y, 100);
    h->Sample(0.75f, false);
    EXPECT_EQ(c.ui->rectTransform()->sizeDelta.y, 101);
    // Set behind the tween's back to show that reading and writing differ: writing 20.9 would
    // round to 21.
    c.ui->rectTransform()->sizeDelta.y = 20.9f;
    EXPECT_EQ(h->value(), 20);  // truncated when read
}

TEST(TweenComponents, AlphaDisablesAtZeroAndEnablesAbove) {
    Components c;
    TweenAlpha::Begin(*c.ui, 0, 0);
    EXPECT_FALSE(c.image->enabled());
    TweenAlpha* t = TweenAlpha::Begin(*c.ui, 1, 0.5f);
    // One frame is enough to lift alpha above zero, and that alone must bring the image back.
    c.Step();
    EXPECT_TRUE(c.image->enabled());
    EXPECT_GT(c.image->color().a, 0.0f);
    // Works because the next Begin reuses this component and keeps its flag. A new component with
    // the default setting would disable the image again at alpha 0.
    t->AutoDisableByAlpha = false;
    TweenAlpha::Begin(*c.ui, 0, 0);
    EXPECT_TRUE(c.image->enabled());
}

TEST(TweenComponents, LightAndVolumeThresholds) {
    Components c;
    SceneObject* lamp = SceneObject::Create("Lamp");
    auto* light = lamp->AddComponent<Engine::Light>();
    // Colour decides whether the light is on: grey 0.003 is dark enough to switch it off and 0.01
    // switches it on again. The cut-off lies between the two and is not pinned down further.
    TweenColor::Begin(*lamp, 0, Color(0.003f, 0.003f, 0.003f, 1));
    EXPECT_FALSE(light->enabled());
    TweenColor::Begin(*lamp, 0, Color(0.01f, 0.01f, 0.01f, 1));
    EXPECT_TRUE(light->enabled());

    auto* source = lamp->AddComponent<Engine::AudioSource>();
    // The same idea for sound, with the cut-off somewhere between 0.005 and 0.02.
    TweenVolume::Begin(*lamp, 0, 0.005f);
    EXPECT_FALSE(source->enabled());
    TweenVolume::Begin(*lamp, 0, 0.02f);
    EXPECT_TRUE(source->enabled());

    Engine::Log::Capture log;
    SceneObject* mute = SceneObject::Create("Mute");
    // Begin still returns a component when there is no source to drive, so callers get a usable
    // pointer, but the tween is disabled despite its 0.5 s duration.
    TweenVolume* v = TweenVolume::Begin(*mute, 0.5f, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TweenVolume needs an AudioSource to work with"));
    EXPECT_FALSE(v->enabled());
}

TEST(TweenComponents, PositionOnUIAndPlainObjects) {
    Components c;
    // A z of 7 beforehand makes a stray write visible: had the goal's 99 been applied, the check
    // below would fail.
    c.ui->transform().SetLocalPosition({0, 0, 7});
    TweenPosition::Begin(*c.ui, 0, {30, 40, 99}, false);
    EXPECT_EQ(c.ui->rectTransform()->anchoredPosition, Vector2(30, 40));
    EXPECT_EQ(c.ui->transform().localPosition().z, 7);  // z untouched on a UI element

    SceneObject* plain = SceneObject::Create("Plain");
    TweenPosition* p = TweenPosition::Begin(*plain, 0, {1, 2, 3}, false);
    // An object without UI layout takes the other path, where all three coordinates go to the
    // local position.
    EXPECT_TRUE(p->notGui);
    EXPECT_EQ(plain->transform().localPosition(), Vector3(1, 2, 3));
    // Begin reads `from` with the component's old setting, then switches to world space.
    plain->transform().SetParent(&c.canvas->transform(), false);
    TweenPosition* w = TweenPosition::Begin(*plain, 1, {0, 0, 0}, true);
    // Under the canvas, local and world positions can differ, so getting (1, 2, 3) back shows that
    // the local value was read.
    EXPECT_EQ(w->from, Vector3(1, 2, 3));
    EXPECT_TRUE(w->worldSpace);
}

TEST(TweenComponents, RotationGoesTheLongWayAcrossZero) {
    Components c;
    auto* r = c.ui->AddComponent<TweenRotation>();
    r->from = {0, 0, 350};
    r->to = {0, 0, 10};
    // The angles are blended as plain numbers: (350 + 10) / 2 = 180. A quaternion blend would take
    // the short way and pass through 0.
    r->Sample(0.5f, false);
    EXPECT_NEAR(c.ui->transform().localEulerAngles().z, 180, 1e-3f);
}

TEST(TweenComponents, TransformReplaysFromTheRememberedStart) {
    Components c;
    SceneObject* mover = SceneObject::Create("Mover");
    SceneObject* goal = SceneObject::Create("Goal");
    goal->transform().SetPosition({10, 0, 0});
    auto* t = mover->AddComponent<TweenTransform>();
    t->to = &goal->transform();
    t->parentWhenFinished = true;
    // No start is set, so the first sample remembers where the mover stands, at x = 0. Half-way to
    // 10 is 5.
    t->Sample(0.5f, false);
    EXPECT_NEAR(mover->transform().position().x, 5, 1e-4f);
    // If the start were read again, the next sample would give (100 + 10) / 2 = 55.
    mover->transform().SetPosition({100, 0, 0});
    t->Sample(0.5f, false);
    EXPECT_NEAR(mover->transform().position().x, 5, 1e-4f);  // not from 100
    // The second argument marks the final sample. Reparenting waits for it, which is why the
    // earlier samples pass false.
    t->Sample(1, true);
    EXPECT_EQ(mover->transform().parent(), &goal->transform());
}

TEST(TweenComponents, SliderCarry) {
    // Without carry a value above 1 shows its fractional part, so 2.25 appears as 0.25, while
    // exactly 1 still shows a full bar. With carry, exactly 1 wraps to 0.
    struct Row {
        bool carry;
        float value, shown;
    };
    const Row rows[] = {{false, 1.0f, 1.0f},
                        {true, 1.0f, 0.0f},
                        {false, 2.25f, 0.25f},
                        {true, 0.5f, 0.5f},
                        {false, 1.5f, 0.5f}};
    Components c;
    auto* slider = c.ui->AddComponent<Engine::UI::Slider>();
    auto* t = c.ui->AddComponent<TweenSlider>();
    for (const Row& r : rows) {
        t->NeedCarry = r.carry;
        t->SetValue(r.value);
        EXPECT_NEAR(slider->value(), r.shown, 1e-6f) << r.value << " carry " << r.carry;
        // The tween reports the value as it was set, 2.25 for example, not the wrapped one on the
        // slider, so going past 1 loses nothing.
        EXPECT_EQ(t->value(), r.value);
    }
    Engine::Log::Capture log;
    SceneObject* bare = SceneObject::Create("Bare");
    // Setting a value on an object with no slider or text must log an error and carry on, not
    // crash.
    bare->AddComponent<TweenSlider>()->SetValue(0.5f);
    bare->AddComponent<TweenText>()->SetValue(0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Slider null"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Text null"));
}

TEST(TweenComponents, TextDigitsRoundingAndClamp) {
    Components c;
    auto* text = Engine::UI::UIFrame::Rect("T", *c.canvas, {}, {50, 50})
                     .sceneObject()
                     .AddComponent<Engine::UI::Text>();
    auto* t = text->sceneObject().AddComponent<TweenText>();
    t->digits = 1;
    // 2.25 is exact in binary, so this is a true tie between 2.2 and 2.3 and not an effect of
    // float error.
    t->SetValue(2.25f);
    EXPECT_EQ(text->text(), "2.2");  // ties to even
    t->digits = 0;
    t->SetValue(45.0f);
    EXPECT_EQ(text->text(), "45");
    Engine::Log::Capture log;
    // More digits than can be used. Two writes must give one warning in total, and 0.25 must come
    // out in full without padding zeros.
    t->digits = 20;
    t->SetValue(0.5f);
    t->SetValue(0.25f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(text->text(), "0.25");
}

}  // namespace
