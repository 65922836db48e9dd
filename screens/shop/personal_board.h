// The cosmetics shop: three tabs (cars, car parks, background skins), each a grid of the
// catalogue's items of that kind, and a buy button that spends coins on a random item of the tab
// not owned yet. The preview shows the chosen item of the tab: the chosen car as a 3D model drawn
// by the template's own preview camera into the raw image, or the icon of the chosen car park or
// skin.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "client/client_event.h"
#include "client/reward_type.h"
#include "engine/core/routine.h"
#include "engine/scene/scene_template.h"
#include "ui/stack/ui_behaviour.h"

namespace Engine {
class Asset;
class RectTransform;
class Transform;
namespace UI {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace UI
}  // namespace Engine

namespace GameClient {
class PersonalItem;
}

class PersonalBoard : public ZUI::SingleUiBehaviour<PersonalBoard> {
public:
    /// The catalogue, taken when the board is made.
    std::vector<GameClient::PersonalItemData> list;
    /// The cells made by this board, in catalogue order.
    std::vector<Engine::Ref<GameClient::PersonalItem>> newList;
    /// The current tab.
    GameClient::RewardType nowType = GameClient::RewardType::Car;
    /// The tab buttons and their panels, in the order car, car park, skin.
    std::array<Engine::Ref<Engine::UI::Button>, 3> BtnList;
    std::array<Engine::Ref<Engine::RectTransform>, 3> TransList;

    Engine::Ref<Engine::UI::Button> btnMidBtn1;
    Engine::Ref<Engine::UI::Button> btnMidBtn2;
    Engine::Ref<Engine::UI::Button> btnMidBtn3;
    Engine::Ref<Engine::RectTransform> transCar;
    Engine::Ref<Engine::RectTransform> transPark;
    Engine::Ref<Engine::RectTransform> transBGIMG;
    Engine::Ref<Engine::RectTransform> transCarGroup;
    Engine::Ref<Engine::RectTransform> transParkGroup;
    Engine::Ref<Engine::RectTransform> transBGIMGGroup;
    Engine::Ref<Engine::UI::RawImage> rImgNowItem;
    /// The parent of the preview car model, on the preview stage.
    Engine::Ref<Engine::Transform> transbody;
    Engine::Ref<Engine::UI::Image> imgNowItemIcon;
    Engine::Ref<Engine::UI::Text> txtCoinCount;
    Engine::Ref<Engine::UI::Button> btnGetReward;
    Engine::Ref<Engine::UI::Text> txtGetTxtNum;
    Engine::Ref<Engine::UI::Button> btnClose;

    /// Opens the shop over the current page of the menu stack.
    static void Show();
    /// The typed opening hook; the shop takes no arguments.
    void OnUIShowArgs() {}

    /// Shows the chosen item of the current tab in the preview.
    void RefreshImg();
    /// Redraws the coins, the price and the buy button.
    void RefreshCoin();
    void OnCarBtnClick();
    void OnParkBtnClick();
    void OnBGBtnClick();
    void OnBuyBtnClick();

    void OnUIShow(const ZUI::UIArgs& args) override;
    void OnUIClose() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRefreshEvent(const GameClient::ClientEvent&, const GameClient::EventArgs&);
    // Held while the shop is open, so the cells and the preview share one loaded atlas.
    std::shared_ptr<const Engine::Asset> atlas_;
    void SelectTab(GameClient::RewardType type, int tab);
    Engine::Routine ShowBannerLater();
};
