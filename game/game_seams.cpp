/*
 * After Reset, Call does nothing, ClientExists answers false and CarIndex answers 1.
 */
#include "game/game_seams.h"

namespace Game {

void GameSeams::Reset() {
    HasClient = {};
    GetTempCoin = {};
    GetTempKey = {};
    ResetTempCoin = {};
    ResetTempKey = {};
    NowCarIndex = {};
    PlaySound = {};
    Vibrate = {};
    ShowGamePassDialog = {};
}

}  // namespace Game
