// The board's state, read by the HUD, the tutorial hand and the level-complete dialog.
#pragma once

namespace Game {

enum class GameState { Init = 0, Playing = 1, End = 2, Ready = 3 };

}  // namespace Game
