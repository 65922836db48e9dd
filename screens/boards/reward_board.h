// The key chest: nine face-down prizes, each opened with one key. Out of keys, the board offers a
// rewarded video that refills the keys; once the keys of the second video are spent it closes
// itself a second later. Opened on the menu stack after a level pass (or by the rewards module)
// while the player holds three keys.
#pragma once

#include <array>
#include <vector>

#include "client/client_event.h"
#include "client/reward_type.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "ui/stack/ui_behaviour.h"

namespace Engine {
class RectTransform;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

class RewardBoard : public ZUI::UIBehaviour {
public:
    /// The prizes as the rewards module gives them; emptied by the shuffle.
    std::vector<GameClient::RewardItemData> rowList;
    /// The same prizes in shuffled order; one cell per entry.
    std::vector<GameClient::RewardItemData> randomList;
    /// Rewarded videos completed on this board.
    int getRewardTimes = 0;
    /// Set once the closing routine has started.
    bool isExiting = false;

    Engine::Ref<Engine::RectTransform> gGroupRewardsView;
    Engine::Ref<Engine::UI::Text> txtCoinCount;
    Engine::Ref<Engine::UI::Image> imgKeyIcon1;
    Engine::Ref<Engine::UI::Image> imgKeyIcon2;
    Engine::Ref<Engine::UI::Image> imgKeyIcon3;
    /// The out-of-keys panel with the video offer, hidden by scale 0.
    Engine::Ref<Engine::UI::Image> imgShadow;
    Engine::Ref<Engine::UI::Button> btnGetReward;
    Engine::Ref<Engine::UI::Button> btnNotNow;

    /// Opens the board over the current page of the menu stack.
    static void Show();
    /// The items in uniformly random order; `items` ends empty.
    static std::vector<GameClient::RewardItemData> RandomList(
        std::vector<GameClient::RewardItemData>& items);

    void RefreshCoinCount();
    void RefreshKeyCount();
    /// The video offer: three keys for a watched video.
    void WatchAds();
    /// The closing routine: once, 1 s of game time, then the board closes.
    Engine::Routine Back();

    void OnUIClose() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRefreshEvent(const GameClient::ClientEvent&, const GameClient::EventArgs&);
    void OnVideoWatched();
    /// The remote while the offer covers the prizes: the prizes out of its reach and the focus
    /// on the offer; once it goes, the prizes back and the focus on the first one still closed.
    void FocusOffer(bool shown);
    void PlaceFocus();
    std::array<Engine::Tween, 3> pulses_;
    bool offerShown_ = false;
};
