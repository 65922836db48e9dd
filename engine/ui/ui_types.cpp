// The UI's types for scene data and templates.
#include "engine/reflect/reflect.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/recycling_grid_list.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Engine::UI {

// Each enum gets a registered name and a list of name and value pairs. The strings are written
// out, not derived from the enumerators, so renaming an enumerator in C++ leaves its registered
// name as it was, while changing a string here breaks data that uses the old one. A new enumerator
// has no registered name until it gets a Value line of its own.
ENGINE_REFLECT(UIEnums) {
    Enum<RenderMode>("Engine.UI.RenderMode")
        .Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Value("WorldSpace", RenderMode::WorldSpace);
    Enum<ScaleMode>("Engine.UI.ScaleMode")
        .Value("ConstantPixelSize", ScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize);
    Enum<ScreenMatchMode>("Engine.UI.ScreenMatchMode")
        .Value("Expand", ScreenMatchMode::Expand)
        .Value("MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight)
        .Value("Shrink", ScreenMatchMode::Shrink);
    Enum<ImageType>("Engine.UI.ImageType")
        .Value("Simple", ImageType::Simple)
        .Value("Sliced", ImageType::Sliced)
        .Value("Tiled", ImageType::Tiled)
        .Value("Filled", ImageType::Filled);
    Enum<FillMethod>("Engine.UI.FillMethod")
        .Value("Horizontal", FillMethod::Horizontal)
        .Value("Vertical", FillMethod::Vertical)
        .Value("Radial90", FillMethod::Radial90)
        .Value("Radial180", FillMethod::Radial180)
        .Value("Radial360", FillMethod::Radial360);
    // The nine names join a row (Upper, Middle, Lower) with a column (Left, Center, Right).
    // GridCorner below reuses four of these strings for values of its own, so the two enums are
    // not interchangeable even where the text agrees.
    Enum<TextAnchor>("Engine.UI.TextAnchor")
        .Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
    // Overflow is a value here and in VerticalWrapMode. The two lists belong to separate enums,
    // and each string is tied to the value of its own enum, so the pair must not be folded into
    // one.
    Enum<HorizontalWrapMode>("Engine.UI.HorizontalWrapMode")
        .Value("Wrap", HorizontalWrapMode::Wrap)
        .Value("Overflow", HorizontalWrapMode::Overflow);
    Enum<VerticalWrapMode>("Engine.UI.VerticalWrapMode")
        .Value("Truncate", VerticalWrapMode::Truncate)
        .Value("Overflow", VerticalWrapMode::Overflow);
    Enum<Transition>("Engine.UI.Transition")
        .Value("None", Transition::None)
        .Value("ColorTint", Transition::ColorTint);
    Enum<SliderDirection>("Engine.UI.SliderDirection")
        .Value("LeftToRight", SliderDirection::LeftToRight)
        .Value("RightToLeft", SliderDirection::RightToLeft)
        .Value("BottomToTop", SliderDirection::BottomToTop)
        .Value("TopToBottom", SliderDirection::TopToBottom);
    Enum<MovementType>("Engine.UI.MovementType")
        .Value("Unrestricted", MovementType::Unrestricted)
        .Value("Elastic", MovementType::Elastic)
        .Value("Clamped", MovementType::Clamped);
    Enum<ContentType>("Engine.UI.ContentType")
        .Value("Standard", ContentType::Standard)
        .Value("IntegerNumber", ContentType::IntegerNumber)
        .Value("Password", ContentType::Password)
        .Value("Pin", ContentType::Pin);
    Enum<LineType>("Engine.UI.LineType")
        .Value("SingleLine", LineType::SingleLine)
        .Value("MultiLineNewline", LineType::MultiLineNewline);
    Enum<GridCorner>("Engine.UI.GridCorner")
        .Value("UpperLeft", GridCorner::UpperLeft)
        .Value("UpperRight", GridCorner::UpperRight)
        .Value("LowerLeft", GridCorner::LowerLeft)
        .Value("LowerRight", GridCorner::LowerRight);
    // Horizontal and Vertical are also names in FillMethod; here they are bound to the GridAxis
    // values, which need not have the same numbers.
    Enum<GridAxis>("Engine.UI.GridAxis")
        .Value("Horizontal", GridAxis::Horizontal)
        .Value("Vertical", GridAxis::Vertical);
    Enum<GridConstraint>("Engine.UI.GridConstraint")
        .Value("Flexible", GridConstraint::Flexible)
        .Value("FixedColumnCount", GridConstraint::FixedColumnCount)
        .Value("FixedRowCount", GridConstraint::FixedRowCount);
}

// These two are registered without a base type, unlike the component classes further down, which
// name theirs as the second template argument. They are plain groups of values, bound straight to
// their data members with no setter in between.
ENGINE_REFLECT(UIRecords) {
    Class<RectOffset>("Engine.UI.RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
    Class<ColorBlock>("Engine.UI.ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

// The second template argument names the C++ base, and each class lists only what it adds itself.
// Canvas stands on Renderer while the others in this block stand on Behaviour, so a change of base
// class in a header has to be repeated here.
ENGINE_REFLECT(UICanvas) {
    Class<Canvas, Renderer>("Engine.UI.Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("overrideSorting", &Canvas::overrideSorting);
    // All five settings are bound as data members, so a write through reflection only stores the
    // value and runs no code of the scaler. A setting that must react to a change would need a
    // Property with a setter instead.
    Class<CanvasScaler, Behaviour>("Engine.UI.CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    Class<CanvasGroup, Behaviour>("Engine.UI.CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // RectMask2D and the raycaster below it are registered with no members of their own. The entry
    // still matters, because it ties the type to its name and its base; without it data could not
    // refer to the component by that name.
    Class<RectMask2D, Behaviour>("Engine.UI.RectMask2D");
    Class<GraphicRaycaster, Behaviour>("Engine.UI.GraphicRaycaster");
    Class<EventSystem, Behaviour>("Engine.UI.EventSystem")
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Field("touchMode", &EventSystem::touchMode);
}

// Two kinds of binding meet in this block. A Property goes through a getter and a setter, so a
// write also runs whatever else the setter does, while a Field points at the data member and
// bypasses such code. Binding a value that has a setter as a Field would skip that work.
ENGINE_REFLECT(UIGraphics) {
    // The colour and the raycast flag are registered once here, on the base. Image, RawImage and
    // Text name Graphic as their base and do not list them again.
    Class<Graphic, Behaviour>("Engine.UI.Graphic")
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Field("raycastTarget", &Graphic::raycastTarget);
    // Registered as the base that VisibleCharacterLimit names below. It carries no members and is
    // marked NoFactory, as is LayoutGroup, the other class here that serves as a base for concrete
    // components.
    Class<BaseMeshEffect, Behaviour>("Engine.UI.BaseMeshEffect").NoFactory();
    // Every value of an image is bound through its setter, none as a bare member, so writes from
    // data take the same path as calls from code. UITween::Fill uses that path too: it reads
    // fillAmount and writes with SetFillAmount.
    Class<Image, Graphic>("Engine.UI.Image")
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Property("type", &Image::type, &Image::SetType)
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
        .Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter)
        .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
        .Property("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier,
                  &Image::SetPixelsPerUnitMultiplier)
        .Method("SetNativeSize", &Image::SetNativeSize);
    // SetNativeSize is registered here as well as on Image, since each class has its own function
    // and Graphic registers none that they could share.
    Class<RawImage, Graphic>("Engine.UI.RawImage")
        .Property("texture", &RawImage::texture, &RawImage::SetTexture)
        .Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect)
        .Method("SetNativeSize", &RawImage::SetNativeSize);
    // The "text" property writes through SetText, the same setter that the text tween calls at
    // each step, so loaded and animated texts are handled alike.
    Class<Text, Graphic>("Engine.UI.Text")
        .Property("text", &Text::text, &Text::SetText)
        .Property("font", &Text::font, &Text::SetFont)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    Class<VisibleCharacterLimit, BaseMeshEffect>("Engine.UI.VisibleCharacterLimit")
        .Property("visibleCharacterCount", &VisibleCharacterLimit::visibleCharacterCount,
                  &VisibleCharacterLimit::SetVisibleCharacterCount);
}

ENGINE_REFLECT(UIWidgets) {
    // Only interactable has a setter to run; the target graphic, transition and colours are stored
    // directly. Button, Toggle, Slider and InputField build on this entry and add just their own
    // members.
    Class<Selectable, Behaviour>("Engine.UI.Selectable")
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors);
    // The registered name and the member differ: "onClick" in data fills onClickBound. Keep the
    // string when renaming the member. Press is registered as a Method, so it can be reached by
    // name and not only from C++.
    Class<Button, Selectable>("Engine.UI.Button")
        .Field("onClick", &Button::onClickBound)
        .Method("Press", &Button::Press);
    // As with the button, "onValueChanged" is bound to a member with another name,
    // onValueChangedBound. The isOn property writes through SetIsOnWithoutNotify, so filling a
    // toggle from data is kept apart from a change that listeners should hear of; swapping in a
    // notifying setter would change what loading does.
    Class<Toggle, Selectable>("Engine.UI.Toggle")
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChangedBound)
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
    Class<ToggleGroup, Behaviour>("Engine.UI.ToggleGroup")
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // The value is written with the setter that does not notify, as for the toggle. It is listed
    // after minValue, maxValue and wholeNumbers; keep it there, so that wherever members are
    // applied in listed order the range is in place before the value.
    Class<Slider, Selectable>("Engine.UI.Slider")
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
    // The text follows the content type, line type and character limit for the same reason as the
    // slider's value, and it too is written through a setter that does not notify.
    Class<InputField, Selectable>("Engine.UI.InputField")
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("contentType", &InputField::contentType)
        .Field("lineType", &InputField::lineType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("asteriskChar", &InputField::asteriskChar)
        .Property("text", &InputField::text, &InputField::SetTextWithoutNotify);
    // Bound entirely as data members, so writing one of these settings runs no scroll code at that
    // moment; the component has to read the new value by itself.
    Class<ScrollRect, Behaviour>("Engine.UI.ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
    // The padding is three separate numbers here, with no entry for the right side, whereas
    // LayoutGroup registers a single padding member. Data for one cannot be copied to the other as
    // it stands.
    Class<RecyclingGridList, Behaviour>("Engine.UI.RecyclingGridList")
        .Field("itemTemplate", &RecyclingGridList::itemTemplate)
        .Field("columns", &RecyclingGridList::columns)
        .Field("cellSize", &RecyclingGridList::cellSize)
        .Field("spacing", &RecyclingGridList::spacing)
        .Field("paddingTop", &RecyclingGridList::paddingTop)
        .Field("paddingLeft", &RecyclingGridList::paddingLeft)
        .Field("paddingBottom", &RecyclingGridList::paddingBottom)
        .Field("extraRows", &RecyclingGridList::extraRows);
}

ENGINE_REFLECT(UILayout) {
    // The size members end in Value in C++ but are registered without it: "minWidth" is bound to
    // minWidthValue, and so on for the six sizes. Only ignoreLayout has the same name on both
    // sides.
    Class<LayoutElement, Behaviour>("Engine.UI.LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidthValue)
        .Field("minHeight", &LayoutElement::minHeightValue)
        .Field("preferredWidth", &LayoutElement::preferredWidthValue)
        .Field("preferredHeight", &LayoutElement::preferredHeightValue)
        .Field("flexibleWidth", &LayoutElement::flexibleWidthValue)
        .Field("flexibleHeight", &LayoutElement::flexibleHeightValue);
    // Padding and child alignment are registered once for the grid and the vertical group. The
    // base is marked NoFactory; the two groups below it are not.
    Class<LayoutGroup, Behaviour>("Engine.UI.LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .NoFactory();
    // Spacing is registered here and again on VerticalLayoutGroup rather than on the base, as each
    // group has a member of its own by that name.
    Class<GridLayoutGroup, LayoutGroup>("Engine.UI.GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    // Control of child size has a flag for each direction, while forced expansion is registered
    // for the width alone.
    Class<VerticalLayoutGroup, LayoutGroup>("Engine.UI.VerticalLayoutGroup")
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth);
}

}  // namespace Engine::UI
