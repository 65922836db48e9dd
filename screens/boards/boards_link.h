// Joins the boards to the code that opens them before they exist in its library layer: the
// client's key chest, gift box and shop-refresh seams, and the screens' seams of the HUD and the
// level-complete dialog.
#pragma once

namespace Boards {

/// Fills the seams with the boards' own operations; a seam that is filled already is kept.
void LinkBoards();

}  // namespace Boards
