#include "screens/boards/boards_link.h"

#include "client/client_seams.h"
#include "screens/boards/big_reward_board.h"
#include "screens/boards/reward_board.h"
#include "screens/shop/personal_board.h"

namespace Boards {

void LinkBoards() {
    using GameClient::Seams;
    Seams::ShowRewardBoard = [] { RewardBoard::Show(); };
    Seams::ShowBigRewardBoard = [] { BigRewardBoard::Show(); };
    Seams::RefreshShopImages = [] {
        if (PersonalBoard* shop = PersonalBoard::Ins()) shop->RefreshImg();
    };
}

}  // namespace Boards
