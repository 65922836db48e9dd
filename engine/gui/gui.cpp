/*
 * Records labels and buttons into a draw list while a pass is open and works out button clicks as
 * it records. BeginPass samples the pointer and looks up the hovered button in the finished list
 * `last`; Button compares its own id with that result and appends to `current`, and EndPass swaps
 * the two lists. The GuiLayout functions keep a stack of groups, turn text sizes into rects at the
 * innermost group's cursor and pass those to the Gui functions. Everything shares the one GuiState
 * behind S().
 */
#include "engine/gui/gui.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace Engine {
namespace {

constexpr const char* kSlotName = "Gui";

// One open area or vertical group. `area` tells the two apart, so that EndArea and EndVertical can
// refuse to close the wrong kind.
struct Group {
    Vector2 origin;
    float cursorY = 0;  // where the next control goes
    float width = 0;    // widest control so far
    bool area = false;
    // Set by Place but not by Space: a vertical group holding nothing but gaps takes no room in
    // its parent.
    bool any = false;
};

struct GuiState {
    bool inPass = false;
    std::vector<GuiDrawCommand> current, last;
    std::vector<Group> groups;
    std::map<std::string, int, std::less<>> seen;  // button texts of this pass
    // 0 stands for no button, and ButtonId never returns it. activeId has to outlive the pass of
    // the press, because the click is decided in the pass of the release.
    std::uint64_t hoverId = 0, activeId = 0;
    Vector2 pointer;
    bool pointerDown = false, pointerUp = false, pointerHeld = false;
};

GuiState& S() {
    static GuiState state;
    return state;
}

void RequirePass(const char* what) {
    if (!S().inPass) {
        throw std::logic_error(std::string("GUI ") + what +
                               " outside the GUI pass: draw GUI only from OnGUI");
    }
}

// Counts its own calls, so it must run exactly once per button in a pass: the second "OK" gets
// occurrence 1 and so a different id from the first. Adding an "OK" ahead of them shifts the ids
// of those that follow.
std::uint64_t ButtonId(std::string_view text) {
    GuiState& s = S();
    auto it = s.seen.find(text);
    if (it == s.seen.end()) it = s.seen.emplace(std::string(text), 0).first;
    const int occurrence = it->second++;
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the text, then the occurrence
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= static_cast<std::uint64_t>(occurrence) + 0x9E3779B97F4A7C15ull;
    h *= 1099511628211ull;
    return h == 0 ? 1 : h;
}

// Advances of the current UI font (the one the window draws the text with), so layout and hit
// tests are the same headless and in the window.
Vector2 FontMeasure(std::string_view text, int fontSize) {
    const int size = std::max(fontSize, 0);
    const std::shared_ptr<const UI::Font> font = UI::Font::Current();
    float line = 0, widest = 0;
    int lines = 1;
    for (char32_t c : UI::DecodeUtf8(text)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += font->GetGlyph(c, size).advance;
    }
    // The last line has no newline to close it, hence the final max. At size 14 with the
    // fixed-metrics font, "ab\nabcd" gives 28 by 28; empty text is 0 wide but still one line high.
    return {std::max(widest, line), std::ceil(font->LineHeight(size)) * static_cast<float>(lines)};
}

// Takes the next slot of the innermost group. Two controls 22 high in a group starting at 0 land
// at 0 and 26, leaving the cursor at 52, one spacing past the last.
Rect Place(float width, float height) {
    Group& g = S().groups.back();
    const Rect r(g.origin.x, g.cursorY, width, height);
    g.cursorY += height + GuiLayout::kSpacing;
    g.width = std::max(g.width, width);
    g.any = true;
    return r;
}

Vector2 ControlSize(std::string_view text, const GuiStyle& style, float width, float height) {
    const Vector2 t = Gui::MeasureText(text, style.fontSize);
    return {width > 0 ? width : t.x + 2 * GuiLayout::kPaddingX,
            height > 0 ? height : t.y + 2 * GuiLayout::kPaddingY};
}

}  // namespace

namespace Gui {

void Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    RequirePass("label");
    GuiDrawCommand c;
    c.kind = GuiDrawCommand::Kind::Label;
    c.rect = rect;
    c.text = std::string(text);
    c.style = style;
    S().current.push_back(std::move(c));
}

bool Button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    RequirePass("button");
    GuiState& s = S();
    GuiDrawCommand c;
    c.kind = GuiDrawCommand::Kind::Button;
    c.rect = rect;
    c.text = std::string(text);
    c.style = style;
    c.id = ButtonId(text);
    c.hover = s.hoverId == c.id;
    c.pressed = s.activeId == c.id && c.hover && (s.pointerHeld || s.pointerDown);
    // Needs the id stored at the press and the hover of this pass, so dragging off the button
    // before letting go cancels the click.
    const bool clicked = s.pointerUp && s.activeId == c.id && c.hover;
    s.current.push_back(std::move(c));
    return clicked;
}

Vector2 MeasureText(std::string_view text, int fontSize) {
    return FontMeasure(text, fontSize);
}

const std::vector<GuiDrawCommand>& DrawList() {
    return S().inPass ? S().current : S().last;
}

bool InPass() {
    return S().inPass;
}

void BeginPass() {
    GuiState& s = S();
    // A pass still open here is closed first, so its items become `last` and are the ones
    // hit-tested below.
    if (s.inPass) EndPass();
    const Vector2 p = Input::pointerPosition();
    s.pointer = {p.x, static_cast<float>(Screen::Height()) - p.y};
    s.pointerDown = Input::GetPointerDown();
    s.pointerUp = Input::GetPointerUp();
    s.pointerHeld = Input::GetPointer();
    // The topmost button of the last pass under the pointer.
    s.hoverId = 0;
    for (auto it = s.last.rbegin(); it != s.last.rend(); ++it) {
        if (it->kind == GuiDrawCommand::Kind::Button && it->rect.Contains(s.pointer)) {
            s.hoverId = it->id;
            break;
        }
    }
    // Pressing on empty space stores 0, so sliding onto a button afterwards and releasing there
    // clicks nothing.
    if (s.pointerDown) s.activeId = s.hoverId;
    s.current.clear();
    s.seen.clear();
    // The bottom group is the whole screen. It lets Place and Space use back() without a check,
    // and the size tests in EndArea and EndVertical keep it from being popped.
    s.groups.assign(1, Group{{0, 0}, 0, 0, true, false});
    s.inPass = true;
}

void EndPass() {
    GuiState& s = S();
    if (!s.inPass) return;
    if (s.groups.size() > 1) {
        Log::Error("GUI groups left open at the end of the pass: " +
                   std::to_string(s.groups.size() - 1));
    }
    // Only cleared after the buttons have run, since Button needs activeId in the release pass.
    // The second test also drops a press whose release was not seen.
    if (s.pointerUp || !s.pointerHeld) s.activeId = 0;
    s.last.swap(s.current);
    s.current.clear();
    s.groups.clear();
    s.inPass = false;
}

void Install(Application& app) {
    const auto names = app.SlotNames(FrameSlot::GuiBegin);
    if (std::find(names.begin(), names.end(), kSlotName) != names.end()) return;
    app.AddToSlot(FrameSlot::GuiBegin, kSlotName, [] { BeginPass(); });
    app.AddToSlot(FrameSlot::GuiEnd, kSlotName, [] { EndPass(); });
}

void Reset() {
    GuiState& s = S();
    s = GuiState{};
}

}  // namespace Gui

namespace GuiLayout {

void BeginArea(const Rect& rect) {
    RequirePass("area");
    S().groups.push_back(Group{rect.position(), rect.y, 0, true, false});
}

void EndArea() {
    RequirePass("area");
    auto& groups = S().groups;
    if (groups.size() < 2 || !groups.back().area) {
        throw std::logic_error("GuiLayout::EndArea without a matching BeginArea");
    }
    groups.pop_back();
}

void BeginVertical() {
    RequirePass("group");
    const Group& parent = S().groups.back();
    // The temporary Group is complete before push_back may reallocate the stack; `parent` must not
    // be used after this line.
    S().groups.push_back(Group{{parent.origin.x, parent.cursorY}, parent.cursorY, 0, false, false});
}

void EndVertical() {
    RequirePass("group");
    auto& groups = S().groups;
    if (groups.size() < 2 || groups.back().area) {
        throw std::logic_error("GuiLayout::EndVertical without a matching BeginVertical");
    }
    const Group g = groups.back();
    groups.pop_back();
    // The cursor sits one spacing past the last control, so that gap is taken off. With origin 10
    // and two controls 22 high it stands at 62, giving a height of 48.
    if (g.any) Place(g.width, g.cursorY - GuiLayout::kSpacing - g.origin.y);
}

void Label(std::string_view text, const GuiStyle& style, float width, float height) {
    RequirePass("label");
    const Vector2 size = ControlSize(text, style, width, height);
    Gui::Label(Place(size.x, size.y), text, style);
}

bool Button(std::string_view text, const GuiStyle& style, float width, float height) {
    RequirePass("button");
    const Vector2 size = ControlSize(text, style, width, height);
    return Gui::Button(Place(size.x, size.y), text, style);
}

void Space(float pixels) {
    RequirePass("space");
    Group& g = S().groups.back();
    g.cursorY += std::max(pixels, 0.0f);
}

}  // namespace GuiLayout

}  // namespace Engine
