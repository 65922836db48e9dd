// An input field switches the platform's text input on while it is edited, with its screen
// rect for the input method's candidate window, and off when the edit ends.
#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::UI {
namespace {

using Call = ScriptedInput::TextInputCall;

void ExpectCalls(const std::vector<Call>& got, const std::vector<Call>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].active, want[i].active);
        EXPECT_EQ(got[i].rect, want[i].rect);
    }
}

TEST(InputFieldTextInput, OnWhileEditedWithTheFieldsScreenRect) {
    UIFrame f(540, 960);  // half a pixel per canvas unit
    Image* a = UIFrame::MakeImage("A", *f.canvas, {0, 200}, {400, 60});
    Image* b = UIFrame::MakeImage("B", *f.canvas, {0, -200}, {400, 60});
    auto* fa = a->sceneObject().AddComponent<InputField>();
    auto* fb = b->sceneObject().AddComponent<InputField>();
    f.Step();
    EXPECT_TRUE(f.input->textInputCalls().empty()) << "no text input before an edit";

    // Canvas (0, 200) is pixel (270, 580); the field is 200 x 30 pixels around it.
    const Engine::Rect rectA(170, 565, 200, 30), rectB(170, 365, 200, 30);
    f.input->Tap({270, 580});
    f.Step();
    ASSERT_TRUE(fa->isFocused());
    ExpectCalls(f.input->textInputCalls(), {{true, rectA}});
    f.Step(2);
    EXPECT_EQ(f.input->textInputCalls().size(), 1u) << "told again only when something changes";

    // The field moves while edited (a scroll): the candidate window follows.
    a->rectTransform().anchoredPosition = {100, 200};
    f.Step(2);
    const Engine::Rect moved(220, 565, 200, 30);
    ExpectCalls(f.input->textInputCalls(), {{true, rectA}, {true, moved}});

    // Return ends the edit and text input.
    f.input->KeyPress(KeyCode::Return);
    f.Step();
    EXPECT_FALSE(fa->isFocused());
    ExpectCalls(f.input->textInputCalls(), {{true, rectA}, {true, moved}, {false, {}}});

    // Going from one field to another keeps text input on, at the new field.
    f.input->Tap({320, 580});
    f.Step();
    f.input->Tap({270, 380});
    f.Step();
    ASSERT_TRUE(fb->isFocused());
    EXPECT_FALSE(fa->isFocused());
    EXPECT_TRUE(Input::textInputActive());
    EXPECT_EQ(Input::textInputRect(), rectB);
    EXPECT_TRUE(f.input->textInputCalls().back().active);

    // A field switched off while edited stops text input too.
    b->sceneObject().SetActive(false);
    f.Step();
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_FALSE(f.input->textInputCalls().back().active);
}

}  // namespace
}  // namespace Engine::UI
