/*
 * Sends pointer input through the event system to button feedback components and checks the scale,
 * offset, rotation or active state that results, then does the same for a slider's colours. A
 * pointer event sets a goal, a tween carries the transform there over several frames, and b.Step()
 * advances both. Components are configured before the first step after they are added, because
 * that step starts them.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/tween/tween_scale.h"
#include "ui/widgets/slider_colors.h"
#include "ui/widgets/ui_button_feedback.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::ExpectNear3;

struct Buttons : Engine::UI::UIFrame {
    // The button is 300 x 120 around the canvas centre (540, 960), so it spans x 390 to 690 and y
    // 900 to 1020: kOn hits it, kOff does not.
    const Vector2 kOn{540, 960}, kOff{40, 40};
    Engine::UI::Image* button = nullptr;
    Buttons() {
        button = MakeImage("Button", *canvas, {0, 0}, {300, 120});
        Step();
    }
    Vector3 scale() const { return button->transform().localScale(); }
};

TEST(ButtonFeedback, ScaleGoalsThroughTheEventSystemAtConstantSpeed) {
    Buttons b;
    b.button->sceneObject().AddComponent<UIButtonScale>();
    b.Step();
    b.input->PointerMove(b.kOn);  // enter: hover is (1, 1, 1), where it rests
    b.Step();
    ExpectNear3(b.scale(), {1, 1, 1});
    b.input->PointerDown(b.kOn);
    b.Step();  // the tween is added in this frame; it starts with the next
    // Four steps of 1/60 s are 4/6 of the 0.1 s run, so the scale has dropped by 0.033 to about
    // 0.967.
    b.Step(3);
    // Linear, 0.05 per 0.1 s: the first frame steps twice, so 4 steps of 1/60 s.
    ExpectNear3(b.scale(), Vector3(1, 1, 1) * (1 - 0.05f * 4 / 6), 1e-4f);
    b.Step(10);
    ExpectNear3(b.scale(), {0.95f, 0.95f, 0.95f});
    // A quick release and re-press never jumps: each tween starts where the scale is.
    b.input->PointerUp();
    b.Step(2);
    const float mid = b.scale().x;
    EXPECT_GT(mid, 0.95f);
    EXPECT_LT(mid, 1.0f);
    b.input->PointerDown(b.kOn);
    b.Step();
    // One frame after the new press the scale is still close to mid; a tween that started from the
    // rest scale would show a jump to 1.
    EXPECT_NEAR(b.scale().x, mid, 0.01f);
    b.Step(10);
    ExpectNear3(b.scale(), {0.95f, 0.95f, 0.95f});
    b.input->PointerUp();
    b.Step();
    b.input->PointerMove(b.kOff);  // exit: back to rest
    b.Step(12);
    ExpectNear3(b.scale(), {1, 1, 1});
}

TEST(ButtonFeedback, DisablingAPressedButtonRestoresItsRestAtOnce) {
    Buttons b;
    auto* feedback = b.button->sceneObject().AddComponent<UIButtonScale>();
    // Set before the first step, so the component takes 2 as its rest scale. A rest scale other
    // than 1 tells an absolute pressed goal (0.95) from a relative one (1.9).
    b.button->transform().SetLocalScale({2, 2, 2});
    b.Step();
    b.input->PointerDown(b.kOn);
    b.Step(10);
    ExpectNear3(b.scale(), {0.95f, 0.95f, 0.95f});  // absolute, not 0.95 of the rest scale
    b.button->sceneObject().SetActive(false);
    // No step runs between switching off and this check, so the rest scale is written during
    // SetActive and not by a tween.
    ExpectNear3(b.scale(), {2, 2, 2});
    EXPECT_FALSE(b.button->GetComponent<TweenScale>()->enabled());
    (void)feedback;
}

TEST(ButtonFeedback, OffsetAndRotationGoals) {
    Buttons b;
    auto* offset = b.button->sceneObject().AddComponent<UIButtonOffset>();
    // The knob covers y 250 to 350 above the centre and the button ends at 60, so a press on one
    // cannot reach the other.
    Engine::UI::Image* knob =
        Engine::UI::UIFrame::MakeImage("Knob", *b.canvas, {0, 300}, {100, 100});
    auto* rotation = knob->sceneObject().AddComponent<UIButtonRotation>();
    rotation->pressed = {0, 0, 30};
    b.Step();
    b.input->PointerDown(b.kOn);
    b.Step(20);
    Engine::UI::ExpectNear2(b.button->sceneObject().rectTransform()->anchoredPosition, {2, -2});
    b.input->PointerUp();
    b.Step(20);
    Engine::UI::ExpectNear2(b.button->sceneObject().rectTransform()->anchoredPosition, {0, 0});
    (void)offset;

    b.input->PointerDown({540, 960 + 300});
    b.Step(20);
    EXPECT_NEAR(knob->transform().localEulerAngles().z, 30, 1e-3f);
    b.input->PointerUp();
    b.Step(20);
    EXPECT_NEAR(knob->transform().localEulerAngles().z, 0, 1e-3f);
}

TEST(ButtonFeedback, ActivateSwitchesItsTargetOnClick) {
    Buttons b;
    Engine::UI::Image* hint = Engine::UI::UIFrame::MakeImage("Hint", *b.canvas, {0, 600}, {10, 10});
    auto* act = b.button->sceneObject().AddComponent<UIButtonActivate>();
    act->target = &hint->sceneObject();
    act->state = false;
    b.Step();
    b.input->Tap(b.kOn);
    b.Step();
    EXPECT_FALSE(hint->sceneObject().activeSelf());
    // With the target cleared, the second tap must pass through without touching any object.
    act->target = nullptr;
    b.input->Tap(b.kOn);
    b.Step();  // no target: nothing
}

TEST(SliderColorsTest, ColourTable) {
    Buttons b;
    Engine::RectTransform& rt = Engine::UI::UIFrame::Rect("Slider", *b.canvas, {}, {400, 40});
    auto* slider = rt.sceneObject().AddComponent<Engine::UI::Slider>();
    auto* fill = Engine::UI::UIFrame::MakeImage("Fill", rt, {}, {400, 40});
    auto* colors = rt.sceneObject().AddComponent<SliderColors>();
    b.Step();
    EXPECT_EQ(colors->target.Get(), fill);
    const Engine::Color red(1, 0, 0, 1), yellow(1, 0.92156863f, 0.015686275f, 1), green(0, 1, 0, 1);
    struct Row {
        float v;
        Engine::Color c;
    };
    // The value is spread over the gaps between the colours. With three colours 0.25 becomes 0.5,
    // halfway from red to yellow: green is 0.92156863 / 2 = 0.46078432. Values outside 0 to 1 give
    // the first colour, so 1.5 is red and not green.
    const Row rows[] = {{0, red},       {0.25f, Engine::Color(1, 0.46078432f, 0.007843138f, 1)},
                        {0.5f, yellow}, {1, green},
                        {1.5f, red},    {-0.25f, red}};
    for (const Row& r : rows) {
        colors->OnValueChanged(r.v);
        const Engine::Color got = fill->color();
        EXPECT_NEAR(got.r, r.c.r, 1e-6f) << r.v;
        EXPECT_NEAR(got.g, r.c.g, 1e-6f) << r.v;
        EXPECT_NEAR(got.b, r.c.b, 1e-6f) << r.v;
    }
    // The last row left the fill red, with green at 0, so a 1 here shows that the slider's own
    // change event reached the component.
    slider->SetValue(1);  // subscribed to the slider
    EXPECT_EQ(fill->color().g, 1.0f);
    // A single colour leaves no gap to blend over, so 0.7 gives that colour itself.
    colors->colors = {Engine::Color(0, 0, 1, 1)};
    colors->OnValueChanged(0.7f);
    EXPECT_EQ(fill->color().b, 1.0f);
    colors->colors.clear();
    // Grey is put there first so that any write by the component would show.
    fill->SetColor(Engine::Color(0.5f, 0.5f, 0.5f, 1));
    colors->OnValueChanged(0.2f);
    EXPECT_EQ(fill->color().r, 0.5f);  // none: nothing written

    Engine::Log::Capture log;
    Engine::UI::UIFrame::Rect("NoSlider", *b.canvas, {}, {1, 1})
        .sceneObject()
        .AddComponent<SliderColors>();
    b.Step();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Slider null"));
}

}  // namespace
