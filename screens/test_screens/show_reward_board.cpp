/*
 * Runs a reward page whose widgets are bound by path when it wakes, animated when it is shown and
 * stopped when it closes. OnUIShow starts the light's endless turn, one growth of the button and
 * the banner ad; OnUIClose ends the turn and hides the banner, so whatever is added to one needs
 * its counterpart in the other.
 */
#include "screens/test_screens/show_reward_board.h"

#include "client/game_module.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/widget_binder.h"
#include "engine/tween/tween.h"
#include "screens/boot/mod_menu.h"

namespace {

// Built once, on first use, and shared by all instances: it holds member pointers and paths, not
// objects, and Awake passes in the instance to fill.
const Engine::WidgetTable<ShowRewardBoard>& Widgets() {
    static const Engine::WidgetTable<ShowRewardBoard> table =
        Engine::WidgetTable<ShowRewardBoard>()
            .Add("imgLight", &ShowRewardBoard::imgLight, "Content/imgLight")
            .Add("imgLider", &ShowRewardBoard::imgLider, "Content/imgLider")
            .Add("txtTitle", &ShowRewardBoard::txtTitle, "Content/imgLider/txtTitle")
            .Add("imgParkItem", &ShowRewardBoard::imgParkItem, "Content/imgParkItem")
            .Add("btnGetReward", &ShowRewardBoard::btnGetReward, "Content/btnGetReward");
    return table;
}

}  // namespace

void ShowRewardBoard::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->Cover(std::vector<std::string>{ITEM_NAME}, false);
}

void ShowRewardBoard::Awake() {
    UIBehaviour::Awake();
    Widgets().Bind(*this);
}

void ShowRewardBoard::OnUIShow(const ZUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    if (imgLight) {
        // A full turn ends where it began, so the mode has to allow going the whole way round.
        // Linear easing keeps 36 degrees per second across the seam between two turns; another
        // curve would make the light falter every ten seconds.
        Engine::Tween::LocalRotate(imgLight->transform(), Engine::Vector3(0, 0, 360), 10.0f,
                                   Engine::RotateMode::Beyond360)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1);
    }
    if (btnGetReward) {
        Engine::Sequence grow = Engine::Sequence::Create();
        // Grows from whatever scale the button has to 1, between the second and third second after
        // the show.
        grow.Append(Engine::Tween::Scale(btnGetReward->transform(), 1.0f, 1.0f)
                        .SetEase(Engine::Ease::Linear));
        grow.SetDelay(2.0f);
        grow.SetTarget(*this);
        // A pooled showcase opens again: one listener, not one per show.
        btnGetReward->onClick.RemoveListener(this, &ShowRewardBoard::OnGetRewardBtnClick);
        btnGetReward->onClick.AddListener(this, &ShowRewardBoard::OnGetRewardBtnClick);
    }
    GameClient::GameModule::Ads_ShowBannerAds();
}

void ShowRewardBoard::OnUIClose() {
    UIBehaviour::OnUIClose();
    // The turn loops without end, so nothing but this call stops it on close.
    if (imgLight) Engine::Tween::KillTweensOf(imgLight->transform());
    GameClient::GameModule::Ads_HideBannerAds();
}

void ShowRewardBoard::OnGetRewardBtnClick() {}

void ShowRewardBoard::OnNotNowBtnClick() {
    if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

ENGINE_REFLECT(ShowRewardBoard) {
    Engine::Class<ShowRewardBoard, ZUI::UIBehaviour>("ShowRewardBoard")
        .Method("OnGetRewardBtnClick", &ShowRewardBoard::OnGetRewardBtnClick)
        .Method("OnNotNowBtnClick", &ShowRewardBoard::OnNotNowBtnClick);
}
