/*
 * Banks a won level and moves the game on to the next. Awake binds the widgets and stops the
 * forklifts; OnUIShow writes the results to the progress at once and then animates from the old
 * figures to the new. The icon's slide in that sequence starts NextLevel, which loads the level,
 * closes the dialog through Back and picks a follow-up board. The static tempCoin carries the
 * run's coins from the banking to that choice, and OnUIClose deals with the gift, the interstitial
 * and the banner.
 */
#include "screens/dialogs/game_pass_dialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/client_config.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "client/rewards_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/widget_binder.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tween.h"
#include "game/cars/car_base.h"
#include "game/fx/effect_manager.h"
#include "game/game_manager.h"
#include "json/number_culture.h"
#include "screens/audio/audio_link.h"
#include "screens/boot/mod_menu.h"
#include "screens/screen_seams.h"

namespace {

constexpr const char* kEffect = "Effect_GameWin";

// The last string is the widget's path in the template, so moving or renaming a node there needs
// the same change here.
const Engine::WidgetTable<GamePassDialog> kWidgets =
    Engine::WidgetTable<GamePassDialog>()
        .Add("transEffPot1", &GamePassDialog::transEffPot1, "transEffPot1")
        .Add("transEffPot2", &GamePassDialog::transEffPot2, "transEffPot2")
        .Add("imgWinFlag", &GamePassDialog::imgWinFlag, "imgWinFlag")
        .Add("imgMainIcon", &GamePassDialog::imgMainIcon, "imgMainIcon")
        .Add("imgCarIconback", &GamePassDialog::imgCarIconback, "imgMainIcon/Badge/imgCarIconback")
        .Add("txtNum", &GamePassDialog::txtNum, "imgMainIcon/txtNum")
        .Add("imgWinIcon", &GamePassDialog::imgWinIcon, "imgWinFlag/imgWinIcon")
        .Add("imgCarIcon", &GamePassDialog::imgCarIcon, "imgMainIcon/Badge/imgCarIcon");

GameClient::GameModule* Progress() {
    GameClient::Client* client = GameClient::Client::Ins();
    return client != nullptr ? client->Game : nullptr;
}

/// The progress as the dialog shows it: "{0}%" over the single-precision value in the general
/// format (0.3 x 100 is 30.000002f and shows "30%").
std::string Percent(float value) {
    return Engine::NumberCulture::Current().FormatGeneral(value, 7) + "%";
}

Engine::RectTransform* Rect(Engine::Component* c) {
    return c != nullptr ? c->sceneObject().rectTransform() : nullptr;
}

void PlayEffectAt(Engine::RectTransform* anchor) {
    FX::EffectManager* effects = FX::EffectManager::Ins();
    if (effects == nullptr || anchor == nullptr) return;
    effects->PlayEffect(kEffect, anchor->position(), anchor);
}

}  // namespace

void GamePassDialog::Show() {
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr) {
        Engine::Log::Error("GamePassDialog.Show: no ModMenu to open the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{"UI/AlphaBG", "UI/GamePassDialog"});
}

// --- creation ----------------------------------------------------------------------------------

void GamePassDialog::Awake() {
    UIBehaviour::Awake();
    kWidgets.Bind(*this);
    if (Game::GameManager* gm = Game::GameManager::Ins()) {
        for (const auto& ref : gm->carBases) {
            // Entries may be empty, hence the null test; cars of other types are left alone.
            Game::Car::CarBase* car = ref.Get();
            if (car != nullptr && car->carType == Game::Car::CarType::Forklift) car->StopMove();
        }
    }
    Screens::PlaySfx("Audio/PassSuccess");
    GameClient::GameModule::Ads_ShowBannerAds();
}

// --- show: bank the level, then the one sequence -----------------------------------------------

void GamePassDialog::OnUIShow(const ZUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    GameClient::GameModule* game = Progress();
    // Advanced before any animation, so that Level() in NextLevel already names the level to load.
    if (game != nullptr) game->EnterNextLevel();

    // Read before RewardGetNumAdd below, so the bar and the text start from the progress as it was
    // before this win.
    const float before = GameClient::RewardsModule::rewardGetNum();
    if (imgCarIconback) imgCarIconback->SetFillAmount(before);
    if (txtNum) txtNum->SetText(Percent(before * 100.0f));
    GameClient::RewardsModule::RewardGetNumAdd();

    // Cleared first, so that without a progress module the coins of an earlier run do not choose a
    // board.
    tempCoin = 0;
    if (game != nullptr) {
        // Coins and keys are banked and the coin count is copied before the resets clear the run's
        // counters; NextLevel reads the copy seconds later.
        game->RealGetCoin();
        game->RealGetKey();
        tempCoin = game->coinGetLastGame;
        game->ResetTempCoin();
        game->ResetTempKey();
    }

    const float after = GameClient::RewardsModule::rewardGetNum();
    // The progress may pass 1, but the display stops at full: from 0.3 to 1.05 the text goes from
    // "30%" to "100%", and the bar's target is capped at 1 in the same way.
    const float shown = after > 1.0f ? 100.0f : after * 100.0f;

    // With all widgets present the steps fall at 0 s and 0.5 s for the effects, 0.5 to 1.3 s for
    // the banner, 1.3 to 2.1 s for the icon and 2.1 to 2.9 s for the bar, after which the text
    // changes at once. NextLevel starts at 2.1 s and waits one second, so loading begins at about
    // 3.1 s, when the figures are final.
    Engine::Sequence seq = Engine::Sequence::Create();
    seq.SetTarget(*this);
    seq.AppendCallback([self = Engine::Ref<GamePassDialog>(this)] {
        if (GamePassDialog* d = self.Get()) PlayEffectAt(d->transEffPot1.Get());
    });
    seq.AppendInterval(0.5f);
    seq.AppendCallback([self = Engine::Ref<GamePassDialog>(this)] {
        if (GamePassDialog* d = self.Get()) PlayEffectAt(d->transEffPot2.Get());
    });
    // The banner and the icon are rects centred in the dialog: their local positions are their
    // anchored positions.
    if (Engine::RectTransform* flag = Rect(imgWinFlag.Get())) {
        seq.Append(Engine::UI::UITween::AnchorPos(*flag, {flag->anchoredPosition.x, 750.0f}, 0.8f)
                       .SetEase(Engine::Ease::OutBack));
    } else {
        seq.AppendInterval(0.8f);  // a missing widget keeps the timing
    }
    // Shared by both branches below, so a missing icon delays nothing: the next level is still
    // started after the same 0.8 s.
    auto startRoutine = [self = Engine::Ref<GamePassDialog>(this)] {
        if (GamePassDialog* d = self.Get()) d->StartRoutine(d->NextLevel());
    };
    if (Engine::RectTransform* icon = Rect(imgMainIcon.Get())) {
        seq.Append(Engine::UI::UITween::AnchorPos(*icon, {0.0f, icon->anchoredPosition.y}, 0.8f)
                       .SetEase(Engine::Ease::OutBack)
                       .OnComplete(startRoutine));
    } else {
        seq.AppendInterval(0.8f);
        seq.AppendCallback(startRoutine);
    }
    if (imgCarIconback) {
        seq.Append(Engine::UI::UITween::Fill(*imgCarIconback, std::min(after, 1.0f), 0.8f));
    }
    if (txtNum) seq.Append(Engine::UI::UITween::TextTo(*txtNum, Percent(shown), 0.0f));
}

// --- the next level ----------------------------------------------------------------------------

Engine::Routine GamePassDialog::NextLevel() {
    co_await Engine::WaitForSeconds(1.0);

    GameClient::GameModule* game = Progress();
    const int level = game != nullptr ? game->Level() : 1;
    std::shared_ptr<Engine::SceneLoadOperation> load;
    // Out of range leaves `load` empty, which the test further down treats like a failed load.
    if (level >= 1 && level <= GameClient::GameModule::LEVEL_MAX) {
        load = LoadLevel(level);
        co_await Engine::WaitFor(load);
    }
    // A stored level out of range, or a scene that is missing or broken, plays level 1; the
    // stored level stays as it is.
    if ((!load || !load->succeeded()) && level != 1) {
        Engine::Log::Error("GamePassDialog: Level_" + std::to_string(level) +
                               " cannot be loaded; Level_1 loads instead",
                           this);
        load = LoadLevel(1);
        co_await Engine::WaitFor(load);
    }

    // Fetched again because the waits above span many frames, in which the client may have
    // changed.
    game = Progress();
    if (game != nullptr) game->RefreshVariableObj();

    // The progress test always runs first: it restarts a completed progress even when the coins
    // choose the double-coin board.
    const bool newPark = GameClient::RewardsModule::CheckNewParkBoardShow();
    // What the boards need is held in locals before Back closes this dialog; no member is touched
    // after that call.
    const int coins = tempCoin;
    ModMenu* menu = ModMenu::Ins();
    if (newPark || coins > GameClient::RewardsModule::DOUBLE_COIN_LIMIT) {
        if (menu != nullptr) menu->Back(true);
        // Coins over the limit win even when newPark is also true, so the two boards do not open
        // together.
        if (coins > GameClient::RewardsModule::DOUBLE_COIN_LIMIT) {
            Screens::ScreenSeams::Call(Screens::ScreenSeams::ShowDoubleCoinBoard, coins);
        } else {
            Screens::ScreenSeams::Call(Screens::ScreenSeams::ShowNewParkBoard);
        }
    } else {
        // Reached when neither other board is due. The keys are read before Back, ahead of the
        // work in OnUIClose, and the reward board needs at least 3 of them.
        const int keys = game != nullptr ? game->Key() : 0;
        if (menu != nullptr) menu->Back(true);
        if (keys > 2) GameClient::Seams::Call(GameClient::Seams::ShowRewardBoard);
    }
}

std::shared_ptr<Engine::SceneLoadOperation> GamePassDialog::LoadLevel(int level) {
    return Engine::SceneManager::Get().LoadSceneAsync("Level_" + std::to_string(level));
}

// --- close -------------------------------------------------------------------------------------

void GamePassDialog::OnUIClose() {
    UIBehaviour::OnUIClose();
    GameClient::GameModule* game = Progress();
    // Runs before the refresh event, so listeners read the state that CheckGift leaves, and before
    // playerTimes is compared below.
    if (game != nullptr) game->CheckGift();
    GameClient::GameModule::EventOnRefreshCoinKey.Trigger();
    GameClient::Client* client = GameClient::Client::Ins();
    const int interShow = client != nullptr && client->Config ? client->Config->InterShow : 3;
    // An exact match, not a threshold: with InterShow at 3, a close at 3 shows the interstitial
    // and one at 2 or 4 does not.
    if (game != nullptr && game->playerTimes == interShow) {
        GameClient::GameModule::ShowInter({}, {}, {});
    }
    // Ends the banner that Awake put up.
    GameClient::GameModule::Ads_HideBannerAds();
}

ENGINE_REFLECT(GamePassDialog) {
    Engine::Class<GamePassDialog, ZUI::UIBehaviour>("GamePassDialog");
}
