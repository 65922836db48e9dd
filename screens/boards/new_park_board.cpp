/*
 * Picks one car park the player does not own and gives it for a watched video. Show decides first
 * whether there is anything to offer, so it opens the board only with a choice left. OnUIShow then
 * fills rewardList, draws RandomNum from it and sets up the picture, the clicks and the endless
 * animations, on widgets that Awake has bound. The video answer works from a copy of the offered
 * name and closes the board last, if it still exists.
 */
#include "screens/boards/new_park_board.h"

#include <string>

#include "client/game_module.h"
#include "client/random_pick.h"
#include "client/rewards_module.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/widget_binder.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "framework/localization/localized_util.h"
#include "framework/resources/atlas.h"
#include "framework/resources/u_resources.h"
#include "screens/boards/board_support.h"
#include "screens/common/common_tip.h"

namespace {

const Engine::WidgetTable<NewParkBoard>& Widgets() {
    static const auto table =
        Engine::WidgetTable<NewParkBoard>()
            .Add("imgLight", &NewParkBoard::imgLight, "Frame/Content/imgLight")
            .Add("imgParkItem", &NewParkBoard::imgParkItem, "Frame/Content/imgParkItem")
            .Add("imgParkIcon", &NewParkBoard::imgParkIcon, "Frame/Content/imgParkItem/imgParkIcon")
            .Add("btnGetReward", &NewParkBoard::btnGetReward, "Frame/btnGetReward")
            .Add("btnNotNow", &NewParkBoard::btnNotNow, "btnNotNow");
    return table;
}

}  // namespace

void NewParkBoard::Show() {
    GameClient::RewardsModule* rewards = Boards::Rewards();
    if (rewards == nullptr) return;
    if (rewards->NotOwned(GameClient::RewardType::Park).empty()) {
        if (GameClient::GameModule* game = Boards::Game()) game->AddCoin(kNoParkCoins);
        CommonTip::Show(ZPlugin::Localization::LocalizedUtil::T("UI_NEWPARKBOARD_NOPARK"));
        return;
    }
    Boards::CoverOnMenu("UI/NewParkBoard");
}

void NewParkBoard::Awake() {
    UIBehaviour::Awake();
    Widgets().Bind(*this);
}

void NewParkBoard::ReFreshList() {
    if (GameClient::RewardsModule* rewards = Boards::Rewards()) {
        for (const auto& park : rewards->NotOwned(GameClient::RewardType::Park))
            rewardList.push_back(park);
    }
}

void NewParkBoard::OnUIShow(const ZUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    ReFreshList();
    // The guard keeps the draw away from an empty list. RandomNum is then 0 without pointing at an
    // entry, so each use checks rewardList.empty() first.
    RandomNum =
        rewardList.empty() ? 0 : static_cast<int>(GameClient::RandomPick::Index(rewardList.size()));
    if (!rewardList.empty() && imgParkIcon) {
        auto atlas = ZPlugin::Update::UResources::Load<ZPlugin::Update::Atlas>("UI");
        // The sprite name ends in the park's own index and not its place in rewardList: index 3
        // asks for Icon_Park3. When the atlas or the sprite is missing, the icon keeps the picture
        // it had.
        auto sprite =
            atlas ? atlas->GetSprite("Icon_Park" + std::to_string(rewardList[RandomNum].index))
                  : nullptr;
        if (sprite) imgParkIcon->SetSprite(sprite);
    }
    // 360 degrees look the same as 0, so Restart shows no jump, and linear easing keeps the turn
    // at 36 degrees a second.
    if (imgLight)
        Engine::Tween::LocalRotate(imgLight->transform(), {0, 0, 360}, 10,
                                   Engine::RotateMode::Beyond360)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Restart);
    Boards::OnClick(btnNotNow.Get(), [this] { OnNotNowBtnClick(); });
    Boards::OnClick(btnGetReward.Get(), [this] { OnGetRewardBtnClick(); });
    // Yoyo plays every other pass backwards: 2 s up to 1.1 and 2 s back make a 4 s cycle.
    if (imgParkItem)
        Engine::Tween::Scale(imgParkItem->transform(), Engine::Vector3{1.1f, 1.1f, 1}, 2)
            .SetEase(Engine::Ease::InOutQuad)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    Boards::ButtonAnimation a;
    a.firstScale = 1;
    a.firstSeconds = 1;
    a.firstEase = Engine::Ease::Linear;
    a.pulseSeconds = 1.75f;
    a.notNowSeconds = 2;
    Boards::AnimateButtons(*this, btnGetReward ? &btnGetReward->transform() : nullptr,
                           btnNotNow ? &btnNotNow->transform() : nullptr, a);
    GameClient::GameModule::Ads_ShowBannerAds();
}

void NewParkBoard::OnGetRewardBtnClick() {
    // The car park is granted even when the board went meanwhile; only a live board closes.
    Engine::Ref<NewParkBoard> self(this);
    // An empty name marks that there was nothing to offer, and the answer then grants nothing.
    std::string offered =
        rewardList.empty() ? std::string() : rewardList[static_cast<std::size_t>(RandomNum)].name;
    GameClient::GameModule::Ads_ShowVideo([self, offered] {
        if (offered.empty()) return;
        // SetOwned needs no module object, so the park is recorded even when Rewards() gives null
        // and only the list refresh is skipped.
        GameClient::RewardsModule::SetOwned(offered, true);
        if (GameClient::RewardsModule* rewards = Boards::Rewards()) rewards->RefreshList();
        if (NewParkBoard* board = self.Get()) Boards::CloseBoard(*board);
    });
}

void NewParkBoard::OnNotNowBtnClick() {
    Boards::CloseBoard(*this);
}

void NewParkBoard::OnUIClose() {
    UIBehaviour::OnUIClose();
    // The loop has no end of its own, so it is stopped when the board closes.
    if (imgLight) Engine::Tween::KillTweensOf(imgLight->transform());
    GameClient::GameModule::Ads_HideBannerAds();
}

ENGINE_REFLECT(NewParkBoard) {
    Engine::Class<NewParkBoard, ZUI::UIBehaviour>("NewParkBoard")
        .Field("RandomNum", &NewParkBoard::RandomNum)
        .Method("OnGetRewardBtnClick", &NewParkBoard::OnGetRewardBtnClick)
        .Method("OnNotNowBtnClick", &NewParkBoard::OnNotNowBtnClick);
}
