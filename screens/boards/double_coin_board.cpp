/*
 * Pays five times a run's coins for a watched video and shows the payment as coins flying from the
 * big icon to the counter. Show passes the run's coins through the menu stack to OnUIShow, which
 * stores them, fills the labels and starts listening for coin changes. A click on the video button
 * leads through AddCoin to the video answer, where a live board runs OnVideoWatched and a dead one
 * is skipped with the coins still paid. Each flying coin has its own Fly routine, while flying_
 * keeps handles so that OnDestroy can remove them.
 */
#include "screens/boards/double_coin_board.h"

#include <any>
#include <string>

#include "client/game_module.h"
#include "engine/core/curve/response_curve.h"
#include "engine/core/log.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/widget_binder.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/resources/res_manager.h"
#include "game/fx/effect_manager.h"
#include "screens/audio/audio_link.h"
#include "screens/boards/board_support.h"
#include "screens/boot/mod_menu.h"
#include "screens/boot/mod_tip.h"

namespace {

const Engine::WidgetTable<DoubleCoinBoard>& Widgets() {
    static const auto table =
        Engine::WidgetTable<DoubleCoinBoard>()
            .Add("txtCoinIconText", &DoubleCoinBoard::txtCoinIconText,
                 "Frame/Content/txtCoinIconText")
            .Add("txtCoinCount", &DoubleCoinBoard::txtCoinCount, "Frame/CoinBar/txtCoinCount")
            .Add("imgCoinIcon", &DoubleCoinBoard::imgCoinIcon, "Frame/Content/imgCoinIcon")
            .Add("imgCoinIconShadow", &DoubleCoinBoard::imgCoinIconShadow,
                 "Frame/Content/imgCoinIconShadow")
            .Add("imgCoinIconTop", &DoubleCoinBoard::imgCoinIconTop, "Frame/CoinBar/imgCoinIconTop")
            .Add("btnGetReward", &DoubleCoinBoard::btnGetReward, "Frame/btnGetReward")
            .Add("btnNotNow", &DoubleCoinBoard::btnNotNow, "btnNotNow");
    return table;
}

// Places a UI object at a world position: a rect's place follows its anchored position, which
// the UI rebuild turns into the local position again.
void PlaceAt(Engine::SceneObject& o, Engine::Vector3 world) {
    Engine::Transform& t = o.transform();
    const Engine::Vector3 local = t.parent() ? t.parent()->InverseTransformPoint(world) : world;
    if (Engine::RectTransform* rt = o.rectTransform()) {
        // The anchored position is moved by the gap between where the pivot is and where it should
        // be: with the pivot at local x 100 and a goal of 120, anchoredPosition.x grows by 20.
        const Engine::Vector2 at = Engine::UI::RectLayout::PivotPosition(*rt);
        rt->anchoredPosition += Engine::Vector2{local.x - at.x, local.y - at.y};
    }
    t.SetLocalPosition(local);
}

}  // namespace

void DoubleCoinBoard::Show(int coinNum) {
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr) {
        Engine::Log::Error("no menu stack for UI/DoubleCoinBoard");
        return;
    }
    // The value must go in as an int, because OnUIShow reads it back with any_cast<int>, which
    // matches the exact type only.
    menu->Cover({"UI/DoubleCoinBoard"}, false, {std::any(coinNum)});
}

void DoubleCoinBoard::Awake() {
    UIBehaviour::Awake();
    Widgets().Bind(*this);
    Boards::OnClick(btnNotNow.Get(), [this] { Boards::CloseBoard(*this); });
    Boards::OnClick(btnGetReward.Get(), [this] { AddCoin(); });
    Boards::AnimateButtons(*this, btnGetReward ? &btnGetReward->transform() : nullptr,
                           btnNotNow ? &btnNotNow->transform() : nullptr, {});
    GameClient::GameModule::Ads_ShowBannerAds();
}

void DoubleCoinBoard::OnDestroy() {
    GameClient::GameModule::EventOnRefreshCoinKey.Remove(this, &DoubleCoinBoard::OnRefreshEvent);
    // The coins hang under the tip layer and not under the board, so they would stay on screen if
    // the board did not destroy them itself.
    for (const auto& coin : flying_)
        Engine::Destroy(coin);
    flying_.clear();
    UIBehaviour::OnDestroy();
}

void DoubleCoinBoard::OnUIShow(const ZUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // a missing or foreign argument ends as 0 coins.
    const int* given = args.empty() ? nullptr : std::any_cast<int>(&args[0]);
    coinNum = given ? *given : 0;
    Boards::SetText(txtCoinIconText.Get(), "+" + std::to_string(coinNum * 5));
    RefreshCoinCount();
    GameClient::GameModule::EventOnRefreshCoinKey.Register(this, &DoubleCoinBoard::OnRefreshEvent);
}

void DoubleCoinBoard::OnUIClose() {
    UIBehaviour::OnUIClose();
    GameClient::GameModule::EventOnRefreshCoinKey.Remove(this, &DoubleCoinBoard::OnRefreshEvent);
    GameClient::GameModule::Ads_HideBannerAds();
}

void DoubleCoinBoard::OnRefreshEvent(const GameClient::ClientEvent&, const GameClient::EventArgs&) {
    RefreshCoinCount();
}

void DoubleCoinBoard::RefreshCoinCount() {
    if (GameClient::GameModule* game = Boards::Game())
        Boards::SetText(txtCoinCount.Get(), std::to_string(game->Coin()));
}

void DoubleCoinBoard::AddCoin() {
    // The coins are paid even when the board went meanwhile; only a live board shows them.
    Engine::Ref<DoubleCoinBoard> self(this);
    // Worked out before the video because the board, and coinNum with it, may be gone at the
    // answer; 24 coins give 120.
    const int reward = coinNum * 5;
    GameClient::GameModule::Ads_ShowVideo([self, reward] {
        Screens::PlaySfx("Audio/BigRewardGet");
        // One branch pays, never both: a live board pays inside OnVideoWatched, so adding the
        // reward here too would double it.
        if (DoubleCoinBoard* board = self.Get()) {
            board->OnVideoWatched();
        } else if (GameClient::GameModule* game = Boards::Game()) {
            game->AddCoin(reward);
        }
    });
}

void DoubleCoinBoard::OnVideoWatched() {
    const Engine::Vector3 from =
        imgCoinIcon ? imgCoinIcon->transform().position() : transform().position();
    if (FX::EffectManager* fx = FX::EffectManager::Ins())
        fx->PlayEffect("Effect_GetDoubleCoin", from, nullptr);
    if (imgCoinIconShadow) imgCoinIconShadow->sceneObject().SetActive(false);
    GetCurrencyEff(from);
    if (GameClient::GameModule* game = Boards::Game()) game->AddCoin(coinNum * 5);
    // Both buttons go dead for the 2 s until the board closes, so that the video cannot be started
    // for a second payment.
    Boards::SetInteractable(btnNotNow.Get(), false);
    Boards::SetInteractable(btnGetReward.Get(), false);
    Engine::Sequence s = Engine::Sequence::Create();
    s.SetTarget(*this);
    s.AppendInterval(2);
    s.OnComplete([this] { Boards::CloseBoard(*this); });
}

void DoubleCoinBoard::GetCurrencyEff(Engine::Vector3 posSpawn) {
    goEff = Engine::AssetCast<Engine::SceneTemplate>(ZPlugin::Update::ResManager::LoadBuiltIn(
        "UI/Item/Coin", Engine::AssetTypeOf<Engine::SceneTemplate>()));
    ModTip* tips = ModTip::Ins();
    // Only the burst is given up here; OnVideoWatched goes on to pay the coins and close the
    // board.
    if (!goEff || tips == nullptr) {
        Engine::Log::Error("DoubleCoinBoard: no flying coin (UI/Item/Coin) or tip layer", this);
        return;
    }
    const Engine::Vector3 target =
        imgCoinIconTop ? imgCoinIconTop->transform().position() : posSpawn;
    Engine::RandomStream& random = Engine::Random::Cosmetic();
    const int n = random.Range(15, 20);
    for (int i = 0; i < n; ++i) {
        Engine::SceneObject* coin =
            Engine::Instantiate(*goEff, posSpawn, Engine::Quaternion::Identity(), nullptr);
        if (coin == nullptr) continue;
        coin->transform().SetParent(&tips->transform(), true);
        coin->transform().SetLocalScale(Engine::Vector3::One());
        // A random bend for each coin spreads the burst; dy is at most 0, so the middle point of a
        // path never has a larger y than the start.
        const float dx = random.Range(-50.0f, 50.0f);
        const float dy = random.Range(-50.0f, 0.0f);
        flying_.emplace_back(coin);
        StartRoutine(Fly(Engine::Ref<Engine::SceneObject>(coin), posSpawn, target, dx, dy));
    }
}

Engine::Routine DoubleCoinBoard::Fly(Engine::Ref<Engine::SceneObject> coin, Engine::Vector3 start,
                                     Engine::Vector3 target, float dx, float dy) {
    // Three keys per axis: the start, a scattered point at 0.2 and the target at 0.4. With 2.5 s
    // per unit the coin passes the scattered point after 0.5 s and reaches the target after 1 s.
    const Engine::ResponseCurve x = Engine::ResponseCurve::Smooth(
        {{0.0f, start.x}, {0.2f, start.x + dx}, {kFlightEnd, target.x}});
    const Engine::ResponseCurve y = Engine::ResponseCurve::Smooth(
        {{0.0f, start.y}, {0.2f, start.y + dy}, {kFlightEnd, target.y}});
    const double startTime = Engine::Time::timeAsDouble();
    for (;;) {
        co_await Engine::WaitForFixedUpdate();
        Engine::SceneObject* o = coin.Get();
        if (o == nullptr) co_return;
        float t = static_cast<float>((Engine::Time::timeAsDouble() - startTime) / kFlightDivisor);
        const bool landed = t >= kFlightEnd;
        // Clamped so that the last step is exactly on the target: 1.1 s gives 0.44, which becomes
        // 0.4.
        if (landed) t = kFlightEnd;
        PlaceAt(*o, {x.Evaluate(t), y.Evaluate(t), 0});
        if (landed) {
            Engine::Destroy(o);
            co_return;
        }
    }
}

ENGINE_REFLECT(DoubleCoinBoard) {
    Engine::Class<DoubleCoinBoard, ZUI::UIBehaviour>("DoubleCoinBoard")
        .Field("coinNum", &DoubleCoinBoard::coinNum)
        .Method("AddCoin", &DoubleCoinBoard::AddCoin);
}
