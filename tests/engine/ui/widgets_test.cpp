/*
 * Drives toggles, sliders, input fields, scroll views, masks, grid lists and tweens, and checks
 * the state they end in. Most tests build widgets on the fixture's canvas, queue scripted input or
 * call setters, and step frames. Queued input takes effect at the next Step, whereas many setters
 * are checked at once with no step between. A frame lasts a sixtieth of a second, which is how the
 * step counts translate into time.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/recycling_grid_list.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_tween.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::UI {
namespace {

// The middle of the 1080 x 1920 screen. Canvas units equal pixels here, so adding a canvas
// position to it gives the screen point to press.
const Vector2 kCentre(540, 960);

TEST(Toggle, ClicksFlipAndGroupsKeepOneOn) {
    UIFrame f;
    auto* group = SceneObject::Create("Group")->AddComponent<ToggleGroup>();
    std::vector<std::string> heard;
    Toggle* t[2];
    for (int i = 0; i < 2; ++i) {
        Image* bg = UIFrame::MakeImage("T" + std::to_string(i), *f.canvas,
                                       {-200.0f + 400.0f * float(i), 0}, {100, 100});
        Image* check = UIFrame::MakeImage("Check", *bg, {0, 0}, {50, 50});
        // The check mark lies over the background, so it must let the tap through to the object
        // that holds the Toggle.
        check->raycastTarget = false;
        t[i] = bg->sceneObject().AddComponent<Toggle>();
        t[i]->graphic = check;
        // The starting state is set silently, so heard records just the changes that come later.
        t[i]->SetIsOnWithoutNotify(i == 0);
        // The index is captured by value because the loop variable is gone by the time the
        // listener runs.
        t[i]->onValueChanged.AddListener(
            [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "on" : "off")); });
        t[i]->SetGroup(group);
    }
    f.Step();
    const Vector2 second = kCentre + Vector2(200, 0), first = kCentre - Vector2(200, 0);
    f.input->Tap(second);
    f.Step();
    // One tap gives two events, and the toggle that loses its place reports before the new one.
    EXPECT_EQ(heard, (std::vector<std::string>{"0off", "1on"}));
    // The mark hides through its tint's alpha.
    EXPECT_EQ(t[0]->graphic->tint().a, 0.0f) << "the check mark hides";
    // Tapping the toggle that is already on would leave the group empty, which it refuses until
    // allowSwitchOff is set.
    f.input->Tap(second);
    f.Step();
    EXPECT_TRUE(t[1]->isOn()) << "the last one on stays on";
    group->allowSwitchOff = true;
    f.input->Tap(second);
    f.Step();
    EXPECT_FALSE(t[1]->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
    // The first toggle is already off, so a tap that got through would turn it on.
    t[0]->SetInteractable(false);
    f.input->Tap(first);
    f.Step();
    EXPECT_FALSE(t[0]->isOn());
}

TEST(Slider, PressAndDragSetTheValue) {
    UIFrame f;
    RectTransform& area = UIFrame::Rect("Slider", *f.canvas, {0, 0}, {400, 40});
    // The image gives the slider's area something for the pointer to hit.
    area.sceneObject().AddComponent<Image>();
    auto* slider = area.sceneObject().AddComponent<Slider>();
    RectTransform& fill = UIFrame::Rect("Fill", area, {0, 0}, {0, 0});
    RectTransform& handle = UIFrame::Rect("Handle", area, {0, 0}, {20, 40});
    slider->fillRect = &fill;
    slider->handleRect = &handle;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    f.Step();
    // The area spans -200..200, so +100 is (100 + 200) / 400 = 0.75 of the range 0..10, or 7.5.
    f.input->PointerDown(kCentre + Vector2(100, 0));  // three quarters along
    f.Step();
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    EXPECT_NEAR(fill.anchorMax.x, 0.75f, 1e-4f);
    EXPECT_NEAR(handle.anchorMin.x, 0.75f, 1e-4f);
    // The pointer is now outside the area, but the drag that began inside goes on steering the
    // slider.
    f.input->PointerMove(kCentre + Vector2(500, 0));  // past the end: clamped
    f.Step();
    EXPECT_EQ(slider->value(), 10.0f);
    f.input->PointerUp();
    f.Step();
    slider->wholeNumbers = true;
    // With wholeNumbers set, 3.4 is rounded to 3 before listeners hear it.
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value(), 3.0f);
    slider->SetValueWithoutNotify(6);
    // The silent 6 is absent, and releasing the pointer added no second 10.
    EXPECT_EQ(heard, (std::vector<float>{7.5f, 10.0f, 3.0f}));
    slider->direction = SliderDirection::RightToLeft;
    slider->SetValue(2);
    // From right to left the fill grows from the right edge: 2 of 10 covers 0.8..1.
    EXPECT_NEAR(fill.anchorMin.x, 0.8f, 1e-4f);
    EXPECT_NEAR(fill.anchorMax.x, 1.0f, 1e-4f);
}

TEST(InputField, TypingPasswordsLimitsAndEndingTheEdit) {
    UIFrame f;
    Font::SetDefaultFont(Font::CreateFixed());
    Image* box = UIFrame::MakeImage("Field", *f.canvas, {0, 0}, {400, 60});
    auto* label = UIFrame::Rect("Text", *box, {0, 0}, {400, 60}).sceneObject().AddComponent<Text>();
    auto* hint = UIFrame::Rect("Hint", *box, {0, 0}, {400, 60}).sceneObject().AddComponent<Text>();
    hint->SetText("输入密码");
    // Both texts cover the box, so they must not take the tap meant for the field.
    label->raycastTarget = hint->raycastTarget = false;
    auto* field = box->sceneObject().AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    field->contentType = ContentType::Password;
    field->characterLimit = 6;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    f.Step();
    EXPECT_TRUE(hint->enabled());

    f.input->Text("ab");  // not focused yet: ignored
    f.Step();
    EXPECT_EQ(field->text(), "");
    f.input->Tap(kCentre);
    f.Step();
    ASSERT_TRUE(field->isFocused());
    // The last character is three bytes long in UTF-8, which separates counting characters from
    // counting bytes.
    f.input->Text("pa\xE5\xAF\x86");  // "pa密"
    f.Step();
    EXPECT_EQ(field->text(), "pa\xE5\xAF\x86");
    // One asterisk stands for one character: the text is five bytes long but shows three.
    EXPECT_EQ(label->text(), "***");
    EXPECT_FALSE(hint->enabled());
    f.input->KeyPress(KeyCode::Backspace);
    f.Step();
    EXPECT_EQ(field->text(), "pa") << "backspace removes a whole character";
    f.input->Text("12345678");
    f.Step();
    // Two characters were there already, so just the first four of the eight typed fit under the
    // limit of 6.
    EXPECT_EQ(field->text(), "pa1234") << "cut at the limit";
    f.input->KeyPress(KeyCode::Return);
    f.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"pa1234"}));

    // Selecting something else ends the edit too.
    field->contentType = ContentType::Standard;
    field->ActivateInputField();
    // Clearing the selection ends the edit inside this call; no frame is stepped before the
    // checks.
    f.events->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);
    // Zero means no limit: the seven characters of "lineone" would not fit under the earlier 6.
    field->characterLimit = 0;
    field->SetText("line\none");
    EXPECT_EQ(field->text(), "lineone") << "single-line fields drop line breaks";
    Font::SetDefaultFont(nullptr);
}

// A view 400 high over content 1000 high, shared by the scroll and mask tests. The content hangs
// from the view's top edge, so its anchoredPosition.y is the scroll offset: 0 shows the top, and
// 1000 - 400 = 600 shows the bottom.
struct ScrollScene : UIFrame {
    ScrollRect* scroll;
    RectTransform* content;
    Image* item;
    ScrollScene() {
        Image* view = MakeImage("View", *canvas, {0, 0}, {400, 400});
        view->sceneObject().AddComponent<RectMask2D>();
        scroll = view->sceneObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = &Rect("Content", *view, {0, 0}, {0, 1000});
        // Rect() centres the anchors, so they are replaced here. Stretched across the width, a
        // sizeDelta.x of 0 makes the content as wide as the view.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        scroll->content = content;
        item = MakeImage("Item", *content, {0, 0}, {100, 100});
        // Anchored to the content's top, the item keeps its distance from that edge while
        // scrolling.
        item->rectTransform().anchorMin = item->rectTransform().anchorMax = {0.5f, 1};
        item->rectTransform().anchoredPosition = {0, -150};  // 100..200 below the top
        Step();
    }
};

TEST(ScrollRect, DragMovesThenInertiaGlidesAndSlows) {
    ScrollScene s;
    s.input->PointerDown(kCentre);
    s.Step();
    for (int i = 1; i <= 5; ++i) {
        s.input->PointerMove(kCentre + Vector2(0, 20.0f * float(i)));
        s.Step();
    }
    // The drag begins at the first move past the threshold (20 pixels), from there.
    EXPECT_NEAR(s.content->anchoredPosition.y, 100 - 20, 1e-3f);
    s.input->PointerUp();
    s.Step();
    const float released = s.content->anchoredPosition.y;
    const float v0 = s.scroll->velocity().y;
    // The pointer moved 20 pixels a frame, about 1200 a second, so 100 is a loose lower bound.
    EXPECT_GT(v0, 100.0f);
    s.Step(10);
    EXPECT_GT(s.content->anchoredPosition.y, released);
    EXPECT_LT(s.scroll->velocity().y, v0);
    // Ten seconds are enough for the glide to end, and the velocity must then be exactly zero
    // rather than merely small.
    s.Step(600);
    EXPECT_EQ(s.scroll->velocity().y, 0.0f);
    EXPECT_LE(s.content->anchoredPosition.y, 600.0f + 1e-3f) << "back inside the content";
}

TEST(ScrollRect, ElasticPullsBackAndClampedHolds) {
    ScrollScene s;
    s.scroll->SetContentAnchoredPosition({0, -150});  // pulled down past the top
    // Two seconds for the pull back to 0, with a loose tolerance because the approach is gradual.
    s.Step(120);
    EXPECT_NEAR(s.content->anchoredPosition.y, 0, 0.5f);
    s.scroll->movementType = MovementType::Clamped;
    // A negative velocity pushes the content down, past the top limit where it already rests.
    s.scroll->SetVelocity({0, -5000});
    s.Step(30);
    EXPECT_NEAR(s.content->anchoredPosition.y, 0, 1e-3f);
    // The normalized position counts from the bottom: 0 is an offset of 600, and it applies
    // without a step.
    s.scroll->SetVerticalNormalizedPosition(0);  // bottom
    EXPECT_NEAR(s.content->anchoredPosition.y, 600, 1e-3f);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST(RectMask2D, ClipsGeometryAndHitsAndReportsDepth) {
    ScrollScene s;
    // The item spans 100..200 below the view's top: fully inside.
    EXPECT_EQ(s.item->lastVertices().currentVertCount(), 4);
    // Unrestricted, so the offsets set below are not pulled back into range during the step.
    s.scroll->movementType = MovementType::Unrestricted;
    s.scroll->SetContentAnchoredPosition({0, 150});  // now 50 above the top .. 50 below
    s.Step();
    float maxY = -1e9f, minV = 1e9f;
    for (const auto& v : s.item->lastVertices().vertices()) {
        maxY = std::max(maxY, v.position.y);
        minV = std::min(minV, v.uv0.y);
    }
    // The item's centre now sits on the view's top edge, so of its local -50..50 only the lower
    // half remains.
    EXPECT_NEAR(maxY, 0, 1e-3f) << "cut at the view's top edge (item's local y 0)";
    // The lower edge was not cut, so its v is still 0.
    EXPECT_NEAR(minV, 0, 1e-4f);
    // A point of the item above the view hits nothing.
    EXPECT_FALSE(s.item->Raycast(kCentre + Vector2(0, 200 + 20), nullptr));
    // The view's top edge is 200 above the screen's centre, so the two points lie 20 either side
    // of it, both within the item.
    EXPECT_TRUE(s.item->Raycast(kCentre + Vector2(0, 200 - 20), nullptr));
    // Entirely outside: no geometry left.
    s.scroll->SetContentAnchoredPosition({0, 600});
    // At offset 600 the item lies 400 to 500 above the view's top.
    s.Step();
    EXPECT_EQ(s.item->lastVertices().currentVertCount(), 0);

    auto* inner = s.item->sceneObject().AddComponent<RectMask2D>();
    // The depth counts masks above this one, here the view's.
    EXPECT_EQ(inner->depth(), 1);
}

TEST(RecyclingGridList, BindsRecyclesAndScrollsToAnIndex) {
    UIFrame f;
    Image* view = UIFrame::MakeImage("List", *f.canvas, {0, 0}, {400, 300});
    view->sceneObject().AddComponent<RectMask2D>();
    auto* scroll = view->sceneObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform& content = UIFrame::Rect("Content", *view, {0, 0}, {0, 0});
    scroll->content = &content;
    RectTransform& tpl = UIFrame::Rect("Cell", content, {0, 0}, {10, 10});
    auto* label = tpl.sceneObject().AddComponent<Text>();
    label->raycastTarget = false;
    auto* list = view->sceneObject().AddComponent<RecyclingGridList>();
    list->itemTemplate = &tpl;
    list->columns = 2;
    // Cells take this size, not the template's 10 x 10.
    list->cellSize = {200, 100};
    std::vector<int> bound;
    // Views are reused for other items, so binding must write everything that depends on the
    // index.
    list->onBindItem = [&](int i, RectTransform& v) {
        bound.push_back(i);
        v.sceneObject().GetComponent<Text>()->SetText(std::to_string(i));
    };
    f.Step();
    list->ResetItems(1000);
    // 300 high view: rows 0..2 visible, one extra row below.
    EXPECT_EQ(list->activeViewCount(), 8);
    EXPECT_NEAR(list->contentHeight(), 500 * 100, 1e-3f);
    // Binding happens inside ResetItems, in index order: four rows of two columns.
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_NE(list->GetView(3), nullptr);
    // Item 3 is in row 1, column 1. Measured from the content's top left, its centre is 200 + 100
    // across and 100 + 50 down.
    ExpectNear2(list->GetView(3)->anchoredPosition, {300, -150});

    // Scroll to item 501 (row 250) with its top at the viewport's middle.
    bound.clear();
    list->ScrollTo(501, 0.5f, 0.5f, 0.0f);
    EXPECT_TRUE(list->isScrolling());
    // Forty frames are two thirds of a second, longer than the half second the scroll takes.
    f.Step(40);
    EXPECT_FALSE(list->isScrolling());
    // Row 250 starts at 25000, and half the view's height, 150, is taken off to bring that edge to
    // the middle.
    EXPECT_NEAR(content.anchoredPosition.y, 250 * 100 - 150, 1e-2f);
    ASSERT_NE(list->GetView(501), nullptr);
    EXPECT_EQ(list->GetView(501)->sceneObject().GetComponent<Text>()->text(), "501");
    EXPECT_EQ(list->GetView(0), nullptr);
    EXPECT_LE(list->activeViewCount() + list->pooledViewCount(), 12) << "views are reused";
    // Past the end: held at the last row.
    list->ScrollTo(5000, 0);
    // With a duration of 0 the move is immediate. The furthest offset is the content's 50000 less
    // the view's 300.
    EXPECT_NEAR(content.anchoredPosition.y, 500 * 100 - 300, 1e-2f);

    // Reset to fewer items: back at the top, re-bound.
    bound.clear();
    list->ResetItems(3);
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(content.anchoredPosition.y, 0.0f);
}

TEST(UITween, FadeFillTextAndRectMoves) {
    UIFrame f;
    Image* img = UIFrame::MakeImage("Img", *f.canvas, {0, 0}, {100, 100});
    auto* group = img->sceneObject().AddComponent<CanvasGroup>();
    img->SetType(ImageType::Filled);
    img->SetFillAmount(0);
    auto* text =
        UIFrame::Rect("Label", *f.canvas, {0, 0}, {400, 50}).sceneObject().AddComponent<Text>();
    text->SetText("abcd");
    UITween::Fade(*group, 0.0f, 1.0f).SetEase(Ease::Linear);
    UITween::Fill(*img, 1.0f, 1.0f).SetEase(Ease::Linear);
    UITween::TextTo(*text, "停车场", 1.0f).SetEase(Ease::Linear);
    UITween::AnchorPos(img->rectTransform(), {100, 50}, 1.0f);
    UITween::SizeDelta(img->rectTransform(), {300, 300}, 1.0f);
    // Half of the one-second tweens; the tolerances of 0.05 allow for about three frames either
    // way.
    f.Step(30);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_NEAR(img->fillAmount(), 0.5f, 0.05f);
    // Two of the three new characters have replaced "ab", and the rest of the old text still
    // shows.
    EXPECT_EQ(text->text(), "停车cd");
    // Now 65 frames in, past the end, so the values must be exactly the targets.
    f.Step(35);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    // The target is shorter than the old text, so the fourth character is left over.
    EXPECT_EQ(text->text(), "停车场d");
    ExpectNear2(img->rectTransform().anchoredPosition, {100, 50});
    ExpectNear2(img->rectTransform().sizeDelta, {300, 300});
    // Killing by the component stops its tweens.
    UITween::Fade(*group, 1.0f, 1.0f);
    // The earlier fade on this group has finished, so just the new one is counted.
    EXPECT_EQ(Tween::KillTweensOf(*group), 1);
}

}  // namespace
}  // namespace Engine::UI
