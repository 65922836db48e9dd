// Joins the client layer to the screens: the toast, and the UI operations the reward and shop
// cells use (the atlas's sprites, images, texts, buttons). Called once at start-up, beside
// `LinkAudio`, before the client is made.
#pragma once

namespace Screens {

/// Fills the client's screen seams: `ShowTip` with `CommonTip::Show`, and `LoadSprite`,
/// `SetImageSprite`, `SetText`, `SetInteractable` with the UI toolkit's operations; and the level
/// controller's `ShowGamePassDialog` with `GamePassDialog::Show`.
void LinkScreens();

}  // namespace Screens
