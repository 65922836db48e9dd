/*
 * Puts closures that open the boards or refresh the shop into the function slots that lower layers
 * call, so those layers need not include any board.
 */
#include "screens/boards/boards_link.h"

#include <utility>

#include "client/client_seams.h"
#include "screens/boards/big_reward_board.h"
#include "screens/boards/double_coin_board.h"
#include "screens/boards/new_park_board.h"
#include "screens/boards/reward_board.h"
#include "screens/screen_seams.h"
#include "screens/shop/personal_board.h"

namespace Boards {

namespace {

// A seam already filled (by a test's recorder) is left as it is.
template <class Fn, class Op>
void Fill(Fn& seam, Op op) {
    if (!seam) seam = std::move(op);
}

}  // namespace

void LinkBoards() {
    using GameClient::Seams;
    using Screens::ScreenSeams;
    Fill(Seams::ShowRewardBoard, [] { RewardBoard::Show(); });
    Fill(Seams::ShowBigRewardBoard, [] { BigRewardBoard::Show(); });
    // The shop is looked up on each call and not when the seam is filled, so a refresh while Ins()
    // gives null does nothing.
    Fill(Seams::RefreshShopImages, [] {
        if (PersonalBoard* shop = PersonalBoard::Ins()) shop->RefreshImg();
    });
    Fill(ScreenSeams::ShowPersonalBoard, [] { PersonalBoard::Show(); });
    Fill(ScreenSeams::ShowDoubleCoinBoard, [](int coins) { DoubleCoinBoard::Show(coins); });
    Fill(ScreenSeams::ShowNewParkBoard, [] { NewParkBoard::Show(); });
}

}  // namespace Boards
