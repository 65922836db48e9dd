// The immediate-mode GUI of the frame-rate display, the demo and the test screens: labels with a
// font size and a colour, buttons, and a vertical layout, in pixels with the origin at the top
// left of the screen.
//
// One pass a frame, after rendering (step 9): slot GuiBegin opens it, every behaviour's `OnGUI`
// draws into it, slot GuiEnd closes it. Calls outside the pass are programming errors
// (std::logic_error). The pass only records what to draw (`DrawList`); the window's back end
// draws that list and headless runs keep it, so hit testing and layout are the same either way.
//
// Buttons: a button is clicked when the pointer goes down on it and comes up on it again; it
// returns true in the pass of that release. Hits are tested against the previous pass's layout
// (the topmost, last drawn button wins), like the UI's events. A button keeps its identity across
// frames by its text and by how many buttons with the same text came before it in the pass.
//
// Text is measured with the current UI font, the one the window draws it with (headless runs
// have the fixed-metrics font: ASCII half the font size wide, everything else a whole one, lines
// one font size high). `GuiRenderer` (gui_renderer.h) draws the passes in the window.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"

namespace Engine {

class Application;

/// How a label or button looks.
struct GuiStyle {
    int fontSize = 14;
    Color textColor = Color::White();
};

/// One recorded item of a pass, in drawing order (later ones on top).
struct GuiDrawCommand {
    enum class Kind { Label, Button };
    Kind kind = Kind::Label;
    /// Top-left pixels.
    Rect rect;
    std::string text;
    GuiStyle style;
    /// Buttons: the pointer is over it / it is held down on it.
    bool hover = false;
    bool pressed = false;
    /// Buttons: identity across passes.
    std::uint64_t id = 0;
};

namespace Gui {

/// A label: `text` from the rect's top-left corner.
void Label(const Rect& rect, std::string_view text, const GuiStyle& style = {});
/// A button with centred text; true in the pass in which a click on it completes.
bool Button(const Rect& rect, std::string_view text, const GuiStyle& style = {});

/// Size in pixels of text at a font size ("\n" starts a new line).
Vector2 MeasureText(std::string_view text, int fontSize);

/// The items of the last completed pass (or of the open one, so far).
const std::vector<GuiDrawCommand>& DrawList();
/// Whether a pass is open.
bool InPass();

// --- the frame --------------------------------------------------------------------------------
/// Opens a pass: this frame's pointer against the last pass's layout.
void BeginPass();
/// Closes it (groups left open are closed with an error).
void EndPass();
/// Puts BeginPass and EndPass into the application's GUI slots (also done on first use).
void Install(Application& app);
/// Forgets the layout and the held button (tests).
void Reset();

}  // namespace Gui

/// Automatic layout: controls flow down from the top left of the current area, each as large as
/// its text (or as asked), with a gap between them.
namespace GuiLayout {

inline constexpr float kSpacing = 4.0f;
inline constexpr float kPaddingX = 8.0f;
inline constexpr float kPaddingY = 4.0f;

/// Controls flow inside `rect` (top-left pixels) until EndArea. The whole screen is the area
/// outside any.
void BeginArea(const Rect& rect);
void EndArea();
/// A vertical group: its controls go one under the other; the group takes the place of one
/// control in the flow around it.
void BeginVertical();
void EndVertical();
/// `width` / `height` of 0 take the text's size plus padding.
void Label(std::string_view text, const GuiStyle& style = {}, float width = 0, float height = 0);
bool Button(std::string_view text, const GuiStyle& style = {}, float width = 0, float height = 0);
/// An empty gap of `pixels` in the flow.
void Space(float pixels);

}  // namespace GuiLayout

}  // namespace Engine
