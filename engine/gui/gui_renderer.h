// Drawing the immediate-mode GUI in the window: the pass's items become one screen-pixel pass of
// the draw list (button boxes, then the text in the current UI font), executed by the installed
// back end right after the pass closes, over the frame the cameras drew. Headless runs (the null
// back end) skip it: they keep the GUI's own list, which is all their hit tests need.
#pragma once

#include <vector>

#include "engine/gui/gui.h"

namespace Engine {

class Application;
struct CameraPass;

namespace GuiRenderer {

/// The pass for a screen of `width` × `height` pixels: boxes first, then glyphs, in item order.
void BuildPass(const std::vector<GuiDrawCommand>& commands, int width, int height, CameraPass& out);
/// Draws each closed pass with the installed back end unless it is the null one (GuiEnd slot,
/// after the pass closes). Also installs the GUI pass itself.
void Install(Application& app);

}  // namespace GuiRenderer
}  // namespace Engine
