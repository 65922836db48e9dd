// The new-car-park board: offers one car-park look not yet owned for a rewarded video. When every
// car park is owned no board opens: the player gets 300 coins and a tip instead.
#pragma once

#include <vector>

#include "client/reward_type.h"
#include "ui/stack/ui_behaviour.h"

namespace Engine {
namespace UI {
class Button;
class Image;
}  // namespace UI
}  // namespace Engine

class NewParkBoard : public ZUI::UIBehaviour {
public:
    static constexpr int kNoParkCoins = 300;

    /// The car parks not yet owned, filled on show.
    std::vector<GameClient::PersonalItemData> rewardList;
    /// The index in rewardList of the offered car park.
    int RandomNum = 0;

    Engine::Ref<Engine::UI::Image> imgParkIcon;
    Engine::Ref<Engine::UI::Image> imgParkItem;
    Engine::Ref<Engine::UI::Image> imgLight;
    Engine::Ref<Engine::UI::Button> btnGetReward;
    Engine::Ref<Engine::UI::Button> btnNotNow;

    /// Opens the board when a car park is left to offer; else pays 300 coins with a tip.
    static void Show();
    /// Appends the car parks not yet owned, in catalogue order.
    void ReFreshList();
    void OnGetRewardBtnClick();
    void OnNotNowBtnClick();

    void OnUIShow(const ZUI::UIArgs& args) override;
    void OnUIClose() override;

protected:
    void Awake() override;
};
