// Joins the client layer and the level controller to the screens: the toast, the level-complete
// dialog, and the UI operations the reward and shop cells use (the atlas's sprites, images,
// texts, buttons). Called once at start-up, beside `LinkAudio`, before the client is made.
#pragma once

namespace Screens {

/// Fills the screen seams: the level's win opens `GamePassDialog`, `ShowTip` is
/// `CommonTip::Show`, and `LoadSprite`,
/// `SetImageSprite`, `SetText`, `SetInteractable` with the UI toolkit's operations.
void LinkScreens();

}  // namespace Screens
