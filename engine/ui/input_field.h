// Input fields: a line (or lines) of text typed by the player. A click selects and activates
// the field; while it is being edited it takes the frame's committed text (keyboard or input
// method), Backspace removes the last character, and Return ends a single-line edit (as does
// selecting something else). While the field is edited the platform's text input is on, with
// the field's screen rect given for the input method's candidate window (kept up to date as
// the field moves); it goes off when the edit ends. The text component shows the text, or one
// `asteriskChar` per character for passwords; the placeholder shows while the text is empty.
#pragma once

#include <string>

#include "engine/ui/selectable.h"

namespace Engine::UI {

class Text;

enum class ContentType { Standard, IntegerNumber, Password, Pin };
enum class LineType { SingleLine, MultiLineNewline };

class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    /// Characters (code points) at most; 0: no limit.
    int characterLimit = 0;
    std::string asteriskChar = "*";
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text (cut to the limit and the content type); listeners hear of a change.
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    /// Whether the field is being edited.
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    /// What the text component shows.
    std::string displayedText() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnDeselect() override;
    std::string TypeName() const override { return "InputField"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string t, bool notify);
    void UpdateLabel();
    /// Tells the input module where the field is on the screen (text input on).
    void PlaceTextInput();
    /// The field's rect in screen pixels (origin bottom left).
    Rect screenRect();
    std::string text_;
    bool focused_ = false;
};

}  // namespace Engine::UI
