// Joins the boards to the client code that opens them from below the screens' layer: the key
// chest, the gift box and the shop's refresh.
#pragma once

namespace Boards {

/// Fills the client's seams with the boards' own operations.
void LinkBoards();

}  // namespace Boards
