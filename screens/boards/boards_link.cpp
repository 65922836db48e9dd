#include "screens/boards/boards_link.h"

#include "client/client_seams.h"
#include "screens/boards/big_reward_board.h"
#include "screens/boards/double_coin_board.h"
#include "screens/boards/new_park_board.h"
#include "screens/boards/reward_board.h"
#include "screens/screen_seams.h"
#include "screens/shop/personal_board.h"

namespace Boards {

void LinkBoards() {
    using GameClient::Seams;
    Seams::ShowRewardBoard = [] { RewardBoard::Show(); };
    Seams::ShowBigRewardBoard = [] { BigRewardBoard::Show(); };
    Seams::RefreshShopImages = [] {
        if (PersonalBoard* shop = PersonalBoard::Ins()) shop->RefreshImg();
    };
    Screens::ScreenSeams::ShowPersonalBoard = [] { PersonalBoard::Show(); };
    Screens::ScreenSeams::ShowDoubleCoinBoard = [](int coins) { DoubleCoinBoard::Show(coins); };
    Screens::ScreenSeams::ShowNewParkBoard = [] { NewParkBoard::Show(); };
}

}  // namespace Boards
