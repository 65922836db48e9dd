/*
 * Every way of changing the text, from code or from typing, goes through Set, which filters the
 * characters, stores what is kept, refreshes the label and then tells listeners. An edit starts in
 * ActivateInputField and ends in DeactivateInputField, which raises onEndEdit, or in OnDisable.
 * Between them Update gathers one frame's input into a copy of the text and hands it to Set once.
 * The focused_ flag guards each of these steps, so a field not being edited ignores input.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"

namespace Engine::UI {

namespace {

// Byte offsets of each code point.
std::vector<std::size_t> CodePointStarts(const std::string& s) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    return out;
}

// `first` means that nothing has been kept yet, not that this is the first character typed, so
// "a-5" becomes "-5" while "1-5" becomes "15".
bool Accepts(ContentType type, char32_t c, bool first) {
    switch (type) {
        case ContentType::IntegerNumber:
            return (c >= U'0' && c <= U'9') || (first && c == U'-');
        case ContentType::Pin:
            return c >= U'0' && c <= U'9';
        default:
            return c >= 0x20 || c == U'\n';
    }
}

}  // namespace

void InputField::SetText(std::string t) {
    Set(std::move(t), true);
}
void InputField::SetTextWithoutNotify(std::string t) {
    Set(std::move(t), false);
}

void InputField::Set(std::string t, bool notify) {
    // Keep the characters the content type allows, up to the limit.
    std::string kept;
    int count = 0;
    const auto starts = CodePointStarts(t);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t b = starts[k], e = k + 1 < starts.size() ? starts[k + 1] : t.size();
        const std::u32string cp = DecodeUtf8(std::string_view(t).substr(b, e - b));
        // A piece that decodes to nothing becomes 0, which no content type accepts, so it is
        // dropped.
        const char32_t c = cp.empty() ? 0 : cp[0];
        if (c == U'\n' && lineType == LineType::SingleLine) continue;
        if (!Accepts(contentType, c, count == 0)) continue;
        // Tested after the filters, so refused characters use up none of the limit: "1a2b3" as a
        // Pin limited to 2 gives "12".
        if (characterLimit > 0 && count >= characterLimit) break;
        kept.append(t, b, e - b);
        ++count;
    }
    // Unchanged text raises no event, but the label is still refreshed because the content type or
    // mask may have changed.
    if (kept == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(kept);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

std::string InputField::displayedText() const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin) return text_;
    std::string out;
    // Counts code points rather than bytes, so a two-byte letter shows as one mask.
    for (std::size_t n = CodePointStarts(text_).size(); n > 0; --n)
        out += asteriskChar;
    return out;
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) t->SetText(displayedText());
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    focused_ = true;
    Select();  // the field edited before ends here, switching text input off
    PlaceTextInput();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a deselection that follows finds the edit over and onEndEdit is
    // not raised twice.
    focused_ = false;
    Input::SetTextInputActive(false);
    onEndEdit.Invoke(text_);
}

Rect InputField::screenRect() {
    RectTransform* rt = sceneObject().rectTransform();
    if (!rt) return Rect();
    Canvas* canvas = GetComponentInParent<Canvas>();
    const Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    // Starts inverted so that the first corner sets both bounds; a rotated field gives the upright
    // box around its corners.
    Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    for (const Vector3& w : RectLayout::WorldCorners(*rt)) {
        const Vector2 p = RectLayout::WorldToScreenPoint(camera, w);
        lo = Vector2::Min(lo, p), hi = Vector2::Max(hi, p);
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

void InputField::PlaceTextInput() {
    Input::SetTextInputActive(true, screenRect());
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Only a field being edited switches text input off, so disabling an idle one does not cut off
    // another field's edit.
    if (focused_) Input::SetTextInputActive(false);
    focused_ = false;
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    PlaceTextInput();  // the field may have moved (a scroll, a keyboard inset)
    std::string next = text_;
    // Backspace is applied before the typed text: "abc" with Backspace and "d" in one frame gives
    // "abd".
    if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
        const auto starts = CodePointStarts(next);
        next.erase(starts.back());
    }
    next += Input::inputString();
    const bool enter =
        Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    if (enter && lineType == LineType::MultiLineNewline) next += "\n";
    if (next != text_) Set(std::move(next), true);
    // Comes after Set so that onEndEdit receives this frame's characters too. The selection is
    // cleared only if it is still this object, since a listener may have moved it.
    if (enter && lineType == LineType::SingleLine) {
        DeactivateInputField();
        if (auto* es = EventSystem::current();
            es && es->currentSelectedGameObject() == &sceneObject())
            es->SetSelectedGameObject(nullptr);
    }
}

}  // namespace Engine::UI
