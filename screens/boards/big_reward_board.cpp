#include "screens/boards/big_reward_board.h"

#include "client/game_module.h"
#include "client/random_pick.h"
#include "client/rewards_module.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/widget_binder.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "screens/audio/audio_link.h"
#include "screens/boards/board_support.h"

namespace {

const Engine::WidgetTable<BigRewardBoard>& Widgets() {
    static const auto table =
        Engine::WidgetTable<BigRewardBoard>()
            .Add("imgIconBox", &BigRewardBoard::imgIconBox, "Frame/Content/imgIconBox")
            .Add("imgIconBoxShadow", &BigRewardBoard::imgIconBoxShadow,
                 "Frame/Content/imgIconBoxShadow")
            .Add("btnGetReward", &BigRewardBoard::btnGetReward, "Frame/btnGetReward")
            .Add("btnNotNow", &BigRewardBoard::btnNotNow, "btnNotNow");
    return table;
}

}  // namespace

void BigRewardBoard::Show() {
    Boards::CoverOnMenu("UI/BigRewardBoard");
}

void BigRewardBoard::Awake() {
    UIBehaviour::Awake();
    Widgets().Bind(*this);
    StartRoutine(ShowBannerLater());
    Boards::OnClick(btnNotNow.Get(), [this] { Boards::CloseBoard(*this); });
    Boards::OnClick(btnGetReward.Get(), [this] { GetReward(); });
    Boards::AnimateButtons(*this, btnGetReward ? &btnGetReward->transform() : nullptr,
                           btnNotNow ? &btnNotNow->transform() : nullptr, {});
    if (imgIconBox)
        Engine::Tween::LocalMove(imgIconBox->transform(), Engine::Axis::Y, 130, 2.5f)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetEase(Engine::Ease::InOutSine);
    if (imgIconBoxShadow)
        Engine::Tween::Scale(imgIconBoxShadow->transform(), Engine::Vector3{0.8f, 0.8f, 1}, 2.5f)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetEase(Engine::Ease::InOutSine);
}

Engine::Routine BigRewardBoard::ShowBannerLater() {
    co_await Engine::WaitForSeconds(0.1);
    GameClient::GameModule::Ads_ShowBannerAds();
}

void BigRewardBoard::OnUIShow(const ZUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
}

void BigRewardBoard::OnUIClose() {
    UIBehaviour::OnUIClose();
    GameClient::GameModule::Ads_HideBannerAds();
}

void BigRewardBoard::GetReward() {
    // The prize is paid even when the board went meanwhile; only a live board closes.
    Engine::Ref<BigRewardBoard> self(this);
    GameClient::GameModule::Ads_ShowVideo([self] {
        GrantPrize(Engine::Random::Gameplay().Range(0.0f, 100.0f));
        Screens::PlaySfx("Audio/BigRewardGet");
        if (BigRewardBoard* board = self.Get()) Boards::CloseBoard(*board);
    });
}

void BigRewardBoard::GrantPrize(float roll) {
    GameClient::GameModule* game = Boards::Game();
    GameClient::RewardsModule* rewards = Boards::Rewards();
    if (game == nullptr || rewards == nullptr) return;
    if (roll <= 22.5f) {
        game->AddCoin(50);
    } else if (roll <= 45) {
        game->AddCoin(100);
    } else if (roll <= 67.5f) {
        game->AddCoin(150);
    } else if (roll <= 90) {
        game->AddCoin(200);
    } else {
        const auto candidates = rewards->NotOwned(GameClient::RewardType::Car);
        if (const GameClient::PersonalItemData* car = GameClient::RandomPick::From(candidates)) {
            GameClient::RewardsModule::SetOwned(car->name, true);
            rewards->RefreshList();
        } else {
            game->AddCoin(300);
        }
    }
}

ENGINE_REFLECT(BigRewardBoard) {
    Engine::Class<BigRewardBoard, ZUI::UIBehaviour>("BigRewardBoard")
        .ShowArgs(&BigRewardBoard::OnUIShowArgs)
        .Method("GetReward", &BigRewardBoard::GetReward);
}
