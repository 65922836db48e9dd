/*
 * Runs a chest whose state follows the player's key count. Awake shuffles the prizes, builds a
 * cell for each and registers for coin and key changes; from then on RefreshKeyCount decides at
 * each change what to show: the keys left, the video offer at zero keys, or the start of Back once
 * two videos are used up. A watched video adds keys and hides the offer. offerShown_ records
 * whether the offer covers the prizes, and PlaceFocus reads it to choose where the remote can go.
 */
#include "screens/boards/reward_board.h"

#include <string>

#include "client/game_module.h"
#include "client/random_pick.h"
#include "client/reward_item.h"
#include "client/rewards_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/widget_binder.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/resources/u_resources.h"
#include "screens/audio/audio_link.h"
#include "screens/boards/board_support.h"
#include "ui/focus/focus_item.h"

using GameClient::RewardItemData;

namespace {

const Engine::WidgetTable<RewardBoard>& Widgets() {
    static const auto table =
        Engine::WidgetTable<RewardBoard>()
            .Add("gGroupRewardsView", &RewardBoard::gGroupRewardsView,
                 "Frame/Content/gGroupRewardsView")
            .Add("txtCoinCount", &RewardBoard::txtCoinCount, "Frame/CoinBar/txtCoinCount")
            .Add("imgKeyIcon1", &RewardBoard::imgKeyIcon1, "Frame/KeyBar/Slot1/imgKeyIcon1")
            .Add("imgKeyIcon2", &RewardBoard::imgKeyIcon2, "Frame/KeyBar/Slot2/imgKeyIcon2")
            .Add("imgKeyIcon3", &RewardBoard::imgKeyIcon3, "Frame/KeyBar/Slot3/imgKeyIcon3")
            .Add("imgShadow", &RewardBoard::imgShadow, "imgShadow")
            .Add("btnGetReward", &RewardBoard::btnGetReward, "imgShadow/btnGetReward")
            .Add("btnNotNow", &RewardBoard::btnNotNow, "btnNotNow");
    return table;
}

void SetShown(Engine::UI::Image* icon, bool shown) {
    if (icon) icon->sceneObject().SetActive(shown);
}

}  // namespace

void RewardBoard::Show() {
    Boards::CoverOnMenu("UI/RewardBoard");
}

std::vector<RewardItemData> RewardBoard::RandomList(std::vector<RewardItemData>& items) {
    std::vector<RewardItemData> out;
    out.reserve(items.size());
    // Each pass takes one random item out of those left, so none is lost or repeated. Draws of 1,
    // 1 and 0 turn A, B, C into B, C, A.
    while (!items.empty()) {
        const std::size_t i = GameClient::RandomPick::Index(items.size());
        out.push_back(items[i]);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

void RewardBoard::Awake() {
    UIBehaviour::Awake();
    Widgets().Bind(*this);
    rowList = GameClient::RewardsModule::GetBigReward();
    randomList = RandomList(rowList);
    GameClient::GameModule::EventOnRefreshCoinKey.Register(this, &RewardBoard::OnRefreshEvent);

    Boards::ButtonAnimation a;
    a.delay = 3;
    Boards::AnimateButtons(*this, btnGetReward ? &btnGetReward->transform() : nullptr,
                           btnNotNow ? &btnNotNow->transform() : nullptr, a);

    RefreshCoinCount();
    RefreshKeyCount();
    Boards::OnClick(btnGetReward.Get(), [this] { WatchAds(); });
    Boards::OnClick(btnNotNow.Get(), [this] { Boards::CloseBoard(*this); });
    getRewardTimes = 0;

    auto cell = ZPlugin::Update::UResources::Load<Engine::SceneTemplate>("UI/Item/RewardItem");
    if (!cell) {
        Engine::Log::Error("RewardBoard: no cell template UI/Item/RewardItem", this);
    } else if (gGroupRewardsView) {
        for (const RewardItemData& prize : randomList) {
            Engine::SceneObject* o = Engine::Instantiate(*cell, gGroupRewardsView.Get(), false);
            if (auto* item = o ? o->GetComponent<GameClient::RewardItem>() : nullptr)
                item->Set(prize);
        }
    }
    // Comes after the cells are built, because it walks the grid's children; a call made through
    // RefreshKeyCount above would have come too early to find them.
    PlaceFocus();
    GameClient::GameModule::Ads_ShowBannerAds();
}

void RewardBoard::OnDestroy() {
    GameClient::GameModule::EventOnRefreshCoinKey.Remove(this, &RewardBoard::OnRefreshEvent);
    if (btnGetReward) btnGetReward->onClick.RemoveAllListeners();
    UIBehaviour::OnDestroy();
}

void RewardBoard::OnUIClose() {
    UIBehaviour::OnUIClose();
    GameClient::GameModule::Ads_HideBannerAds();
}

void RewardBoard::OnRefreshEvent(const GameClient::ClientEvent&, const GameClient::EventArgs&) {
    RefreshCoinCount();
    RefreshKeyCount();
}

void RewardBoard::RefreshCoinCount() {
    if (GameClient::GameModule* game = Boards::Game())
        Boards::SetText(txtCoinCount.Get(), std::to_string(game->Coin()));
}

void RewardBoard::RefreshKeyCount() {
    Engine::UI::Image* icons[3] = {imgKeyIcon1.Get(), imgKeyIcon2.Get(), imgKeyIcon3.Get()};
    for (int i = 0; i < 3; ++i) {
        // Every pulse is stopped and its icon put back to scale 1 first, since a killed loop would
        // leave the icon at whatever size it had reached, and the last key may now be another one.
        pulses_[i].Kill();
        if (icons[i]) icons[i]->transform().SetLocalScale(Engine::Vector3::One());
    }
    GameClient::GameModule* game = Boards::Game();
    if (game == nullptr) return;
    const int keys = game->Key();
    // Only 0 to 3 keys fit the three icons. Any other count hides them all and starts neither the
    // offer nor the closing.
    if (keys < 0 || keys > 3) {
        for (Engine::UI::Image* icon : icons)
            SetShown(icon, false);
        Engine::Log::Error("钥匙数量有误", this);
        return;
    }
    for (int i = 0; i < 3; ++i)
        SetShown(icons[i], i < keys);
    if (keys == 0) {
        // Two videos are the limit. With three keys at the start and three per video, 3 + 3 + 3
        // opens the nine prizes, so a third offer would have nothing left to open.
        if (getRewardTimes >= 2) {
            StartRoutine(Back());
        } else if (imgShadow) {
            Engine::Tween::Scale(imgShadow->transform(), 1.0f, 0.3f);
            FocusOffer(true);
        }
        return;
    }
    // The last key left is the one that pulses: with 2 keys, slots 1 and 2 are shown and slot 2
    // grows to 1.25 and back, 0.5 s each way.
    if (Engine::UI::Image* pulsing = icons[keys - 1]) {
        pulses_[keys - 1] = Engine::Tween::Scale(pulsing->transform(), 1.25f, 0.5f)
                                .SetEase(Engine::Ease::Linear)
                                .SetLoops(-1, Engine::LoopType::Yoyo);
    }
}

void RewardBoard::WatchAds() {
    // The answer may come after the board has gone: the keys are paid all the same.
    Engine::Ref<RewardBoard> self(this);
    GameClient::GameModule::Ads_ShowVideo([self] {
        Screens::PlaySfx("Audio/BigRewardGet");
        if (RewardBoard* board = self.Get()) {
            board->OnVideoWatched();
        } else if (GameClient::GameModule* game = Boards::Game()) {
            game->AddKey(GameClient::GameModule::KEY_ADS);
        }
    });
}

void RewardBoard::OnVideoWatched() {
    getRewardTimes += 1;
    if (GameClient::GameModule* game = Boards::Game())
        game->AddKey(GameClient::GameModule::KEY_ADS);
    if (imgShadow) {
        // A growth tween still running would write its own scale over the zero and bring the panel
        // back.
        Engine::Tween::KillTweensOf(imgShadow->transform());
        imgShadow->transform().SetLocalScale(Engine::Vector3::Zero());
    }
    FocusOffer(false);
}

void RewardBoard::FocusOffer(bool shown) {
    // Each refresh event at zero keys can call this again; without the check it would pull the
    // focus back to the video button from wherever the player had moved it.
    if (shown == offerShown_) return;
    offerShown_ = shown;
    PlaceFocus();
}

void RewardBoard::PlaceFocus() {
    if (!gGroupRewardsView) return;
    // The prizes under the offer are out of the remote's reach; the first prize still closed
    // is where it starts once they come back (the offer carries its own mark).
    Engine::Transform& grid = *gGroupRewardsView;
    ZPlugin::Focus::FocusItem* closed = nullptr;
    for (int i = 0; i < grid.childCount(); ++i) {
        Engine::Transform& cell = grid.GetChild(i);
        Boards::SetFocusable(&cell, !offerShown_);
        auto* item = cell.GetComponent<ZPlugin::Focus::FocusItem>();
        auto* button = cell.GetComponent<Engine::UI::Button>();
        if (item == nullptr) continue;
        // Each mark is cleared before one is set below, so at most one cell carries it. A cell
        // counts as closed while its button is interactable.
        item->FirstFocus = false;
        if (closed == nullptr && button && button->interactable()) closed = item;
    }
    if (closed) closed->FirstFocus = true;
    Boards::FocusOn(offerShown_ ? static_cast<const Engine::Component*>(btnGetReward.Get())
                                : closed);
}

Engine::Routine RewardBoard::Back() {
    if (isExiting) co_return;
    // Set before the wait, so that a second start, caused by another refresh at zero keys, ends at
    // once and does not close the board twice.
    isExiting = true;
    co_await Engine::WaitForSeconds(1.0);
    Boards::CloseBoard(*this);
}

ENGINE_REFLECT(RewardBoard) {
    Engine::Class<RewardBoard, ZUI::UIBehaviour>("RewardBoard")
        .Field("getRewardTimes", &RewardBoard::getRewardTimes)
        .Field("isExiting", &RewardBoard::isExiting);
}
